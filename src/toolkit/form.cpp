/*
 * Holds a window's controls and menus, finds them by name, and works out its geometry, focus,
 * painting and hit tests. The form owns its controls and menu items through unique_ptr, so the
 * plain pointers in own_, titles_, the groups' member lists and focused_ stay valid while the
 * owning vectors grow. Containers and parent menus have to be added before what goes inside them,
 * and a focus order can name only controls already added. Controls are painted and hit within
 * ClientRect, which is recomputed from window, border and menu bar on each call; overlays may
 * reach beyond it.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/make_control.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
// Names a control for error texts: index 2 gives "name(2)", a negative index the bare name.
std::string Describe(std::string_view name, int index) {
  std::string s(name);
  if (index >= 0) {
    s += '(';
    s += std::to_string(index);
    s += ')';
  }
  return s;
}

// A caption with a space either side, as a border or the menu bar shows it. Built by
// appending: GCC 12 warns falsely (-Wrestrict) on " " + std::string.
std::string Spaced(const std::string& text) {
  std::string spaced(1, ' ');
  spaced += text;
  spaced += ' ';
  return spaced;
}

}  // namespace

// The toolkit is held by reference and must outlive the form.
Form::Form(Toolkit& kit, std::string name) : kit_(kit), name_(std::move(name)) {}

void Form::Setup(const FormLayout& layout) {
  caption_ = layout.caption;
  top_ = layout.top;
  left_ = layout.left;
  height_ = layout.height;
  width_ = layout.width;
  fore_ = layout.fore;
  back_ = layout.back;
  border_ = layout.border;
  maximized_ = layout.maximized;
  kit_.Invalidate();
}

Control& Form::Add(const ControlLayout& layout) { return Add(layout, MakeControl); }

// Checks run before make is called, so a duplicate name and index or a bad container throws with
// the form unchanged. The container is looked up with index -1, so an element of a frame array
// cannot serve as one. Each control lands in controls_ and in exactly one of own_ or its group's
// members_.
Control& Form::Add(const ControlLayout& layout, const ControlMaker& make) {
  if (Find(layout.name, layout.index) != nullptr) {
    throw std::logic_error("form " + name_ + " already has " + Describe(layout.name, layout.index));
  }
  Group* container = nullptr;
  if (!layout.container.empty()) {
    container = dynamic_cast<Group*>(&Get(layout.container));
    if (container == nullptr) throw std::logic_error(Describe(layout.container, -1) + " is not a frame");
  }
  Control& c = *controls_.emplace_back(make(*this, layout));
  c.container_ = container;
  (container != nullptr ? container->members_ : own_).push_back(&c);
  // Called only once container_ is set, because a control inside a group takes its position from
  // that group.
  c.Resized();
  kit_.Invalidate();
  return c;
}

void Form::Add(std::span<const ControlLayout> layouts) {
  for (const ControlLayout& l : layouts) Add(l);
}

// Menu() throws when the parent has not been added yet, so a layout table lists parents before
// their items. An item without a parent becomes a title, and the first title gives the form its
// menu bar row.
MenuItem& Form::AddMenu(const MenuLayout& layout) {
  MenuItem* parent = nullptr;
  if (!layout.parent.empty()) parent = &Menu(layout.parent);
  auto& item = menus_.emplace_back(std::make_unique<MenuItem>(*this, layout, parent));
  if (parent != nullptr) {
    parent->items_.push_back(item.get());
  } else {
    titles_.push_back(item.get());
  }
  kit_.Invalidate();
  return *item;
}

void Form::AddMenus(std::span<const MenuLayout> layouts) {
  for (const MenuLayout& l : layouts) AddMenu(l);
}

// Only the name is checked here; an element index that does not exist is passed over later by
// FocusOrder. The old order is cleared first, so after a throw focusOrder_ is empty and the adding
// order applies.
void Form::SetFocusOrder(std::span<const ControlRef> order) {
  focusNames_.clear();
  focusOrder_.clear();
  for (const ControlRef& r : order) {
    if (Elements(r.name).empty()) throw std::out_of_range("form " + name_ + " has no " + Describe(r.name, -1));
    focusNames_.emplace_back(r.name);
  }
  // A second pass, because focusOrder_ holds views into focusNames_: growing that vector moves its
  // strings, and views of short ones taken during the first loop would dangle.
  for (std::size_t i = 0; i < order.size(); ++i) focusOrder_.push_back({focusNames_[i], order[i].index});
}

void Form::SetFocusOrder(std::initializer_list<ControlRef> order) {
  SetFocusOrder(std::span<const ControlRef>(order.begin(), order.size()));
}

// Both parts must match exactly, so index -1 finds a single control but never an array element.
Control* Form::Find(std::string_view name, int index) const {
  for (const auto& c : controls_) {
    if (c->Name() == name && c->Index() == index) return c.get();
  }
  return nullptr;
}

Control& Form::Get(std::string_view name, int index) const {
  Control* c = Find(name, index);
  if (c == nullptr) throw std::out_of_range("form " + name_ + " has no control " + Describe(name, index));
  return *c;
}

void Form::WrongKind(std::string_view name, int index, const char* kind) const {
  throw std::out_of_range(name_ + "." + Describe(name, index) + " is not a " + kind);
}

CommandButton& Form::Button(std::string_view n, int i) const { return As<CommandButton>(n, i, "button"); }
// The type is qualified where a member function of the same name hides it inside the class.
toolkit::Label& Form::Label(std::string_view n, int i) const { return As<toolkit::Label>(n, i, "label"); }
toolkit::Frame& Form::Frame(std::string_view n, int i) const { return As<toolkit::Frame>(n, i, "frame"); }
OptionButton& Form::Option(std::string_view n, int i) const { return As<OptionButton>(n, i, "option button"); }
HScrollBar& Form::ScrollBar(std::string_view n, int i) const { return As<HScrollBar>(n, i, "scroll bar"); }
PictureBox& Form::Picture(std::string_view n, int i) const { return As<PictureBox>(n, i, "picture box"); }
toolkit::TextBox& Form::TextBox(std::string_view n, int i) const { return As<toolkit::TextBox>(n, i, "text box"); }
FileListBox& Form::FileList(std::string_view n) const { return As<FileListBox>(n, -1, "file list"); }
DirListBox& Form::DirList(std::string_view n) const { return As<DirListBox>(n, -1, "directory list"); }
DriveListBox& Form::DriveList(std::string_view n) const { return As<DriveListBox>(n, -1, "drive list"); }

MenuItem& Form::Menu(std::string_view name) const {
  for (const auto& m : menus_) {
    if (m->Name() == name) return *m;
  }
  throw std::out_of_range("form " + name_ + " has no menu " + std::string(name));
}

std::vector<Control*> Form::Elements(std::string_view name) const {
  std::vector<Control*> elements;
  for (const auto& c : controls_) {
    if (c->Name() == name) elements.push_back(c.get());
  }
  std::stable_sort(elements.begin(), elements.end(),
                   [](const Control* a, const Control* b) { return a->Index() < b->Index(); });
  return elements;
}

// Controls take precedence over a menu of the same name; a menu handler is given -1, and a name
// that is neither throws from Menu(). Each element gets its own copy of the handler with its index
// captured now, so elements added later have none.
void Form::OnClick(std::string_view name, std::function<void(int)> handler) {
  const std::vector<Control*> elements = Elements(name);
  if (elements.empty()) {
    Menu(name).OnClick = [handler] { handler(-1); };
    return;
  }
  for (Control* c : elements) c->OnClick = [handler, i = c->Index()] { handler(i); };
}

void Form::OnChange(std::string_view name, std::function<void(int)> handler) {
  const std::vector<Control*> elements = Elements(name);
  if (elements.empty()) throw std::out_of_range("form " + name_ + " has no control " + std::string(name));
  for (Control* c : elements) c->OnChange = [handler, i = c->Index()] { handler(i); };
}

void Form::SetCaption(std::string_view caption) {
  caption_ = caption;
  kit_.Invalidate();
}

void Form::SetForeColour(int colour) {
  // Keeps the low four bits, so colours stay in 0 to 15: 17 becomes 1.
  fore_ = colour & 0x0F;
  kit_.Invalidate();
}

void Form::SetBackColour(int colour) {
  back_ = colour & 0x0F;
  kit_.Invalidate();
}

void Form::Move(int top, int left, int height, int width) {
  top_ = top;
  left_ = left;
  height_ = height;
  width_ = width;
  kit_.Invalidate();
}

Rect Form::WindowRect() const {
  if (maximized_) return Rect{0, 0, platform::kTextRows, platform::kTextColumns};
  return Rect{top_, left_, height_, width_};
}

// A 25 by 80 window at 0,0 with a border and a menu bar leaves 22 rows by 78 columns starting at
// 2,1. Sizes stop at 0 for windows too small to hold their border.
Rect Form::ClientRect() const {
  const Rect w = WindowRect();
  const int b = border_ == BorderStyle::Single ? 1 : 0;
  const int menu = HasMenuBar() ? 1 : 0;
  return Rect{w.top + b + menu, w.left + b, std::max(0, w.height - 2 * b - menu), std::max(0, w.width - 2 * b)};
}

int Form::MenuBarRow() const { return WindowRect().top + (border_ == BorderStyle::Single ? 1 : 0); }

// --- Showing ----------------------------------------------------------------------------------

void Form::Show() {
  if (!visible_) {
    visible_ = true;
    kit_.FormShown(*this);
  } else {
    kit_.BringToFront(*this);
  }
  // A focus that is still usable survives hiding and showing. Otherwise it is cleared first, so
  // that FocusNext starts at the first entry instead of after the old one.
  if (focused_ == nullptr || !focused_->Usable()) {
    focused_ = nullptr;
    FocusNext(false);
  }
  kit_.Invalidate();
}

void Form::ShowModal() {
  Show();
  // A depth rather than a flag, so that nested modal shows of one form count correctly; it is
  // restored on exceptions too.
  ++modalDepth_;
  try {
    kit_.RunModal(*this);
  } catch (...) {
    --modalDepth_;
    throw;
  }
  --modalDepth_;
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  kit_.FormHidden(*this);
  kit_.Invalidate();
}

// --- Focus ------------------------------------------------------------------------------------

std::vector<Control*> Form::FocusOrder() const {
  std::vector<Control*> order;
  if (focusOrder_.empty()) {
    Group::AddFocusable(own_, order);
    return order;
  }
  for (const ControlRef& r : focusOrder_) {
    // An entry for one element stands for just that element and is dropped when it does not exist.
    if (r.index >= 0) {
      if (Control* c = Find(r.name, r.index)) order.push_back(c);
      continue;
    }
    if (Control* c = Find(r.name, -1)) {
      order.push_back(c);
      continue;
    }
    // A whole option array: its selected element, else its first usable one.
    const std::vector<Control*> elements = Elements(r.name);
    Control* pick = nullptr;
    for (Control* c : elements) {
      if (auto* o = dynamic_cast<OptionButton*>(c); o != nullptr && o->Selected() && o->Usable()) pick = c;
    }
    for (Control* c : elements) {
      if (pick == nullptr && c->Usable()) pick = c;
    }
    // With no usable element the first one still holds the array's place; FocusNext tests
    // usability again and skips it.
    if (pick == nullptr && !elements.empty()) pick = elements.front();
    // The focused element stands for its array even when another is selected; otherwise FocusNext
    // would not find its position and would start over from the end of the order.
    if (focused_ != nullptr && focused_->Name() == r.name) pick = focused_;
    if (pick != nullptr) order.push_back(pick);
  }
  return order;
}

void Form::SetFocus(Control* control) {
  if (control == focused_) return;
  Control* old = focused_;
  // Changed before either control is told, so both see the new focus when they ask the form.
  focused_ = control;
  if (old != nullptr) old->FocusChanged();
  if (control != nullptr) control->FocusChanged();
  kit_.Invalidate();
}

void Form::FocusNext(bool backwards) {
  const std::vector<Control*> order = FocusOrder();
  const int n = static_cast<int>(order.size());
  if (n == 0) return SetFocus(nullptr);
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (order[i] == focused_) at = i;
  }
  // Tries each entry once, wrapping round; adding n keeps the remainder from going negative. With
  // n = 4 and at = 0, going backwards gives (-1 % 4 + 4) % 4 = 3. Without a current position the
  // search starts at the first entry, or at the last when going backwards. The final step, k = n,
  // returns to the current control.
  for (int k = 1; k <= n; ++k) {
    const int i = at < 0 ? (backwards ? n - k : k - 1) : ((at + (backwards ? -k : k)) % n + n) % n;
    if (order[i]->Usable() && order[i]->TakesFocus()) return SetFocus(order[i]);
  }
  if (focused_ != nullptr && !focused_->Usable()) SetFocus(nullptr);
}

void Form::ControlHidden(Control* control) {
  if (focused_ == nullptr) return;
  // Walks up from the focused control, so hiding a group also moves the focus off a member nested
  // inside it.
  for (const Control* c = focused_; c != nullptr; c = c->Container()) {
    if (c == control) {
      FocusNext(false);
      return;
    }
  }
}

CommandButton* Form::CancelButton() const {
  for (const auto& c : controls_) {
    if (auto* b = dynamic_cast<CommandButton*>(c.get()); b != nullptr && b->IsCancel()) return b;
  }
  return nullptr;
}

// --- Painting and hit tests ----------------------------------------------------------------------

void Form::PaintBorder(Canvas& canvas, const Rect& w, bool active) const {
  const auto& slots = kit_.Colours();
  const std::uint8_t border = active ? Attr(slots.Colour(kSlotActiveBorderFore), slots.Colour(kSlotActiveBorderBack))
                                     : Attr(fore_, back_);
  canvas.Box(w, border);
  const std::uint8_t title = active ? Attr(slots.Colour(kSlotTitleText), slots.Colour(kSlotTitleBack)) : border;
  if (active) canvas.Fill(Rect{w.top, w.left + 1, 1, w.width - 2}, ' ', title);
  if (caption_.empty() || w.width < 5) return;
  // Four columns are kept back for the two corners and the two blanks. In a window 80 wide, a
  // 10-character caption becomes 12 and starts 34 columns from the left edge.
  const std::string shown = Spaced(caption_.substr(0, w.width - 4));
  canvas.Text(w.top, w.left + (w.width - static_cast<int>(shown.size())) / 2, shown, title);
}

// Returns the column of the blank before the caption, which itself starts one further right. With
// the client area at column 1, a first title of 4 letters is at 2 and the next at 8. Hidden titles
// take no room, and asking for one gives -1.
int Form::TitleColumn(const MenuItem* title) const {
  int column = ClientRect().left + 1;
  for (const MenuItem* t : titles_) {
    if (!t->Visible()) continue;
    if (t == title) return column;
    column += static_cast<int>(t->PlainCaption().size()) + 2;
  }
  return -1;
}

MenuItem* Form::TitleAt(int row, int column) const {
  if (!HasMenuBar() || row != MenuBarRow()) return nullptr;
  for (MenuItem* t : titles_) {
    if (!t->Visible()) continue;
    const int at = TitleColumn(t);
    if (column >= at && column < at + static_cast<int>(t->PlainCaption().size()) + 2) return t;
  }
  return nullptr;
}

void Form::PaintMenuBar(Canvas& canvas, const Rect& client) const {
  const auto& slots = kit_.Colours();
  const int row = MenuBarRow();
  canvas.Fill(Rect{row, client.left, 1, client.width}, ' ',
              Attr(slots.Colour(kSlotMenuText), slots.Colour(kSlotMenuBack)));
  for (const MenuItem* t : titles_) {
    if (!t->Visible()) continue;
    const bool open = kit_.OpenTitle() == t;
    const int back = open ? slots.Colour(kSlotHighlightBack) : slots.Colour(kSlotMenuBack);
    // Disabled is tested first, so a disabled title keeps its own text colour even while open.
    const int fore = !t->Enabled() ? slots.Colour(kSlotDisabled)
                     : open        ? slots.Colour(kSlotHighlightText)
                                   : slots.Colour(kSlotMenuText);
    const std::string text = Spaced(t->PlainCaption());
    const int column = TitleColumn(t);
    canvas.Text(row, column, text, Attr(fore, back));
    if (t->Enabled() && t->AccessPosition() >= 0) {
      // AccessPosition counts within the plain caption, so 1 is added for the leading blank, both
      // on screen and in text.
      canvas.Put(row, column + 1 + t->AccessPosition(), static_cast<std::uint8_t>(text[1 + t->AccessPosition()]),
                 Attr(slots.Colour(kSlotAccessKey), back));
    }
  }
}

void Form::Paint(Canvas& canvas, bool active) const {
  const Rect w = WindowRect();
  canvas.Fill(w, ' ', Attr(fore_, back_));
  if (border_ == BorderStyle::Single) PaintBorder(canvas, w, active);
  const Rect client = ClientRect();
  if (HasMenuBar()) PaintMenuBar(canvas, client);
  const Rect clip = canvas.Clip();
  // Controls are cut off at the client area. The old clip returns before the overlays are drawn,
  // in a second pass, so that a drop-down can cover the border and controls added later.
  canvas.SetClip(clip.Intersect(client));
  Group::PaintAll(own_, canvas);
  canvas.SetClip(clip);
  for (const auto& c : controls_) {
    if (c->Showing()) c->PaintOverlay(canvas);
  }
}

Control* Form::ControlAt(int row, int column) const {
  // Overlays are asked first and before the client area test, matching Paint, which draws them
  // last and outside that clip.
  for (const auto& c : controls_) {
    if (c->Usable() && c->OverlayRect().Contains(row, column)) return c.get();
  }
  if (!ClientRect().Contains(row, column)) return nullptr;
  // The one on top there takes the mouse only when it is usable.
  Control* c = Group::TopMostAt(own_, row, column);
  return c != nullptr && c->Usable() ? c : nullptr;
}

}  // namespace tintmill::toolkit

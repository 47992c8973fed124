// Drop-down menus: opening, highlighting and choosing, by mouse and keyboard, and drawing.
#include <algorithm>
#include <cctype>

#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
// Hidden items are dropped, but separators and disabled items stay, because the position in this
// list is also the item's row in the drop-down. Painting, mouse hits and menuHot_ all index this
// same list.
std::vector<MenuItem*> ShownItems(const MenuItem& title) {
  std::vector<MenuItem*> items;
  for (MenuItem* m : title.Items()) {
    if (m->Visible()) items.push_back(m);
  }
  return items;
}

// Disabled titles are left out here, so Left, Right and the Alt letters pass over them.
std::vector<MenuItem*> ShownTitles(const Form& form) {
  std::vector<MenuItem*> titles;
  for (MenuItem* t : form.MenuTitles()) {
    if (t->Visible() && t->Enabled()) titles.push_back(t);
  }
  return titles;
}
}  // namespace

void Toolkit::OpenMenu(MenuItem* title) {
  openTitle_ = title;
  menuHot_ = -1;
  menuPressed_ = false;
  Invalidate();
  if (title == nullptr) return;
  const std::vector<MenuItem*> items = ShownItems(*title);
  if (items.empty()) {
    // A title without items is chosen at once.
    ChooseMenuItem(title);
    return;
  }
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i]->Choosable()) {
      menuHot_ = i;
      break;
    }
  }
  // Raised last, with the menu already open and its first choosable item highlighted. The handler
  // may still change items, so later code asks Choosable again before it chooses one.
  if (title->OnClick) title->OnClick();
}

Rect Toolkit::DropDownRect(const MenuItem& title) const {
  const std::vector<MenuItem*> items = ShownItems(title);
  int width = static_cast<int>(title.PlainCaption().size()) + 2;
  // The 4 extra columns are the frame and one blank on each side. A longest caption of 12
  // characters gives a width of 16, with the text in columns left + 2 to left + 13.
  for (const MenuItem* m : items) width = std::max(width, static_cast<int>(m->PlainCaption().size()) + 4);
  const Form& form = title.Parent();
  int left = form.TitleColumn(&title);
  // Moves a menu near the right edge leftward until it fits: on 80 columns, a width of 16 and a
  // title at column 70 give 64. The outer max keeps column 0 when the menu is wider than the
  // screen.
  left = std::max(0, std::min(left, platform::kTextColumns - width));
  return Rect{form.MenuBarRow() + 1, left, static_cast<int>(items.size()) + 2, width};
}

void Toolkit::ChooseMenuItem(MenuItem* item) {
  // The menu is closed and the screen refreshed before the item runs, so the action does not start
  // with the drop-down still open, and a menu it may open is not reset afterwards.
  openTitle_ = nullptr;
  menuHot_ = -1;
  menuPressed_ = false;
  Invalidate();
  Refresh();
  if (item != nullptr) item->Choose();
}

void Toolkit::MoveMenuHighlight(int step) {
  const std::vector<MenuItem*> items = ShownItems(*openTitle_);
  const int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    // The double modulo wraps in both directions: with 5 items, a step of -1 from item 0 gives (-1
    // % 5 + 5) % 5 = 4. The last k comes back to the starting item, so the highlight stays when no
    // other item is choosable.
    const int i = ((menuHot_ + step * k) % n + n) % n;
    if (items[i]->Choosable()) {
      menuHot_ = i;
      Invalidate();
      return;
    }
  }
}

bool Toolkit::MenuMouseDown(int row, int column) {
  const Rect drop = DropDownRect(*openTitle_);
  if (drop.Contains(row, column)) {
    const std::vector<MenuItem*> items = ShownItems(*openTitle_);
    // The frame takes the first row, so with drop.top at 1 a press on row 3 is item 1. The frame
    // rows give -1 and the item count, which the range test rejects.
    const int i = row - drop.top - 1;
    if (i >= 0 && i < static_cast<int>(items.size()) && items[i]->Choosable()) {
      menuHot_ = i;
      Invalidate();
    }
    menuPressed_ = true;
    return true;
  }
  Form& form = openTitle_->Parent();
  if (MenuItem* title = form.TitleAt(row, column)) {
    if (title == openTitle_) {
      OpenMenu(nullptr);
    } else if (title->Enabled()) {
      OpenMenu(title);
      menuPressed_ = true;
    }
    return true;
  }
  // A click anywhere else only closes the menu.
  OpenMenu(nullptr);
  return true;
}

bool Toolkit::MenuMouseUp(int row, int column) {
  const Rect drop = DropDownRect(*openTitle_);
  if (drop.Contains(row, column)) {
    const std::vector<MenuItem*> items = ShownItems(*openTitle_);
    const int i = row - drop.top - 1;
    if (i >= 0 && i < static_cast<int>(items.size()) && items[i]->Choosable()) ChooseMenuItem(items[i]);
    return true;
  }
  // A release outside the drop-down leaves the menu open, so clicking another title opens its menu
  // and keeps it open.
  menuPressed_ = false;
  return true;
}

void Toolkit::MenuMouseMove(int row, int column) {
  const Rect drop = DropDownRect(*openTitle_);
  if (drop.Contains(row, column)) {
    const std::vector<MenuItem*> items = ShownItems(*openTitle_);
    const int i = row - drop.top - 1;
    if (i >= 0 && i < static_cast<int>(items.size()) && items[i]->Choosable() && i != menuHot_) {
      menuHot_ = i;
      Invalidate();
    }
    return;
  }
  // Dragging along the bar opens the menu under the pointer.
  if ((lastButtons_ & 1) != 0) {
    MenuItem* title = openTitle_->Parent().TitleAt(row, column);
    if (title != nullptr && title != openTitle_ && title->Enabled()) {
      OpenMenu(title);
      menuPressed_ = true;
    }
  }
}

bool Toolkit::AltKey(Form& form, const Key& key) {
  const char letter = AltLetter(key);
  // The form's own titles come first, then those of its owners, so the nearest form wins when a
  // letter occurs twice.
  for (Form* f = &form; f != nullptr; f = f->Owner()) {
    for (MenuItem* t : ShownTitles(*f)) {
      if (t->AccessLetter() == letter) {
        OpenMenu(t);
        return true;
      }
    }
  }
  return false;
}

// Every path returns true: an open menu reports even keys without effect as used.
bool Toolkit::MenuKey(const Key& key) {
  Form& form = openTitle_->Parent();
  if (key.Is(keys::kEscape) || key.IsScan(keys::kF10)) {
    OpenMenu(nullptr);
    return true;
  }
  if (key.IsScan(keys::kLeft) || key.IsScan(keys::kRight)) {
    const std::vector<MenuItem*> titles = ShownTitles(form);
    const int n = static_cast<int>(titles.size());
    const int at = static_cast<int>(std::find(titles.begin(), titles.end(), openTitle_) - titles.begin());
    // Wraps at both ends: with 4 titles, Left from title 0 gives 3. With a single title it opens
    // the same menu again, which raises its click event once more.
    if (n > 0) OpenMenu(titles[((at + (key.IsScan(keys::kLeft) ? -1 : 1)) % n + n) % n]);
    return true;
  }
  if (key.IsScan(keys::kUp)) return MoveMenuHighlight(-1), true;
  if (key.IsScan(keys::kDown)) return MoveMenuHighlight(1), true;
  const std::vector<MenuItem*> items = ShownItems(*openTitle_);
  if (key.Is(keys::kEnter) || key.Is(keys::kSpace)) {
    if (menuHot_ >= 0 && menuHot_ < static_cast<int>(items.size()) && items[menuHot_]->Choosable()) {
      ChooseMenuItem(items[menuHot_]);
    }
    return true;
  }
  if (const char alt = AltLetter(key); alt != 0) {
    for (MenuItem* t : ShownTitles(form)) {
      if (t->AccessLetter() == alt) return OpenMenu(t), true;
    }
    return true;
  }
  if (!key.Extended()) {
    const char letter = static_cast<char>(std::toupper(key.ch));
    for (MenuItem* m : items) {
      if (m->Choosable() && m->AccessLetter() == letter) {
        ChooseMenuItem(m);
        return true;
      }
    }
  }
  return true;
}

void Toolkit::PaintMenu(Canvas& canvas) const {
  if (openTitle_ == nullptr) return;
  const Rect drop = DropDownRect(*openTitle_);
  const auto& s = colours_;
  const std::uint8_t normal = Attr(s.Colour(kSlotMenuText), s.Colour(kSlotMenuBack));
  canvas.Fill(drop, ' ', normal);
  canvas.Box(drop, normal);
  const std::vector<MenuItem*> items = ShownItems(*openTitle_);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MenuItem& m = *items[i];
    const int row = drop.top + 1 + i;
    if (m.IsSeparator()) {
      canvas.Fill(Rect{row, drop.left + 1, 1, drop.width - 2}, glyph::kHLine, normal);
      canvas.Put(row, drop.left, glyph::kTeeLeft, normal);
      canvas.Put(row, drop.Right(), glyph::kTeeRight, normal);
      continue;
    }
    const bool hot = i == menuHot_;
    const int back = hot ? s.Colour(kSlotHighlightBack) : s.Colour(kSlotMenuBack);
    const int fore = !m.Enabled() ? s.Colour(kSlotDisabled) : hot ? s.Colour(kSlotHighlightText) : s.Colour(kSlotMenuText);
    canvas.Fill(Rect{row, drop.left + 1, 1, drop.width - 2}, ' ', Attr(fore, back));
    const std::string text = m.PlainCaption();
    canvas.Text(row, drop.left + 2, text, Attr(fore, back));
    if (m.Enabled() && m.AccessPosition() >= 0) {
      const int at = m.AccessPosition();
      // Redraws one character over the caption: position 2 lands in column left + 4. Disabled
      // items show no access key.
      canvas.Put(row, drop.left + 2 + at, static_cast<std::uint8_t>(text[at]), Attr(s.Colour(kSlotAccessKey), back));
    }
  }
  if (s.Flag(kSlotShadow)) PaintShadow(canvas, drop);
}

}  // namespace tintmill::toolkit

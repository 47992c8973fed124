// Drop-down menus: opening, highlighting and choosing, by mouse and keyboard, and drawing.
#include "toolkit/menu_tracker.h"

#include <algorithm>
#include <cctype>

#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
// The highlight hot_ is an index into this list, not into Items(), so hidden items shift it.
// Separators and disabled items stay in the list.
std::vector<MenuItem*> ShownItems(const MenuItem& title) {
  std::vector<MenuItem*> items;
  for (MenuItem* m : title.Items()) {
    if (m->Visible()) items.push_back(m);
  }
  return items;
}

std::vector<MenuItem*> ShownTitles(const Form& form) {
  std::vector<MenuItem*> titles;
  for (MenuItem* t : form.MenuTitles()) {
    if (t->Visible() && t->Enabled()) titles.push_back(t);
  }
  return titles;
}
}  // namespace

// Opens a title's drop-down, replacing one already open; nullptr closes it. The highlight starts
// on the first item that can be chosen, or stays at -1 if there is none.
void MenuTracker::Open(MenuItem* title) {
  title_ = title;
  hot_ = -1;
  kit_.Invalidate();
  if (title == nullptr) return;
  const std::vector<MenuItem*> items = ShownItems(*title);
  if (items.empty()) {
    // A title without items is chosen at once.
    Choose(title);
    return;
  }
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i]->Choosable()) {
      hot_ = i;
      break;
    }
  }
  // Raised last, when the title and highlight are already set.
  if (title->OnClick) title->OnClick();
}

// Closes the menu when its own form is hidden, since drawing and input go through that form.
void MenuTracker::FormHidden(const Form& form) {
  if (title_ != nullptr && &title_->Parent() == &form) Open(nullptr);
}

Rect MenuTracker::DropDownRect() const {
  const std::vector<MenuItem*> items = ShownItems(*title_);
  int width = static_cast<int>(title_->PlainCaption().size()) + 2;
  // The 4 covers the border and a blank on both sides: a longest item of 10 characters gives a
  // width of 14.
  for (const MenuItem* m : items) width = std::max(width, static_cast<int>(m->PlainCaption().size()) + 4);
  const Form& form = title_->Parent();
  int left = form.TitleColumn(title_);
  // Moves the box left if it would pass the right edge: on 80 columns, a width of 14 at column 70
  // starts at 66.
  left = std::max(0, std::min(left, platform::kTextColumns - width));
  return Rect{form.MenuBarRow() + 1, left, static_cast<int>(items.size()) + 2, width};
}

int MenuTracker::ChoosableAt(int row) const {
  const std::vector<MenuItem*> items = ShownItems(*title_);
  // Item 0 lies one row below the top border; the border rows fall outside the range and give -1.
  const int i = row - DropDownRect().top - 1;
  return i >= 0 && i < static_cast<int>(items.size()) && items[i]->Choosable() ? i : -1;
}

// The menu is closed and the screen refreshed before the handler runs, so a handler that opens
// something else does not find this menu still open.
void MenuTracker::Choose(MenuItem* item) {
  title_ = nullptr;
  hot_ = -1;
  kit_.Invalidate();
  kit_.Refresh();
  if (item != nullptr) item->Choose();
}

void MenuTracker::MoveHighlight(int step) {
  const std::vector<MenuItem*> items = ShownItems(*title_);
  const int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    // The added n is needed because % keeps a negative sign in C++: from item 0 of 4, one step up
    // is -1 and becomes 3. With no items the loop does not run, so there is no division by zero.
    const int i = ((hot_ + step * k) % n + n) % n;
    if (items[i]->Choosable()) {
      hot_ = i;
      kit_.Invalidate();
      return;
    }
  }
}

// Needs an open menu, as title_ is used without a check. A press in the drop-down just moves the
// highlight; the choice comes with the release.
void MenuTracker::MouseDown(int row, int column) {
  if (DropDownRect().Contains(row, column)) {
    if (const int i = ChoosableAt(row); i >= 0) {
      hot_ = i;
      kit_.Invalidate();
    }
    return;
  }
  if (MenuItem* title = title_->Parent().TitleAt(row, column)) {
    // A press on the open title closes it; another enabled title takes its place.
    if (title == title_) {
      Open(nullptr);
    } else if (title->Enabled()) {
      Open(title);
    }
    return;
  }
  // A press anywhere else only closes the menu.
  Open(nullptr);
}

void MenuTracker::MouseUp(int row, int column) {
  // A release outside leaves the menu open, so a plain click on a title keeps its drop-down on
  // screen.
  if (!DropDownRect().Contains(row, column)) return;
  if (const int i = ChoosableAt(row); i >= 0) Choose(ShownItems(*title_)[i]);
}

void MenuTracker::MouseMove(int row, int column, bool leftDown) {
  if (DropDownRect().Contains(row, column)) {
    // Over a separator or disabled item the highlight stays where it was.
    if (const int i = ChoosableAt(row); i >= 0 && i != hot_) {
      hot_ = i;
      kit_.Invalidate();
    }
    return;
  }
  // Dragging along the bar opens the menu under the pointer.
  if (leftDown) {
    MenuItem* title = title_->Parent().TitleAt(row, column);
    if (title != nullptr && title != title_ && title->Enabled()) Open(title);
  }
}

// Looks for a title on the given form and then along its owners, so a form without menus can reach
// its owner's. True means the key is used up: F10 is, even with no title to open, while an Alt
// letter that matches nothing is left to the caller.
bool MenuTracker::OfferKey(Form& form, const Key& key) {
  if (key.IsScan(keys::kF10)) {
    for (Form* f = &form; f != nullptr; f = f->Owner()) {
      for (MenuItem* t : f->MenuTitles()) {
        if (t->Visible() && t->Enabled()) {
          Open(t);
          return true;
        }
      }
    }
    return true;
  }
  const char letter = AltLetter(key);
  if (letter == 0) return false;
  for (Form* f = &form; f != nullptr; f = f->Owner()) {
    for (MenuItem* t : ShownTitles(*f)) {
      if (t->AccessLetter() == letter) {
        Open(t);
        return true;
      }
    }
  }
  return false;
}

void MenuTracker::KeyDown(const Key& key) {
  Form& form = title_->Parent();
  if (key.Is(keys::kEscape) || key.IsScan(keys::kF10)) return Open(nullptr);
  if (key.IsScan(keys::kLeft) || key.IsScan(keys::kRight)) {
    const std::vector<MenuItem*> titles = ShownTitles(form);
    const int n = static_cast<int>(titles.size());
    const int at = static_cast<int>(std::find(titles.begin(), titles.end(), title_) - titles.begin());
    // Left and Right wrap around the bar: with 3 titles, Left from the first opens the third.
    if (n > 0) Open(titles[((at + (key.IsScan(keys::kLeft) ? -1 : 1)) % n + n) % n]);
    return;
  }
  if (key.IsScan(keys::kUp)) return MoveHighlight(-1);
  if (key.IsScan(keys::kDown)) return MoveHighlight(1);
  const std::vector<MenuItem*> items = ShownItems(*title_);
  if (key.Is(keys::kEnter) || key.Is(keys::kSpace)) {
    // The list is rebuilt for this key, so the highlight is checked again in case items were
    // hidden or disabled since it was set.
    if (hot_ >= 0 && hot_ < static_cast<int>(items.size()) && items[hot_]->Choosable()) Choose(items[hot_]);
    return;
  }
  if (const char alt = AltLetter(key); alt != 0) {
    for (MenuItem* t : ShownTitles(form)) {
      // An Alt letter that matches no title leaves the menu as it is.
      if (t->AccessLetter() == alt) return Open(t);
    }
    return;
  }
  if (!key.Extended()) {
    const char letter = static_cast<char>(std::toupper(key.ch));
    for (MenuItem* m : items) {
      // An item without an access letter gives 0, which a typed character cannot equal because
      // extended keys are excluded above.
      if (m->Choosable() && m->AccessLetter() == letter) return Choose(m);
    }
  }
}

void MenuTracker::Paint(Canvas& canvas) const {
  if (title_ == nullptr) return;
  const Rect drop = DropDownRect();
  const auto& s = kit_.Colours();
  const std::uint8_t normal = Attr(s.Colour(kSlotMenuText), s.Colour(kSlotMenuBack));
  canvas.Fill(drop, ' ', normal);
  canvas.Box(drop, normal);
  const std::vector<MenuItem*> items = ShownItems(*title_);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MenuItem& m = *items[i];
    const int row = drop.top + 1 + i;
    // The line runs across the inside, and tee pieces replace the side borders on that row.
    if (m.IsSeparator()) {
      canvas.Fill(Rect{row, drop.left + 1, 1, drop.width - 2}, glyph::kHLine, normal);
      canvas.Put(row, drop.left, glyph::kTeeLeft, normal);
      canvas.Put(row, drop.Right(), glyph::kTeeRight, normal);
      continue;
    }
    const bool hot = i == hot_;
    const int back = hot ? s.Colour(kSlotHighlightBack) : s.Colour(kSlotMenuBack);
    // Disabled comes before highlighted, so the text keeps its disabled colour even on a
    // highlighted row.
    const int fore = !m.Enabled() ? s.Colour(kSlotDisabled)
                     : hot        ? s.Colour(kSlotHighlightText)
                                  : s.Colour(kSlotMenuText);
    canvas.Fill(Rect{row, drop.left + 1, 1, drop.width - 2}, ' ', Attr(fore, back));
    const std::string text = m.PlainCaption();
    // Two columns in: the border and one blank, as the width in DropDownRect allows.
    canvas.Text(row, drop.left + 2, text, Attr(fore, back));
    if (m.Enabled() && m.AccessPosition() >= 0) {
      const int at = m.AccessPosition();
      // Drawn over the finished text, so it has to follow canvas.Text; it keeps the row's
      // background and changes the letter's colour.
      canvas.Put(row, drop.left + 2 + at, static_cast<std::uint8_t>(text[at]), Attr(s.Colour(kSlotAccessKey), back));
    }
  }
  if (s.Flag(kSlotShadow)) canvas.Shadow(drop);
}

}  // namespace tintmill::toolkit

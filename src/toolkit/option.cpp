/*
 * Draws and runs mutually exclusive buttons. Nothing stores the groups: Group finds them anew by
 * scanning the form for option buttons with the same name and container, and each button holds
 * only its own selected_ flag. Space, a mouse release and the value property go through
 * SetSelected, which on a new selection clears the group, sets this button and then raises the
 * click event. An arrow key does the same for a neighbour after moving the focus there.
 */
#include "toolkit/option.h"

#include <algorithm>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

// Takes the flag straight from the layout, so no click event is raised and no sibling is cleared.
OptionButton::OptionButton(Form& form, const ControlLayout& layout)
    : Control(form, layout), selected_((layout.style & style::kSelected) != 0) {}

std::vector<OptionButton*> OptionButton::Group() const {
  std::vector<OptionButton*> group;
  for (const auto& c : Parent().Controls()) {
    if (c->Kind() == ControlKind::OptionButton && c->Name() == Name() && c->Container() == Container()) {
      group.push_back(static_cast<OptionButton*>(c.get()));
    }
  }
  std::stable_sort(group.begin(), group.end(),
                   [](const OptionButton* a, const OptionButton* b) { return a->Index() < b->Index(); });
  return group;
}

OptionButton* OptionButton::SelectedInGroup() const {
  for (OptionButton* o : Group()) {
    if (o->selected_) return o;
  }
  return nullptr;
}

void OptionButton::SetSelected(bool selected) {
  if (selected == selected_) return;
  Invalidate();
  if (!selected) {
    selected_ = false;
    return;
  }
  for (OptionButton* o : Group()) o->selected_ = false;
  selected_ = true;
  // Comes last, so a handler already finds this button as the only selected one of its group.
  RaiseClick();
}

PropertyValue OptionButton::Get(std::string_view property) const {
  if (LowerCase(property) == "value") return Value();
  return Control::Get(property);
}

void OptionButton::Set(std::string_view property, const PropertyValue& value) {
  if (LowerCase(property) == "value") return SetSelected(PropertyInt(value, property) != 0);
  Control::Set(property, value);
}

void OptionButton::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = TextAttr();
  canvas.Fill(r, ' ', attr);
  canvas.Put(r.top, r.left, '(', attr);
  canvas.Put(r.top, r.left + 1, selected_ ? glyph::kBullet : ' ', attr);
  canvas.Put(r.top, r.left + 2, ')', attr);
  const auto& slots = Kit().Colours();
  const std::uint8_t textAttr = ShowsFocus() ? Attr(slots.Colour(kSlotHighlightText), slots.Colour(kSlotHighlightBack))
                                             : attr;
  // The caption begins after the three cells of the mark and a blank. A negative room would become
  // a huge count in substr, hence the test.
  const int room = r.width - 4;
  if (room > 0) canvas.Text(r.top, r.left + 4, std::string_view(Caption()).substr(0, room), textAttr);
}

void OptionButton::MouseUp(int row, int column) {
  if (row >= 0 && column >= 0 && row < Height() && column < Width()) SetSelected(true);
}

bool OptionButton::KeyDown(const Key& key) {
  if (key.Is(keys::kSpace)) {
    SetSelected(true);
    return true;
  }
  int step = 0;
  if (key.IsScan(keys::kUp) || key.IsScan(keys::kLeft)) step = -1;
  if (key.IsScan(keys::kDown) || key.IsScan(keys::kRight)) step = 1;
  if (step == 0) return false;
  const std::vector<OptionButton*> group = Group();
  const int n = static_cast<int>(group.size());
  const int at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
  for (int k = 1; k < n; ++k) {
    // Wraps both ways: in a group of 3, Up from button 0 tries 2, then 1. k stays below n, so the
    // search does not come back to this button.
    OptionButton* next = group[((at + step * k) % n + n) % n];
    if (next->Usable()) {
      Parent().SetFocus(next);
      next->SetSelected(true);
      break;
    }
  }
  return true;
}

}  // namespace tintmill::toolkit

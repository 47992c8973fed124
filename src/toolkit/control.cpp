/*
 * Keeps the state that the kinds of control share and works out what depends on their
 * surroundings. The setters store a value and ask the toolkit for a repaint, while screen
 * position, inherited colours and visibility are computed at each call from the containers and the
 * form, so a change there needs no update here. Disabling or hiding a control also tells the form.
 * Access by name goes through the same setters and throws for an unknown name.
 */
#include "toolkit/control.h"

#include <stdexcept>

#include "toolkit/form.h"
#include "toolkit/group.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

std::string LowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    // Only A to Z change, whatever the locale; other bytes pass through as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

Control::Control(Form& form, const ControlLayout& layout)
    : form_(form),
      kind_(layout.kind),
      name_(layout.name),
      index_(layout.index),
      top_(layout.top),
      left_(layout.left),
      height_(layout.height),
      width_(layout.width),
      fore_(layout.fore),
      back_(layout.back),
      enabled_((layout.style & style::kDisabled) == 0),
      visible_((layout.style & style::kHidden) == 0),
      caption_(layout.text) {}

Toolkit& Control::Kit() const { return form_.Kit(); }

void Control::Move(int top, int left, int height, int width) {
  top_ = top;
  left_ = left;
  height_ = height;
  width_ = width;
  // Runs on each Move, even when only the position changed, and after all four fields are stored,
  // so an override sees the new geometry.
  Resized();
  Invalidate();
}

Rect Control::ScreenRect() const {
  const Rect client = form_.ClientRect();
  const CellPosition origin = container_ != nullptr ? container_->Origin() : CellPosition{client.top, client.left};
  // With an origin at row 3, column 5, a control at top 2, left 1 lands on row 5, column 6.
  return Rect{origin.row + top_, origin.column + left_, height_, width_};
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is cleared first, so Usable() already answers false if the form asks during this
  // call.
  if (!enabled) form_.ControlHidden(this);
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (!visible) form_.ControlHidden(this);
  Invalidate();
}

bool Control::Showing() const {
  if (!visible_ || !form_.Visible()) return false;
  // The recursion ends at a control held directly by the form; one hidden container on the way
  // hides everything inside it.
  return container_ == nullptr || container_->Showing();
}

bool Control::EnabledWithContainers() const {
  return enabled_ && (container_ == nullptr || container_->EnabledWithContainers());
}

bool Control::Usable() const { return Showing() && EnabledWithContainers(); }

// Unlike the background, an unset foreground skips the containers and comes straight from the
// form.
int Control::ForeColour() const { return fore_ >= 0 ? fore_ : form_.ForeColour(); }

void Control::SetForeColour(int colour) {
  // The mask turns -1 into 15, so this setter cannot bring back the inherited colour.
  fore_ = colour & 0x0F;
  Invalidate();
}

int Control::BackColour() const {
  if (back_ >= 0) return back_;
  if (container_ != nullptr) return container_->BackColour();
  return form_.BackColour();
}

void Control::SetBackColour(int colour) {
  back_ = colour & 0x0F;
  Invalidate();
}

void Control::SetCaption(std::string_view caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Invalidate();
}

bool Control::HasFocus() const { return form_.Focused() == this; }

bool Control::ShowsFocus() const { return HasFocus() && Usable() && Kit().ActiveForm() == &form_; }

std::uint8_t Control::TextAttr() const {
  // A disabled container greys its contents too, though their own enabled flags stay set.
  const int fore = EnabledWithContainers() ? ForeColour() : Kit().Colours().Colour(kSlotDisabled);
  return Attr(fore, BackColour());
}

int PropertyInt(const PropertyValue& value, std::string_view property) {
  if (const int* i = std::get_if<int>(&value)) return *i;
  throw std::invalid_argument("property " + std::string(property) + " takes a number");
}

std::string PropertyString(const PropertyValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  // The variant holds only an int or a string, so the int must be present here: 7 gives "7".
  return std::to_string(std::get<int>(value));
}

PropertyValue Control::Get(std::string_view property) const {
  const std::string p = LowerCase(property);
  if (p == "caption") return caption_;
  if (p == "enabled") return BoolValue(enabled_);
  if (p == "visible") return BoolValue(visible_);
  if (p == "forecolor" || p == "forecolour") return ForeColour();
  if (p == "backcolor" || p == "backcolour") return BackColour();
  NoSuchProperty(property);
}

void Control::Set(std::string_view property, const PropertyValue& value) {
  const std::string p = LowerCase(property);
  // Returning the void call leaves the chain of tests; falling through would reach the throw at
  // the end.
  if (p == "caption") return SetCaption(PropertyString(value));
  if (p == "enabled") return SetEnabled(PropertyInt(value, property) != 0);
  if (p == "visible") return SetVisible(PropertyInt(value, property) != 0);
  if (p == "forecolor" || p == "forecolour") return SetForeColour(PropertyInt(value, property));
  if (p == "backcolor" || p == "backcolour") return SetBackColour(PropertyInt(value, property));
  NoSuchProperty(property);
}

void Control::NoSuchProperty(std::string_view property) const {
  throw std::invalid_argument(form_.Name() + "." + name_ + " has no property " + std::string(property));
}

void Control::MouseDown(int, int, bool) {}
void Control::MouseDrag(int, int) {}
void Control::MouseUp(int, int) {}
void Control::MouseHeld(int, int, double) {}
bool Control::KeyDown(const Key&) { return false; }

void Control::Raise(const std::function<void()>& handler) {
  // Calling an empty std::function would throw, so events without a handler end here.
  if (handler) handler();
}
void Control::RaiseClick() { Raise(OnClick); }
void Control::RaiseDblClick() { Raise(OnDblClick); }
void Control::RaiseChange() { Raise(OnChange); }
void Control::Invalidate() const { Kit().Invalidate(); }

}  // namespace tintmill::toolkit

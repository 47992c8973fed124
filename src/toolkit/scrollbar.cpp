/*
 * Turns presses, drags, wheel steps and keys into a value between two limits. Every change after
 * construction goes through SetValue, which clamps and raises the change event only when the value
 * differs. MouseDown decides between a drag (dragging_) and a repeating step (heldStep_);
 * MouseDrag and MouseHeld act on that choice until MouseUp clears both. ThumbColumn and
 * ValueAtColumn convert between values and columns, with the first and last column taken by the
 * arrows.
 */
#include "toolkit/scrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

HScrollBar::HScrollBar(Form& form, const ControlLayout& layout)
    : Control(form, layout),
      min_(layout.min),
      max_(layout.max),
      small_(layout.smallChange),
      large_(layout.largeChange),
      value_(0) {
  // Set directly, so building the bar raises no change event. Clamp needs min_ and max_ to be set
  // already.
  value_ = Clamp(layout.value);
}

// The limits may come in reverse order, but std::clamp needs the lower one first.
int HScrollBar::Clamp(int value) const { return std::clamp(value, std::min(min_, max_), std::max(min_, max_)); }

void HScrollBar::SetValue(int value) {
  value = Clamp(value);
  if (value == value_) return;
  value_ = value;
  Invalidate();
  RaiseChange();
}

void HScrollBar::SetMin(int min) {
  min_ = min;
  // Brings the value into the new range and raises the change event if it moved: value 5 with a
  // new min of 10 and a max of 20 becomes 10. The Invalidate below is still needed, because the
  // thumb can move while the value stays.
  SetValue(value_);
  Invalidate();
}

void HScrollBar::SetMax(int max) {
  max_ = max;
  SetValue(value_);
  Invalidate();
}

int HScrollBar::ThumbColumn() const {
  const int track = Width() - 2;
  if (track <= 1 || max_ == min_) return 1;
  // Spreads min..max over the track: width 12 has a track of 10, so in 0..100 the value 33 gives
  // 33 * 9 / 100 = 2.97, rounded to 3, which is column 4. The test above keeps the divisor from
  // being zero.
  const double at = static_cast<double>(value_ - min_) * (track - 1) / (max_ - min_);
  return 1 + static_cast<int>(std::lround(at));
}

int HScrollBar::ValueAtColumn(int column) const {
  const int track = Width() - 2;
  if (track <= 1) return value_;
  // A column beyond the track counts as its nearest end, so dragging past the bar gives min or
  // max. In the same bar, column 4 gives 3 * 100 / 9, rounded to 33.
  const int t = std::clamp(column, 1, track) - 1;
  return min_ + static_cast<int>(std::lround(static_cast<double>(t) * (max_ - min_) / (track - 1)));
}

PropertyValue HScrollBar::Get(std::string_view property) const {
  const std::string p = LowerCase(property);
  if (p == "value") return value_;
  if (p == "min") return min_;
  if (p == "max") return max_;
  if (p == "smallchange") return small_;
  if (p == "largechange") return large_;
  return Control::Get(property);
}

void HScrollBar::Set(std::string_view property, const PropertyValue& value) {
  const std::string p = LowerCase(property);
  if (p == "value") return SetValue(PropertyInt(value, property));
  if (p == "min") return SetMin(PropertyInt(value, property));
  if (p == "max") return SetMax(PropertyInt(value, property));
  if (p == "smallchange") return SetSmallChange(PropertyInt(value, property));
  if (p == "largechange") return SetLargeChange(PropertyInt(value, property));
  Control::Set(property, value);
}

void HScrollBar::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const auto& slots = Kit().Colours();
  const bool usable = EnabledWithContainers();
  const int fore = usable ? slots.Colour(kSlotScrollFore) : slots.Colour(kSlotDisabled);
  const std::uint8_t attr = Attr(fore, slots.Colour(kSlotScrollBack));
  for (int row = r.top; row <= r.Bottom(); ++row) {
    canvas.Fill(Rect{row, r.left, 1, r.width}, glyph::kTrack, attr);
    canvas.Put(row, r.left, glyph::kArrowLeft, attr);
    canvas.Put(row, r.Right(), glyph::kArrowRight, attr);
    if (usable && r.width > 2) {
      const int thumbFore = ShowsFocus() ? slots.Colour(kSlotHighlightBack) : fore;
      canvas.Put(row, r.left + ThumbColumn(), glyph::kBlock, Attr(thumbFore, slots.Colour(kSlotScrollBack)));
    }
  }
}

namespace {
constexpr double kRepeatDelay = 0.4;  // seconds held before a press repeats
constexpr double kRepeatPeriod = 0.05;
}  // namespace

void HScrollBar::Step(int column) {
  switch (heldStep_) {
    case -1: SetValue(value_ - small_); break;
    case 1: SetValue(value_ + small_); break;
    // Paging stops once the thumb has reached the pointer.
    case -2:
      if (column < ThumbColumn()) SetValue(value_ - large_);
      break;
    case 2:
      // A page may carry the thumb past the pointer. The test then fails and, as heldStep_ keeps
      // its direction, the thumb does not turn back.
      if (column > ThumbColumn()) SetValue(value_ + large_);
      break;
    default: break;
  }
}

void HScrollBar::MouseDown(int, int column, bool) {
  heldStep_ = 0;
  if (column <= 0) {
    heldStep_ = -1;
  } else if (column >= Width() - 1) {
    heldStep_ = 1;
  } else if (column < ThumbColumn()) {
    heldStep_ = -2;
  } else if (column > ThumbColumn()) {
    heldStep_ = 2;
  } else {
    dragging_ = true;
  }
  pressedAt_ = repeatedAt_ = Kit().Machine().Time().Seconds();
  Step(column);
}

void HScrollBar::MouseHeld(int row, int column, double now) {
  if (heldStep_ == 0 || row != 0) return;
  if (now < pressedAt_) pressedAt_ = repeatedAt_ = now;  // the clock passed midnight
  // Both waits start at the press, so the first repeat comes after 0.4 seconds and later ones at
  // least 0.05 seconds apart.
  if (now - pressedAt_ < kRepeatDelay || now - repeatedAt_ < kRepeatPeriod) return;
  repeatedAt_ = now;
  Step(column);
}

void HScrollBar::MouseDrag(int, int column) {
  if (dragging_) SetValue(ValueAtColumn(column));
}

void HScrollBar::MouseUp(int row, int column) {
  // Runs while dragging_ is still set, so the place of release counts for the value.
  MouseDrag(row, column);
  dragging_ = false;
  heldStep_ = 0;
}

// Only the focused bar takes the wheel, one arrow's step for each of its steps: a colour
// is never changed by a wheel turned while the pointer merely passes over its bar.
bool HScrollBar::MouseWheel(int steps, bool underPointer) {
  if (underPointer) return false;
  for (int i = 0; i < std::abs(steps); ++i) SetValue(value_ + (steps > 0 ? small_ : -small_));
  return true;
}

bool HScrollBar::KeyDown(const Key& key) {
  if (!key.Extended()) return false;
  // A key at a limit is still reported as used, although SetValue then changes nothing.
  switch (key.scan) {
    case keys::kLeft:
    case keys::kUp: SetValue(value_ - small_); return true;
    case keys::kRight:
    case keys::kDown: SetValue(value_ + small_); return true;
    case keys::kPageUp: SetValue(value_ - large_); return true;
    case keys::kPageDown: SetValue(value_ + large_); return true;
    case keys::kHome: SetValue(min_); return true;
    case keys::kEnd: SetValue(max_); return true;
    default: return false;
  }
}

}  // namespace tintmill::toolkit

// Horizontal scroll bars: arrows at both ends, a track of character 0xB0 and a thumb.
#pragma once

#include "toolkit/control.h"

namespace tintmill::toolkit {

class HScrollBar : public Control {
 public:
  HScrollBar(Form& form, const ControlLayout& layout);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int SmallChange() const { return small_; }
  int LargeChange() const { return large_; }
  int Value() const { return value_; }
  // The value is kept within min..max. A different value raises the change event before
  // this returns; the same value raises nothing.
  void SetValue(int value);
  void SetMin(int min);
  void SetMax(int max);
  void SetSmallChange(int step) { small_ = step; }
  void SetLargeChange(int step) { large_ = step; }

  // The thumb's column inside the bar (1 .. width-2).
  int ThumbColumn() const;
  bool Dragging() const { return dragging_; }

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  void MouseDown(int row, int column, bool doubleClick) override;
  void MouseDrag(int row, int column) override;
  void MouseUp(int row, int column) override;
  void MouseHeld(int row, int column, double now) override;
  bool MouseWheel(int steps, bool underPointer) override;
  bool KeyDown(const Key& key) override;

 private:
  int Clamp(int value) const;
  int ValueAtColumn(int column) const;
  // What a press on an arrow or the track does, repeated while the button is held.
  void Step(int column);
  int min_, max_, small_, large_, value_;
  bool dragging_ = false;
  int heldStep_ = 0;  // -2, -1, 1, 2: large or small step down or up; 0 none
  double pressedAt_ = 0, repeatedAt_ = 0;
};

}  // namespace tintmill::toolkit

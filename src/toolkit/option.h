// Option buttons: "( ) Caption". The elements of one array in one container are exclusive.
#pragma once

#include <vector>

#include "toolkit/control.h"

namespace tintmill::toolkit {

class OptionButton : public Control {
 public:
  OptionButton(Form& form, const ControlLayout& layout);

  bool Selected() const { return selected_; }
  // Selecting an element that was not selected clears the others of its group and raises
  // its click event before returning; selecting the selected one raises nothing.
  // Clearing only clears, without an event.
  void SetSelected(bool selected);
  int Value() const { return BoolValue(selected_); }

  // The exclusive group: this element and its siblings, in element order.
  std::vector<OptionButton*> Group() const;
  OptionButton* SelectedInGroup() const;

  PropertyValue Get(std::string_view property) const override;
  void Set(std::string_view property, const PropertyValue& value) override;

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  void MouseUp(int row, int column) override;
  bool KeyDown(const Key& key) override;

 private:
  bool selected_ = false;
};

}  // namespace tintmill::toolkit

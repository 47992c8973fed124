// Labels: text, left-aligned or centred, wrapped at blanks over the label's rows; a line
// feed or carriage return in the caption starts a new row.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tintmill::toolkit {

class Label : public Control {
 public:
  Label(Form& form, const ControlLayout& layout);

  Align Alignment() const { return align_; }
  void SetAlignment(Align align);

  void Paint(Canvas& canvas) const override;
  void MouseUp(int row, int column) override;

 private:
  Align align_;
};

// Breaks text into rows of at most width characters: at line breaks, else at the last blank
// that fits, else hard at the width.
std::vector<std::string> WrapText(std::string_view text, int width);

}  // namespace tintmill::toolkit

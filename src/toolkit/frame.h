// Frames: a single-line border carrying a caption; controls inside count their positions
// from the first cell within the border.
#pragma once

#include "toolkit/control.h"

namespace tintmill::toolkit {

class Frame : public Control {
 public:
  Frame(Form& form, const ControlLayout& layout);
  void Paint(Canvas& canvas) const override;
  // The screen cell where the frame's contents start.
  int InnerTop() const;
  int InnerLeft() const;
};

}  // namespace tintmill::toolkit

// Frames: a group drawn as a single-line border carrying a caption; controls inside count
// their positions from the first cell within the border.
#pragma once

#include "toolkit/group.h"

namespace tintmill::toolkit {

class Frame : public Group {
 public:
  Frame(Form& form, const ControlLayout& layout);
  void Paint(Canvas& canvas) const override;
  CellPosition Origin() const override;
};

}  // namespace tintmill::toolkit

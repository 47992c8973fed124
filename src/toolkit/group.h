// Groups: controls that hold others, as the classic toolkit's group is itself a view. A
// member's position counts from the group's origin; a group is drawn before its members,
// the mouse finds the top-most member under it, and the focus passes through its members
// in their order. A form's own controls are walked the same way.
#pragma once

#include <span>
#include <vector>

#include "toolkit/control.h"

namespace tintmill::toolkit {

class Group : public Control {
 public:
  using Control::Control;

  // The screen cell where the members' positions count from.
  virtual CellPosition Origin() const = 0;
  const std::vector<Control*>& Members() const { return members_; }

  // Over controls in their order (a form's own, or a group's members), looking into groups:
  // draws each showing one, a group before its members;
  static void PaintAll(std::span<Control* const> controls, Canvas& canvas);
  // the top-most showing control at that screen cell other than a group, or nullptr;
  static Control* TopMostAt(std::span<Control* const> controls, int row, int column);
  // appends each that takes the focus, a group's members in the group's place.
  static void AddFocusable(std::span<Control* const> controls, std::vector<Control*>& order);

 private:
  friend class Form;
  std::vector<Control*> members_;
};

}  // namespace tintmill::toolkit

/*
 * Walks nested groups to paint, hit-test and collect focusable controls. Painting goes in list
 * order and hit-testing in reverse, so the control drawn last is found first; both skip a hidden
 * group together with its members.
 */
#include "toolkit/group.h"

namespace tintmill::toolkit {

void Group::PaintAll(std::span<Control* const> controls, Canvas& canvas) {
  for (const Control* c : controls) {
    if (!c->Showing()) continue;
    c->Paint(canvas);
    if (const auto* group = dynamic_cast<const Group*>(c)) PaintAll(group->members_, canvas);
  }
}

Control* Group::TopMostAt(std::span<Control* const> controls, int row, int column) {
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    Control* c = *it;
    if (!c->Showing()) continue;
    if (const auto* group = dynamic_cast<const Group*>(c)) {
      // A group's own cells are no control's: what lies beneath it may still be found.
      if (Control* member = TopMostAt(group->members_, row, column)) return member;
      continue;
    }
    if (c->ScreenRect().Contains(row, column)) return c;
  }
  return nullptr;
}

void Group::AddFocusable(std::span<Control* const> controls, std::vector<Control*>& order) {
  for (Control* c : controls) {
    // A group adds its members in its own place, never itself. Usability is not tested here;
    // Form::FocusNext does that when the focus moves.
    if (const auto* group = dynamic_cast<const Group*>(c)) {
      AddFocusable(group->members_, order);
    } else if (c->TakesFocus()) {
      order.push_back(c);
    }
  }
}

}  // namespace tintmill::toolkit

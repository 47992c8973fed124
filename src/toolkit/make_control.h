// The control of a layout row's kind. A new kind of control is its own unit and one more
// case here: forms, the event routing and the painting reach it only through the hooks
// of Control.
#pragma once

#include <memory>

#include "toolkit/control.h"

namespace tintmill::toolkit {

std::unique_ptr<Control> MakeControl(Form& form, const ControlLayout& layout);

}  // namespace tintmill::toolkit

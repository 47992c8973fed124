// The backend the program runs on, chosen once at start-up.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace tintmill::platform {

// The SDL window when a display is available, otherwise the headless machine.
std::unique_ptr<Backend> CreateBackend();

}  // namespace tintmill::platform

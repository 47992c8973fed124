#include "platform/time_of_day.h"

#include <cmath>

#include "platform/backend.h"

namespace tintmill::platform {
namespace {
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // the timer's 18.2065 Hz
}  // namespace

float TimeOfDay::Seconds() const {
  const double ticks = std::floor(backend_.Now() * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

}  // namespace tintmill::platform

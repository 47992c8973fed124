#include "platform/time_of_day.h"

#include <algorithm>
#include <cmath>

#include "platform/backend.h"

namespace tintmill::platform {
namespace {
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // the timer's 18.2065 Hz
constexpr double kSecondsADay = 86400.0;
// Past the tick itself, so that the clock read then is surely on it.
constexpr double kTickMargin = 1e-4;
}  // namespace

float TimeOfDay::Seconds() const {
  const double ticks = std::floor(backend_.Now() * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

double TimeOfDay::SecondsUntilPast(float reading) const {
  const double target = reading >= kSecondsADay ? reading - kSecondsADay : reading;
  // The first tick whose reading, rounded to a float as Seconds() rounds it, is later.
  double tick = std::floor(target * kTicksPerSecond);
  while (static_cast<float>(tick / kTicksPerSecond) <= static_cast<float>(target)) tick += 1;
  const double now = backend_.Now();
  double at = tick / kTicksPerSecond;
  if (at + kSecondsADay / 2 < now) at += kSecondsADay;  // after midnight
  return std::max(0.0, at - now + kTickMargin);
}

}  // namespace tintmill::platform

#include "screens/flash.h"

namespace tintmill {
namespace {

constexpr float kSecondsADay = 86400.0f;

// One step down once now is later than the step's start plus the interval; a flash that
// drops below step 1 is over. The clock starts again at midnight, and a step begun before
// it still ends.
void StepDown(std::int16_t& step, float& start, float now, float interval) {
  const bool due = now < start ? now + kSecondsADay > start + interval : now > start + interval;
  if (due) {
    --step;
    start = now;
    if (step < 1) {
      step = 0;
      start = 0.0f;
    }
  }
}

}  // namespace

void PickUpFlash::PickUp(float now) {
  step_ = step_ == 0 ? 2 : static_cast<std::int16_t>(step_ + 1);
  if (step_ > kTopStep) step_ = kTopStep;
  start_ = now;
}

int PickUpFlash::Pass(float now) {
  int palette = kNormalPalette;
  if (step_ > 0) {
    palette = 8 + step_;
    StepDown(step_, start_, now, kInterval);
  } else if (radSuit_) {
    palette = kRadSuitPalette;
  }
  return palette;
}

void DamageFlash::Hit(float now) {
  step_ = kTopStep;
  start_ = now;
}

int DamageFlash::Pass(float now) {
  int palette = kNormalPalette;
  if (step_ > 0) {
    palette = step_;
    StepDown(step_, start_, now, kInterval);
  }
  return palette;
}

}  // namespace tintmill

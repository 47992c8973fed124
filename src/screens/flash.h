// The flashes of the effect previews, counted down by the clock. Each pass of a preview's
// loop chooses its palette before it steps, so the pass that ends a flash still
// shows the flash's last palette.
#pragma once

#include <cstdint>
#include <optional>

namespace tintmill {

// Palettes of the palette table the previews show.
inline constexpr int kNormalPalette = 0;
inline constexpr int kRadSuitPalette = 13;

// Item pick-up (palettes 9 to 12, 0.15 s a step) and the radiation suit (palette 13).
class PickUpFlash {
 public:
  static constexpr float kInterval = 0.15f;
  static constexpr std::int16_t kTopStep = 4;

  // An object picked up: a new flash starts at step 2, a running one rises by one, up to 4.
  void PickUp(float now);
  void ToggleRadSuit() { radSuit_ = !radSuit_; }
  // The palette of this pass; steps the flash down once its interval has passed.
  int Pass(float now);

  std::int16_t Step() const { return step_; }
  bool RadSuit() const { return radSuit_; }
  // The clock reading after which the running flash steps down; none while none runs.
  std::optional<float> StepDue() const { return step_ > 0 ? std::optional<float>(start_ + kInterval) : std::nullopt; }

 private:
  std::int16_t step_ = 0;
  float start_ = 0.0f;
  bool radSuit_ = false;
};

// Damage (palettes 8 down to 1, 0.35 s a step).
class DamageFlash {
 public:
  static constexpr float kInterval = 0.35f;
  static constexpr std::int16_t kTopStep = 8;

  // A hit: the fade starts (again) at step 8.
  void Hit(float now);
  int Pass(float now);

  std::int16_t Step() const { return step_; }
  std::optional<float> StepDue() const { return step_ > 0 ? std::optional<float>(start_ + kInterval) : std::nullopt; }

 private:
  std::int16_t step_ = 0;
  float start_ = 0.0f;
};

}  // namespace tintmill

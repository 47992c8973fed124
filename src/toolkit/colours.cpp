/*
 * Holds one byte for each slot, filled from a built-in table at construction; slots can then be
 * overwritten one at a time.
 */
#include "toolkit/colours.h"

namespace tintmill::toolkit {

namespace {
constexpr std::uint8_t kDefaults[kColourSlots] = {15, 7, 0, 255, 0, 0, 7, 176, 8, 7, 0, 0, 7, 7, 0, 255, 0, 15};
}  // namespace

ColourSlots::ColourSlots() {
  for (int i = 0; i < kColourSlots; ++i) slots_[i] = kDefaults[i];
}

std::uint8_t ColourSlots::Default(int slot) { return slot >= 0 && slot < kColourSlots ? kDefaults[slot] : 0; }

void ColourSlots::Set(int slot, int value) {
  if (slot < 0 || slot >= kColourSlots) return;
  auto v = static_cast<std::uint8_t>(value & 0xFF);
  // Tests the whole value, because the low byte of 256 is 0 and would read as off.
  if (slot == kSlotShadow || slot == kSlot3D) v = value != 0 ? 255 : 0;  // 256 is on too
  slots_[slot] = v;
}

}  // namespace tintmill::toolkit

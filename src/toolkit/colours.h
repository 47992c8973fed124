// The toolkit's 18 colour slots: how its own elements (borders, menus, desktop...) are drawn.
#pragma once

#include <array>
#include <cstdint>

namespace tintmill::toolkit {

enum Slot : int {
  kSlotAccessKey = 0,
  kSlotActiveBorderBack = 1,
  kSlotActiveBorderFore = 2,
  kSlotShadow = 3,  // flag
  kSlotButtonText = 4,
  kSlotDesktopBack = 5,
  kSlotDesktopFore = 6,
  kSlotDesktopChar = 7,  // a character code
  kSlotDisabled = 8,
  kSlotMenuBack = 9,
  kSlotMenuText = 10,
  kSlotHighlightBack = 11,
  kSlotHighlightText = 12,
  kSlotScrollBack = 13,
  kSlotScrollFore = 14,
  kSlot3D = 15,  // flag
  kSlotTitleBack = 16,
  kSlotTitleText = 17,
};

inline constexpr int kColourSlots = 18;

class ColourSlots {
 public:
  ColourSlots();
  // Slots 3 and 15 are flags: any non-zero value is stored as 255. Slot numbers outside
  // 0..17 are ignored. The low byte of the value is kept.
  void Set(int slot, int value);
  std::uint8_t Get(int slot) const { return slots_[slot]; }
  // A text colour slot as a colour 0..15.
  std::uint8_t Colour(int slot) const { return slots_[slot] & 0x0F; }
  bool Flag(int slot) const { return slots_[slot] != 0; }

  static std::uint8_t Default(int slot);

 private:
  std::array<std::uint8_t, kColourSlots> slots_{};
};

}  // namespace tintmill::toolkit

// The toolkit's 18 colour slots: how its own elements (borders, menus, desktop...) are drawn.
#pragma once

#include <array>
#include <cstdint>

namespace tintmill::toolkit {

// The slot numbers, as SetToolkitColour takes them.
inline constexpr int kSlotAccessKey = 0;
inline constexpr int kSlotActiveBorderBack = 1;
inline constexpr int kSlotActiveBorderFore = 2;
inline constexpr int kSlotShadow = 3;  // flag
inline constexpr int kSlotButtonText = 4;
inline constexpr int kSlotDesktopBack = 5;
inline constexpr int kSlotDesktopFore = 6;
inline constexpr int kSlotDesktopChar = 7;  // a character code
inline constexpr int kSlotDisabled = 8;
inline constexpr int kSlotMenuBack = 9;
inline constexpr int kSlotMenuText = 10;
inline constexpr int kSlotHighlightBack = 11;
inline constexpr int kSlotHighlightText = 12;
inline constexpr int kSlotScrollBack = 13;
inline constexpr int kSlotScrollFore = 14;
inline constexpr int kSlot3D = 15;  // flag
inline constexpr int kSlotTitleBack = 16;
inline constexpr int kSlotTitleText = 17;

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

// The machine's screen as RGB pixels, as the display would show it before scaling.
// Both backends use it, so a headless PNG is exactly what the window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace tintmill::platform {

inline constexpr int kTextPixelWidth = kTextColumns * 9;              // 720: 9-pixel character cells
inline constexpr int kTextPixelHeight = kTextRows * kTextCellHeight;  // 400

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows from the top
  Rgb8 At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// A 6-bit DAC value shown as 8 bits: v * 255 / 63, rounded.
inline std::uint8_t DacTo8Bit(std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); }
Rgb8 DacColour(const DacEntry& entry);

// The attribute the driver's software text pointer gives a cell: with its default masks
// (AND 0xFFFF, XOR 0x7700) the character stays and both colours' low three bits invert.
inline std::uint8_t PointerAttribute(std::uint8_t attr) { return attr ^ 0x77; }

// Text mode: 720 x 400; graphics mode: 320 x 200. Reuses the image's buffer.
void Render(const Machine& machine, Image& image);
Image Render(const Machine& machine);

}  // namespace tintmill::platform

// The display's own fonts, built into the program (made by tools/make_display_fonts.py).
// Plain data with no dependencies, so the batch exporter can draw text without the
// emulated PC.
#pragma once

#include <array>
#include <cstdint>

namespace tintmill {

// 256 characters in code page 437 order, one byte a pixel row, most significant bit leftmost.
extern const std::array<std::uint8_t, 256 * 16> kTextFont8x16;    // what a text-mode set loads
extern const std::array<std::uint8_t, 256 * 8> kGraphicsFont8x8;  // graphics-mode text

}  // namespace tintmill

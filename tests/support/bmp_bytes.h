// The bytes of a small BMP for the importer's tests: the file header, a 40-byte information
// header for a 4 x 4 picture, a colour table of 256 entries and 16 bytes of pixels (0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tintmill::test {

// A colour table entry as the file stores it.
struct BmpColour {
  std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

inline constexpr std::size_t kBmpTableOffset = 54;
inline constexpr std::size_t kBmpPixelsOffset = kBmpTableOffset + 4 * 256;  // 1078

// Entry i of the colour table is colour(i), or black when no colour is given.
inline std::vector<std::uint8_t> BmpFile(int bitsPerPixel = 8, const std::function<BmpColour(int)>& colour = {},
                                         int compression = 0) {
  std::vector<std::uint8_t> b(kBmpPixelsOffset + 16, 0);
  auto put32 = [&b](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, kBmpPixelsOffset);
  put32(14, 40);  // information header size
  put32(18, 4);   // width
  put32(22, 4);   // height
  b[26] = 1;      // planes
  b[28] = static_cast<std::uint8_t>(bitsPerPixel);
  put32(30, static_cast<std::uint32_t>(compression));
  put32(34, 16);  // pixel bytes
  if (colour) {
    for (int i = 0; i < 256; ++i) {
      const BmpColour c = colour(i);
      const std::size_t at = kBmpTableOffset + 4 * static_cast<std::size_t>(i);
      b[at] = c.blue;
      b[at + 1] = c.green;
      b[at + 2] = c.red;
      b[at + 3] = c.reserved;
    }
  }
  return b;
}

}  // namespace tintmill::test

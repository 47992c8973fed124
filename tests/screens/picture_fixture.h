// Preview-picture files made in the tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tintmill::test {

// A file of the preview-picture layout; the data length is 4 + pixels unless given.
inline std::vector<std::uint8_t> PictureBytes(int widthBits, int height,
                                              const std::vector<std::uint8_t>& pixels,
                                              std::optional<int> declared = std::nullopt) {
  const int length = declared.value_or(4 + static_cast<int>(pixels.size()));
  std::vector<std::uint8_t> file = {0xFD, 0x00, 0xA0, 0x00, 0x00,
                                    static_cast<std::uint8_t>(length & 0xFF),
                                    static_cast<std::uint8_t>(length >> 8),
                                    static_cast<std::uint8_t>(widthBits & 0xFF),
                                    static_cast<std::uint8_t>(widthBits >> 8),
                                    static_cast<std::uint8_t>(height & 0xFF),
                                    static_cast<std::uint8_t>(height >> 8)};
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

}  // namespace tintmill::test

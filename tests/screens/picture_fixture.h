// Preview-picture files made in the tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace tintmill::test {

// A file of the preview-picture layout; the data length is 4 + pixels unless given.
inline std::vector<std::uint8_t> PictureBytes(int widthBits, int height, const std::vector<std::uint8_t>& pixels,
                                              std::optional<int> declared = std::nullopt) {
  // The 4 counts the width and height bytes, which belong to the data. A given value changes only
  // the length field, never the bytes written, so a test can declare more or less than the file
  // holds.
  const int length = declared.value_or(4 + static_cast<int>(pixels.size()));
  // Two-byte fields go low byte first: a length of 54,084 is 0xD344, stored as 0x44, 0xD3. Values
  // above 65,535 would lose their upper bits here.
  const std::uint8_t header[11] = {0xFD,
                                   0x00,
                                   0xA0,
                                   0x00,
                                   0x00,
                                   static_cast<std::uint8_t>(length & 0xFF),
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(widthBits & 0xFF),
                                   static_cast<std::uint8_t>(widthBits >> 8),
                                   static_cast<std::uint8_t>(height & 0xFF),
                                   static_cast<std::uint8_t>(height >> 8)};
  std::vector<std::uint8_t> file(std::begin(header), std::end(header));
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

}  // namespace tintmill::test

namespace tintmill::test {

// One picture file of each kind the preview refuses, with a word its message must hold.
struct DamagedPicture {
  const char* what;
  std::vector<std::uint8_t> file;
  // Looked for as a substring, so the rest of the message may change freely.
  const char* mentions;
};

inline std::vector<DamagedPicture> DamagedPictures() {
  // The sound file the first damaged copies start from: 2 x 2 pixels, 11 header bytes and 4
  // pixels, with a declared length of 8.
  const std::vector<std::uint8_t> good = PictureBytes(2 * 8, 2, {1, 2, 3, 4});
  std::vector<std::uint8_t> noMarker = good;
  noMarker[0] = 0xFE;
  const std::vector<std::uint8_t> cutHeader(good.begin(), good.begin() + 5);
  const std::vector<std::uint8_t> cutData(good.begin(), good.end() - 1);
  // Several cases sit one step past a limit: 54,089 against a buffer of 54,088, 321 columns and
  // 201 rows against 320 x 200, a length of 3 where width and height need 4. The last has 15
  // pixels for 4 x 4, so 19 bytes of data where 16 + 4 = 20 are needed.
  return {
      {"empty file", {}, "empty"},
      {"no marker", noMarker, "marker"},
      {"header cut short", cutHeader, "header"},
      {"declares more than the buffer", PictureBytes(8, 1, {0}, 54089), "54089"},
      {"shorter than declared", cutData, "holds only"},
      {"data too short for width and height", PictureBytes(8, 1, {}, 3), "width and height"},
      {"width not whole pixels", PictureBytes(12, 1, {0, 0}), "12 bits"},
      {"wider than the screen", PictureBytes(321 * 8, 1, std::vector<std::uint8_t>(321)), "321 x 1"},
      {"taller than the screen", PictureBytes(8, 201, std::vector<std::uint8_t>(201)), "1 x 201"},
      {"fewer pixels than width x height", PictureBytes(4 * 8, 4, std::vector<std::uint8_t>(15)), "needs 20"},
  };
}

}  // namespace tintmill::test

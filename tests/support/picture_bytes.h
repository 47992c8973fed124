// Pictures in DOOM's column format, assembled byte by byte for tests: each column a list
// of posts (top row and pixels), laid out one column after another.
#pragma once

#include <cstdint>
#include <vector>

#include "workspace/workspace.h"

namespace tintmill::test {

// A translation that changes every index (i to 255 - i), so each translated byte shows.
inline ColourMap InvertedMap() {
  ColourMap table;
  for (int i = 0; i < kColours; ++i) table[i] = static_cast<std::uint8_t>(255 - i);
  return table;
}

struct Post {
  std::uint8_t Top = 0;
  std::vector<std::uint8_t> Pixels;
};
using PictureColumn = std::vector<Post>;

inline void Put16(std::vector<std::uint8_t>& b, int value) {
  b.push_back(static_cast<std::uint8_t>(value));
  b.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Put32At(std::vector<std::uint8_t>& b, std::size_t at, std::size_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Pad bytes are 0x70 and 0x71, so that a test can tell them from pixels.
inline std::vector<std::uint8_t> PictureBytes(int height, const std::vector<PictureColumn>& columns, int left = -3,
                                              int top = 5) {
  std::vector<std::uint8_t> b;
  Put16(b, static_cast<int>(columns.size()));
  Put16(b, height);
  Put16(b, left);
  Put16(b, top);
  b.resize(8 + 4 * columns.size());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    Put32At(b, 8 + 4 * x, b.size());
    for (const Post& post : columns[x]) {
      b.push_back(post.Top);
      b.push_back(static_cast<std::uint8_t>(post.Pixels.size()));
      b.push_back(0x70);
      b.insert(b.end(), post.Pixels.begin(), post.Pixels.end());
      b.push_back(0x71);
    }
    b.push_back(0xFF);
  }
  return b;
}

}  // namespace tintmill::test

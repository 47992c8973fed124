// Palettes for the table tests, reproducible outside the tests too: palette `seed` is
// 768 bytes of the LCG x = x * 1103515245 + 12345 (mod 2^31), byte (x >> 16) & 255.
#pragma once

#include <cstdint>

#include "workspace/workspace.h"

namespace tintmill::test {

inline BasePalette SeededPalette(std::uint32_t seed) {
  BasePalette palette{};
  std::uint32_t x = seed;
  auto next = [&] {
    x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return static_cast<std::int16_t>((x >> 16) & 255);
  };
  for (PalEntry& entry : palette) {
    entry.Red = next();
    entry.Green = next();
    entry.Blue = next();
  }
  return palette;
}

// Few distinct channel values, so that many entries are equally near: the tie rules.
inline BasePalette CoarsePalette() {
  BasePalette palette = SeededPalette(7);
  for (PalEntry& entry : palette) {
    entry.Red = static_cast<std::int16_t>(entry.Red / 64 * 85);
    entry.Green = static_cast<std::int16_t>(entry.Green / 128 * 255);
    entry.Blue = static_cast<std::int16_t>(entry.Blue / 64 * 85);
  }
  return palette;
}

// The plain search: the lowest index of the nearest entry by squared RGB distance.
inline int Nearest(const BasePalette& base, int r, int g, int b) {
  int best = -1, result = 0;
  for (int c = 0; c < 256; ++c) {
    const int d = (r - base[c].Red) * (r - base[c].Red) + (g - base[c].Green) * (g - base[c].Green) +
                  (b - base[c].Blue) * (b - base[c].Blue);
    if (best < 0 || d < best) best = d, result = c;
  }
  return result;
}

// 64-bit FNV-1a, to pin a table in a line.
inline std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

}  // namespace tintmill::test

// Base palettes made in the tests.
#pragma once

#include <cstdint>
#include <random>

#include "workspace/workspace.h"

namespace tintmill::testing {

inline PalEntry Colour(int red, int green, int blue) {
  return {static_cast<std::int16_t>(red), static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue), 0};
}

// Entry v is the grey (v, v, v): a fitted grey comes back as its own value.
inline BasePalette GreyPalette() {
  BasePalette palette;
  for (int v = 0; v < kColours; ++v) palette[v] = Colour(v, v, v);
  return palette;
}

inline BasePalette FilledPalette(PalEntry colour) {
  BasePalette palette;
  palette.fill(colour);
  return palette;
}

// Random colours; with fewChannels the channels come from a handful of values, so the
// palette is full of duplicates and of colours at equal distances from a target.
inline BasePalette RandomPalette(std::uint32_t seed, bool fewChannels = false) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> any(0, 255);
  // Pairs of values on both sides of 64, 128 and 192.
  static constexpr int kFew[] = {0, 1, 63, 65, 127, 129, 191, 193, 255};
  std::uniform_int_distribution<int> few(0, 8);
  BasePalette palette;
  for (int j = 0; j < kColours; ++j) {
    auto channel = [&] { return fewChannels ? kFew[few(random)] : any(random); };
    const int red = channel(), green = channel(), blue = channel();
    palette[j] = Colour(red, green, blue);
    palette[j].Index = static_cast<std::int16_t>(j);
  }
  return palette;
}

// A workspace whose BasePal and palette 0 hold palette.
inline Workspace WorkspaceWith(const BasePalette& palette) {
  Workspace ws;
  for (int c = 0; c < kColours; ++c) {
    ws.BasePal[c] = {palette[c].Red, palette[c].Green, palette[c].Blue, 0};
    ws.PalTable[0][c] = {static_cast<std::uint8_t>(palette[c].Red), static_cast<std::uint8_t>(palette[c].Green),
                         static_cast<std::uint8_t>(palette[c].Blue)};
  }
  return ws;
}

}  // namespace tintmill::testing

// The nearest-colour rule of the Boom-family engines' translucency builder (Lee Killough's
// R_InitTranMap, still used by woof and dsda-doom): the target is a mix in 12-bit fixed
// point, the distance is squared RGB computed exactly, and among equally near entries
// the HIGHEST index wins (their loop runs from 255 down and keeps the first best).
#pragma once

#include <array>
#include <cstdint>

#include "workspace/workspace.h"

namespace tintmill {

// A target in the engines' fixed point: each channel 4096 times the mixed colour, so
// 0 .. 255 * 4096.
struct FixedTarget {
  std::int32_t Red = 0, Green = 0, Blue = 0;
};

class EngineSearch {
 public:
  explicit EngineSearch(const BasePalette& base);

  // The entry the engines choose for `target`. hint: an entry probably near it (the
  // answer for a similar target); any entry gives the same answer, a near one sooner.
  std::uint8_t Nearest(const FixedTarget& target, int hint) const;

 private:
  // The engines' error: 2048 |c|^2 - c . target, which orders entries as their distance
  // to the target does. Fits 32 bits: from -3 * 255 * 255 * 4096 to 3 * 255 * 255 * 2048.
  std::int32_t Error(int entry, const FixedTarget& target) const {
    return total_[entry] - red_[entry] * target.Red - green_[entry] * target.Green - blue_[entry] * target.Blue;
  }
  // The Euclidean distance, in colour units, of a target from an entry of error `error`.
  static double Distance(std::int32_t error, const FixedTarget& target);

  std::array<std::int32_t, kColours> red_{}, green_{}, blue_{}, total_{};
  // For each entry, every entry ordered by distance from it (nearest first), and those
  // distances: a target at distance d from entry h has no nearer entry c than one at
  // distance d' <= d, and |c - h| <= d + d' bounds the entries worth trying.
  std::array<std::array<std::uint8_t, kColours>, kColours> byDistance_{};
  std::array<std::array<float, kColours>, kColours> distance_{};
};

}  // namespace tintmill

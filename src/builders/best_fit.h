// Nearest base-palette colour by squared RGB distance; the lowest index wins on ties.
#pragma once

#include <cstdint>

#include "workspace/workspace.h"

namespace tintmill {

// One target of the search, reduced to integers. The distance to a base channel v is
// (Near - v), plus 1 when TieX is set and Near - v is odd: for a target channel exactly
// halfway between two integers this is the difference rounded to the nearest, ties to even.
struct FitTarget {
  int Red = 0, Green = 0, Blue = 0;
  bool TieRed = false, TieGreen = false, TieBlue = false;
};

// A target with integer channels.
constexpr FitTarget IntegerTarget(int red, int green, int blue) { return {red, green, blue}; }

// A target of float channels for the rounded-difference variant: each channel difference
// (target - base) is rounded to the nearest integer, ties to even, before it is squared.
FitTarget RoundedTarget(float red, float green, float blue);

// The base palette laid out for fast searching. Built once per build.
class PaletteSearch {
 public:
  explicit PaletteSearch(const BasePalette& base);
  std::uint8_t Nearest(const FitTarget& target) const;

  // Packed form: per entry the pair (16 Red, 16 Green) and the pair (16 Blue, 0) as 16-bit
  // values, and the entry index. The scale by 16 makes each squared distance come out
  // multiplied by 256, leaving the low 8 bits free for the index, so that the smallest
  // (distance * 256 + index) is the nearest colour with the lowest index.
  struct Packed {
    alignas(32) std::int16_t RedGreen[2 * kColours];
    alignas(32) std::int16_t Blue[2 * kColours];
    alignas(32) std::int32_t Index[kColours];
  };
  const Packed& packed() const { return packed_; }

 private:
  Packed packed_;
};

// BestFit of a target with integer channels against the base palette.
std::uint8_t BestFit(const BasePalette& base, int red, int green, int blue);

// The variant for non-integer targets, channel differences rounded one by one.
std::uint8_t BestFitRounded(const BasePalette& base, float red, float green, float blue);

}  // namespace tintmill

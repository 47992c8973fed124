/*
 * Finds the palette entry nearest to a colour. An integer or float target is first reduced to a
 * FitTarget, which PaletteSearch then compares with its packed copy of the palette through one of
 * two kernels. BestFit and BestFitRounded pack the palette anew on each call, so many targets are
 * cheaper through one PaletteSearch.
 */
#include "builders/best_fit.h"

#include <cmath>

#include "builders/best_fit_kernels.h"

namespace tintmill {
namespace {

using Kernel = std::uint8_t (*)(const PaletteSearch::Packed&, const FitTarget&);

Kernel ChooseKernel() { return fit::Avx2Available() ? fit::NearestAvx2 : fit::NearestPlain; }

// Rounds one channel: the nearest integer, or the lower one with the tie flag set when
// the value lies exactly halfway (the fraction of a float is always exact).
void RoundChannel(float value, int& nearest, bool& tie) {
  const float lower = std::floor(value);
  tie = (value - lower) == 0.5f;
  nearest = tie ? static_cast<int>(lower) : static_cast<int>(std::nearbyint(value));
}

}  // namespace

// A channel of 10.5 becomes 10 with its tie flag set; against a base channel of 7 the difference 3
// is odd and counts as 4, which is 3.5 rounded to even.
FitTarget RoundedTarget(float red, float green, float blue) {
  FitTarget target;
  RoundChannel(red, target.Red, target.TieRed);
  RoundChannel(green, target.Green, target.TieGreen);
  RoundChannel(blue, target.Blue, target.TieBlue);
  return target;
}

PaletteSearch::PaletteSearch(const BasePalette& base) {
  for (int j = 0; j < kColours; ++j) {
    packed_.RedGreen[2 * j] = static_cast<std::int16_t>(16 * base[j].Red);
    packed_.RedGreen[2 * j + 1] = static_cast<std::int16_t>(16 * base[j].Green);
    packed_.Blue[2 * j] = static_cast<std::int16_t>(16 * base[j].Blue);
    packed_.Blue[2 * j + 1] = 0;
    packed_.Index[j] = j;
  }
}

std::uint8_t PaletteSearch::Nearest(const FitTarget& target) const {
  // The processor is asked once, at the first search, and the choice is kept.
  static const Kernel kernel = ChooseKernel();
  return kernel(packed_, target);
}

std::uint8_t BestFit(const BasePalette& base, int red, int green, int blue) {
  return PaletteSearch(base).Nearest(IntegerTarget(red, green, blue));
}

std::uint8_t BestFitRounded(const BasePalette& base, float red, float green, float blue) {
  return PaletteSearch(base).Nearest(RoundedTarget(red, green, blue));
}

}  // namespace tintmill

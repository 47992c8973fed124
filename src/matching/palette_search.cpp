#include "matching/palette_search.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "matching/search_kernels.h"

namespace tintmill {
namespace {

using Kernel = std::uint8_t (*)(const PaletteSearch::Packed&, const FitTarget&, int);

std::uint8_t PlainKernel(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return fit::NearestPlain(palette, target);
}

Kernel ChooseKernel() { return fit::Avx2Available() ? fit::NearestAvx2 : PlainKernel; }

// Rounds one channel: the nearest integer, or the lower one with the tie flag set when
// the value lies exactly halfway (the fraction of a float is always exact). Values far
// outside any channel range are held at +-32768 so that the conversion stays defined.
void RoundChannel(float value, int& nearest, bool& tie) {
  value = std::isnan(value) ? 0.0f : std::clamp(value, -32768.0f, 32768.0f);
  const float lower = std::floor(value);
  tie = (value - lower) == 0.5f;
  nearest = tie ? static_cast<int>(lower) : static_cast<int>(std::nearbyint(value));
}

}  // namespace

FitTarget RoundedTarget(float red, float green, float blue) {
  FitTarget target;
  RoundChannel(red, target.Red, target.TieRed);
  RoundChannel(green, target.Green, target.TieGreen);
  RoundChannel(blue, target.Blue, target.TieBlue);
  return target;
}

PaletteSearch::PaletteSearch(const BasePalette& palette, const EntrySet& excluded) {
  int kept = 0;
  while (kept < kColours - 1 && excluded[kept]) ++kept;
  BasePalette base = palette;
  std::array<std::int16_t, kColours> index;
  for (int j = 0; j < kColours; ++j) {
    const bool out = excluded[j] && j != kept;
    if (out) base[j] = palette[kept];
    index[j] = static_cast<std::int16_t>(out ? kept : j);
  }
  std::array<int, kColours> order;
  for (int j = 0; j < kColours; ++j) {
    packed_.Red[j] = base[j].Red;
    packed_.Green[j] = base[j].Green;
    packed_.Blue[j] = base[j].Blue;
    packed_.Index[j] = index[j];
    order[j] = j;
  }
  auto sum = [&](int j) { return base[j].Red + base[j].Green + base[j].Blue; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sum(a) < sum(b); });
  for (int k = 0; k < kColours; ++k) {
    const int j = order[k];
    packed_.SortedRed[k] = base[j].Red;
    packed_.SortedGreen[k] = base[j].Green;
    packed_.SortedBlue[k] = base[j].Blue;
    packed_.SortedIndex[k] = index[j];
  }
  for (int b = 0; b < kBlocks; ++b) {
    packed_.BlockLow[b] = static_cast<std::int16_t>(sum(order[b * kBlock]));
    packed_.BlockHigh[b] = static_cast<std::int16_t>(sum(order[b * kBlock + kBlock - 1]));
  }
  int first = 0, last = 0;
  for (int s = 0; s <= kMaxSum; ++s) {
    while (first < kBlocks - 1 && packed_.BlockHigh[first] < s) ++first;
    while (last < kBlocks - 1 && packed_.BlockLow[last + 1] <= s) ++last;
    packed_.FirstBlock[s] = static_cast<std::uint8_t>(first);
    packed_.LastBlock[s] = static_cast<std::uint8_t>(last);
  }
}

std::uint8_t PaletteSearch::Nearest(const FitTarget& target, int hint) const {
  static const Kernel kernel = ChooseKernel();
  return kernel(packed_, target, hint);
}

}  // namespace tintmill

#include "matching/palette_search.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "matching/search_kernels.h"

namespace tintmill {
namespace {

std::uint8_t PlainKernel(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return fit::NearestPlain(palette, target);
}

// The exhaustive kernels beat the pruned search on every processor measured
// (bench/rebuild_bench.cpp prints each one's time a target), hint or not: a search has
// no branch to mispredict and AVX-512 takes 16 keys an instruction.
PaletteSearch::Kernel ChooseKernel() {
  if (fit::Avx512Available()) return fit::NearestExhaustiveAvx512;
  if (fit::Avx2Available()) return fit::NearestExhaustiveAvx2;
  return PlainKernel;
}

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
  std::array<int, kColours> order{};
  for (int j = 0; j < kColours; ++j) {
    packed_.Red[j] = base[j].Red;
    packed_.Green[j] = base[j].Green;
    packed_.Blue[j] = base[j].Blue;
    packed_.Index[j] = index[j];
  }
  auto sum = [&](int j) { return base[j].Red + base[j].Green + base[j].Blue; };
  auto byte = [](int v) { return v >= 0 && v <= 255; };
  packed_.Bytes = true;
  for (const PalEntry& e : base) packed_.Bytes = packed_.Bytes && byte(e.Red) && byte(e.Green) && byte(e.Blue);
  if (packed_.Bytes) {
    // Sorted by sum, equal sums in index order: a counting sort, as sums are 0..765.
    std::array<int, kMaxSum + 2> start{};
    for (int j = 0; j < kColours; ++j) ++start[sum(j) + 1];
    for (int s = 1; s <= kMaxSum + 1; ++s) start[s] += start[s - 1];
    for (int j = 0; j < kColours; ++j) order[start[sum(j)]++] = j;
  } else {
    for (int j = 0; j < kColours; ++j) order[j] = j;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sum(a) < sum(b); });
  }
  for (int k = 0; k < kColours; ++k) {
    const int j = order[k];
    packed_.SortedRed[k] = base[j].Red;
    packed_.SortedGreen[k] = base[j].Green;
    packed_.SortedBlue[k] = base[j].Blue;
    packed_.SortedIndex[k] = index[j];
    const PalEntry& e = base[j];
    if (!packed_.Bytes) continue;  // no keys, which would overflow
    packed_.Key[k] = 256 * (e.Red * e.Red + e.Green * e.Green + e.Blue * e.Blue) + index[j];
    packed_.ScaledRedGreen[2 * k] = static_cast<std::int16_t>(-128 * e.Red);
    packed_.ScaledRedGreen[2 * k + 1] = static_cast<std::int16_t>(-128 * e.Green);
    packed_.ScaledBlue[2 * k] = static_cast<std::int16_t>(-128 * e.Blue);
    packed_.ScaledBlue[2 * k + 1] = 0;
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

PaletteSearch::Kernel PaletteSearch::ChosenKernel() {
  static const Kernel kernel = ChooseKernel();
  return kernel;
}

void PaletteSearch::NearestMany(const FitTarget* targets, const int* hints, int count, std::uint8_t* out) const {
  if (kernel_ == fit::NearestExhaustiveAvx512) return fit::NearestManyAvx512(packed_, targets, hints, count, out);
  for (int i = 0; i < count; ++i) out[i] = kernel_(packed_, targets[i], -1);
}

}  // namespace tintmill

// The builders' exact search: nearest base-palette colour by squared RGB distance in
// integers, the lowest index winning ties.
#pragma once

#include <bitset>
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

// Entries that a search never answers.
using EntrySet = std::bitset<kColours>;

// The base palette laid out for fast searching. Built once per build.
class PaletteSearch {
 public:
  // excluded entries are never the answer; at least one entry must stay.
  explicit PaletteSearch(const BasePalette& base, const EntrySet& excluded = {});
  // hint: an index whose colour is probably near the target (the answer for a similar
  // target), or -1. It only shortens the search; the answer is the same.
  std::uint8_t Nearest(const FitTarget& target, int hint = -1) const { return kernel_(packed_, target, hint); }
  // Nearest for each of `count` targets into out, hints[i] the hint of targets[i] (or no
  // hints, nullptr): the same answers. AVX-512 takes four targets a pass over the blocks
  // their hints leave; targets of near sums, side by side, leave fewer.
  void NearestMany(const FitTarget* targets, const int* hints, int count, std::uint8_t* out) const;

  // The palette in two layouts. Channels as planes in index order for the plain loop,
  // and the entries sorted by brightness sum (R + G + B) in blocks of 16, each block with
  // its range of sums, for the search that skips blocks which cannot hold the nearest:
  // a colour whose sum differs by g from the target's is at least g * g / 3 away.
  // An excluded entry is laid out as a copy of the first entry that stays, its colour
  // and its index, so it can never be the answer nor change one.
  static constexpr int kBlock = 16;
  static constexpr int kBlocks = kColours / kBlock;
  static constexpr int kMaxSum = 3 * 255 + 3;  // a rounded target's sum, ties included
  struct Packed {
    alignas(32) std::int16_t Red[kColours];
    alignas(32) std::int16_t Green[kColours];
    alignas(32) std::int16_t Blue[kColours];
    alignas(32) std::int16_t Index[kColours];  // the entry answered for position j
    alignas(32) std::int16_t SortedRed[kColours];
    alignas(32) std::int16_t SortedGreen[kColours];
    alignas(32) std::int16_t SortedBlue[kColours];
    alignas(32) std::int16_t SortedIndex[kColours];
    std::int16_t BlockLow[kBlocks];        // smallest sum in the block
    std::int16_t BlockHigh[kBlocks];       // largest sum in the block
    std::uint8_t FirstBlock[kMaxSum + 1];  // first block whose largest sum is s or more
    std::uint8_t LastBlock[kMaxSum + 1];   // last block whose smallest sum is s or less
    // For the keyed kernels, in the sorted order: |t - p|^2 = |t|^2 - 2 t.p + |p|^2, so
    // Key + (4 t) . Scaled = 256 (|p|^2 - 2 t.p) + index orders the entries as
    // 256 |t - p|^2 + index does, exactly in 32 bits for channels 0..255: the smallest is
    // the answer whatever order the entries are tried in. Scaled holds -128 times the
    // channels as pairs (red, green) and (blue, 0) for a pairwise multiply-add.
    alignas(64) std::int32_t Key[kColours];  // 256 |p|^2 + index
    alignas(64) std::int16_t ScaledRedGreen[2 * kColours];
    alignas(64) std::int16_t ScaledBlue[2 * kColours];
    bool Bytes;  // every channel 0..255, as the keys need
  };
  const Packed& packed() const { return packed_; }

  // A search loop (search_kernels.h), and the fastest one this processor has.
  using Kernel = std::uint8_t (*)(const Packed&, const FitTarget&, int);
  static Kernel ChosenKernel();

 private:
  Packed packed_;
  Kernel kernel_ = ChosenKernel();
};

}  // namespace tintmill

// The plan of the fast table: the entries that can be chosen, the pairs sorted by the cube
// their mix falls in, and a list of the entries that can be nearest in each cube, made once
// from its parent cube's; the kernels (engine_tranmap_kernels) narrow the lists and fit
// the pairs.
#include "tables/engine_tranmap.h"

#include <algorithm>
#include <array>
#include <memory>

#include "matching/distinct_colours.h"
#include "matching/search_kernels.h"
#include "tables/engine_tranmap_kernels.h"

namespace tintmill {
namespace {

using namespace tranmap;

// Up to this many pairs times entries, a cube of 16 is fitted with its parent's entries.
constexpr int kFewPairEntries = 2000;

// From this many pairs per entry, a cube of 32's list also loses the entries that another
// of its entries is nearer than everywhere in the cube (with AVX-512): it costs a test of
// every entry by every other, and saves as many tries of the entry as the cube has pairs.
constexpr int kPrunedPairsPerEntry = 16;

// Up to this many foregrounds and backgrounds for the distinct colours, the table is made
// for them and copied out: below it, the fewer pairs save more than the copy costs.
constexpr int kCompactSide = 224;

// The weights of the foreground and the background, 4096 together.
std::int32_t ForeWeight(int percent) { return (percent << 12) / 100; }

// Leaving out every entry leaves the engines' own table.
EntrySet Excludable(const EntrySet& chosen) { return chosen.all() ? EntrySet{} : chosen; }

bool InByteRange(const BasePalette& base) {
  return std::all_of(base.begin(), base.end(), [](const PalEntry& e) {
    return e.Red >= 0 && e.Red <= 255 && e.Green >= 0 && e.Green <= 255 && e.Blue >= 0 && e.Blue <= 255;
  });
}

// The entries that can be chosen, from 255 down, as the engines try them; their colours
// in 64 bits, for entries of any values.
struct Entries {
  int Size = 0;
  std::int64_t Red[kColours], Green[kColours], Blue[kColours], Square[kColours];
  std::uint8_t Index[kColours];
  Entries(const BasePalette& base, const EntrySet& excluded) {
    for (int c = kColours - 1; c >= 0; --c) {
      if (excluded[c]) continue;
      Red[Size] = base[c].Red, Green[Size] = base[c].Green, Blue[Size] = base[c].Blue;
      Square[Size] = (Red[Size] * Red[Size] + Green[Size] * Green[Size] + Blue[Size] * Blue[Size]) << 11;
      Index[Size++] = static_cast<std::uint8_t>(c);
    }
  }
};

// The engines' loop for one pair: the first entry of the smallest error.
std::uint8_t EveryEntry(const BasePalette& base, std::int64_t w1, std::int64_t w2, const Entries& entries, int bg,
                        int fg) {
  const std::int64_t r = base[fg].Red * w1 + base[bg].Red * w2, g = base[fg].Green * w1 + base[bg].Green * w2,
                     b = base[fg].Blue * w1 + base[bg].Blue * w2;
  std::int64_t best = INT64_MAX;
  std::uint8_t result = 0;
  for (int i = 0; i < entries.Size; ++i) {
    const std::int64_t error = entries.Square[i] - entries.Red[i] * r - entries.Green[i] * g - entries.Blue[i] * b;
    if (error < best) best = error, result = entries.Index[i];
  }
  return result;
}

// For each cube of 16 by its place in the tree, its corner (each channel's bits taken
// from every third bit of the place) and its place in the grid.
struct Tree {
  std::array<std::array<std::uint8_t, 3>, kCubes> Corners{};
  std::array<std::uint16_t, kCubes> GridPlace{};
  Tree() {
    for (int k = 0; k < kCubes; ++k) {
      for (int l = 1; l <= kLevels; ++l)
        for (int i = 0; i < 3; ++i)
          Corners[k][i] = static_cast<std::uint8_t>(Corners[k][i] | (k >> (3 * (kLevels - l) + 2 - i) & 1) << (8 - l));
      GridPlace[k] = static_cast<std::uint16_t>(Corners[k][0] >> 4 << 8 | Corners[k][1] >> 4 << 4 | Corners[k][2] >> 4);
    }
  }
  // The cube of `level` (1: the largest) holding the cube `key`: the corner of the cube of
  // 16 cut to the larger size.
  Cube At(int key, int level) const {
    const int size = 256 >> level, mask = ~(size - 1);
    const auto& corner = Corners[key];
    return {corner[0] & mask, corner[1] & mask, corner[2] & mask, size};
  }
};
const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

// From the highest index down, the entries that can be chosen, without the colours that
// a higher one repeats: that one always ties with them and wins.
void Candidates(const BasePalette& base, const DistinctColours& distinct, const EntrySet& excluded, List& list) {
  std::array<int, kColours> highest;  // of each distinct colour, the highest entry that can be chosen
  for (int c = 0; c < kColours; ++c)
    if (!excluded[c]) highest[distinct.PlaceOf[c]] = c;
  list.Size = 0;
  for (int c = kColours - 1; c >= 0; --c) {
    if (excluded[c] || highest[distinct.PlaceOf[c]] != c) continue;
    const int r = base[c].Red, g = base[c].Green, b = base[c].Blue;
    list.Red[list.Size] = r, list.Green[list.Size] = g, list.Blue[list.Size] = b;
    list.Square[list.Size] = (r * r + g * g + b * b) << 11, list.Index[list.Size] = c;
    ++list.Size;
  }
  list.Seal();
}

}  // namespace

TranMapLoops FastestTranMapLoops() {
  static const TranMapLoops fastest = fit::Avx512Available() && VbmiAvailable() ? TranMapLoops::Avx512
                                      : fit::Avx2Available()                    ? TranMapLoops::Avx2
                                                                                : TranMapLoops::Scalar;
  return fastest;
}

std::array<std::uint8_t, kColours> PlainEngineTranMapRow(const BasePalette& base, int percent, const EntrySet& excluded,
                                                         int background) {
  const std::int32_t w1 = ForeWeight(percent), w2 = (1 << 12) - w1;
  const Entries entries(base, Excludable(excluded));
  std::array<std::uint8_t, kColours> row;
  for (int fg = 0; fg < kColours; ++fg) row[fg] = EveryEntry(base, w1, w2, entries, background, fg);
  return row;
}

std::vector<std::uint8_t> PlainEngineTranMap(const BasePalette& base, int percent, const EntrySet& excluded) {
  std::vector<std::uint8_t> table(kColours * kColours);
  for (int bg = 0; bg < kColours; ++bg) {
    const auto row = PlainEngineTranMapRow(base, percent, excluded, bg);
    std::copy(row.begin(), row.end(), table.begin() + bg * kColours);
  }
  return table;
}

std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent, TranMapLoops loops,
                                        const EntrySet& chosen) {
  if (!InByteRange(base)) return PlainEngineTranMap(base, percent, chosen);
  const std::int32_t w1 = ForeWeight(percent), w2 = (1 << 12) - w1;
  const EntrySet excluded = Excludable(chosen);
  loops = std::min(loops, FastestTranMapLoops());
  const bool avx2 = loops >= TranMapLoops::Avx2;
  const auto narrow = loops == TranMapLoops::Avx512 ? NarrowAvx512 : avx2 ? NarrowAvx2 : NarrowScalar;

  // Entries of one colour make the same mixes: with few distinct colours, the table is
  // made for theirs only (the last one repeated up to a multiple of 16), then copied out.
  const DistinctColours distinct(base);
  Pairs pairs;
  pairs.Side = (distinct.Count + 15) / 16 * 16;
  const bool compact = pairs.Side <= kCompactSide;
  if (!compact) pairs.Side = kColours;
  for (int slot = 0; slot < pairs.Side; ++slot) {
    const int c = compact ? distinct.First[std::min(slot, distinct.Count - 1)] : slot;
    const std::int32_t colour[3] = {base[c].Red, base[c].Green, base[c].Blue};
    for (int i = 0; i < 3; ++i) {
      pairs.Fore[i][slot] = w1 * colour[i], pairs.Back[i][slot] = w2 * colour[i];
      pairs.Colour[i][slot] = static_cast<std::uint8_t>(colour[i]);
    }
  }
  for (auto& channel : pairs.Colour) std::fill(channel + pairs.Side, channel + kColours, 0);  // read, never used
  pairs.Weights = w1 | w2 << 16;
  const int side = pairs.Side;
  // The pairs in the order of their cubes, cube k's from starts[k] to starts[k + 1] (more
  // after the last, for whole vectors at a time): with AVX-512, the pairs' numbers, whose
  // mixes the fit makes again; else their records. One value a pair, so that sorting them
  // writes one stream per cube. Left uninitialised where every value is written before it
  // is read.
  constexpr int kPairs = kColours * kColours;
  struct Plan {
    std::uint16_t CubeOf[kPairs];
    Record Records[kPairs], Sorted[kPairs + 16];
    std::uint16_t SortedPairs[kPairs + 32];
    int Starts[kCubes + 1];
    std::uint16_t Counts[2][kCubes];
    List Every, Own;        // every candidate; a cube of 16's own
    List Of64[8], Of32[8];  // the cubes of 64 of one cube of 128, the cubes of 32 of one of 64
  };
  const auto plan = std::make_unique_for_overwrite<Plan>();
  const bool byPair = loops == TranMapLoops::Avx512;
  Record* const sorted = plan->Sorted;
  std::uint16_t* const sortedPairs = plan->SortedPairs;
  int* const starts = plan->Starts;
  starts[0] = 0;
  if (byPair) {
    std::fill_n(sortedPairs + side * side, 32, 0);
    CubeKeysAvx512(pairs, plan->CubeOf);
  } else {
    std::fill_n(sorted + side * side, 16, 0);
    (avx2 ? CubesAvx2 : CubesScalar)(pairs, plan->CubeOf, plan->Records);
  }
  // Counted in two halves, even pairs and odd, so that runs of one cube do not wait on
  // one counter; each half holds at most 32768 pairs.
  std::uint16_t(&counts)[2][kCubes] = plan->Counts;
  std::fill_n(&counts[0][0], 2 * kCubes, 0);
  for (int bg = 0; bg < side; ++bg)
    for (int pair = bg * kColours; pair < bg * kColours + side; pair += 2)
      ++counts[0][plan->CubeOf[pair]], ++counts[1][plan->CubeOf[pair + 1]];
  // Each half then has its own place in each cube, even pairs first; the cubes, counted by
  // their places in the grid, are laid out in the tree's order.
  std::uint16_t(&next)[2][kCubes] = plan->Counts;
  const Tree& tree = TheTree();
  const std::array<std::uint16_t, kCubes>& gridPlace = tree.GridPlace;
  for (int k = 0; k < kCubes; ++k) {
    const int at = gridPlace[k], even = counts[0][at];
    starts[k + 1] = starts[k] + even + counts[1][at];
    next[0][at] = static_cast<std::uint16_t>(starts[k]), next[1][at] = static_cast<std::uint16_t>(starts[k] + even);
  }
  const auto scatter = [&](auto* to, auto valueOf) {
    for (int bg = 0; bg < side; ++bg) {
      for (int pair = bg * kColours; pair < bg * kColours + side; pair += 2) {
        to[next[0][plan->CubeOf[pair]]++] = valueOf(pair);
        to[next[1][plan->CubeOf[pair + 1]]++] = valueOf(pair + 1);
      }
    }
  };
  if (byPair) scatter(sortedPairs, [](int pair) { return static_cast<std::uint16_t>(pair); });
  else scatter(sorted, [&](int pair) { return plan->Records[pair]; });

  // The entries for the eight cubes of 64 of a cube of 128, when the first of them with
  // pairs comes, and then those of the eight cubes of 32 of each cube of 64, each made from
  // its parent's (a smaller cube's list only loses entries); or the parent's own, where that
  // fills no more than one block of eight. The cubes of 128 are left out, as they leave out
  // few.
  const auto narrowEight = loops == TranMapLoops::Avx512 ? NarrowEightAvx512
                           : avx2                        ? NarrowEightAvx2
                                                         : NarrowEightScalar;
  const auto split = [&](const List* parent, int key, int level, List* to, const List* children[8]) {
    const int step = 1 << 3 * (kLevels - level - 1), first = key & ~(8 * step - 1);
    unsigned occupied = 0;
    for (int c = 0; c < 8; ++c) {
      occupied |= (starts[first + c * step] != starts[first + (c + 1) * step] ? 1u : 0u) << c;
      children[c] = parent->Blocks() <= 1 ? parent : &to[c];
    }
    if (parent->Blocks() > 1) narrowEight(*parent, tree.At(key, level), to, occupied);
  };
  Candidates(base, distinct, excluded, plan->Every);
  const List *of64[8], *of32[8];
  int split128 = -1, split64 = -1;
  std::vector<std::uint8_t> table(kColours * kColours);
  PendingAnswers pending;                            // each fit's last answers, written by the next
  for (int first = 0; first < kCubes; first += 8) {  // each cube of 32 and its eight cubes of 16
    const int end = first + 8;
    if (starts[first] == starts[end]) continue;
    if (first >> 9 != split128) split128 = first >> 9, split(&plan->Every, first, 1, plan->Of64, of64);
    if (first >> 6 != split64) split64 = first >> 6, split(of64[first >> 6 & 7], first, 2, plan->Of32, of32);
    const List& parent = *of32[first >> 3 & 7];
    if (loops == TranMapLoops::Avx512 && &parent == &plan->Of32[first >> 3 & 7] &&
        starts[end] - starts[first] >= kPrunedPairsPerEntry * parent.Size)
      PruneAvx512(plan->Of32[first >> 3 & 7], tree.At(first, kLevels - 1));
    // A cube of 16 is narrowed by its parent's reference: searching for its own costs
    // more than the few entries it would leave out.
    if (loops == TranMapLoops::Avx512) {
      // The cubes of 16 that hold few pairs for their parent's entries are fitted together
      // with those entries; the others narrow their own.
      const Cube cube = tree.At(first, kLevels - 1);
      int from = starts[first];
      for (int key = first; key < end; ++key) {
        if ((starts[key + 1] - starts[key]) * parent.Size <= kFewPairEntries || parent.Blocks() <= 1) continue;
        if (starts[key] > from)
          FitOctantsAvx512(parent, cube, pairs, sortedPairs, from, starts[key], table.data(), pending);
        narrow(parent, tree.At(key, kLevels), plan->Own, true);
        FitOctantsAvx512(plan->Own, cube, pairs, sortedPairs, starts[key], starts[key + 1], table.data(), pending);
        from = starts[key + 1];
      }
      if (starts[end] > from)
        FitOctantsAvx512(parent, cube, pairs, sortedPairs, from, starts[end], table.data(), pending);
      continue;
    }
    for (int key = first; key < end; ++key) {
      if (starts[key] == starts[key + 1]) continue;
      const Record *begin = sorted + starts[key], *last = sorted + starts[key + 1];
      // Narrowing costs about as much as trying the parent's entries on eight pairs.
      const List* list = &parent;
      if (parent.Blocks() > 1 && !(avx2 && last - begin <= 16)) {
        narrow(parent, tree.At(key, kLevels), plan->Own, true);
        list = &plan->Own;
      }
      if (avx2) FitAvx2(*list, tree.At(key, kLevels), pairs, begin, last, table.data());
      else FitScalar(*list, pairs, begin, last, table.data());
    }
  }
  WriteAnswers(pending, table.data());
  if (!compact) return table;
  std::vector<std::uint8_t> out(kColours * kColours);
  Expand(table.data(), distinct.PlaceOf.data(), out.data(), loops == TranMapLoops::Avx512);
  return out;
}

}  // namespace tintmill

#include "tables/engine_tranmap.h"

#include <immintrin.h>

#include <climits>

namespace tintmill {
namespace {

// The engines compare, for the mix m = w1 fg + w2 bg (w1 + w2 = 4096), the error
// 2048 |c|^2 - c . m of every entry c, which orders entries as their distance to m / 4096
// does. Split by the two colours it is
//   (2048 |c|^2 - w2 c . bg) - w1 c . fg = Background[bg][c] - Foreground[fg][c],
// two tables of 256 x 256 built once, so each entry of the table costs one subtraction per
// candidate, and the 256 candidates are searched eight at a time (with AVX2). Every value lies within
// +-3 * 255 * 255 * 4096, inside 32 bits.
struct alignas(32) Row {
  std::int32_t Value[kColours];
};

struct Split {
  std::vector<Row> Background, Foreground;
};

Split SplitError(const BasePalette& base, int percent) {
  const std::int32_t w1 = (percent << 12) / 100, w2 = (1 << 12) - w1;
  alignas(32) std::int32_t red[kColours], green[kColours], blue[kColours], square[kColours];
  for (int c = 0; c < kColours; ++c) {
    red[c] = base[c].Red;
    green[c] = base[c].Green;
    blue[c] = base[c].Blue;
    square[c] = (red[c] * red[c] + green[c] * green[c] + blue[c] * blue[c]) << 11;
  }
  Split split{std::vector<Row>(kColours), std::vector<Row>(kColours)};
  for (int i = 0; i < kColours; ++i) {
    std::int32_t* background = split.Background[i].Value;
    std::int32_t* foreground = split.Foreground[i].Value;
    for (int c = 0; c < kColours; ++c) {
      const std::int32_t dot = red[c] * red[i] + green[c] * green[i] + blue[c] * blue[i];
      background[c] = square[c] - w2 * dot;
      foreground[c] = w1 * dot;
    }
  }
  return split;
}

// The highest c with the smallest background[c] - foreground[c].
std::uint8_t NearestPlain(const Row& background, const Row& foreground) {
  std::int32_t best = INT_MAX;
  int result = 0;
  for (int c = kColours - 1; c >= 0; --c) {
    const std::int32_t error = background.Value[c] - foreground.Value[c];
    if (error < best) best = error, result = c;
  }
  return static_cast<std::uint8_t>(result);
}

// The same among the entries not excluded.
std::uint8_t NearestKept(const Row& background, const Row& foreground, const EntrySet& excluded) {
  std::int32_t best = INT_MAX;
  int result = 0;
  for (int c = kColours - 1; c >= 0; --c) {
    if (excluded[c]) continue;
    const std::int32_t error = background.Value[c] - foreground.Value[c];
    if (error < best) best = error, result = c;
  }
  return static_cast<std::uint8_t>(result);
}

// Eight errors from entry c on.
__attribute__((target("avx2"), always_inline)) inline __m256i Errors(const Row& background, const Row& foreground, int c) {
  return _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(background.Value + c)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(foreground.Value + c)));
}

// Which of the eight entries from c on have the error `best`, one bit each.
__attribute__((target("avx2"), always_inline)) inline unsigned Hits(const Row& background, const Row& foreground, int c,
                                                                   __m256i best) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(Errors(background, foreground, c), best))));
}

// The highest entry of the smallest error, given the smallest error of each group of 32.
__attribute__((target("avx2"), always_inline)) inline std::uint8_t HighestOfSmallest(const __m256i* group, const Row& background,
                                                                                    const Row& foreground) {
  const __m256i all = _mm256_min_epi32(
      _mm256_min_epi32(_mm256_min_epi32(group[0], group[1]), _mm256_min_epi32(group[2], group[3])),
      _mm256_min_epi32(_mm256_min_epi32(group[4], group[5]), _mm256_min_epi32(group[6], group[7])));
  __m128i half = _mm_min_epi32(_mm256_castsi256_si128(all), _mm256_extracti128_si256(all, 1));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0xB1));
  const __m256i best = _mm256_broadcastd_epi32(half);
  // Eight bits a group, set where a lane of the group's minima is the smallest: the
  // highest set bit names the highest group holding it, without a branch.
  std::uint64_t holding = 0;
  for (int g = 0; g < 8; ++g)
    holding |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(group[g], best))))}
               << (8 * g);
  const int k = 32 * ((63 - __builtin_clzll(holding)) / 8);
  const unsigned all32 = Hits(background, foreground, k, best) | Hits(background, foreground, k + 8, best) << 8 |
                         Hits(background, foreground, k + 16, best) << 16 | Hits(background, foreground, k + 24, best) << 24;
  return static_cast<std::uint8_t>(k + 31 - __builtin_clz(all32));
}

// Two foregrounds over one background: each background row is loaded once for both, and
// the two searches run side by side.
__attribute__((target("avx2"), always_inline)) inline void NearestPairAvx2(const Row& background, const Row& first,
                                                                          const Row& second, std::uint8_t* out) {
  __m256i groupA[8], groupB[8];
#pragma GCC unroll 8
  for (int g = 0; g < 8; ++g) {
    const int k = 32 * g;
    __m256i minA = _mm256_set1_epi32(INT_MAX), minB = minA;
#pragma GCC unroll 4
    for (int v = k; v < k + 32; v += 8) {
      const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(background.Value + v));
      minA = _mm256_min_epi32(minA, _mm256_sub_epi32(b, _mm256_load_si256(reinterpret_cast<const __m256i*>(first.Value + v))));
      minB = _mm256_min_epi32(minB, _mm256_sub_epi32(b, _mm256_load_si256(reinterpret_cast<const __m256i*>(second.Value + v))));
    }
    groupA[g] = minA;
    groupB[g] = minB;
  }
  out[0] = HighestOfSmallest(groupA, background, first);
  out[1] = HighestOfSmallest(groupB, background, second);
}

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// In tiles of 16 backgrounds by 16 foregrounds, whose 32 rows stay in the first-level
// cache while each is used 16 times.
constexpr int kTile = 16;

template <std::uint8_t (*Nearest)(const Row&, const Row&)>
inline void Fill(const Split& split, std::uint8_t* table) {
  for (int bg0 = 0; bg0 < kColours; bg0 += kTile)
    for (int fg0 = 0; fg0 < kColours; fg0 += kTile)
      for (int bg = bg0; bg < bg0 + kTile; ++bg)
        for (int fg = fg0; fg < fg0 + kTile; ++fg) table[bg * kColours + fg] = Nearest(split.Background[bg], split.Foreground[fg]);
}

__attribute__((target("avx2"))) void FillAvx2(const Split& split, std::uint8_t* table) {
  for (int bg0 = 0; bg0 < kColours; bg0 += kTile)
    for (int fg0 = 0; fg0 < kColours; fg0 += kTile)
      for (int bg = bg0; bg < bg0 + kTile; ++bg)
        for (int fg = fg0; fg < fg0 + kTile; fg += 2)
          NearestPairAvx2(split.Background[bg], split.Foreground[fg], split.Foreground[fg + 1], table + bg * kColours + fg);
}

}  // namespace

std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent, bool vectorised,
                                        const EntrySet& excluded) {
  const Split split = SplitError(base, percent);
  std::vector<std::uint8_t> table(kColours * kColours);
  if (vectorised && Avx2Available())
    FillAvx2(split, table.data());
  else
    Fill<NearestPlain>(split, table.data());
  if (excluded.none() || excluded.all()) return table;
  // Only where an excluded entry won does the answer change: elsewhere the winner, the
  // highest of the smallest error, is the same among the entries kept.
  for (int bg = 0; bg < kColours; ++bg) {
    for (int fg = 0; fg < kColours; ++fg) {
      std::uint8_t& entry = table[bg * kColours + fg];
      if (excluded[entry]) entry = NearestKept(split.Background[bg], split.Foreground[fg], excluded);
    }
  }
  return table;
}

}  // namespace tintmill

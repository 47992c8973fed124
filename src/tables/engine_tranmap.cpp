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
// candidate and the 256 candidates are searched eight at a time. Every value lies within
// +-3 * 255 * 255 * 4096, inside 32 bits.
struct alignas(32) Row {
  std::int32_t Value[kColours];
};

struct Split {
  std::vector<Row> Background, Foreground;
};

Split SplitError(const BasePalette& base, int percent) {
  const std::int32_t w1 = (percent << 12) / 100, w2 = (1 << 12) - w1;
  Split split{std::vector<Row>(kColours), std::vector<Row>(kColours)};
  for (int i = 0; i < kColours; ++i) {
    for (int c = 0; c < kColours; ++c) {
      const std::int32_t dot = base[c].Red * base[i].Red + base[c].Green * base[i].Green + base[c].Blue * base[i].Blue;
      const std::int32_t square = base[c].Red * base[c].Red + base[c].Green * base[c].Green + base[c].Blue * base[c].Blue;
      split.Background[i].Value[c] = (square << 11) - w2 * dot;
      split.Foreground[i].Value[c] = w1 * dot;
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

// Eight errors from entry c on.
__attribute__((target("avx2"), always_inline)) inline __m256i Errors(const Row& background, const Row& foreground, int c) {
  return _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(background.Value + c)),
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(foreground.Value + c)));
}

__attribute__((target("avx2"), always_inline)) inline std::uint8_t NearestAvx2(const Row& background, const Row& foreground) {
  // Four running minima, so that the additions do not wait on each other.
  __m256i a = Errors(background, foreground, 0), b = Errors(background, foreground, 8);
  __m256i c = Errors(background, foreground, 16), d = Errors(background, foreground, 24);
  for (int k = 32; k < kColours; k += 32) {
    a = _mm256_min_epi32(a, Errors(background, foreground, k));
    b = _mm256_min_epi32(b, Errors(background, foreground, k + 8));
    c = _mm256_min_epi32(c, Errors(background, foreground, k + 16));
    d = _mm256_min_epi32(d, Errors(background, foreground, k + 24));
  }
  const __m256i all = _mm256_min_epi32(_mm256_min_epi32(a, b), _mm256_min_epi32(c, d));
  __m128i half = _mm_min_epi32(_mm256_castsi256_si128(all), _mm256_extracti128_si256(all, 1));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0xB1));
  const __m256i best = _mm256_broadcastd_epi32(half);
  // The highest entry holding it, 32 entries to a test.
  for (int k = kColours - 32; k >= 0; k -= 32) {
    const __m256i hitA = _mm256_cmpeq_epi32(Errors(background, foreground, k), best);
    const __m256i hitB = _mm256_cmpeq_epi32(Errors(background, foreground, k + 8), best);
    const __m256i hitC = _mm256_cmpeq_epi32(Errors(background, foreground, k + 16), best);
    const __m256i hitD = _mm256_cmpeq_epi32(Errors(background, foreground, k + 24), best);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(hitA, hitB), _mm256_or_si256(hitC, hitD));
    if (_mm256_testz_si256(any, any)) continue;
    const unsigned hits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(hitA))) |
                          static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(hitB))) << 8 |
                          static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(hitC))) << 16 |
                          static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(hitD))) << 24;
    return static_cast<std::uint8_t>(k + 31 - __builtin_clz(hits));
  }
  return 0;  // not reached: the smallest value is one of them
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
        for (int fg = fg0; fg < fg0 + kTile; ++fg)
          table[bg * kColours + fg] = NearestAvx2(split.Background[bg], split.Foreground[fg]);
}

}  // namespace

std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent, bool vectorised) {
  const Split split = SplitError(base, percent);
  std::vector<std::uint8_t> table(kColours * kColours);
  if (vectorised && Avx2Available())
    FillAvx2(split, table.data());
  else
    Fill<NearestPlain>(split, table.data());
  return table;
}

}  // namespace tintmill

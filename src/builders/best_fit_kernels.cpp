/*
 * Searches the packed palette for the smallest key, squared distance * 256 + index, and returns
 * the key's low byte as the answer. NearestPlain takes one entry at a time in int arithmetic;
 * NearestAvx2 takes eight at a time and gives the same index as long as the scaled values and
 * differences fit 16 bits. Avx2Available must have returned true before NearestAvx2 is called on
 * an x86 processor.
 */
#include "builders/best_fit_kernels.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TINTMILL_X86 1
#endif

namespace tintmill::fit {
namespace {

// The tie correction of a scaled difference d = 16 * (Near - v): bit 4 of d is the parity
// of Near - v, so adding (d & 16) moves an odd difference up by one step of 16.
constexpr int TieMask(bool tie) { return tie ? 16 : 0; }

}  // namespace

std::uint8_t NearestPlain(const PaletteSearch::Packed& palette, const FitTarget& target) {
  const int red = 16 * target.Red, green = 16 * target.Green, blue = 16 * target.Blue;
  const int tieRed = TieMask(target.TieRed), tieGreen = TieMask(target.TieGreen),
            tieBlue = TieMask(target.TieBlue);
  // For byte channels the largest key is 3 * 4080 * 4080 + 255 = 49939455, far below this start
  // value.
  std::int32_t best = INT32_MAX;
  for (int j = 0; j < kColours; ++j) {
    int dr = red - palette.RedGreen[2 * j];
    int dg = green - palette.RedGreen[2 * j + 1];
    int db = blue - palette.Blue[2 * j];
    // This works for negative differences too: -48 stands for -3, has bit 4 set and becomes -32,
    // just as -2.5 rounds to -2.
    dr += dr & tieRed;
    dg += dg & tieGreen;
    db += db & tieBlue;
    best = std::min(best, dr * dr + dg * dg + db * db + palette.Index[j]);
  }
  // The distance part is a multiple of 256, so a key of 5 * 256 + 7 = 1287 leaves index 7.
  return static_cast<std::uint8_t>(best & 0xFF);
}

#ifdef TINTMILL_X86

bool Avx2Available() { return __builtin_cpu_supports("avx2"); }

namespace {

// Going through uint16_t keeps the sign bits of a negative low value out of the high half.
__attribute__((target("avx2"))) inline __m256i Pair(int low, int high) {
  return _mm256_set1_epi32(static_cast<int>(static_cast<std::uint16_t>(low) |
                                            (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16)));
}

// Eight distance keys at a time; with ties the corrections cost two more operations per
// vector, so integer targets take the loop without them.
template <bool kTies>
__attribute__((target("avx2"))) std::uint8_t Search(const PaletteSearch::Packed& palette,
                                                     const FitTarget& target) {
  const __m256i targetRg = Pair(16 * target.Red, 16 * target.Green);
  const __m256i targetB = Pair(16 * target.Blue, 0);
  const __m256i tieRg = Pair(TieMask(target.TieRed), TieMask(target.TieGreen));
  const __m256i tieB = Pair(TieMask(target.TieBlue), 0);
  __m256i best = _mm256_set1_epi32(INT32_MAX);
  const auto* rg = reinterpret_cast<const __m256i*>(palette.RedGreen);
  const auto* b = reinterpret_cast<const __m256i*>(palette.Blue);
  const auto* index = reinterpret_cast<const __m256i*>(palette.Index);
  for (int k = 0; k < kColours / 8; ++k) {
    // The aligned loads rely on the alignas(32) of the arrays in Packed.
    __m256i dRg = _mm256_sub_epi16(targetRg, _mm256_load_si256(rg + k));
    __m256i dB = _mm256_sub_epi16(targetB, _mm256_load_si256(b + k));
    if constexpr (kTies) {
      dRg = _mm256_add_epi16(dRg, _mm256_and_si256(dRg, tieRg));
      dB = _mm256_add_epi16(dB, _mm256_and_si256(dB, tieB));
    }
    // madd squares both 16-bit halves and adds them into one 32-bit sum, so red and green share a
    // lane; blue's partner is 0 and adds nothing.
    const __m256i key = _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(dRg, dRg), _mm256_madd_epi16(dB, dB)),
                                         _mm256_load_si256(index + k));
    best = _mm256_min_epi32(best, key);
  }
  // Folds the eight lane minima to four, then two, then one, which ends in the lowest lane.
  __m128i m = _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint8_t>(_mm_cvtsi128_si32(m) & 0xFF);
}

}  // namespace

std::uint8_t NearestAvx2(const PaletteSearch::Packed& palette, const FitTarget& target) {
  if (target.TieRed || target.TieGreen || target.TieBlue) return Search<true>(palette, target);
  return Search<false>(palette, target);
}

#else

bool Avx2Available() { return false; }
std::uint8_t NearestAvx2(const PaletteSearch::Packed& palette, const FitTarget& target) {
  return NearestPlain(palette, target);
}

#endif

}  // namespace tintmill::fit

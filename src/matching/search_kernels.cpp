#include "matching/search_kernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TINTMILL_X86 1
#endif

namespace tintmill::fit {

// Keys distance * 256 + index: the smallest key is the nearest colour with the lowest
// index. A tie flag adds 1 to an odd difference (Near - v), which rounds a difference
// that lies halfway between integers to the even neighbour.
std::uint8_t NearestPlain(const PaletteSearch::Packed& palette, const FitTarget& target) {
  const int tieRed = target.TieRed ? 1 : 0, tieGreen = target.TieGreen ? 1 : 0, tieBlue = target.TieBlue ? 1 : 0;
  std::int64_t best = INT64_MAX;
  for (int j = 0; j < kColours; ++j) {
    std::int64_t dr = target.Red - palette.Red[j];
    std::int64_t dg = target.Green - palette.Green[j];
    std::int64_t db = target.Blue - palette.Blue[j];
    dr += dr & tieRed;
    dg += dg & tieGreen;
    db += db & tieBlue;
    best = std::min(best, (dr * dr + dg * dg + db * db) * 256 + palette.Index[j]);
  }
  return static_cast<std::uint8_t>(best & 0xFF);
}

#ifdef TINTMILL_X86

bool Avx2Available() { return __builtin_cpu_supports("avx2"); }

namespace {

// The squared distance of entry j, with the tie corrections of the target.
inline int Distance(const PaletteSearch::Packed& palette, const FitTarget& target, int j) {
  int dr = target.Red - palette.Red[j];
  int dg = target.Green - palette.Green[j];
  int db = target.Blue - palette.Blue[j];
  if (target.TieRed) dr += dr & 1;
  if (target.TieGreen) dg += dg & 1;
  if (target.TieBlue) db += db & 1;
  return dr * dr + dg * dg + db * db;
}

constexpr int kBlocks = PaletteSearch::kBlocks;
constexpr int kBlock = PaletteSearch::kBlock;

// 16-bit distances are exact while every channel difference stays within -255..255;
// outside that range (never for the builders' targets) the plain loop answers.
bool FitsSixteenBits(const FitTarget& target) {
  auto fits = [](int near, bool tie) { return near >= 0 && near <= (tie ? 254 : 255); };
  return fits(target.Red, target.TieRed) && fits(target.Green, target.TieGreen) && fits(target.Blue, target.TieBlue);
}

__attribute__((target("avx2"))) inline int HorizontalMin(__m256i values) {
  const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
  return _mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFFFF;
}

// Squared distances of the 16 entries of one sorted block, saturated at 65535.
template <bool kTies>
__attribute__((target("avx2"))) inline __m256i BlockDistances(const PaletteSearch::Packed& palette, int block,
                                                              __m256i red, __m256i green, __m256i blue, __m256i tieRed,
                                                              __m256i tieGreen, __m256i tieBlue) {
  const int first = block * kBlock;
  __m256i dr = _mm256_sub_epi16(red, _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.SortedRed + first)));
  __m256i dg =
      _mm256_sub_epi16(green, _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.SortedGreen + first)));
  __m256i db = _mm256_sub_epi16(blue, _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.SortedBlue + first)));
  if constexpr (kTies) {
    dr = _mm256_add_epi16(dr, _mm256_and_si256(dr, tieRed));
    dg = _mm256_add_epi16(dg, _mm256_and_si256(dg, tieGreen));
    db = _mm256_add_epi16(db, _mm256_and_si256(db, tieBlue));
  }
  return _mm256_adds_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(dr, dr), _mm256_mullo_epi16(dg, dg)),
                           _mm256_mullo_epi16(db, db));
}

// Any entry bounds the answer: nothing farther than the hint's distance m can be the
// nearest, and a colour whose sum lies more than sqrt(3 * m) from the target's sum is
// farther. So only the blocks holding sums within that reach are searched, all at once,
// and the lowest index among their entries at the smallest distance is the answer.
template <bool kTies>
__attribute__((target("avx2"))) std::uint8_t Search(const PaletteSearch::Packed& palette, const FitTarget& target,
                                                    int hint) {
  // The target's sum, or the range of sums its rounded differences allow with ties.
  const int sumLow = target.Red + target.Green + target.Blue;
  const int sumHigh = sumLow + target.TieRed + target.TieGreen + target.TieBlue;
  if (hint < 0 || hint >= kColours) hint = palette.SortedIndex[palette.FirstBlock[sumLow] * kBlock + kBlock / 2];
  // One more than the square root, so that rounding can only widen the reach.
  const int reach = static_cast<int>(std::sqrt(3.0 * Distance(palette, target, hint))) + 1;
  const int first = palette.FirstBlock[std::max(sumLow - reach, 0)];
  const int last = palette.LastBlock[std::min(sumHigh + reach, PaletteSearch::kMaxSum)];

  const __m256i red = _mm256_set1_epi16(static_cast<short>(target.Red));
  const __m256i green = _mm256_set1_epi16(static_cast<short>(target.Green));
  const __m256i blue = _mm256_set1_epi16(static_cast<short>(target.Blue));
  const __m256i tieRed = _mm256_set1_epi16(target.TieRed ? 1 : 0);
  const __m256i tieGreen = _mm256_set1_epi16(target.TieGreen ? 1 : 0);
  const __m256i tieBlue = _mm256_set1_epi16(target.TieBlue ? 1 : 0);
  __m256i distances[kBlocks];
  __m256i best = _mm256_set1_epi16(-1);
  for (int block = first; block <= last; ++block) {
    distances[block] = BlockDistances<kTies>(palette, block, red, green, blue, tieRed, tieGreen, tieBlue);
    best = _mm256_min_epu16(best, distances[block]);
  }
  const int smallest = HorizontalMin(best);
  if (smallest == 0xFFFF) return NearestPlain(palette, target);  // too far for 16 bits

  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(smallest));
  __m256i lowest = _mm256_set1_epi16(-1);
  for (int block = first; block <= last; ++block) {
    const __m256i other = _mm256_andnot_si256(_mm256_cmpeq_epi16(distances[block], wanted), _mm256_set1_epi16(-1));
    const __m256i index = _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.SortedIndex + block * kBlock));
    lowest = _mm256_min_epu16(lowest, _mm256_or_si256(index, other));
  }
  return static_cast<std::uint8_t>(HorizontalMin(lowest));
}

// The exhaustive kernels take integer targets of channels 0..255, where the keys of
// a palette of such channels are exact (see PaletteSearch::Packed); others go to the
// pruned search.
bool Keyed(const PaletteSearch::Packed& palette, const FitTarget& target) {
  const bool bytes = ((target.Red | target.Green | target.Blue) & ~255) == 0;  // negative ones too
  return bytes && palette.Bytes && !(target.TieRed | target.TieGreen | target.TieBlue);
}

// The target as the pairs (4 red, 4 green) and (4 blue, 0) of 16-bit lanes.
std::int32_t RedGreenPair(const FitTarget& target) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(4 * target.Green) << 16) |
                                   static_cast<std::uint32_t>(4 * target.Red));
}

// The smallest key of all entries, 8 keys a vector.
__attribute__((target("avx2"))) inline std::uint8_t KeyedAvx2(const PaletteSearch::Packed& palette,
                                                              const FitTarget& target) {
  const __m256i redGreen = _mm256_set1_epi32(RedGreenPair(target));
  const __m256i blue = _mm256_set1_epi32(4 * target.Blue);
  __m256i best = _mm256_set1_epi32(INT32_MAX);
  for (int entry = 0; entry < kColours; entry += 8) {
    const __m256i key = _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.Key + entry));
    const __m256i rg =
        _mm256_madd_epi16(redGreen,
                          _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.ScaledRedGreen + 2 * entry)));
    const __m256i b =
        _mm256_madd_epi16(blue, _mm256_load_si256(reinterpret_cast<const __m256i*>(palette.ScaledBlue + 2 * entry)));
    best = _mm256_min_epi32(best, _mm256_add_epi32(key, _mm256_add_epi32(rg, b)));
  }
  __m128i half = _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0xB1));
  return static_cast<std::uint8_t>(_mm_cvtsi128_si32(half) & 0xFF);
}

// The same with 16 keys a vector, each made by two pairwise multiply-adds.
// (GCC's own intrinsics start some results from an undefined vector, which it warns about.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f,avx512bw,avx512vnni"))) inline std::uint8_t KeyedAvx512(
    const PaletteSearch::Packed& palette, const FitTarget& target) {
  const __m512i redGreen = _mm512_set1_epi32(RedGreenPair(target));
  const __m512i blue = _mm512_set1_epi32(4 * target.Blue);
  __m512i best = _mm512_set1_epi32(INT32_MAX);
  for (int entry = 0; entry < kColours; entry += 16) {
    const __m512i key = _mm512_load_si512(palette.Key + entry);
    const __m512i rg = _mm512_dpwssd_epi32(key, redGreen, _mm512_load_si512(palette.ScaledRedGreen + 2 * entry));
    best = _mm512_min_epi32(best, _mm512_dpwssd_epi32(rg, blue, _mm512_load_si512(palette.ScaledBlue + 2 * entry)));
  }
  const __m256i quarter = _mm256_min_epi32(_mm512_castsi512_si256(best), _mm512_extracti64x4_epi64(best, 1));
  __m128i half = _mm_min_epi32(_mm256_castsi256_si128(quarter), _mm256_extracti128_si256(quarter, 1));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0xB1));
  return static_cast<std::uint8_t>(_mm_cvtsi128_si32(half) & 0xFF);
}

// KeyedAvx512 for four targets at once over the blocks from first to last, which hold every
// entry that can answer one of them; each entry's values are read once for all four.
__attribute__((target("avx512f,avx512bw,avx512vnni"))) inline void KeyedAvx512Four(const PaletteSearch::Packed& palette,
                                                                                   const FitTarget* targets,
                                                                                   std::uint8_t* out, int first,
                                                                                   int last) {
  const auto pairs = [&](int t) __attribute__((target("avx512f"))) {
    return std::pair{_mm512_set1_epi32(RedGreenPair(targets[t])), _mm512_set1_epi32(4 * targets[t].Blue)};
  };
  const auto [redGreen0, blue0] = pairs(0);
  const auto [redGreen1, blue1] = pairs(1);
  const auto [redGreen2, blue2] = pairs(2);
  const auto [redGreen3, blue3] = pairs(3);
  __m512i best0 = _mm512_set1_epi32(INT32_MAX), best1 = best0, best2 = best0, best3 = best0;
  for (int entry = first * kBlock; entry <= last * kBlock; entry += 16) {
    const __m512i key = _mm512_load_si512(palette.Key + entry);
    const __m512i scaledRedGreen = _mm512_load_si512(palette.ScaledRedGreen + 2 * entry);
    const __m512i scaledBlue = _mm512_load_si512(palette.ScaledBlue + 2 * entry);
    const auto keyOf = [&](__m512i redGreen, __m512i blue)
        __attribute__((target("avx512f,avx512vnni"), always_inline)) {
      return _mm512_dpwssd_epi32(_mm512_dpwssd_epi32(key, redGreen, scaledRedGreen), blue, scaledBlue);
    };
    best0 = _mm512_min_epi32(best0, keyOf(redGreen0, blue0));
    best1 = _mm512_min_epi32(best1, keyOf(redGreen1, blue1));
    best2 = _mm512_min_epi32(best2, keyOf(redGreen2, blue2));
    best3 = _mm512_min_epi32(best3, keyOf(redGreen3, blue3));
  }
  out[0] = static_cast<std::uint8_t>(_mm512_reduce_min_epi32(best0) & 0xFF);
  out[1] = static_cast<std::uint8_t>(_mm512_reduce_min_epi32(best1) & 0xFF);
  out[2] = static_cast<std::uint8_t>(_mm512_reduce_min_epi32(best2) & 0xFF);
  out[3] = static_cast<std::uint8_t>(_mm512_reduce_min_epi32(best3) & 0xFF);
}

// For each group of four keyed targets, the first and last block holding a sum within reach
// of one of them, as Search bounds it by the target's hint (entry 0 where it has none).
// Sixteen targets at a time. A group with a target that is not keyed searches every block, so
// the lanes of such targets may hold anything.
__attribute__((target("avx512f,avx512bw,avx512vnni"))) void GroupBlocks(const PaletteSearch::Packed& palette,
                                                                        const FitTarget* targets, const int* hints,
                                                                        int groups, std::uint8_t* firstBlock,
                                                                        std::uint8_t* lastBlock) {
  static_assert(sizeof(FitTarget) == 16 && offsetof(FitTarget, Green) == 4 && offsetof(FitTarget, Blue) == 8);
  const int count = 4 * groups;
  const __m512i zero = _mm512_setzero_si512(), top = _mm512_set1_epi32(PaletteSearch::kMaxSum);
  // Lane i of a plane: channel `k` of target i, from the four vectors of four targets.
  const auto plane = [&](const __m512i q[4], int k) __attribute__((target("avx512f"), always_inline)) {
    const __m512i pick = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 0, 4, 8, 12, 16, 20, 24, 28);
    const __m512i index = _mm512_add_epi32(pick, _mm512_set1_epi32(k));
    const __m512i low = _mm512_permutex2var_epi32(q[0], index, q[1]),
                  high = _mm512_permutex2var_epi32(q[2], index, q[3]);
    return _mm512_inserti64x4(low, _mm512_castsi512_si256(high), 1);
  };
  // A 16-bit channel of the entries in lanes `entry`.
  const auto channel = [&](__m512i entry, const std::int16_t* values) __attribute__((target("avx512f"), always_inline)) {
    return _mm512_srai_epi32(_mm512_slli_epi32(_mm512_i32gather_epi32(entry, values, 2), 16), 16);
  };
  for (int t = 0; t < count; t += 16) {
    const int left = count - t;
    __m512i q[4];
    for (int i = 0; i < 4; ++i) {
      const __mmask16 whole = left > 4 * i ? 0xFFFF : 0;
      q[i] = _mm512_maskz_loadu_epi32(whole, targets + t + 4 * i);
    }
    const __m512i red = plane(q, 0), green = plane(q, 1), blue = plane(q, 2);
    const __mmask16 valid = static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1u << left) - 1);
    __m512i hint = _mm512_maskz_loadu_epi32(valid, hints + t);
    hint = _mm512_maskz_mov_epi32(_mm512_cmplt_epu32_mask(hint, _mm512_set1_epi32(kColours)), hint);
    const __m512i dr = _mm512_sub_epi32(red, channel(hint, palette.Red)),
                  dg = _mm512_sub_epi32(green, channel(hint, palette.Green)),
                  db = _mm512_sub_epi32(blue, channel(hint, palette.Blue));
    const __m512i distance = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(dr, dr), _mm512_mullo_epi32(dg, dg)),
                                              _mm512_mullo_epi32(db, db));
    // One more than the square root of three times the distance, which a float holds within 1.
    const __m512 three = _mm512_cvtepi32_ps(_mm512_add_epi32(distance, _mm512_add_epi32(distance, distance)));
    const __m512i reach = _mm512_add_epi32(_mm512_cvttps_epi32(_mm512_sqrt_ps(three)), _mm512_set1_epi32(1));
    const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(red, green), blue);
    const auto clamped = [&](__m512i v) __attribute__((target("avx512f"), always_inline)) {
      return _mm512_min_epi32(_mm512_max_epi32(v, zero), top);
    };
    const __m512i byte = _mm512_set1_epi32(0xFF);
    __m512i first =
        _mm512_and_si512(_mm512_i32gather_epi32(clamped(_mm512_sub_epi32(sum, reach)), palette.FirstBlock, 1), byte);
    __m512i last =
        _mm512_and_si512(_mm512_i32gather_epi32(clamped(_mm512_add_epi32(sum, reach)), palette.LastBlock, 1), byte);
    // The least first and the greatest last of each four lanes, in all four.
    first = _mm512_min_epi32(first, _mm512_shuffle_epi32(first, _MM_PERM_CDAB));
    first = _mm512_min_epi32(first, _mm512_shuffle_epi32(first, _MM_PERM_BADC));
    last = _mm512_max_epi32(last, _mm512_shuffle_epi32(last, _MM_PERM_CDAB));
    last = _mm512_max_epi32(last, _mm512_shuffle_epi32(last, _MM_PERM_BADC));
    alignas(64) std::int32_t firsts[16], lasts[16];
    _mm512_store_si512(firsts, first);
    _mm512_store_si512(lasts, last);
    for (int g = 0; g < 4 && 4 * g < left; ++g) {
      firstBlock[t / 4 + g] = static_cast<std::uint8_t>(firsts[4 * g]);
      lastBlock[t / 4 + g] = static_cast<std::uint8_t>(lasts[4 * g]);
    }
  }
}
#pragma GCC diagnostic pop

}  // namespace

std::uint8_t NearestAvx2(const PaletteSearch::Packed& palette, const FitTarget& target, int hint) {
  if (!FitsSixteenBits(target)) return NearestPlain(palette, target);
  if (target.TieRed || target.TieGreen || target.TieBlue) return Search<true>(palette, target, hint);
  return Search<false>(palette, target, hint);
}

bool Avx512Available() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vnni");
}

// With the instruction sets of their kernels, so that the kernel is inlined.
__attribute__((target("avx2"))) std::uint8_t NearestExhaustiveAvx2(const PaletteSearch::Packed& palette,
                                                                   const FitTarget& target, int hint) {
  return Keyed(palette, target) ? KeyedAvx2(palette, target) : NearestAvx2(palette, target, hint);
}

__attribute__((target("avx512f,avx512bw,avx512vnni"))) std::uint8_t NearestExhaustiveAvx512(
    const PaletteSearch::Packed& palette, const FitTarget& target, int hint) {
  return Keyed(palette, target) ? KeyedAvx512(palette, target) : NearestAvx2(palette, target, hint);
}

__attribute__((target("avx512f,avx512bw,avx512vnni"))) void NearestManyAvx512(const PaletteSearch::Packed& palette,
                                                                              const FitTarget* targets,
                                                                              const int* hints, int count,
                                                                              std::uint8_t* out) {
  // With hints, each group of four searches only the blocks that Search's bound leaves for
  // one of them.
  constexpr int kMaxGroups = 64;
  std::uint8_t firstBlock[kMaxGroups], lastBlock[kMaxGroups];
  const int groups = count / 4;
  const bool bounded = hints != nullptr && palette.Bytes && groups <= kMaxGroups;  // else none is keyed
  if (bounded) GroupBlocks(palette, targets, hints, groups, firstBlock, lastBlock);
  int at = 0;
  for (; at + 4 <= count; at += 4) {
    if (Keyed(palette, targets[at]) && Keyed(palette, targets[at + 1]) && Keyed(palette, targets[at + 2]) &&
        Keyed(palette, targets[at + 3])) {
      const int first = bounded ? firstBlock[at / 4] : 0, last = bounded ? lastBlock[at / 4] : kBlocks - 1;
      KeyedAvx512Four(palette, targets + at, out + at, first, last);
    } else {
      for (int t = at; t < at + 4; ++t) out[t] = NearestExhaustiveAvx512(palette, targets[t], -1);
    }
  }
  for (; at < count; ++at) out[at] = NearestExhaustiveAvx512(palette, targets[at], -1);
}

#else

bool Avx2Available() { return false; }
bool Avx512Available() { return false; }
std::uint8_t NearestAvx2(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return NearestPlain(palette, target);
}
std::uint8_t NearestExhaustiveAvx2(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return NearestPlain(palette, target);
}
std::uint8_t NearestExhaustiveAvx512(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return NearestPlain(palette, target);
}
void NearestManyAvx512(const PaletteSearch::Packed& palette, const FitTarget* targets, const int*, int count,
                       std::uint8_t* out) {
  for (int at = 0; at < count; ++at) out[at] = NearestPlain(palette, targets[at]);
}
#endif

}  // namespace tintmill::fit

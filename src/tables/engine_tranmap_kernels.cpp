#include "tables/engine_tranmap_kernels.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TINTMILL_X86 1
#endif

namespace tintmill::tranmap {
namespace {

// The cube's place in the grid of cubes of 16: red, green and blue four bits each.
int CubeOf(const Mix& m) { return m.Red >> kCubeShift << 8 | m.Green >> kCubeShift << 4 | m.Blue >> kCubeShift; }

// The highest entry of the smallest error, one at a time.
std::uint8_t NearestScalar(const List& list, const Mix& m) {
  std::int32_t best = INT_MAX;
  int result = 0;
  for (int i = 0; i < list.Size; ++i) {
    const std::int32_t error = list.Square[i] - list.Red[i] * m.Red - list.Green[i] * m.Green - list.Blue[i] * m.Blue;
    if (error < best) best = error, result = list.Index[i];
  }
  return static_cast<std::uint8_t>(result);
}

}  // namespace

void CubesScalar(const Pairs& pairs, std::uint16_t* cubes, Record* records) {
  for (int pair = 0; pair < kColours * kColours; ++pair) {
    if ((pair & 255) >= pairs.Side || pair >> 8 >= pairs.Side) continue;
    const Mix m = pairs.Of(pair);
    cubes[pair] = static_cast<std::uint16_t>(CubeOf(m));
    records[pair] =
        Record(m.Red & 0xFFFF) | Record(m.Green & 0xFFFF) << 16 | Record(m.Blue & 0xFFFF) << 32 | Record(pair) << 48;
  }
}

// The entry whose greatest squared distance to the cube is least, r, is near everywhere
// in it; an entry c farther than r from every point of the cube is never nearest there.
// |c - t|^2 - |r - t|^2 = |c|^2 - |r|^2 - 2 (c - r) . t is linear in t, so its least value
// over the cube is at the corner that takes each channel's high end where c - r > 0.
// Entries where it can reach 0 are kept, so every entry that can tie stays. Any entry
// may serve as r: the nearest entry to a point is never farther there than r.
void NarrowScalar(const List& from, const Cube& cube, List& to, bool inherit) {
  const int lo[3] = {cube.Red, cube.Green, cube.Blue};
  List::Entry ref = from.Reference;
  if (!inherit || !from.HasReference) {
    const auto greatest = [&](const std::int32_t* v, int i, int lane) {
      const int d = std::max(v[lane] - lo[i], lo[i] + cube.Size - v[lane]);
      return d * d;
    };
    int bound = INT_MAX, r = 0;
    for (int i = 0; i < from.Size; ++i) {
      const int g = greatest(from.Red, 0, i) + greatest(from.Green, 1, i) + greatest(from.Blue, 2, i);
      if (g < bound) bound = g, r = i;
    }
    ref = from.At(r);
  }
  const int refColour[3] = {ref.Red, ref.Green, ref.Blue};
  to.Size = 0;
  for (int i = 0; i < from.Size; ++i) {
    const int v[3] = {from.Red[i], from.Green[i], from.Blue[i]};
    int least = (from.Square[i] >> 11) - (ref.Square >> 11);
    for (int k = 0; k < 3; ++k) least -= 2 * (v[k] - refColour[k]) * (v[k] > refColour[k] ? lo[k] + cube.Size : lo[k]);
    if (least <= 0) to.Append(from, i);
  }
  to.Seal();
  to.Reference = ref, to.HasReference = true;
}

namespace {

// Each occupied eighth of `cube`, one after another.
template <void (*kNarrow)(const List&, const Cube&, List&, bool)>
void NarrowEach(const List& from, const Cube& cube, List* to, unsigned occupied) {
  const int size = cube.Size / 2;
  for (int c = 0; c < 8; ++c)
    if (occupied >> c & 1)
      kNarrow(from,
              {cube.Red + (c >> 2 & 1) * size, cube.Green + (c >> 1 & 1) * size, cube.Blue + (c & 1) * size, size},
              to[c], false);
}

}  // namespace

void NarrowEightScalar(const List& from, const Cube& cube, List* to, unsigned occupied) {
  NarrowEach<NarrowScalar>(from, cube, to, occupied);
}

namespace {

void ExpandScalar(const std::uint8_t* table, const std::uint8_t* places, std::uint8_t* out) {
  for (int bg = 0; bg < kColours; ++bg) {
    const std::uint8_t* row = table + places[bg] * kColours;
    for (int fg = 0; fg < kColours; ++fg) out[bg * kColours + fg] = row[places[fg]];
  }
}

}  // namespace

void FitScalar(const List& list, const Pairs& pairs, const Record* first, const Record* last, std::uint8_t* table) {
  for (; first != last; ++first) table[PairOf(*first)] = NearestScalar(list, pairs.Of(PairOf(*first)));
}

void WriteAnswers(PendingAnswers& pending, std::uint8_t* table) {
  for (int i = 0; i < pending.Count; ++i) table[pending.Pairs[i]] = pending.Chosen[i];
  pending.Count = 0;
}

#ifdef TINTMILL_X86

namespace {

// For the vector narrowings: |r|^2 - 2 r . lo, the reference's part of the least value
// over the cube, and the shift that multiplies by 2 size.
std::int32_t ReferencePart(const List::Entry& ref, const Cube& cube) {
  return (ref.Square >> 11) - 2 * (ref.Red * cube.Red + ref.Green * cube.Green + ref.Blue * cube.Blue);
}
int DoubleSizeShift(const Cube& cube) { return __builtin_ctz(static_cast<unsigned>(cube.Size)) + 1; }
int ChannelSum(const List::Entry& e) { return e.Red + e.Green + e.Blue; }

#define AVX2 __attribute__((target("avx2"), always_inline)) inline

AVX2 __m256i Load(const std::int32_t* values) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(values)); }

AVX2 __m256i Smallest(__m256i v) {
  __m128i half = _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  half = _mm_min_epi32(half, _mm_shuffle_epi32(half, 0xB1));
  return _mm256_broadcastd_epi32(half);
}

AVX2 __m256i SumOfSquares(const __m256i d[3]) {
  return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(d[0], d[0]), _mm256_mullo_epi32(d[1], d[1])),
                          _mm256_mullo_epi32(d[2], d[2]));
}

}  // namespace

// CubesScalar, eight foregrounds at a time.
__attribute__((target("avx2"))) void CubesAvx2(const Pairs& pairs, std::uint16_t* cubes, Record* records) {
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  const auto pack = [](__m256i v) __attribute__((target("avx2"), always_inline)) {
    return _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  };
  const __m256i lanes = _mm256_setr_epi32(0, 1 << 16, 2 << 16, 3 << 16, 4 << 16, 5 << 16, 6 << 16, 7 << 16);
  for (int bg = 0; bg < pairs.Side; ++bg) {
    __m256i back[3];
    for (int i = 0; i < 3; ++i) back[i] = _mm256_set1_epi32(pairs.Back[i][bg]);
    for (int fg = 0; fg < pairs.Side; fg += 8) {
      const int pair = bg * kColours + fg;
      __m256i key = _mm256_setzero_si256(), mix[3];
      for (int i = 0; i < 3; ++i) {
        mix[i] = _mm256_add_epi32(Load(pairs.Fore[i] + fg), back[i]);
        key = _mm256_or_si256(_mm256_slli_epi32(key, 4), _mm256_srli_epi32(mix[i], kCubeShift));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cubes + pair), pack(key));
      // Each record's low half (red, green) and high half (blue, pair), interleaved.
      const __m256i redGreen = _mm256_or_si256(_mm256_and_si256(mix[0], low), _mm256_slli_epi32(mix[1], 16));
      const __m256i high =
          _mm256_or_si256(_mm256_and_si256(mix[2], low), _mm256_add_epi32(_mm256_set1_epi32(pair << 16), lanes));
      const __m256i first = _mm256_unpacklo_epi32(redGreen, high), second = _mm256_unpackhi_epi32(redGreen, high);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(records + pair), _mm256_permute2x128_si256(first, second, 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(records + pair + 4),
                          _mm256_permute2x128_si256(first, second, 0x31));
    }
  }
}

// GCC's own intrinsics start some results from an undefined vector, which it warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The cube places of CubesAvx2, without the records. A channel of a mix, w1 fg + w2 bg,
// shifted right by 16 is the two parts' high halves added, plus one where their low halves
// carry. So a cube's place is the foreground's place (each high half at its channel's four
// bits) plus the background's, plus each carry at its channel's bit: 32 pairs at a time in
// 16-bit lanes.
__attribute__((target("avx2,avx512f,avx512bw"))) void CubeKeysAvx512(const Pairs& pairs, std::uint16_t* cubes) {
  static_assert(kCubeShift == 16);
  const int side = pairs.Side;
  alignas(64) std::uint16_t forePlace[kColours], foreLow[3][kColours];
  const __m512i low = _mm512_set1_epi32(0xFFFF);
  for (int fg = 0; fg < side; fg += 16) {
    const __m512i r = _mm512_load_si512(pairs.Fore[0] + fg), g = _mm512_load_si512(pairs.Fore[1] + fg),
                  b = _mm512_load_si512(pairs.Fore[2] + fg);
    const __m512i place = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi32(_mm512_srli_epi32(r, 16), 8),
                                                          _mm512_slli_epi32(_mm512_srli_epi32(g, 16), 4)),
                                          _mm512_srli_epi32(b, 16));
    _mm256_store_si256(reinterpret_cast<__m256i*>(forePlace + fg), _mm512_cvtepi32_epi16(place));
    _mm256_store_si256(reinterpret_cast<__m256i*>(foreLow[0] + fg), _mm512_cvtepi32_epi16(_mm512_and_si512(r, low)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(foreLow[1] + fg), _mm512_cvtepi32_epi16(_mm512_and_si512(g, low)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(foreLow[2] + fg), _mm512_cvtepi32_epi16(_mm512_and_si512(b, low)));
  }
  const __m512i carry[3] = {_mm512_set1_epi16(1 << 8), _mm512_set1_epi16(1 << 4), _mm512_set1_epi16(1)};
  for (int bg = 0; bg < side; ++bg) {
    const std::int32_t back[3] = {pairs.Back[0][bg], pairs.Back[1][bg], pairs.Back[2][bg]};
    const __m512i backPlace =
        _mm512_set1_epi16(static_cast<short>(back[0] >> 16 << 8 | back[1] >> 16 << 4 | back[2] >> 16));
    // A low half carries where it is above 65535 less the other.
    __m512i limit[3];
    for (int i = 0; i < 3; ++i) limit[i] = _mm512_set1_epi16(static_cast<short>(~back[i] & 0xFFFF));
    for (int fg = 0; fg < side; fg += 32) {
      const __mmask32 lanes = side - fg >= 32 ? ~__mmask32{0} : 0xFFFF;
      __m512i key = _mm512_add_epi16(_mm512_maskz_loadu_epi16(lanes, forePlace + fg), backPlace);
      for (int i = 0; i < 3; ++i)
        key = _mm512_mask_add_epi16(key,
                                    _mm512_cmpgt_epu16_mask(_mm512_maskz_loadu_epi16(lanes, foreLow[i] + fg), limit[i]),
                                    key, carry[i]);
      _mm512_mask_storeu_epi16(cubes + bg * kColours + fg, lanes, key);
    }
  }
}
#pragma GCC diagnostic pop

// NarrowScalar, a block at a time.
__attribute__((target("avx2"))) void NarrowAvx2(const List& from, const Cube& cube, List& to, bool inherit) {
  const __m256i lo[3] = {_mm256_set1_epi32(cube.Red), _mm256_set1_epi32(cube.Green), _mm256_set1_epi32(cube.Blue)};
  const __m256i width = _mm256_set1_epi32(cube.Size), empty = _mm256_set1_epi32(INT_MAX), zero = _mm256_setzero_si256();
  // For each set of lanes kept, where each lane goes to pack them to the front.
  static constexpr std::array<std::uint64_t, 256> kPack = [] {
    std::array<std::uint64_t, 256> pack{};
    for (int kept = 0; kept < 256; ++kept)
      for (int lane = 0, to = 0; lane < 8; ++lane)
        if (kept >> lane & 1) pack[kept] |= std::uint64_t{static_cast<unsigned>(lane)} << 8 * to++;
    return pack;
  }();
  List::Entry ref = from.Reference;
  if (!inherit || !from.HasReference) {
    // Each lane's least greatest distance and the block that has it.
    __m256i bound = empty, block = zero, at = zero;
    const __m256i one = _mm256_set1_epi32(1);
    for (int k = 0; k < 8 * from.Blocks(); k += 8, at = _mm256_add_epi32(at, one)) {
      const __m256i v[3] = {Load(from.Red + k), Load(from.Green + k), Load(from.Blue + k)};
      __m256i d[3];
      for (int i = 0; i < 3; ++i)
        d[i] = _mm256_max_epi32(_mm256_sub_epi32(v[i], lo[i]), _mm256_sub_epi32(_mm256_add_epi32(lo[i], width), v[i]));
      // Empty lanes: INT_MAX, never the least.
      const __m256i greatest =
          _mm256_or_si256(SumOfSquares(d), _mm256_and_si256(_mm256_cmpeq_epi32(Load(from.Square + k), empty), empty));
      block = _mm256_blendv_epi8(block, at, _mm256_cmpgt_epi32(bound, greatest));
      bound = _mm256_min_epi32(bound, greatest);
    }
    alignas(32) std::int32_t blocks[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(blocks), block);
    const unsigned lane = static_cast<unsigned>(__builtin_ctz(
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(bound, Smallest(bound)))))));
    const int r = 8 * blocks[lane] + static_cast<int>(lane);
    ref = from.At(r);
  }
  to.Reference = ref, to.HasReference = true;
  const __m256i refColour[3] = {_mm256_set1_epi32(ref.Red), _mm256_set1_epi32(ref.Green), _mm256_set1_epi32(ref.Blue)};
  // The least of |c - t|^2 - |r - t|^2 over the cube, as in NarrowScalar: with d = c - r,
  // sum d . corner = sum d . lo + size * sum max(d, 0).
  const __m256i refSquare = _mm256_set1_epi32(ReferencePart(ref, cube));
  const __m128i shift = _mm_cvtsi32_si128(DoubleSizeShift(cube));
  int size = 0;
  for (int k = 0; k < 8 * from.Blocks(); k += 8) {
    const __m256i square = Load(from.Square + k);
    const __m256i v[3] = {Load(from.Red + k), Load(from.Green + k), Load(from.Blue + k)};
    __m256i dot = zero, above = zero;
    for (int i = 0; i < 3; ++i) {
      dot = _mm256_add_epi32(dot, _mm256_mullo_epi32(v[i], lo[i]));
      above = _mm256_add_epi32(above, _mm256_max_epi32(_mm256_sub_epi32(v[i], refColour[i]), zero));
    }
    // |c|^2 - 2 c . lo - (|r|^2 - 2 r . lo) - 2 size sum max(d, 0)
    const __m256i least =
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_srai_epi32(square, 11), _mm256_add_epi32(dot, dot)),
                                          refSquare),
                         _mm256_sll_epi32(above, shift));
    const __m256i dropped = _mm256_or_si256(_mm256_cmpgt_epi32(least, zero), _mm256_cmpeq_epi32(square, empty));
    const unsigned kept = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(dropped))) & 255;
    const __m256i pack = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(kPack[kept])));
    const auto move = [&](const std::int32_t* source, std::int32_t* target)
        __attribute__((target("avx2"), always_inline)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + size),
                          _mm256_permutevar8x32_epi32(Load(source + k), pack));
    };
    move(from.Red, to.Red), move(from.Green, to.Green), move(from.Blue, to.Blue);
    move(from.Square, to.Square), move(from.Index, to.Index);
    size += __builtin_popcount(kept);
  }
  to.Size = size;
  // Empty lanes after the last entry (Seal, at once).
  for (std::int32_t* lanes : {to.Red, to.Green, to.Blue, to.Index})
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + size), zero);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to.Square + size), empty);
}

void NarrowEightAvx2(const List& from, const Cube& cube, List* to, unsigned occupied) {
  NarrowEach<NarrowAvx2>(from, cube, to, occupied);
}

// NarrowAvx2, sixteen entries at a time: the lanes past the end are masked off, and the
// kept ones are packed by compress. (GCC's own intrinsics start some results from an
// undefined vector, which it warns about.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace {

// The colours of the sixteen entries of `list` from k, the lanes outside `valid` zero.
__attribute__((target("avx2,avx512f"), always_inline)) inline void LoadColours(const List& list, int k, __mmask16 valid,
                                                                               __m512i colours[3]) {
  colours[0] = _mm512_maskz_loadu_epi32(valid, list.Red + k);
  colours[1] = _mm512_maskz_loadu_epi32(valid, list.Green + k);
  colours[2] = _mm512_maskz_loadu_epi32(valid, list.Blue + k);
}

// The entries of a block in the lanes of `kept`, packed onto the end of `to`'s first
// `size`; the new size. Whole vectors are written: the lanes past the new size are
// written over by the next block, or sealed.
__attribute__((target("avx2,avx512f"), always_inline)) inline int AppendKept(List& to, int size, __mmask16 kept,
                                                                             const __m512i colours[3], __m512i square,
                                                                             __m512i index) {
  _mm512_storeu_si512(to.Red + size, _mm512_maskz_compress_epi32(kept, colours[0]));
  _mm512_storeu_si512(to.Green + size, _mm512_maskz_compress_epi32(kept, colours[1]));
  _mm512_storeu_si512(to.Blue + size, _mm512_maskz_compress_epi32(kept, colours[2]));
  _mm512_storeu_si512(to.Square + size, _mm512_maskz_compress_epi32(kept, square));
  _mm512_storeu_si512(to.Index + size, _mm512_maskz_compress_epi32(kept, index));
  return size + __builtin_popcount(kept);
}

// List::Seal by one masked store an array.
__attribute__((target("avx2,avx512f"), always_inline)) inline void Seal(List& list) {
  const int size = list.Size;
  const __mmask16 empty = static_cast<__mmask16>((1u << (list.Blocks() * 8 - size)) - 1);
  const __m512i zero = _mm512_setzero_si512();
  for (std::int32_t* lanes : {list.Red, list.Green, list.Blue, list.Index})
    _mm512_mask_storeu_epi32(lanes + size, empty, zero);
  _mm512_mask_storeu_epi32(list.Square + size, empty, _mm512_set1_epi32(INT_MAX));
}

}  // namespace

__attribute__((target("avx2,avx512f"))) void NarrowAvx512(const List& from, const Cube& cube, List& to, bool inherit) {
  const __m512i lo[3] = {_mm512_set1_epi32(cube.Red), _mm512_set1_epi32(cube.Green), _mm512_set1_epi32(cube.Blue)};
  const __m512i width = _mm512_set1_epi32(cube.Size), empty = _mm512_set1_epi32(INT_MAX), zero = _mm512_setzero_si512();
  const int n = from.Size;
  const auto lanes = [n](int k) { return static_cast<__mmask16>(n - k >= 16 ? 0xFFFF : (1u << (n - k)) - 1); };
  List::Entry ref = from.Reference;
  if (!inherit || !from.HasReference) {
    __m512i bound = empty, block = zero, at = zero;
    for (int k = 0; k < n; k += 16, at = _mm512_add_epi32(at, _mm512_set1_epi32(1))) {
      const __mmask16 valid = lanes(k);
      __m512i v[3];
      LoadColours(from, k, valid, v);
      __m512i greatest = zero;
      for (int i = 0; i < 3; ++i) {
        const __m512i d =
            _mm512_max_epi32(_mm512_sub_epi32(v[i], lo[i]), _mm512_sub_epi32(_mm512_add_epi32(lo[i], width), v[i]));
        greatest = _mm512_add_epi32(greatest, _mm512_mullo_epi32(d, d));
      }
      greatest = _mm512_mask_mov_epi32(empty, valid, greatest);
      block = _mm512_mask_mov_epi32(block, _mm512_cmpgt_epi32_mask(bound, greatest), at);
      bound = _mm512_min_epi32(bound, greatest);
    }
    const unsigned lane = static_cast<unsigned>(
        __builtin_ctz(_mm512_cmpeq_epi32_mask(bound, _mm512_set1_epi32(_mm512_reduce_min_epi32(bound)))));
    alignas(64) std::int32_t blocks[16];
    _mm512_store_si512(blocks, block);
    const int r = 16 * blocks[lane] + static_cast<int>(lane);
    ref = from.At(r);
  }
  to.Reference = ref, to.HasReference = true;
  const __m512i refColour[3] = {_mm512_set1_epi32(ref.Red), _mm512_set1_epi32(ref.Green), _mm512_set1_epi32(ref.Blue)};
  const int doubleSize = DoubleSizeShift(cube);
  const __m512i refSquare = _mm512_set1_epi32(ReferencePart(ref, cube) - (ChannelSum(ref) << doubleSize));
  const __m128i shift = _mm_cvtsi32_si128(doubleSize);
  int size = 0;
  for (int k = 0; k < n; k += 16) {
    const __mmask16 valid = lanes(k);
    __m512i v[3];
    LoadColours(from, k, valid, v);
    const __m512i square = _mm512_maskz_loadu_epi32(valid, from.Square + k);
    __m512i dot = zero, above = zero;
    for (int i = 0; i < 3; ++i) {
      dot = _mm512_add_epi32(dot, _mm512_mullo_epi32(v[i], lo[i]));
      above = _mm512_add_epi32(above, _mm512_max_epi32(v[i], refColour[i]));
    }
    // sum max(c - r, 0) is sum max(c, r) less the reference's channels, taken out of its part.
    const __m512i least =
        _mm512_sub_epi32(_mm512_sub_epi32(_mm512_sub_epi32(_mm512_srai_epi32(square, 11), _mm512_add_epi32(dot, dot)),
                                          refSquare),
                         _mm512_sll_epi32(above, shift));
    size = AppendKept(to, size, _mm512_mask_cmple_epi32_mask(valid, least, zero), v, square,
                      _mm512_maskz_loadu_epi32(valid, from.Index + k));
  }
  to.Size = size;
  Seal(to);
}

__attribute__((target("avx2,avx512f"))) void NarrowEightAvx512(const List& from, const Cube& cube, List* to,
                                                               unsigned occupied) {
  const int n = from.Size, size = cube.Size / 2;
  const auto lanes = [n](int k) { return static_cast<__mmask16>(n - k >= 16 ? 0xFFFF : (1u << (n - k)) - 1); };
  // Each child's low corner (red, green and blue are bits 2, 1 and 0 of its place).
  alignas(64) std::int32_t low[3][8];
  for (int c = 0; c < 8; ++c) {
    low[0][c] = cube.Red + (c >> 2 & 1) * size, low[1][c] = cube.Green + (c >> 1 & 1) * size;
    low[2][c] = cube.Blue + (c & 1) * size;
  }
  const __m512i empty = _mm512_set1_epi32(INT_MAX), zero = _mm512_setzero_si512();
  // Each channel's distances to the near and the far half: the eight children take one of
  // each, so the squares are made once for all of them.
  const __m512i lower[3] = {_mm512_set1_epi32(cube.Red), _mm512_set1_epi32(cube.Green), _mm512_set1_epi32(cube.Blue)};
  const __m512i half = _mm512_set1_epi32(size), whole = _mm512_set1_epi32(2 * size);
  __m512i bound[8], block[8];
#pragma GCC unroll 8
  for (int c = 0; c < 8; ++c) bound[c] = empty, block[c] = zero;
  __m512i at = zero;
  for (int k = 0; k < n; k += 16, at = _mm512_add_epi32(at, _mm512_set1_epi32(1))) {
    const __mmask16 valid = lanes(k);
    __m512i v[3];
    LoadColours(from, k, valid, v);
    __m512i nearSquare[3], farSquare[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
      const __m512i offset = _mm512_sub_epi32(v[i], lower[i]);  // from the cube's low corner
      const __m512i nearD = _mm512_max_epi32(offset, _mm512_sub_epi32(half, offset));
      const __m512i farD = _mm512_max_epi32(_mm512_sub_epi32(offset, half), _mm512_sub_epi32(whole, offset));
      nearSquare[i] = _mm512_mullo_epi32(nearD, nearD), farSquare[i] = _mm512_mullo_epi32(farD, farD);
    }
#pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
      __m512i greatest = _mm512_add_epi32(_mm512_add_epi32(c >> 2 & 1 ? farSquare[0] : nearSquare[0],
                                                           c >> 1 & 1 ? farSquare[1] : nearSquare[1]),
                                          c & 1 ? farSquare[2] : nearSquare[2]);
      greatest = _mm512_mask_mov_epi32(empty, valid, greatest);
      block[c] = _mm512_mask_mov_epi32(block[c], _mm512_cmpgt_epi32_mask(bound[c], greatest), at);
      bound[c] = _mm512_min_epi32(bound[c], greatest);
    }
  }
  alignas(64) std::int32_t blocks[16], refs[4][8];  // each child's reference: red, green, blue, its part
  const int doubleSize = DoubleSizeShift({cube.Red, cube.Green, cube.Blue, size});
#pragma GCC unroll 8
  for (int c = 0; c < 8; ++c) {
    const unsigned lane = static_cast<unsigned>(
        __builtin_ctz(_mm512_cmpeq_epi32_mask(bound[c], _mm512_set1_epi32(_mm512_reduce_min_epi32(bound[c])))));
    _mm512_store_si512(blocks, block[c]);
    const List::Entry ref = from.At(16 * blocks[lane] + static_cast<int>(lane));
    to[c].Reference = ref, to[c].HasReference = true;
    refs[0][c] = ref.Red, refs[1][c] = ref.Green, refs[2][c] = ref.Blue;
    refs[3][c] = ReferencePart(ref, {low[0][c], low[1][c], low[2][c], size}) - (ChannelSum(ref) << doubleSize);
  }
  const __m128i shift = _mm_cvtsi32_si128(doubleSize);
  int sizes[8] = {};
  for (int k = 0; k < n; k += 16) {
    const __mmask16 valid = lanes(k);
    __m512i v[3];
    LoadColours(from, k, valid, v);
    const __m512i square = _mm512_maskz_loadu_epi32(valid, from.Square + k);
    const __m512i index = _mm512_maskz_loadu_epi32(valid, from.Index + k);
    // |c|^2 - 2 c . lo for the cube's low corner; a child's corner adds size on the
    // channels of its place's bits, so its part differs by 2 size times their sum.
    const __m512i dot =
        _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(v[0], lower[0]), _mm512_mullo_epi32(v[1], lower[1])),
                         _mm512_mullo_epi32(v[2], lower[2]));
    const __m512i part = _mm512_sub_epi32(_mm512_srai_epi32(square, 11), _mm512_add_epi32(dot, dot));
    // The sums of the channels of each place's bits.
    const __m512i redGreen = _mm512_add_epi32(v[0], v[1]);
    const __m512i channels[8] = {zero,
                                 v[2],
                                 v[1],
                                 _mm512_add_epi32(v[1], v[2]),
                                 v[0],
                                 _mm512_add_epi32(v[0], v[2]),
                                 redGreen,
                                 _mm512_add_epi32(redGreen, v[2])};
#pragma GCC unroll 8
    for (int c = 0; c < 8; ++c) {
      if (!(occupied >> c & 1)) continue;
      __m512i above = channels[c];
#pragma GCC unroll 3
      for (int i = 0; i < 3; ++i) above = _mm512_add_epi32(above, _mm512_max_epi32(v[i], _mm512_set1_epi32(refs[i][c])));
      // |c|^2 - 2 c . corner - (the reference's) - 2 size sum max(c - r, 0), where the
      // corner adds the place's channels and sum max(c - r, 0) is sum max(c, r) less the
      // reference's channels, taken out of its part.
      const __m512i least =
          _mm512_sub_epi32(_mm512_sub_epi32(part, _mm512_set1_epi32(refs[3][c])), _mm512_sll_epi32(above, shift));
      sizes[c] = AppendKept(to[c], sizes[c], _mm512_mask_cmple_epi32_mask(valid, least, zero), v, square, index);
    }
  }
  for (int c = 0; c < 8; ++c) {
    if (!(occupied >> c & 1)) continue;
    to[c].Size = sizes[c];
    Seal(to[c]);
  }
}

// NarrowAvx512's test with every entry in turn as the reference. Being farther everywhere
// passes on (an entry farther than one that is farther than a third is farther than the
// third), so an entry left out may still serve: every test is made, none waits on
// another's result. The lanes past Size are read but never kept.
__attribute__((target("avx2,avx512f"))) void PruneAvx512(List& list, const Cube& cube) {
  const int n = list.Size;
  if (n <= 1) return;
  const auto lanes = [n](int k) { return static_cast<__mmask16>(n - k >= 16 ? 0xFFFF : (1u << (n - k)) - 1); };
  // |c|^2 - 2 c . lo for each entry, its part of the least value over the cube, and the same
  // less its channels times 2 size: sum max(c - r, 0) is sum max(c, r) less the reference's
  // channels, taken out of the reference's part.
  alignas(64) std::int32_t part[List::kCapacity + 8], refPart[List::kCapacity + 8];
  const __m512i lo[3] = {_mm512_set1_epi32(cube.Red), _mm512_set1_epi32(cube.Green), _mm512_set1_epi32(cube.Blue)};
  const int doubleSize = DoubleSizeShift(cube);
  const __m128i shift = _mm_cvtsi32_si128(doubleSize);
  for (int k = 0; k < n; k += 16) {
    const __mmask16 valid = lanes(k);
    __m512i v[3];
    LoadColours(list, k, valid, v);
    const __m512i dot = _mm512_add_epi32(
        _mm512_add_epi32(_mm512_mullo_epi32(v[0], lo[0]), _mm512_mullo_epi32(v[1], lo[1])), _mm512_mullo_epi32(v[2], lo[2]));
    const __m512i own = _mm512_sub_epi32(_mm512_srai_epi32(_mm512_maskz_loadu_epi32(valid, list.Square + k), 11),
                                         _mm512_add_epi32(dot, dot));
    _mm512_store_si512(part + k, own);
    _mm512_store_si512(refPart + k,
                       _mm512_sub_epi32(own, _mm512_sll_epi32(_mm512_add_epi32(_mm512_add_epi32(v[0], v[1]), v[2]), shift)));
  }
  // Each block of entries against every reference in turn, its lanes left out gathered in a
  // register.
  const __m512i zero = _mm512_setzero_si512();
  __mmask16 out[List::kCapacity / 16 + 1] = {};
  for (int k = 0; k < n; k += 16) {
    const __mmask16 valid = lanes(k);
    __m512i v[3];
    LoadColours(list, k, valid, v);
    const __m512i own = _mm512_load_si512(part + k);
    __mmask16 dropped = 0;
    for (int j = 0; j < n; ++j) {
      const __m512i above = _mm512_add_epi32(_mm512_add_epi32(_mm512_max_epi32(v[0], _mm512_set1_epi32(list.Red[j])),
                                                              _mm512_max_epi32(v[1], _mm512_set1_epi32(list.Green[j]))),
                                             _mm512_max_epi32(v[2], _mm512_set1_epi32(list.Blue[j])));
      const __m512i least =
          _mm512_sub_epi32(_mm512_sub_epi32(own, _mm512_set1_epi32(refPart[j])), _mm512_sll_epi32(above, shift));
      dropped |= _mm512_mask_cmpgt_epi32_mask(valid, least, zero);
    }
    out[k / 16] = dropped;
  }
  int size = 0;
  for (int k = 0; k < n; k += 16) {
    const __mmask16 kept = static_cast<__mmask16>(lanes(k) & ~out[k / 16]);
    const __mmask16 front = static_cast<__mmask16>((1u << __builtin_popcount(kept)) - 1);
    std::int32_t* const arrays[5] = {list.Red, list.Green, list.Blue, list.Square, list.Index};
    for (std::int32_t* a : arrays)
      _mm512_mask_storeu_epi32(a + size, front, _mm512_maskz_compress_epi32(kept, _mm512_loadu_si512(a + k)));
    size += __builtin_popcount(kept);
  }
  list.Size = size;
  Seal(list);
}
#pragma GCC diagnostic pop

namespace {

// The lists' entries from a cube's centre on: for a mix m = centre + d of the cube (each
// channel of d within -32768..32767) the error is Base - c . d, where Base = Square -
// c . centre. Channels are paired as 16-bit lanes, (red, green) and (blue, 0), so that two
// multiply-adds give c . d, exactly, for eight entries.
struct Centred {
  __m256i Base, RedGreen, Blue;
};

template <int kBlocks>
__attribute__((target("avx2"))) void FitBlocks(const List& list, const Mix& centre, const Record* first,
                                               const Record* last, std::uint8_t* table) {
  Centred block[kBlocks];
  std::uint8_t index[8 * kBlocks];
  for (int b = 0; b < kBlocks; ++b) {
    const __m256i red = Load(list.Red + 8 * b), green = Load(list.Green + 8 * b), blue = Load(list.Blue + 8 * b);
    const __m256i dot = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(red, _mm256_set1_epi32(centre.Red)),
                                                          _mm256_mullo_epi32(green, _mm256_set1_epi32(centre.Green))),
                                         _mm256_mullo_epi32(blue, _mm256_set1_epi32(centre.Blue)));
    const __m256i square = Load(list.Square + 8 * b);
    // Empty lanes keep the error INT_MAX whatever the mix: their colour is 0.
    block[b].Base = _mm256_blendv_epi8(_mm256_sub_epi32(square, dot), square,
                                       _mm256_cmpeq_epi32(square, _mm256_set1_epi32(INT_MAX)));
    block[b].RedGreen = _mm256_or_si256(red, _mm256_slli_epi32(green, 16));
    block[b].Blue = blue;
  }
  for (int lane = 0; lane < 8 * kBlocks; ++lane) index[lane] = static_cast<std::uint8_t>(list.Index[lane]);
  for (; first != last; ++first) {
    // The centre's low 16 bits are 32768 on each channel.
    const __m256i redGreen = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(*first) ^ 0x80008000u));
    const __m256i blue =
        _mm256_set1_epi32(static_cast<std::int16_t>(static_cast<std::uint16_t>(*first >> 32) ^ 0x8000));
    __m256i errors[kBlocks];
    for (int b = 0; b < kBlocks; ++b)
      errors[b] = _mm256_sub_epi32(block[b].Base, _mm256_add_epi32(_mm256_madd_epi16(block[b].RedGreen, redGreen),
                                                                   _mm256_madd_epi16(block[b].Blue, blue)));
    __m256i least = errors[0];
    for (int b = 1; b < kBlocks; ++b) least = _mm256_min_epi32(least, errors[b]);
    const __m256i best = Smallest(least);
    std::uint32_t hits = 0;
    for (int b = 0; b < kBlocks; ++b)
      hits |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(errors[b], best))))
              << 8 * b;
    table[PairOf(*first)] = index[__builtin_ctz(hits)];
  }
}

}  // namespace

namespace {

// Eight pairs at a time, the entries one after another: each lane keeps its smallest
// error and the entry that has it; the first of equal errors, the highest index, stays.
// The pairs' mixes are taken from the cube's centre, as in FitBlocks.
__attribute__((target("avx2"))) void FitLanes(const List& list, const Mix& centre, const Record* first,
                                              const Record* last, std::uint8_t* table) {
  alignas(32) std::int32_t base[List::kCapacity], pairedRedGreen[List::kCapacity];
  const __m256i red = _mm256_set1_epi32(centre.Red), green = _mm256_set1_epi32(centre.Green),
                blue8 = _mm256_set1_epi32(centre.Blue);
  for (int k = 0; k < 8 * list.Blocks(); k += 8) {
    const __m256i r = Load(list.Red + k), g = Load(list.Green + k), b = Load(list.Blue + k);
    const __m256i dot = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, red), _mm256_mullo_epi32(g, green)),
                                         _mm256_mullo_epi32(b, blue8));
    _mm256_store_si256(reinterpret_cast<__m256i*>(base + k), _mm256_sub_epi32(Load(list.Square + k), dot));
    _mm256_store_si256(reinterpret_cast<__m256i*>(pairedRedGreen + k), _mm256_or_si256(r, _mm256_slli_epi32(g, 16)));
  }
  // The low 16 bits of a mix less 32768: its offset from the centre, as a signed 16-bit lane.
  const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80008000u)), flipBlue = _mm256_set1_epi32(0x8000);
  alignas(32) std::int32_t chosen[8], pairs[8];
  for (; first < last; first += 8) {
    // Eight records' low halves and high halves, in their order.
    const __m256 one = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first)));
    const __m256 two = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + 4)));
    const __m256i low = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(one, two, 0x88)), 0xD8);
    const __m256i high = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(one, two, 0xDD)), 0xD8);
    const __m256i rg = _mm256_xor_si256(low, flip);
    const __m256i b = _mm256_xor_si256(_mm256_and_si256(high, _mm256_set1_epi32(0xFFFF)), flipBlue);
    _mm256_store_si256(reinterpret_cast<__m256i*>(pairs), _mm256_srli_epi32(high, 16));
    __m256i best = _mm256_set1_epi32(INT_MAX), index = _mm256_setzero_si256();
    for (int e = 0; e < list.Size; ++e) {
      const __m256i dot = _mm256_add_epi32(_mm256_madd_epi16(rg, _mm256_set1_epi32(pairedRedGreen[e])),
                                           _mm256_madd_epi16(b, _mm256_set1_epi32(list.Blue[e])));
      const __m256i error = _mm256_sub_epi32(_mm256_set1_epi32(base[e]), dot);
      index = _mm256_blendv_epi8(index, _mm256_set1_epi32(list.Index[e]), _mm256_cmpgt_epi32(best, error));
      best = _mm256_min_epi32(best, error);
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(chosen), index);
    const int lanes = static_cast<int>(std::min<std::ptrdiff_t>(8, last - first));
    for (int lane = 0; lane < lanes; ++lane) table[pairs[lane]] = static_cast<std::uint8_t>(chosen[lane]);
  }
}

}  // namespace

__attribute__((target("avx2"))) void FitAvx2(const List& list, const Cube& cube, const Pairs&, const Record* first,
                                             const Record* last, std::uint8_t* table) {
  if (list.Size == 1) {
    for (const std::uint8_t only = static_cast<std::uint8_t>(list.Index[0]); first != last; ++first)
      table[PairOf(*first)] = only;
    return;
  }
  // The centre of the cube in the units of the mix, 4096 to a channel step.
  const int half = cube.Size * 2048;
  const Mix centre{cube.Red * 4096 + half, cube.Green * 4096 + half, cube.Blue * 4096 + half};
  // Eight pairs a vector pay once there are enough of them to fill most lanes.
  if (last - first >= 6 || list.Blocks() > 4) return FitLanes(list, centre, first, last, table);
  switch (list.Blocks()) {
    case 1: return FitBlocks<1>(list, centre, first, last, table);
    case 2: return FitBlocks<2>(list, centre, first, last, table);
    case 3: return FitBlocks<3>(list, centre, first, last, table);
    default: return FitBlocks<4>(list, centre, first, last, table);
  }
}

// As for NarrowAvx512, GCC's own intrinsics warn here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace {
// to = from in the lanes of `where`, in place: GCC's own masked move blends into a new
// register and copies it back.
__attribute__((target("avx2,avx512f"), always_inline)) inline void MoveWhere(__m512i& to, __mmask16 where,
                                                                             __m512i from) {
  __asm__("vmovdqa32 %2, %0%{%1%}" : "+v"(to) : "Yk"(where), "v"(from));
}
// Two values' low 16 bits as the halves of one, `low` in the low half.
__attribute__((target("avx2,avx512f"), always_inline)) inline __m512i PairedHalves(__m512i low, __m512i high) {
  return _mm512_or_si512(_mm512_and_si512(low, _mm512_set1_epi32(0xFFFF)), _mm512_slli_epi32(high, 16));
}
}  // namespace

namespace {

// One channel's mixes for 32 pairs: both colours' values looked up among the 256 slots'
// (two two-table byte permutes, the top bit choosing between them), then w1 fg + w2 bg.
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"), always_inline)) inline void ChannelMixes(
    const std::uint8_t* channel, __m512i slots, __mmask64 upper, __m512i weights, __m512i& first, __m512i& second) {
  const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(channel), slots, _mm512_load_si512(channel + 64));
  const __m512i high =
      _mm512_permutex2var_epi8(_mm512_load_si512(channel + 128), slots, _mm512_load_si512(channel + 192));
  const __m512i both = _mm512_mask_blend_epi8(upper, low, high);
  first = _mm512_madd_epi16(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(both)), weights);
  second = _mm512_madd_epi16(_mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(both, 1)), weights);
}

// a ? b : c, bit by bit.
__attribute__((target("avx2,avx512f"), always_inline)) inline __m512i Select(__m512i a, __m512i b, __m512i c) {
  return _mm512_ternarylogic_epi32(a, b, c, 0xCA);
}

// A vector's lanes from its mixes: the offsets from their cubes of 16's centres, red and
// green paired and blue alone (its high half is multiplied by 0), and the octant, bit 16 of
// each channel (a cube of 32's corner is a multiple of 2^17).
__attribute__((target("avx2,avx512f,avx512bw"), always_inline)) inline void MixLanes(__m512i red, __m512i green,
                                                                                     __m512i blue, __m512i& redGreen,
                                                                                     __m512i& blueLane,
                                                                                     __m512i& octant) {
  octant =
      _mm512_and_si512(Select(_mm512_set1_epi32(6),
                              Select(_mm512_set1_epi32(4), _mm512_srli_epi32(red, 14), _mm512_srli_epi32(green, 15)),
                              _mm512_srli_epi32(blue, 16)),
                       _mm512_set1_epi32(7));
  redGreen = _mm512_xor_si512(Select(_mm512_set1_epi32(0xFFFF), red, _mm512_slli_epi32(green, 16)),
                              _mm512_set1_epi32(static_cast<int>(0x80008000u)));
  blueLane = _mm512_xor_si512(blue, _mm512_set1_epi32(0x8000));
}

}  // namespace

// FitAvx2 for a cube of 32 with AVX-512, VNNI and VBMI, sixteen pairs a vector whichever of
// its eight cubes of 16 they fall in, so that lanes fill across the cubes. Each pair's mix is
// made from its two slots' colours. A mix m of the cube of 16 at octant o (one bit a channel:
// red, green and blue are bits 2, 1 and 0, as the cubes are numbered) is C + 65536 o + d,
// where C is the cube's corner plus half a cube of 16 and d the mix's offset from that cube's
// centre; then the error is Base(o) - c . d, where Base(o) = Square - c . (C + 65536 o) is
// made for every entry and octant first and picked for each lane by a permute, and c . d is
// two dot products of 16-bit pairs, (red, green) and (blue, 0), each one instruction.
__attribute__((target("avx2,avx512f,avx512bw,avx512vnni,avx512vbmi"))) void FitOctantsAvx512(
    const List& list, const Cube& cube, const Pairs& pairs, const std::uint16_t* sorted, int first, int last,
    std::uint8_t* table, PendingAnswers& carried) {
  // Per entry: its colour's part of the error at each octant's centre, then its negated
  // colours paired as the two dot products take them.
  alignas(64) std::int32_t octantBase[List::kCapacity + 8][8], colour[List::kCapacity + 8], blue[List::kCapacity + 8];
  const __m512i centreRed = _mm512_set1_epi32(cube.Red * 4096 + 32768), centreGreen = _mm512_set1_epi32(cube.Green * 4096 + 32768),
                centreBlue = _mm512_set1_epi32(cube.Blue * 4096 + 32768), zero = _mm512_setzero_si512();
  // 512 o for each octant, as the (blue, blue) pair's second half and as the (red, green) pair;
  // twice over, for two entries' rows at a time.
  constexpr int kR = 512, kG = 512 << 16, kB = 512 << 16;
  const __m512i octantBlue = _mm512_setr_epi32(0, kB, 0, kB, 0, kB, 0, kB, 0, kB, 0, kB, 0, kB, 0, kB);
  const __m512i octantPair =
      _mm512_setr_epi32(0, 0, kG, kG, kR, kR, kR | kG, kR | kG, 0, 0, kG, kG, kR, kR, kR | kG, kR | kG);
  for (int e = 0; e < list.Size; e += 16) {
    const __mmask16 valid = static_cast<__mmask16>(list.Size - e >= 16 ? 0xFFFF : (1u << (list.Size - e)) - 1);
    const __m512i r = _mm512_maskz_loadu_epi32(valid, list.Red + e), g = _mm512_maskz_loadu_epi32(valid, list.Green + e),
                  b = _mm512_maskz_loadu_epi32(valid, list.Blue + e);
    const __m512i dot = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(r, centreRed), _mm512_mullo_epi32(g, centreGreen)),
                                         _mm512_mullo_epi32(b, centreBlue));
    const __m512i base = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(valid, list.Square + e), dot);
    // Negated, low channel in the low half.
    const __m512i nr = _mm512_sub_epi32(zero, r), ng = _mm512_sub_epi32(zero, g), nb = _mm512_sub_epi32(zero, b);
    _mm512_store_si512(colour + e, PairedHalves(nr, ng));
    _mm512_store_si512(blue + e, _mm512_and_si512(nb, _mm512_set1_epi32(0xFFFF)));
    const __m512i scaled = PairedHalves(_mm512_slli_epi32(nr, 7), _mm512_slli_epi32(ng, 7)),
                  scaledBlue = _mm512_slli_epi32(nb, 7 + 16);
    // Two entries' rows a vector, each entry's values taken to its half by a permute.
    __m512i halves = _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    const int count = std::min(16, list.Size - e);
    for (int i = 0; i < count; i += 2, halves = _mm512_add_epi32(halves, _mm512_set1_epi32(2))) {
      const __m512i row = _mm512_dpwssd_epi32(_mm512_permutexvar_epi32(halves, base), octantPair,
                                              _mm512_permutexvar_epi32(halves, scaled));
      _mm512_store_si512(octantBase[e + i],
                         _mm512_dpwssd_epi32(row, octantBlue, _mm512_permutexvar_epi32(halves, scaledBlue)));
    }
  }
  const std::uint8_t* const colours = &pairs.Colour[0][0];
  const __m512i weights = _mm512_set1_epi32(pairs.Weights);
  struct Lanes {
    __m512i RedGreen, Blue, Octant;
  };
  // Thirty-two pairs' lanes: each channel of their two colours looked up by a byte permute,
  // then mixed by one multiply-add.
  const auto load = [&](int at, Lanes& a, Lanes& b)
      __attribute__((target("avx2,avx512f,avx512bw,avx512vnni,avx512vbmi"), always_inline)) {
    const __m512i slots = _mm512_loadu_si512(sorted + at);
    const __mmask64 upper = _mm512_movepi8_mask(slots);
    __m512i r0, r1, g0, g1, b0, b1;
    ChannelMixes(colours, slots, upper, weights, r0, r1);
    ChannelMixes(colours + kColours, slots, upper, weights, g0, g1);
    ChannelMixes(colours + 2 * kColours, slots, upper, weights, b0, b1);
    MixLanes(r0, g0, b0, a.RedGreen, a.Blue, a.Octant);
    MixLanes(r1, g1, b1, b.RedGreen, b.Blue, b.Octant);
  };
  const auto errorOf = [&](const Lanes& l, int e) __attribute__((target("avx2,avx512f,avx512bw,avx512vnni"), always_inline)) {
    const __m512i error =
        _mm512_dpwssd_epi32(_mm512_permutexvar_epi32(l.Octant, _mm512_zextsi256_si512(_mm256_load_si256(
                                                                   reinterpret_cast<const __m256i*>(octantBase[e])))),
                            l.RedGreen, _mm512_set1_epi32(colour[e]));
    return _mm512_dpwssd_epi32(error, l.Blue, _mm512_set1_epi32(blue[e]));
  };
  // The next 32 pairs' lanes are made, and the last answers written (the 32 before, or those
  // the fit before left), while this 32's entries are tried, so that the three overlap.
  alignas(16) std::uint8_t chosen[2][32];
  const std::uint16_t* pendingPairs = carried.Pairs;
  const std::uint8_t* pendingChosen = carried.Chosen;
  int pending = carried.Count, at = first;
  Lanes a, b;
  if (at < last) load(at, a, b);
  for (; at + 16 < last; at += 32) {
    Lanes nextA = a, nextB = b;
    if (at + 32 < last) load(at + 32, nextA, nextB);
    __m512i bestA = _mm512_set1_epi32(INT_MAX), indexA = _mm512_setzero_si512(), bestB = bestA, indexB = indexA;
    const auto tryEntry = [&](int e) __attribute__((target("avx2,avx512f,avx512bw,avx512vnni"), always_inline)) {
      const __m512i errorA = errorOf(a, e), errorB = errorOf(b, e), entry = _mm512_set1_epi32(list.Index[e]);
      MoveWhere(indexA, _mm512_cmpgt_epi32_mask(bestA, errorA), entry);
      MoveWhere(indexB, _mm512_cmpgt_epi32_mask(bestB, errorB), entry);
      bestA = _mm512_min_epi32(bestA, errorA), bestB = _mm512_min_epi32(bestB, errorB);
    };
    // The first entries each write four of the last answers, in a loop of their own: with the
    // writes in a branch of one loop, GCC copies the indices between registers at every entry.
    const int writing = std::min(list.Size, pending / 4);
    int e = 0, written = 0;
    for (; e < writing; ++e, written += 4) {
      tryEntry(e);
#pragma GCC unroll 4
      for (int lane = 0; lane < 4; ++lane) table[pendingPairs[written + lane]] = pendingChosen[written + lane];
    }
    for (; e < list.Size; ++e) tryEntry(e);
    for (; written < pending; ++written) table[pendingPairs[written]] = pendingChosen[written];
    std::uint8_t* const now = chosen[(at - first) >> 5 & 1];
    _mm_store_si128(reinterpret_cast<__m128i*>(now), _mm512_cvtepi32_epi8(indexA));
    _mm_store_si128(reinterpret_cast<__m128i*>(now + 16), _mm512_cvtepi32_epi8(indexB));
    pending = std::min(32, last - at), pendingPairs = sorted + at, pendingChosen = now;
    // Read back from memory: GCC would take each lane out of its register, which costs more.
    __asm__("" : "+r"(pendingPairs), "+r"(pendingChosen));
    a = nextA, b = nextB;
  }
  // The last answers are left for the next fit, the 32 of the last vector and then those of
  // the last sixteen pairs, which follow them. Where no vector ran, the answers left by the
  // fit before are written first.
  if (at == first) {
    WriteAnswers(carried, table);
    pendingPairs = sorted + at, pending = 0;
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(carried.Chosen),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pendingChosen)));
  }
  carried.Pairs = pendingPairs, carried.Count = pending;
  if (at < last) {
    __m512i best = _mm512_set1_epi32(INT_MAX), index = _mm512_setzero_si512();
    for (int e = 0; e < list.Size; ++e) {
      const __m512i error = errorOf(a, e);
      index = _mm512_mask_mov_epi32(index, _mm512_cmpgt_epi32_mask(best, error), _mm512_set1_epi32(list.Index[e]));
      best = _mm512_min_epi32(best, error);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(carried.Chosen + pending), _mm512_cvtepi32_epi8(index));
    carried.Count = pending + (last - at);
  }
}
#pragma GCC diagnostic pop

namespace {

// Sixty-four entries a vector: each byte of a row picked by its place from the row's four
// quarters, two at a time by a two-table byte permute, the halves chosen by the top bit.
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))) void ExpandAvx512(const std::uint8_t* table,
                                                                              const std::uint8_t* places,
                                                                              std::uint8_t* out) {
  __m512i place[4];
  __mmask64 upper[4];
  for (int q = 0; q < 4; ++q) {
    place[q] = _mm512_loadu_si512(places + 64 * q);
    upper[q] = _mm512_movepi8_mask(place[q]);
  }
  for (int bg = 0; bg < kColours; ++bg) {
    const std::uint8_t* row = table + places[bg] * kColours;
    const __m512i a = _mm512_loadu_si512(row), b = _mm512_loadu_si512(row + 64), c = _mm512_loadu_si512(row + 128),
                  d = _mm512_loadu_si512(row + 192);
    for (int q = 0; q < 4; ++q)
      _mm512_storeu_si512(out + bg * kColours + 64 * q,
                          _mm512_mask_blend_epi8(upper[q], _mm512_permutex2var_epi8(a, place[q], b),
                                                 _mm512_permutex2var_epi8(c, place[q], d)));
  }
}

}  // namespace

bool VbmiAvailable() {
  static const bool vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vbmi");
  return vbmi;
}

void Expand(const std::uint8_t* table, const std::uint8_t* places, std::uint8_t* out, bool avx512) {
  (avx512 && VbmiAvailable() ? ExpandAvx512 : ExpandScalar)(table, places, out);
}

#else

void CubesAvx2(const Pairs& pairs, std::uint16_t* cubes, Record* records) { CubesScalar(pairs, cubes, records); }
void CubeKeysAvx512(const Pairs& pairs, std::uint16_t* cubes) {
  for (int bg = 0; bg < pairs.Side; ++bg)
    for (int fg = 0; fg < pairs.Side; ++fg)
      cubes[bg * kColours + fg] = static_cast<std::uint16_t>(CubeOf(pairs.Of(bg * kColours + fg)));
}
bool VbmiAvailable() { return false; }
void NarrowAvx2(const List& from, const Cube& cube, List& to, bool inherit) { NarrowScalar(from, cube, to, inherit); }
void NarrowAvx512(const List& from, const Cube& cube, List& to, bool inherit) { NarrowScalar(from, cube, to, inherit); }
void PruneAvx512(List&, const Cube&) {}
void NarrowEightAvx2(const List& from, const Cube& cube, List* to, unsigned occupied) {
  NarrowEightScalar(from, cube, to, occupied);
}
void NarrowEightAvx512(const List& from, const Cube& cube, List* to, unsigned occupied) {
  NarrowEightScalar(from, cube, to, occupied);
}
void Expand(const std::uint8_t* table, const std::uint8_t* places, std::uint8_t* out, bool) {
  ExpandScalar(table, places, out);
}
void FitAvx2(const List& list, const Cube&, const Pairs& pairs, const Record* first, const Record* last,
             std::uint8_t* table) {
  FitScalar(list, pairs, first, last, table);
}
// Never chosen without AVX-512; the same table, a pair at a time.
void FitOctantsAvx512(const List& list, const Cube&, const Pairs& pairs, const std::uint16_t* sorted, int first,
                      int last, std::uint8_t* table, PendingAnswers&) {
  for (int at = first; at < last; ++at) table[sorted[at]] = NearestScalar(list, pairs.Of(sorted[at]));
}

#endif

}  // namespace tintmill::tranmap

#include "tables/engine_tranmap.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

namespace tintmill {
namespace {

// The engines compare, for the mix m = w1 fg + w2 bg (w1 + w2 = 4096), the error
// 2048 |c|^2 - c . m of every entry c. That is 2048 (|c - t|^2 - |t|^2) for the point
// t = m / 4096, so entries rank exactly as their distance to t does, and only the few
// entries that can be nearest to some point near t need trying. Every error lies within
// +-3 * 255 * 255 * 4096, inside 32 bits.
struct Mix {
  std::int32_t Red, Green, Blue;
};

// Up to 256 entries, highest index first, channel by channel, read eight at a time. The
// lanes from Size up to the next multiple of eight are left empty, with the error
// INT_MAX, which no entry's reaches.
struct List {
  static constexpr int kCapacity = kColours + 8;  // eight lanes are written at a time
  alignas(32) std::int32_t Red[kCapacity], Green[kCapacity], Blue[kCapacity], Square[kCapacity], Index[kCapacity];
  int Size = 0;

  int Blocks() const { return (Size + 7) / 8; }
  void Append(const List& from, int i) {
    Red[Size] = from.Red[i], Green[Size] = from.Green[i], Blue[Size] = from.Blue[i];
    Square[Size] = from.Square[i], Index[Size] = from.Index[i];
    ++Size;
  }
  void Seal() {
    for (int i = Size; i < Blocks() * 8; ++i) Red[i] = Green[i] = Blue[i] = Index[i] = 0, Square[i] = INT_MAX;
  }
};

// A cube of target space: from (Red, Green, Blue) to Size more on each channel.
struct Cube {
  int Red, Green, Blue, Size;
};

// The entries of `from` that can be nearest to some point of `cube`: an entry whose least
// squared distance to the cube exceeds the greatest distance of some entry to all of it
// never is. Equal distances are kept, so every entry that can tie stays.
void NarrowScalar(const List& from, const Cube& cube, List& to) {
  const int lo[3] = {cube.Red, cube.Green, cube.Blue};
  const auto greatest = [&](const std::int32_t* v, int i, int lane) {
    const int d = std::max(v[lane] - lo[i], lo[i] + cube.Size - v[lane]);
    return d * d;
  };
  const auto least = [&](const std::int32_t* v, int i, int lane) {
    const int d = std::max(std::max(lo[i] - v[lane], v[lane] - lo[i] - cube.Size), 0);
    return d * d;
  };
  int bound = INT_MAX;
  for (int i = 0; i < from.Size; ++i)
    bound = std::min(bound, greatest(from.Red, 0, i) + greatest(from.Green, 1, i) + greatest(from.Blue, 2, i));
  to.Size = 0;
  for (int i = 0; i < from.Size; ++i)
    if (least(from.Red, 0, i) + least(from.Green, 1, i) + least(from.Blue, 2, i) <= bound) to.Append(from, i);
  to.Seal();
}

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

// NarrowScalar, a block at a time.
__attribute__((target("avx2"))) void NarrowAvx2(const List& from, const Cube& cube, List& to) {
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
  __m256i bound = empty;
  for (int k = 0; k < 8 * from.Blocks(); k += 8) {
    const __m256i v[3] = {Load(from.Red + k), Load(from.Green + k), Load(from.Blue + k)};
    __m256i d[3];
    for (int i = 0; i < 3; ++i)
      d[i] = _mm256_max_epi32(_mm256_sub_epi32(v[i], lo[i]), _mm256_sub_epi32(_mm256_add_epi32(lo[i], width), v[i]));
    bound = _mm256_min_epi32(bound, _mm256_blendv_epi8(SumOfSquares(d), empty,
                                                       _mm256_cmpeq_epi32(Load(from.Square + k), empty)));
  }
  bound = Smallest(bound);
  int size = 0;
  for (int k = 0; k < 8 * from.Blocks(); k += 8) {
    const __m256i v[3] = {Load(from.Red + k), Load(from.Green + k), Load(from.Blue + k)};
    __m256i d[3];
    for (int i = 0; i < 3; ++i)
      d[i] = _mm256_max_epi32(_mm256_max_epi32(_mm256_sub_epi32(lo[i], v[i]),
                                               _mm256_sub_epi32(v[i], _mm256_add_epi32(lo[i], width))),
                              zero);
    const __m256i dropped =
        _mm256_or_si256(_mm256_cmpgt_epi32(SumOfSquares(d), bound), _mm256_cmpeq_epi32(Load(from.Square + k), empty));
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

// NearestScalar, a block at a time: the smallest error first, then the first lane holding it.
AVX2 std::uint8_t NearestAvx2(const List& list, const Mix& m) {
  const __m256i red = _mm256_set1_epi32(m.Red), green = _mm256_set1_epi32(m.Green), blue = _mm256_set1_epi32(m.Blue);
  const auto errors = [&](int k) __attribute__((target("avx2"), always_inline)) {
    const __m256i dot = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(Load(list.Red + k), red),
                                                          _mm256_mullo_epi32(Load(list.Green + k), green)),
                                         _mm256_mullo_epi32(Load(list.Blue + k), blue));
    return _mm256_sub_epi32(Load(list.Square + k), dot);
  };
  const __m256i first = errors(0);
  __m256i least = first;
  for (int k = 8; k < 8 * list.Blocks(); k += 8) least = _mm256_min_epi32(least, errors(k));
  const __m256i best = Smallest(least);
  const auto hits = [&](__m256i e) __attribute__((target("avx2"), always_inline)) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(e, best))));
  };
  unsigned found = hits(first);
  int k = 0;
  while (found == 0) found = hits(errors(k += 8));
  return static_cast<std::uint8_t>(list.Index[k + __builtin_ctz(found)]);
}

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

// Target space is cut into cubes of 16 (a tree of cubes of 128, 64, 32 and 16, each
// eight of the one before); the pairs are sorted by the cube their mix falls in, so each
// list is made once, from its parent's (a smaller cube's list only loses entries), and is
// at hand for all the pairs of its cube.
constexpr int kLevels = 4;
constexpr int kCubes = 1 << (3 * kLevels);

// The cube's number: its place in the tree, three bits a level.
int CubeOf(const Mix& m) {
  // Each bit of a 4-bit value moved three places up per place.
  static constexpr std::array<int, 16> kSpread = [] {
    std::array<int, 16> spread{};
    for (int v = 0; v < 16; ++v)
      for (int bit = 0; bit < kLevels; ++bit) spread[v] |= (v >> bit & 1) << 3 * bit;
    return spread;
  }();
  return kSpread[m.Red >> (20 - kLevels)] << 2 | kSpread[m.Green >> (20 - kLevels)] << 1 |
         kSpread[m.Blue >> (20 - kLevels)];
}

// The cube of `level` (1: the largest) holding the cube `key`.
Cube CubeAt(int key, int level) {
  Cube cube{0, 0, 0, 256 >> level};
  for (int l = 1; l <= level; ++l) {
    const int bits = key >> 3 * (kLevels - l) & 7;
    const int size = 256 >> l;
    cube.Red += (bits >> 2 & 1) * size, cube.Green += (bits >> 1 & 1) * size, cube.Blue += (bits & 1) * size;
  }
  return cube;
}

// The two parts of each pair's mix, channel by channel: w1 fg and w2 bg.
struct Pairs {
  alignas(32) std::int32_t Fore[3][kColours], Back[3][kColours];
  Mix Of(int pair) const {
    const int fg = pair & 255, bg = pair >> 8;
    return {Fore[0][fg] + Back[0][bg], Fore[1][fg] + Back[1][bg], Fore[2][fg] + Back[2][bg]};
  }
};

void CubesScalar(const Pairs& pairs, std::uint16_t* cubes) {
  for (int pair = 0; pair < kColours * kColours; ++pair)
    cubes[pair] = static_cast<std::uint16_t>(CubeOf(pairs.Of(pair)));
}

// The bits of 4-bit values moved to bits 0, 3, 6 and 9.
AVX2 __m256i Spread(__m256i v) {
  v = _mm256_and_si256(_mm256_or_si256(v, _mm256_slli_epi32(v, 4)), _mm256_set1_epi32(0x0C3));
  return _mm256_and_si256(_mm256_or_si256(v, _mm256_slli_epi32(v, 2)), _mm256_set1_epi32(0x249));
}

// CubesScalar, eight foregrounds at a time.
__attribute__((target("avx2"))) void CubesAvx2(const Pairs& pairs, std::uint16_t* cubes) {
  for (int bg = 0; bg < kColours; ++bg) {
    __m256i back[3];
    for (int i = 0; i < 3; ++i) back[i] = _mm256_set1_epi32(pairs.Back[i][bg]);
    for (int fg = 0; fg < kColours; fg += 8) {
      __m256i key = _mm256_setzero_si256();
      for (int i = 0; i < 3; ++i) {
        const __m256i mix = _mm256_add_epi32(Load(pairs.Fore[i] + fg), back[i]);
        key = _mm256_or_si256(_mm256_slli_epi32(key, 1), Spread(_mm256_srli_epi32(mix, 20 - kLevels)));
      }
      const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(key), _mm256_extracti128_si256(key, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cubes + bg * kColours + fg), packed);
    }
  }
}

__attribute__((target("avx2"))) void FitAvx2(const List& list, const Pairs& pairs, const std::uint16_t* first,
                                             const std::uint16_t* last, std::uint8_t* table) {
  if (list.Size == 1) {
    for (const std::uint8_t only = static_cast<std::uint8_t>(list.Index[0]); first != last; ++first)
      table[*first] = only;
    return;
  }
  if (list.Blocks() == 1) {  // the common case, with the entries held in registers
    const __m256i red = Load(list.Red), green = Load(list.Green), blue = Load(list.Blue), square = Load(list.Square);
    std::uint8_t index[8];
    for (int lane = 0; lane < 8; ++lane) index[lane] = static_cast<std::uint8_t>(list.Index[lane]);
    for (; first != last; ++first) {
      const Mix m = pairs.Of(*first);
      const __m256i dot = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(red, _mm256_set1_epi32(m.Red)),
                                                            _mm256_mullo_epi32(green, _mm256_set1_epi32(m.Green))),
                                           _mm256_mullo_epi32(blue, _mm256_set1_epi32(m.Blue)));
      const __m256i errors = _mm256_sub_epi32(square, dot);
      const __m256i best = Smallest(errors);
      table[*first] = index[__builtin_ctz(
          static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(errors, best)))))];
    }
    return;
  }
  for (; first != last; ++first) table[*first] = NearestAvx2(list, pairs.Of(*first));
}

void FitScalar(const List& list, const Pairs& pairs, const std::uint16_t* first, const std::uint16_t* last,
               std::uint8_t* table) {
  for (; first != last; ++first) table[*first] = NearestScalar(list, pairs.Of(*first));
}

bool InByteRange(const BasePalette& base) {
  return std::all_of(base.begin(), base.end(), [](const PalEntry& e) {
    return e.Red >= 0 && e.Red <= 255 && e.Green >= 0 && e.Green <= 255 && e.Blue >= 0 && e.Blue <= 255;
  });
}

// The engines' own loop, every entry for every pair, in 64 bits for any entry values.
std::vector<std::uint8_t> EveryEntry(const BasePalette& base, std::int64_t w1, std::int64_t w2,
                                     const EntrySet& excluded) {
  std::vector<std::uint8_t> table(kColours * kColours);
  for (int bg = 0; bg < kColours; ++bg) {
    for (int fg = 0; fg < kColours; ++fg) {
      const std::int64_t r = base[fg].Red * w1 + base[bg].Red * w2, g = base[fg].Green * w1 + base[bg].Green * w2,
                         b = base[fg].Blue * w1 + base[bg].Blue * w2;
      std::int64_t best = INT64_MAX;
      for (int c = kColours - 1; c >= 0; --c) {
        if (excluded[c]) continue;
        const std::int64_t R = base[c].Red, G = base[c].Green, B = base[c].Blue;
        const std::int64_t error = ((R * R + G * G + B * B) << 11) - R * r - G * g - B * b;
        if (error < best) best = error, table[bg * kColours + fg] = static_cast<std::uint8_t>(c);
      }
    }
  }
  return table;
}

// From the highest index down, the entries that can be chosen, without the colours that
// a higher one repeats: that one always ties with them and wins.
void Candidates(const BasePalette& base, const EntrySet& excluded, List& list) {
  std::vector<std::uint32_t> keys;  // colour, then index
  for (int c = 0; c < kColours; ++c)
    if (!excluded[c])
      keys.push_back(static_cast<std::uint32_t>(base[c].Red << 16 | base[c].Green << 8 | base[c].Blue) << 8 | c);
  std::sort(keys.begin(), keys.end());
  std::vector<int> indices;
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (k + 1 == keys.size() || keys[k] >> 8 != keys[k + 1] >> 8) indices.push_back(static_cast<int>(keys[k] & 255));
  std::sort(indices.begin(), indices.end(), std::greater<>());
  list.Size = 0;
  for (const int c : indices) {
    const int r = base[c].Red, g = base[c].Green, b = base[c].Blue;
    list.Red[list.Size] = r, list.Green[list.Size] = g, list.Blue[list.Size] = b;
    list.Square[list.Size] = (r * r + g * g + b * b) << 11, list.Index[list.Size] = c;
    ++list.Size;
  }
  list.Seal();
}

}  // namespace

std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent, bool vectorised, const EntrySet& chosen) {
  const std::int32_t w1 = (percent << 12) / 100, w2 = (1 << 12) - w1;
  // Leaving out every entry leaves the engines' own table.
  const EntrySet excluded = chosen.all() ? EntrySet{} : chosen;
  if (!InByteRange(base)) return EveryEntry(base, w1, w2, excluded);
  const bool avx2 = vectorised && Avx2Available();

  Pairs pairs;
  for (int c = 0; c < kColours; ++c) {
    const std::int32_t colour[3] = {base[c].Red, base[c].Green, base[c].Blue};
    for (int i = 0; i < 3; ++i) pairs.Fore[i][c] = w1 * colour[i], pairs.Back[i][c] = w2 * colour[i];
  }
  // The pairs in the order of their cubes; cube k's from starts[k] to starts[k + 1].
  std::vector<std::uint16_t> cubeOf(kColours * kColours), order(kColours * kColours);
  std::vector<int> starts(kCubes + 1);
  (avx2 ? CubesAvx2 : CubesScalar)(pairs, cubeOf.data());
  for (const std::uint16_t cube : cubeOf) ++starts[cube + 1];
  for (int k = 0; k < kCubes; ++k) starts[k + 1] += starts[k];
  {
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (int pair = 0; pair < kColours * kColours; ++pair)
      order[next[cubeOf[pair]]++] = static_cast<std::uint16_t>(pair);
  }

  // lists[l]: the entries for the cube of level l that made[l] names; the cubes of 128
  // are left out, as they leave out few entries.
  std::vector<List> lists(kLevels + 1);
  List& all = lists[0];
  Candidates(base, excluded, all);
  std::array<int, kLevels + 1> made;
  made.fill(-1);
  std::vector<std::uint8_t> table(kColours * kColours);
  for (int key = 0; key < kCubes; ++key) {
    if (starts[key] == starts[key + 1]) continue;
    for (int level = 2; level <= kLevels; ++level) {
      const int name = key >> 3 * (kLevels - level);
      if (made[level] == name) continue;
      made[level] = name;
      if (level < kLevels) made[level + 1] = -1;
      (avx2 ? NarrowAvx2 : NarrowScalar)(level == 2 ? all : lists[level - 1], CubeAt(key, level), lists[level]);
    }
    (avx2 ? FitAvx2 : FitScalar)(lists[kLevels], pairs, order.data() + starts[key], order.data() + starts[key + 1],
                                 table.data());
  }
  return table;
}

}  // namespace tintmill

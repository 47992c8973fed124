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

// Eight entries, highest index first. A lane left empty has the error INT_MAX, which no
// entry's reaches.
struct alignas(32) Block {
  std::int32_t Red[8], Green[8], Blue[8], Square[8], Index[8];
};

constexpr Block kEmptyBlock = {{}, {}, {}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {}};

// Entries in blocks, highest index first.
class List {
 public:
  void Clear() { blocks_.clear(), size_ = 0; }
  void Append(const Block& from, int lane) {
    if (size_ % 8 == 0) blocks_.push_back(kEmptyBlock);
    Block& b = blocks_.back();
    const int to = size_++ % 8;
    b.Red[to] = from.Red[lane], b.Green[to] = from.Green[lane], b.Blue[to] = from.Blue[lane];
    b.Square[to] = from.Square[lane], b.Index[to] = from.Index[lane];
  }
  const Block* begin() const { return blocks_.data(); }
  const Block* end() const { return blocks_.data() + blocks_.size(); }
  int Blocks() const { return static_cast<int>(blocks_.size()); }
  int Size() const { return size_; }

 private:
  std::vector<Block> blocks_;
  int size_ = 0;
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
  for (const Block& b : from)
    for (int lane = 0; lane < 8; ++lane)
      if (b.Square[lane] != INT_MAX)
        bound = std::min(bound, greatest(b.Red, 0, lane) + greatest(b.Green, 1, lane) + greatest(b.Blue, 2, lane));
  to.Clear();
  for (const Block& b : from)
    for (int lane = 0; lane < 8; ++lane)
      if (b.Square[lane] != INT_MAX && least(b.Red, 0, lane) + least(b.Green, 1, lane) + least(b.Blue, 2, lane) <= bound)
        to.Append(b, lane);
}

// The highest entry of the smallest error, one at a time.
std::uint8_t NearestScalar(const List& list, const Mix& m) {
  std::int32_t best = INT_MAX;
  int result = 0;
  for (const Block& b : list) {
    for (int lane = 0; lane < 8; ++lane) {
      const std::int32_t error = b.Square[lane] - b.Red[lane] * m.Red - b.Green[lane] * m.Green - b.Blue[lane] * m.Blue;
      if (error < best) best = error, result = b.Index[lane];
    }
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
  const __m256i size = _mm256_set1_epi32(cube.Size), empty = _mm256_set1_epi32(INT_MAX), zero = _mm256_setzero_si256();
  __m256i bound = empty;
  for (const Block& b : from) {
    const __m256i v[3] = {Load(b.Red), Load(b.Green), Load(b.Blue)};
    __m256i d[3];
    for (int i = 0; i < 3; ++i)
      d[i] = _mm256_max_epi32(_mm256_sub_epi32(v[i], lo[i]), _mm256_sub_epi32(_mm256_add_epi32(lo[i], size), v[i]));
    bound = _mm256_min_epi32(bound, _mm256_blendv_epi8(SumOfSquares(d), empty, _mm256_cmpeq_epi32(Load(b.Square), empty)));
  }
  bound = Smallest(bound);
  to.Clear();
  for (const Block& b : from) {
    const __m256i v[3] = {Load(b.Red), Load(b.Green), Load(b.Blue)};
    __m256i d[3];
    for (int i = 0; i < 3; ++i)
      d[i] = _mm256_max_epi32(
          _mm256_max_epi32(_mm256_sub_epi32(lo[i], v[i]), _mm256_sub_epi32(v[i], _mm256_add_epi32(lo[i], size))), zero);
    const __m256i dropped = _mm256_or_si256(_mm256_cmpgt_epi32(SumOfSquares(d), bound), _mm256_cmpeq_epi32(Load(b.Square), empty));
    for (unsigned kept = ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(dropped))) & 255; kept != 0; kept &= kept - 1)
      to.Append(b, __builtin_ctz(kept));
  }
}

// NearestScalar, a block at a time: the smallest error first, then the first lane holding it.
AVX2 std::uint8_t NearestAvx2(const List& list, const Mix& m) {
  const __m256i red = _mm256_set1_epi32(m.Red), green = _mm256_set1_epi32(m.Green), blue = _mm256_set1_epi32(m.Blue);
  const auto errors = [&](const Block& b) __attribute__((target("avx2"), always_inline)) {
    const __m256i dot = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(Load(b.Red), red), _mm256_mullo_epi32(Load(b.Green), green)),
                                         _mm256_mullo_epi32(Load(b.Blue), blue));
    return _mm256_sub_epi32(Load(b.Square), dot);
  };
  const Block* blocks = list.begin();
  const __m256i first = errors(blocks[0]);
  __m256i least = first;
  for (int k = 1; k < list.Blocks(); ++k) least = _mm256_min_epi32(least, errors(blocks[k]));
  const __m256i best = Smallest(least);
  const auto hits = [&](__m256i e) __attribute__((target("avx2"), always_inline)) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(e, best))));
  };
  unsigned found = hits(first);
  int k = 0;
  while (found == 0) found = hits(errors(blocks[++k]));
  return static_cast<std::uint8_t>(blocks[k].Index[__builtin_ctz(found)]);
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
  return kSpread[m.Red >> (20 - kLevels)] << 2 | kSpread[m.Green >> (20 - kLevels)] << 1 | kSpread[m.Blue >> (20 - kLevels)];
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

struct Pairs {
  std::array<Mix, kColours> Fore, Back;
  Mix Of(int pair) const {
    const Mix& f = Fore[pair & 255];
    const Mix& b = Back[pair >> 8];
    return {f.Red + b.Red, f.Green + b.Green, f.Blue + b.Blue};
  }
};

__attribute__((target("avx2"))) void FitAvx2(const List& list, const Pairs& pairs, const std::uint16_t* first,
                                             const std::uint16_t* last, std::uint8_t* table) {
  if (list.Size() == 1) {
    for (const std::uint8_t only = static_cast<std::uint8_t>(list.begin()->Index[0]); first != last; ++first) table[*first] = only;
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
std::vector<std::uint8_t> EveryEntry(const BasePalette& base, std::int64_t w1, std::int64_t w2, const EntrySet& excluded) {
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
List Candidates(const BasePalette& base, const EntrySet& excluded) {
  std::vector<std::uint32_t> keys;  // colour, then index
  for (int c = 0; c < kColours; ++c)
    if (!excluded[c]) keys.push_back(static_cast<std::uint32_t>(base[c].Red << 16 | base[c].Green << 8 | base[c].Blue) << 8 | c);
  std::sort(keys.begin(), keys.end());
  std::vector<int> indices;
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (k + 1 == keys.size() || keys[k] >> 8 != keys[k + 1] >> 8) indices.push_back(static_cast<int>(keys[k] & 255));
  std::sort(indices.begin(), indices.end(), std::greater<>());
  Block entry{};
  List list;
  for (const int c : indices) {
    const int r = base[c].Red, g = base[c].Green, b = base[c].Blue;
    entry.Red[0] = r, entry.Green[0] = g, entry.Blue[0] = b, entry.Square[0] = (r * r + g * g + b * b) << 11, entry.Index[0] = c;
    list.Append(entry, 0);
  }
  return list;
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
    pairs.Fore[c] = {w1 * base[c].Red, w1 * base[c].Green, w1 * base[c].Blue};
    pairs.Back[c] = {w2 * base[c].Red, w2 * base[c].Green, w2 * base[c].Blue};
  }
  // The pairs in the order of their cubes; cube k's from starts[k] to starts[k + 1].
  std::vector<std::uint16_t> cubeOf(kColours * kColours), order(kColours * kColours);
  std::vector<int> starts(kCubes + 1);
  for (int pair = 0; pair < kColours * kColours; ++pair) ++starts[(cubeOf[pair] = static_cast<std::uint16_t>(CubeOf(pairs.Of(pair)))) + 1];
  for (int k = 0; k < kCubes; ++k) starts[k + 1] += starts[k];
  {
    std::vector<int> next(starts.begin(), starts.end() - 1);
    for (int pair = 0; pair < kColours * kColours; ++pair) order[next[cubeOf[pair]]++] = static_cast<std::uint16_t>(pair);
  }

  // lists[l]: the entries for the cube of level l that made[l] names; the cubes of 128
  // are left out, as they leave out few entries.
  const List all = Candidates(base, excluded);
  std::array<List, kLevels + 1> lists;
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
    (avx2 ? FitAvx2 : FitScalar)(lists[kLevels], pairs, order.data() + starts[key], order.data() + starts[key + 1], table.data());
  }
  return table;
}

}  // namespace tintmill

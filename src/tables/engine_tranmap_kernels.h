// The loops behind EngineTranMap, one per instruction set: the scalar ones run everywhere,
// the AVX2 ones only where the processor has it (fit::Avx2Available()).
#pragma once

#include <climits>
#include <cstdint>

#include "workspace/workspace.h"

namespace tintmill::tranmap {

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
// INT_MAX, which no entry's reaches. A narrowed list keeps the entry it was narrowed by.
struct List {
  static constexpr int kCapacity = kColours + 16;  // up to sixteen lanes are written at a time
  alignas(32) std::int32_t Red[kCapacity], Green[kCapacity], Blue[kCapacity], Square[kCapacity], Index[kCapacity];
  int Size = 0;
  struct Entry {
    std::int32_t Red, Green, Blue, Square;
  };
  Entry Reference{};
  bool HasReference = false;

  Entry At(int i) const { return {Red[i], Green[i], Blue[i], Square[i]}; }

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

// Target space is cut into cubes of 16 (a tree of cubes of 128, 64, 32 and 16, each
// eight of the one before), numbered by their place in the tree, three bits a level, and
// sorted into by their place in the grid, red, green and blue four bits each: a mix's
// channels shifted right by kCubeShift.
constexpr int kLevels = 4;
constexpr int kCubes = 1 << (3 * kLevels);
constexpr int kCubeShift = 12 + 8 - kLevels;

// The two parts of each pair's mix, channel by channel: w1 fg and w2 bg; pair is
// background * 256 + foreground. Only the first Side foregrounds and backgrounds are
// used, a multiple of 16.
struct Pairs {
  alignas(64) std::int32_t Fore[3][kColours], Back[3][kColours];
  alignas(64) std::uint8_t Colour[3][kColours];  // each slot's channels
  std::int32_t Weights = 0;                      // w1 in the low 16 bits, w2 in the high
  int Side = kColours;
  Mix Of(int pair) const {
    const int fg = pair & 255, bg = pair >> 8;
    return {Fore[0][fg] + Back[0][bg], Fore[1][fg] + Back[1][bg], Fore[2][fg] + Back[2][bg]};
  }
};

// A pair's mix within its cube of 16 and the pair, in one value: the low 16 bits of red,
// green and blue from bit 0, 16 and 32, the pair from bit 48.
using Record = std::uint64_t;
inline int PairOf(Record record) { return static_cast<int>(record >> 48); }

// The grid place of the cube of 16 each used pair's mix falls in, and the pair's record;
// or, CubeKeysAvx512 (only where Avx512Available()), the places alone.
void CubesScalar(const Pairs& pairs, std::uint16_t* cubes, Record* records);
void CubesAvx2(const Pairs& pairs, std::uint16_t* cubes, Record* records);
void CubeKeysAvx512(const Pairs& pairs, std::uint16_t* cubes);

// The entries of `from` that can be nearest to some point of `cube`, in their order:
// those not farther everywhere in it than one entry, the reference, which is the entry
// of `from` whose greatest distance to the cube is least or, with `inherit`, the one
// `from` was narrowed by (any entry serves; this one costs no search).
void NarrowScalar(const List& from, const Cube& cube, List& to, bool inherit);
void NarrowAvx2(const List& from, const Cube& cube, List& to, bool inherit);
void NarrowAvx512(const List& from, const Cube& cube, List& to, bool inherit);

// The narrowings without `inherit` of `from` for the eight cubes of half the size that make
// up `cube`, into to[0..7] in their tree order (red, green and blue the bits 2, 1 and 0 of
// the place), where `occupied` has the place's bit; the others are left as they were.
// NarrowEightAvx512 (only where Avx512Available()) reads the entries once for all eight
// and runs the eight searches side by side.
void NarrowEightScalar(const List& from, const Cube& cube, List* to, unsigned occupied);
void NarrowEightAvx2(const List& from, const Cube& cube, List* to, unsigned occupied);
void NarrowEightAvx512(const List& from, const Cube& cube, List* to, unsigned occupied);

// Leaves out of `list` every entry farther everywhere in `cube` than some other of its
// entries, keeping the rest in their order and the reference. Only where Avx512Available().
void PruneAvx512(List& list, const Cube& cube);

// table[pair] for the pairs of the records from `first` to `last`, whose mixes lie in
// `cube` (a cube of 16): the highest entry of `list` of the smallest error. FitAvx2 reads
// up to eight records past `last`.
void FitScalar(const List& list, const Pairs& pairs, const Record* first, const Record* last, std::uint8_t* table);
void FitAvx2(const List& list, const Cube& cube, const Pairs& pairs, const Record* first, const Record* last,
             std::uint8_t* table);

// The answers of a fit's last pairs, left for the next fit to write among its tries (or for
// WriteAnswers): table[Pairs[i]] = Chosen[i] for i below Count.
struct PendingAnswers {
  const std::uint16_t* Pairs = nullptr;
  alignas(16) std::uint8_t Chosen[48];
  int Count = 0;
};
void WriteAnswers(PendingAnswers& pending, std::uint8_t* table);

// FitAvx2 for the pairs sorted[first..last), whose mixes lie in `cube`, a cube of 32: every
// pair from the entries of `list`, sixteen at a time whichever of its eight cubes of 16 they
// lie in, each mix made from pairs.Colour and pairs.Weights. Writes `pending` first and leaves
// its own last answers there. Only where Avx512Available() and VbmiAvailable(); reads up to
// 32 pairs past `last`.
void FitOctantsAvx512(const List& list, const Cube& cube, const Pairs& pairs, const std::uint16_t* sorted, int first,
                      int last, std::uint8_t* table, PendingAnswers& pending);

// Whether the processor has AVX-512 VBMI, its byte permutes.
bool VbmiAvailable();

// out[bg * 256 + fg] = table[places[bg] * 256 + places[fg]]: a table made for the
// distinct colours copied out to every entry. With `avx512`, by a byte permute where the
// processor has AVX-512 VBMI; else, and elsewhere, one byte at a time.
void Expand(const std::uint8_t* table, const std::uint8_t* places, std::uint8_t* out, bool avx512);

}  // namespace tintmill::tranmap

// The search loops behind PaletteSearch, one per instruction set. The plain one runs
// everywhere; the others are chosen at run time when the processor has them.
#pragma once

#include "matching/palette_search.h"

namespace tintmill::fit {

std::uint8_t NearestPlain(const PaletteSearch::Packed& palette, const FitTarget& target);

bool Avx2Available();
// Only callable when Avx2Available(). hint is an entry index or -1; one near the
// answer makes the search shorter, the answer is the same whatever it is.
std::uint8_t NearestAvx2(const PaletteSearch::Packed& palette, const FitTarget& target, int hint);

// Every entry's key at once, no hint needed: for targets of integer channels 0..255 (the
// others are left to the search above). The AVX-512 one needs AVX-512 BW and VNNI too;
// both need AVX2.
bool Avx512Available();
std::uint8_t NearestExhaustiveAvx2(const PaletteSearch::Packed& palette, const FitTarget& target, int hint);
std::uint8_t NearestExhaustiveAvx512(const PaletteSearch::Packed& palette, const FitTarget& target, int hint);

// NearestExhaustiveAvx512 for each of `count` targets into out, four keyed targets a pass
// over the blocks that their hints (hints[i] for targets[i], or none: nullptr) leave.
void NearestManyAvx512(const PaletteSearch::Packed& palette, const FitTarget* targets, const int* hints, int count,
                       std::uint8_t* out);

}  // namespace tintmill::fit

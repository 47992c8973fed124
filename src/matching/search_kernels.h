// The search loops behind PaletteSearch, one per instruction set. The plain one runs
// everywhere; the AVX2 one is chosen at run time when the processor has it.
#pragma once

#include "matching/palette_search.h"

namespace tintmill::fit {

std::uint8_t NearestPlain(const PaletteSearch::Packed& palette, const FitTarget& target);

bool Avx2Available();
// Only callable when Avx2Available(). hint is an entry index or -1; one near the
// answer makes the search shorter, the answer is the same whatever it is.
std::uint8_t NearestAvx2(const PaletteSearch::Packed& palette, const FitTarget& target, int hint);

}  // namespace tintmill::fit

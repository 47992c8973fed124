// The translucency table of the Boom-family engines (Lee Killough's R_InitTranMap, still
// built by woof and dsda-doom at start-up), exactly: the mix in 12-bit fixed point, the
// squared RGB distance computed exactly, and among equally near entries the HIGHEST index
// (their loop runs from 255 down and keeps the first best).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "matching/palette_search.h"
#include "workspace/workspace.h"

namespace tintmill {

// The instruction sets the fast table's loops may use; each gives the same table.
enum class TranMapLoops { Scalar, Avx2, Avx512 };

// The widest this processor runs: AVX-512 narrows the lists sixteen entries at a time,
// AVX2 does the rest eight at a time; Scalar where there is no AVX2.
TranMapLoops FastestTranMapLoops();

// percent 0..100; entry background * 256 + foreground. Each pair tries only the few
// entries that can be nearest to its mix, with the loops of `loops` (at most
// FastestTranMapLoops()). Excluded entries are never chosen: where the engines choose
// one, the entry is the engines' choice among the others. Leaving out every entry leaves
// none out.
std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent,
                                        TranMapLoops loops = FastestTranMapLoops(), const EntrySet& excluded = {});

// The engines' own loop, the same table: every entry tried for every pair, in 64 bits, so
// for entries of any values. EngineTranMap takes it for entries outside 0..255; it is
// the reference the fast table is checked and measured against.
std::vector<std::uint8_t> PlainEngineTranMap(const BasePalette& base, int percent, const EntrySet& excluded = {});

// One row of that table: every foreground drawn over `background`.
std::array<std::uint8_t, kColours> PlainEngineTranMapRow(const BasePalette& base, int percent, const EntrySet& excluded,
                                                         int background);

}  // namespace tintmill

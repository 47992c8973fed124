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

// percent 0..100; entry background * 256 + foreground. Each pair tries only the few
// entries that can be nearest to its mix, eight pairs or eight entries at a time where the
// processor has AVX2 (EngineTranMapVectors()); `vectorised` false forces the
// one-at-a-time loops that other processors run (the same table). Excluded entries are never chosen: where the engines
// choose one, the entry is the engines' choice among the others. Leaving out every entry
// leaves none out.
std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent, bool vectorised = true,
                                        const EntrySet& excluded = {});

// Whether EngineTranMap runs its AVX2 loops here.
bool EngineTranMapVectors();

// The engines' own loop, the same table: every entry tried for every pair, in 64 bits, so
// for entries of any values. EngineTranMap takes it for entries outside 0..255; it is
// the reference the fast table is checked and measured against.
std::vector<std::uint8_t> PlainEngineTranMap(const BasePalette& base, int percent, const EntrySet& excluded = {});

// One row of that table: every foreground drawn over `background`.
std::array<std::uint8_t, kColours> PlainEngineTranMapRow(const BasePalette& base, int percent, const EntrySet& excluded,
                                                         int background);

}  // namespace tintmill

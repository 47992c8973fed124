// The translucency table of the Boom-family engines (Lee Killough's R_InitTranMap, still
// built by woof and dsda-doom at start-up), exactly: the mix in 12-bit fixed point, the
// squared RGB distance computed exactly, and among equally near entries the HIGHEST index
// (their loop runs from 255 down and keeps the first best).
#pragma once

#include <cstdint>
#include <vector>

#include "matching/palette_search.h"
#include "workspace/workspace.h"

namespace tintmill {

// percent 0..100; entry background * 256 + foreground. Each pair tries only the few
// entries that can be nearest to its mix, eight at a time where the processor has AVX2;
// `vectorised` false forces the one-at-a-time loop that other processors run (the same
// table). Excluded entries are never chosen: where
// the engines choose one, the entry is the engines' choice among the others.
std::vector<std::uint8_t> EngineTranMap(const BasePalette& base, int percent, bool vectorised = true,
                                        const EntrySet& excluded = {});

}  // namespace tintmill

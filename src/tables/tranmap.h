// Translucency tables (TRANMAP, and Heretic's TINTTAB): for a foreground colour drawn
// over a background colour, the palette entry that shows the mix.
#pragma once

#include <cstdint>
#include <vector>

#include "matching/matcher.h"
#include "tables/blend.h"
#include "workspace/workspace.h"

namespace tintmill {

// 256 x 256 entries, background major: entry background * 256 + foreground, the order
// in which Boom-family engines and Heretic read it (table[(screen << 8) + source]).
inline constexpr int kTranMapSize = kColours * kColours;

// The table for `base`. Blend::Boom is the engines' own table (EngineTranMap), never
// choosing the excluded entries of `options`, whatever its metric (the engines' is theirs);
// Alpha and Additive mix per channel (BlendChannel) and fit each mix by `options`.
std::vector<std::uint8_t> BuildTranMap(const BasePalette& base, const BlendSettings& settings,
                                       const MatchOptions& options = {});

}  // namespace tintmill

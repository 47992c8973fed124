// Whether the distance fog a user asked for is the one the base palette can give. The
// colour maps can only pick base colours, so a colour the palette lacks (DOOM's holds no
// dark desaturated blues) fades into whatever lies nearest: often a neutral grey.
#pragma once

#include <optional>
#include <string>

#include "matching/palette_search.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

// CIE76 colour difference (the straight distance in CIELAB) above which the warning shows:
// about four just-noticeable differences: the realised fog is plainly another colour. Black
// and greys come out below 2 on DOOM's palette, 80,96,128 at 20 and 80,96,112 at 11.
inline constexpr double kFogWarningDeltaE = 10.0;

struct RealisedFog {
  double Red = 0, Green = 0, Blue = 0;  // the faded entries under colour map 31, averaged
  double DeltaE = 0;                    // CIE76, from the distance colour asked for
};

// What the farthest distance level really fades into, from ws's built tables: the entries
// the fade changes, not the `fullbright` ones every map keeps. With every entry fullbright
// nothing fades, and the fog is the distance colour itself.
RealisedFog MeasureFog(const Workspace& ws, const EntrySet& fullbright = {});

// One line naming both colours when the realised fog is far from the distance colour.
std::optional<std::string> FogWarning(const Workspace& ws, const EntrySet& fullbright = {});

}  // namespace tintmill::cli

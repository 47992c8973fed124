// The distance fade maps, colour maps 1..31: every base colour fades L/32 of the way
// toward DistanceColour at level L and is best-fitted back to the base palette.
#pragma once

#include <cstdint>

#include "builders/build_ui.h"
#include "matching/matcher.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr int kFadeLevels = 31;

// One channel `level` thirty-seconds of the way from `value` toward `distance`, rounded to
// the nearest integer, ties to even: the fade value of maps 1..31 (level 0 is the value).
std::int16_t Faded(int value, int distance, int level);

// Reports progress once per level; a Cancel noticed there leaves the maps unchanged.
// match: how the faded colours are fitted back (by default the builders' exact fit).
void CalcFadeMaps(Workspace& ws, ProgressWindow& progress, const MatchOptions& match = {});

}  // namespace tintmill

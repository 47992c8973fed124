// The invulnerability map, colour map 32: every base colour becomes the base colour
// nearest to the point of the LightEnd..DarkEnd range chosen by its brightness sum.
#pragma once

#include "builders/build_ui.h"
#include "matching/matcher.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr int kRampEntries = 768;

// Reports progress every eleventh ramp entry; a Cancel noticed there leaves map 32 and
// the range state unchanged. On completion sets RangeBuilt and tells the listener.
// match: how the ramp is fitted (by default the builders' rounded-difference fit).
void CalcInvulMap(Workspace& ws, ProgressWindow& progress, RangeStateListener* listener,
                  const MatchOptions& match = {});

}  // namespace tintmill

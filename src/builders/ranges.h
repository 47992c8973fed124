// The invulnerability colour range: its twelve built-in pairs of ends, its reversal and
// the state that tells whether colour map 32 matches it.
#pragma once

#include <cstdint>

#include "builders/build_ui.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr int kBuiltInRanges = 12;

// Marks colour map 32 as out of date and tells the listener (when there is one).
void RangeNotBuilt(Workspace& ws, RangeStateListener* listener);

// Stores built-in range n (0..11) into LightEnd and DarkEnd (channels only). Any other
// value changes nothing and reports "RangeSB.Change".
void ApplyBuiltInRange(Workspace& ws, std::int16_t n, ErrorReporter& errors);

// Swaps the channels of LightEnd and DarkEnd; each keeps its own Attr.
void ReverseRange(Workspace& ws);

}  // namespace tintmill

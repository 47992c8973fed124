// Makes a new base palette current and runs every builder once.
#pragma once

#include "builders/build_ui.h"
#include "matching/matcher.h"
#include "workspace/workspace.h"

namespace tintmill {

// palette's Red, Green and Blue must be 0..255; its Index fields are ignored. It may be
// ws.BasePal itself. match: how the colour maps are fitted (by default the exact fit).
// Without fadeMaps, colour maps 1..31 are left for the caller to make in another style.
void Rebuild(Workspace& ws, const BasePalette& palette, BuildUi& ui, const MatchOptions& match = {},
             bool fadeMaps = true);

}  // namespace tintmill

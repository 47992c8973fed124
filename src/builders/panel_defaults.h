// The settings panel's defaults: what its load step sets and its Reset buttons restore.
// The batch export starts from them too.
#pragma once

#include <cstdint>

#include "builders/build_ui.h"
#include "builders/damage.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr Rgb kDefaultDistanceColour{0, 0, 0};
inline constexpr Rgb kDefaultRadSuitColour{0, 255, 0};
inline constexpr Rgb kDefaultPickUpColour{215, 187, 69};
inline constexpr std::int16_t kDefaultDamageMode = kDamageNormal;
inline constexpr std::int16_t kDefaultRange = 0;  // the built-in range, also RangeSB's value

// Sets a colour setting's channels to a default; its swatch attribute stays.
inline void SetChannels(ColourRec& colour, const Rgb& rgb) { SetChannels(colour, rgb[0], rgb[1], rgb[2]); }

// The settings panel's load step on the workspace: the distance colour, the damage mode and
// its fade, the built-in range, the radiation suit and pick-up colours, and the range marked
// built.
void ApplyPanelDefaults(Workspace& ws, ErrorReporter& errors);

}  // namespace tintmill

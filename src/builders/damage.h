// The eight damage palettes, palettes 1..8 of PalTable.
#pragma once

#include <cstdint>

#include "builders/build_ui.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr std::int16_t kDamageNormal = 0;       // fades completely to red
inline constexpr std::int16_t kDamageKeepDetails = 1;  // red as bright as the colour
inline constexpr std::int16_t kDamageBlackOnly = 2;    // only colour 0 goes red
inline constexpr std::int16_t kDamageNone = 3;         // palettes equal the base

// Writes palettes 1..8 from BasePal in the given style. A mode outside 0..3 changes
// nothing and reports "CalcDamage".
void CalcDamage(Workspace& ws, std::int16_t mode, ErrorReporter& errors);

}  // namespace tintmill

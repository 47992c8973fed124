// The pick-up palettes 9..12 and the radiation-suit palette 13: the base palette tinted
// toward a user colour in eighths.
#pragma once

#include "workspace/workspace.h"

namespace tintmill {

// Palette 8 + i is i eighths of the way from BasePal toward PickUpColour, i = 1..4.
void CalcPickUp(Workspace& ws);

// Palette 13 is one eighth of the way from BasePal toward RadSuitColour.
void CalcRadSuit(Workspace& ws);

}  // namespace tintmill

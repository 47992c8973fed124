// The plain loops of the palette and colour-map builders, written straight from their
// description with no optimisation: the reference the fast builders are checked against.
#pragma once

#include "workspace/workspace.h"

namespace tintmill::plain {

// Everything Rebuild computes, with no progress window and no cancel: BasePal, palettes
// 0..13 and colour maps 1..32 of ws, from palette and ws's colour settings.
void PlainRebuild(Workspace& ws, const BasePalette& palette);

// The two long builds alone: colour maps 1..31 and colour map 32 of ws from its BasePal.
void PlainFadeMaps(Workspace& ws);
void PlainInvulMap(Workspace& ws);

// The two searches, exactly as described.
int PlainBestFit(const BasePalette& base, int red, int green, int blue);
int PlainBestFitRounded(const BasePalette& base, float red, float green, float blue);

}  // namespace tintmill::plain

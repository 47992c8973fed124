// The plain loops of the palette and colour-map builders, written straight from their
// description with no optimisation: the reference the fast builders are checked against.
#pragma once

#include "matching/metric.h"
#include "workspace/workspace.h"

namespace tintmill::plain {

// Everything Rebuild computes, with no progress window and no cancel: BasePal, palettes
// 0..13 and colour maps 1..32 of ws, from palette and ws's colour settings.
// With another metric than rgb, every fit is the plain loop of that metric (each entry
// tried in index order, the reference formula in double precision), measured from the
// target as it is.
void PlainRebuild(Workspace& ws, const BasePalette& palette, Metric metric = Metric::Rgb);

// The two long builds alone: colour maps 1..31 and colour map 32 of ws from its BasePal.
void PlainFadeMaps(Workspace& ws, Metric metric = Metric::Rgb);
void PlainInvulMap(Workspace& ws, Metric metric = Metric::Rgb);

// The two searches, exactly as described.
int PlainBestFit(const BasePalette& base, int red, int green, int blue);
int PlainBestFitRounded(const BasePalette& base, float red, float green, float blue);

}  // namespace tintmill::plain

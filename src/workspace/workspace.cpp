/*
 * Creates the shared workspace on the first request and hands out the same object from then on.
 */
#include "workspace/workspace.h"

namespace tintmill {

Workspace& TheWorkspace() {
  static Workspace workspace;
  return workspace;
}

// EditColour gets no attribute here; it takes over that of the setting copied into it.
void SetSwatchAttributes(Workspace& workspace) {
  workspace.RadSuitColour.Attr = kRadSuitAttr;
  workspace.PickUpColour.Attr = kPickUpAttr;
  workspace.LightEnd.Attr = kLightEndAttr;
  workspace.DarkEnd.Attr = kDarkEndAttr;
  workspace.DistanceColour.Attr = kDistanceAttr;
}

}  // namespace tintmill

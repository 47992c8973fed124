/*
 * Gives a workspace its starting settings; apart from the damage fade no table is computed here,
 * so the maps and tinted palettes still need Rebuild.
 */
#include "builders/panel_defaults.h"

#include "builders/ranges.h"

namespace tintmill {

void ApplyPanelDefaults(Workspace& ws, ErrorReporter& errors) {
  SetChannels(ws.DistanceColour, kDefaultDistanceColour);
  ws.DamageMode = kDefaultDamageMode;
  CalcDamage(ws, kDefaultDamageMode, errors);
  ApplyBuiltInRange(ws, kDefaultRange, errors);
  SetChannels(ws.RadSuitColour, kDefaultRadSuitColour);
  SetChannels(ws.PickUpColour, kDefaultPickUpColour);
  ws.RangeBuilt = true;
}

}  // namespace tintmill

/*
 * Copies a palette into the workspace, then runs the builders that depend on it.
 */
#include "builders/rebuild.h"

#include "builders/damage.h"
#include "builders/fade_maps.h"
#include "builders/invul_map.h"
#include "builders/ranges.h"
#include "builders/tints.h"

namespace tintmill {

void Rebuild(Workspace& ws, const BasePalette& palette, BuildUi& ui, const MatchOptions& match, bool fadeMaps) {
  // Cleared before any work: a cancelled CalcInvulMap returns without setting the flag, and map 32
  // then still belongs to the old colours.
  RangeNotBuilt(ws, ui.range);
  const BasePalette colours = palette;  // palette may be ws.BasePal itself
  for (int c = 0; c < kColours; ++c) {
    ws.BasePal[c].Red = colours[c].Red;
    ws.BasePal[c].Green = colours[c].Green;
    ws.BasePal[c].Blue = colours[c].Blue;
    ws.PalTable[0][c] = {static_cast<std::uint8_t>(colours[c].Red), static_cast<std::uint8_t>(colours[c].Green),
                         static_cast<std::uint8_t>(colours[c].Blue)};
  }
  CalcDamage(ws, ws.DamageMode, ui.errors);
  // A Cancel in here does not end the rebuild, as CalcInvulMap shows the window again and starts
  // its own run.
  if (fadeMaps) CalcFadeMaps(ws, ui.progress, match);
  CalcInvulMap(ws, ui.progress, ui.range, match);
  CalcPickUp(ws);
  CalcRadSuit(ws);
}

}  // namespace tintmill

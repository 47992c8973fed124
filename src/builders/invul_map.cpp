#include "builders/invul_map.h"

#include <array>

#include "builders/progress_text.h"
#include "matching/matcher.h"

namespace tintmill {

void CalcInvulMap(Workspace& ws, ProgressWindow& progress, RangeStateListener* listener, const MatchOptions& match) {
  progress.Hide();
  progress.Show();
  progress.ClearPicture();
  progress.SetCaption("Calculating Invulnrable Range");
  progress.Print("Best-fitting to palette...     ", true);

  const ColourRec light = ws.LightEnd;
  const ColourRec dark = ws.DarkEnd;
  const float stepR = static_cast<float>(dark.Red - light.Red) / 768.0f;
  const float stepG = static_cast<float>(dark.Green - light.Green) / 768.0f;
  const float stepB = static_cast<float>(dark.Blue - light.Blue) / 768.0f;

  // The base palette as it was at the start: the map must be made from the same colours
  // whose brightness sums were fitted, even if something changed BasePal meanwhile.
  const BasePalette base = ws.BasePal;

  // Only the ramp entries at the brightness sums of base colours are ever read, so only
  // those are fitted; the running colour still takes every step.
  std::array<bool, kRampEntries> needed{};
  for (const PalEntry& colour : base) needed[colour.Red + colour.Green + colour.Blue] = true;

  const Matcher matcher(base, match);
  std::array<std::uint8_t, kRampEntries> ramp{};
  float red = light.Red;
  float green = light.Green;
  float blue = light.Blue;
  int counter = 0;
  int hint = -1;
  for (int i = 0; i < kRampEntries; ++i) {
    const int entry = kRampEntries - 1 - i;
    if (needed[entry]) {
      // The last fitted entry lies on the ramp just before this one.
      ramp[entry] = matcher.NearestRounded(red, green, blue, hint);
      hint = ramp[entry];
    }
    red += stepR;
    green += stepG;
    blue += stepB;
    if (++counter > 10) {
      progress.SetPrintRow(1);
      progress.Print("Entry" + PrintedNumber(i) + "of 768", true);
      progress.DoEvents();
      if (!progress.Visible()) break;
      progress.Show();
      counter = 0;
    }
  }

  if (!progress.Visible()) return;
  ColourMap map{};
  for (int c = 0; c < kColours; ++c) {
    map[c] = ramp[base[c].Red + base[c].Green + base[c].Blue];
  }
  ws.ColourMaps[32] = map;
  progress.Hide();
  progress.ClearPicture();
  ws.RangeBuilt = true;
  if (listener != nullptr) listener->RangeStateChanged(true);
}

}  // namespace tintmill

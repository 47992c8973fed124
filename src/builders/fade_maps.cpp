#include "builders/fade_maps.h"

#include <memory>

#include "builders/progress_text.h"
#include "builders/rounding.h"
#include "matching/fit_cache.h"
#include "matching/matcher.h"

namespace tintmill {
namespace {

// Faded colour of every base colour at every level, before the best fit.
struct FadeValues {
  std::int16_t Value[kFadeLevels + 1][kColours][3];
};

void ComputeFadeValues(const Workspace& ws, int distR, int distG, int distB, FadeValues& fade) {
  for (int c = 0; c < kColours; ++c) {
    const PalEntry& base = ws.BasePal[c];
    for (int level = 1; level <= kFadeLevels; ++level) {
      fade.Value[level][c][0] = Faded(base.Red, distR, level);
      fade.Value[level][c][1] = Faded(base.Green, distG, level);
      fade.Value[level][c][2] = Faded(base.Blue, distB, level);
    }
  }
}

}  // namespace

// The running values step by (D - v) / 32 from v in floats; every one of them is a
// multiple of 1/32 below 512, which a float holds exactly, so after L steps the value is
// exactly v + L * (D - v) / 32. That is computed here in integers and rounded once, to
// the nearest with ties to even: the same results, without a float rounding per value.
std::int16_t Faded(int value, int distance, int level) {
  return static_cast<std::int16_t>(RoundDivHalfEven(32 * value + level * (distance - value), 32));
}

void CalcFadeMaps(Workspace& ws, ProgressWindow& progress, const MatchOptions& match) {
  const int distR = ws.DistanceColour.Red;
  const int distG = ws.DistanceColour.Green;
  const int distB = ws.DistanceColour.Blue;

  progress.Hide();
  progress.Show();
  progress.ClearPicture();
  progress.SetCaption("Calculating Distance Fade Table");
  progress.Print("Calculating Fade values...    ", false);

  auto fade = std::make_unique<FadeValues>();
  ComputeFadeValues(ws, distR, distG, distB, *fade);

  progress.Print("Done.", true);
  progress.Print("Best Fitting values to Palette...     ", true);

  auto maps = std::make_unique<std::array<ColourMap, kFadeLevels + 1>>();
  const Matcher matcher(ws.BasePal, match);
  auto cache = std::make_unique<FitCache>(matcher);
  for (int level = 1; level <= kFadeLevels; ++level) {
    progress.SetPrintRow(2);
    progress.Print("Fitting Table" + PrintedNumber(level) + "/ 31   ", true);
    progress.DoEvents();
    if (!progress.Visible()) break;
    progress.Show();
    for (int c = 0; c < kColours; ++c) {
      const std::int16_t* value = fade->Value[level][c];
      // The previous level's answer (or the colour itself) is near this level's target.
      const int hint = level == 1 ? c : (*maps)[level - 1][c];
      (*maps)[level][c] = cache->Nearest(value[0], value[1], value[2], hint);
    }
  }

  if (progress.Visible()) {
    progress.Hide();
    progress.ClearPicture();
    for (int level = 1; level <= kFadeLevels; ++level) ws.ColourMaps[level] = (*maps)[level];
  }
}

}  // namespace tintmill

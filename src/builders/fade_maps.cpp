#include "builders/fade_maps.h"

#include <algorithm>
#include <array>
#include <memory>

#include "builders/progress_text.h"
#include "builders/rounding.h"
#include "matching/distinct_colours.h"
#include "matching/fit_cache.h"
#include "matching/matcher.h"

namespace tintmill {
namespace {

// Faded colour of the base colour of each slot at every level, before the best fit: a
// plane of each channel, so that the values of a level are computed many at once.
struct FadeValues {
  std::int16_t Value[kFadeLevels + 1][3][kColours];
};

void ComputeFadeValues(const Workspace& ws, const std::array<std::uint8_t, kColours>& colourAt, int distR, int distG,
                       int distB, FadeValues& fade) {
  const int distance[3] = {distR, distG, distB};
  std::int16_t base[3][kColours];
  bool bytes = true;  // every value 0..255, so that no numerator is negative
  for (int c = 0; c < kColours; ++c) {
    base[0][c] = ws.BasePal[colourAt[c]].Red;
    base[1][c] = ws.BasePal[colourAt[c]].Green;
    base[2][c] = ws.BasePal[colourAt[c]].Blue;
    for (int k = 0; k < 3; ++k) bytes = bytes && base[k][c] >= 0 && base[k][c] <= 255;
  }
  for (int k = 0; k < 3; ++k) bytes = bytes && distance[k] >= 0 && distance[k] <= 255;
  if (!bytes) {
    for (int level = 1; level <= kFadeLevels; ++level)
      for (int k = 0; k < 3; ++k)
        for (int c = 0; c < kColours; ++c) fade.Value[level][k][c] = Faded(base[k][c], distance[k], level);
    return;
  }
  // Faded's rounding of numerators 32 v + L (D - v), 0..8160, which 16 bits hold: each
  // level adds D - v to the numerator of the level before, without a multiplication.
  std::int16_t numerator[3][kColours], step[3][kColours];
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < kColours; ++c) {
      numerator[k][c] = static_cast<std::int16_t>(32 * base[k][c]);
      step[k][c] = static_cast<std::int16_t>(distance[k] - base[k][c]);
    }
  }
  for (int level = 1; level <= kFadeLevels; ++level) {
    for (int k = 0; k < 3; ++k) {
      std::int16_t* out = fade.Value[level][k];
      for (int c = 0; c < kColours; ++c) {
        numerator[k][c] = static_cast<std::int16_t>(numerator[k][c] + step[k][c]);
        const int quotient = numerator[k][c] >> 5, remainder = numerator[k][c] & 31;
        out[c] = static_cast<std::int16_t>(quotient + ((remainder > 16) | ((remainder == 16) & quotient)));
      }
    }
  }
}

// The base colour of each slot of the fade values, and each colour's slot: every colour in
// order or, bySum, the distinct colours in the order of their channels' sums, the last one
// repeated to the end. Fading keeps that order nearly, so that targets taken together lie
// near in sum, as the search's bound wants. Returns the number of slots in use.
int FadeSlots(const BasePalette& base, bool bySum, std::array<std::uint8_t, kColours>& colourAt,
              std::array<std::uint8_t, kColours>& slotOf) {
  if (!bySum) {
    for (int c = 0; c < kColours; ++c) colourAt[c] = slotOf[c] = static_cast<std::uint8_t>(c);
    return kColours;
  }
  const DistinctColours distinct(base);
  std::array<int, kColours> order;  // sum * 256 + place
  for (int i = 0; i < distinct.Count; ++i) {
    const PalEntry& e = base[distinct.First[i]];
    order[i] = (e.Red + e.Green + e.Blue) * kColours + i;
  }
  std::sort(order.begin(), order.begin() + distinct.Count);
  std::array<std::uint8_t, kColours> slotOfPlace;
  for (int k = kColours - 1; k >= 0; --k) {  // the last place's own slot written last
    const int place = order[std::min(k, distinct.Count - 1)] & 0xFF;
    colourAt[k] = distinct.First[place], slotOfPlace[place] = static_cast<std::uint8_t>(k);
  }
  for (int c = 0; c < kColours; ++c) slotOf[c] = slotOfPlace[distinct.PlaceOf[c]];
  return distinct.Count;
}

}  // namespace

// The running values step by (D - v) / 32 from v in floats; every one of them is a
// multiple of 1/32 below 512, which a float holds exactly, so after L steps the value is
// exactly v + L * (D - v) / 32. That is computed here in integers and rounded once, to
// the nearest with ties to even: the same results, without a float rounding per value.
std::int16_t Faded(int value, int distance, int level) {
  return static_cast<std::int16_t>(RoundShiftHalfEven(32 * value + level * (distance - value), 5));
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

  // Searched by RGB, a level's targets are taken together, one for each distinct colour,
  // which costs less than looking each one up in the cache; a perceptual search costs far
  // more than a look-up, and the fade levels of dark colours repeat the same targets.
  const bool together = match.metric == Metric::Rgb;
  std::array<std::uint8_t, kColours> colourAt, slotOf;
  const int slots = FadeSlots(ws.BasePal, together, colourAt, slotOf);

  auto fade = std::make_unique<FadeValues>();
  ComputeFadeValues(ws, colourAt, distR, distG, distB, *fade);

  progress.Print("Done.", true);
  progress.Print("Best Fitting values to Palette...     ", true);

  auto maps = std::make_unique<std::array<ColourMap, kFadeLevels + 1>>();
  const Matcher matcher(ws.BasePal, match);
  const auto cache = together ? nullptr : std::make_unique<FitCache>(matcher);
  std::array<FitTarget, kColours> targets;
  std::array<int, kColours> hints;  // of each slot: the colour itself, then the level before's answer
  std::array<std::uint8_t, kColours> found;
  for (int k = 0; k < kColours; ++k) hints[k] = colourAt[k];
  for (int level = 1; level <= kFadeLevels; ++level) {
    progress.SetPrintRow(2);
    progress.Print("Fitting Table" + PrintedNumber(level) + "/ 31   ", true);
    progress.DoEvents();
    if (!progress.Visible()) break;
    progress.Show();
    const auto& value = fade->Value[level];
    ColourMap& map = (*maps)[level];
    // The previous level's answer (or the colour itself) is near this level's target.
    if (!together) {
      for (int c = 0; c < kColours; ++c) map[c] = cache->Nearest(value[0][c], value[1][c], value[2][c], hints[c]);
      for (int c = 0; c < kColours; ++c) hints[c] = map[c];
      continue;
    }
    for (int k = 0; k < slots; ++k) targets[k] = IntegerTarget(value[0][k], value[1][k], value[2][k]);
    matcher.NearestMany(targets.data(), hints.data(), slots, found.data());
    for (int k = 0; k < slots; ++k) hints[k] = found[k];
    for (int c = 0; c < kColours; ++c) map[c] = found[slotOf[c]];
  }

  if (progress.Visible()) {
    progress.Hide();
    progress.ClearPicture();
    for (int level = 1; level <= kFadeLevels; ++level) ws.ColourMaps[level] = (*maps)[level];
  }
}

}  // namespace tintmill

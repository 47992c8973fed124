/*
 * Builds one extra colour map table by appending to a single byte vector, map after map. The
 * palette is tinted first, if asked for, and the fade levels then take one of three paths: batches
 * of distinct colours for RGB matching, a cache for other metrics, or the keep-hue fit. The two
 * searching paths read the previous level's answers back out of the vector as hints, so levels
 * must be built in ascending order.
 */
#include "tables/extra_map.h"

#include <array>
#include <memory>

#include "builders/fade_maps.h"
#include "builders/rounding.h"
#include "matching/distinct_colours.h"
#include "matching/fit_cache.h"

namespace tintmill {
namespace {

// Scales by 100 before dividing so that only one rounding happens: value 200 toward 100 at
// strength 25 gives 17500 / 100 = 175.
int Tinted(int value, int toward, int strength) {
  return RoundDivHalfEven(100 * value + strength * (toward - value), 100);
}

}  // namespace

std::vector<std::uint8_t> BuildExtraMap(const BasePalette& base, const ColourMap& invulnerability,
                                        const ExtraMapSettings& settings, const Matcher& matcher,
                                        const KeepHueFit* keepHue) {
  std::vector<std::uint8_t> maps;
  maps.reserve(kColourMaps * kColours);
  BasePalette start = base;
  if (settings.Tint) {
    const MapTint& tint = *settings.Tint;
    for (PalEntry& entry : start) {
      entry.Red = static_cast<std::int16_t>(Tinted(entry.Red, tint.Colour.Red, tint.Strength));
      entry.Green = static_cast<std::int16_t>(Tinted(entry.Green, tint.Colour.Green, tint.Strength));
      entry.Blue = static_cast<std::int16_t>(Tinted(entry.Blue, tint.Colour.Blue, tint.Strength));
    }
  }
  const MapColour& fade = settings.Fade;
  // Fitted by RGB, a level's colours are searched together, as the fade maps are; by
  // another metric, one at a time through the cache.
  const bool together = !keepHue && matcher.options().metric == Metric::Rgb;
  const auto fits = together || keepHue ? nullptr : std::make_unique<FitCache>(matcher);
  const DistinctColours distinct(start);
  std::array<FitTarget, kColours> targets;
  std::array<int, kColours> hints;
  std::array<std::uint8_t, kColours> found;
  for (int level = 0; level <= kFadeLevels; ++level) {
    if (together) {
      for (int i = 0; i < distinct.Count; ++i) {
        const PalEntry& from = start[distinct.First[i]];
        targets[i] = IntegerTarget(Faded(from.Red, fade.Red, level), Faded(from.Green, fade.Green, level),
                                   Faded(from.Blue, fade.Blue, level));
        // The entry found for this colour one level earlier, likely close to the new answer; level
        // 0 has none and passes -1.
        hints[i] = level > 0 ? maps[(level - 1) * kColours + distinct.First[i]] : -1;
      }
      matcher.NearestMany(targets.data(), hints.data(), distinct.Count, found.data());
      // Entries of equal colour share one search result, yet each level still adds its 256 bytes
      // in index order.
      for (int c = 0; c < kColours; ++c) maps.push_back(found[distinct.PlaceOf[c]]);
      continue;
    }
    for (int c = 0; c < kColours; ++c) {
      const PalEntry& from = start[c];
      if (keepHue) {
        maps.push_back(
            keepHue->Fit(from,
                         ColourRec{static_cast<std::int16_t>(fade.Red), static_cast<std::int16_t>(fade.Green),
                                   static_cast<std::int16_t>(fade.Blue), 0},
                         level));
        continue;
      }
      const int hint = level > 0 ? maps[(level - 1) * kColours + c] : -1;
      maps.push_back(fits->Nearest(Faded(from.Red, fade.Red, level), Faded(from.Green, fade.Green, level),
                                   Faded(from.Blue, fade.Blue, level), hint));
    }
  }
  maps.insert(maps.end(), invulnerability.begin(), invulnerability.end());
  // Map 33 is one entry repeated, fitted by the matcher even when keepHue made the fades.
  maps.insert(maps.end(), kColours, matcher.Nearest(0, 0, 0));
  return maps;
}

}  // namespace tintmill

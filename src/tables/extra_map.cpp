#include "tables/extra_map.h"

#include "builders/fade_maps.h"
#include "builders/rounding.h"
#include "matching/fit_cache.h"

namespace tintmill {
namespace {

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
  FitCache fits(matcher);
  const MapColour& fade = settings.Fade;
  for (int level = 0; level <= kFadeLevels; ++level) {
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
      maps.push_back(fits.Nearest(Faded(from.Red, fade.Red, level), Faded(from.Green, fade.Green, level),
                                  Faded(from.Blue, fade.Blue, level), hint));
    }
  }
  maps.insert(maps.end(), invulnerability.begin(), invulnerability.end());
  maps.insert(maps.end(), kColours, matcher.Nearest(0, 0, 0));
  return maps;
}

}  // namespace tintmill

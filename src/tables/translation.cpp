/*
 * Fits each colour of one palette to the other through the matcher, then measures again where
 * needed so that an unmoved index wins a tie.
 */
#include "tables/translation.h"

#include "matching/perceptual_search.h"

namespace tintmill {

ColourMap BuildTranslation(const BasePalette& from, const BasePalette& to, const Matcher& matcher,
                           const EntrySet& keep) {
  const Metric metric = matcher.options().metric;
  const EntrySet& excluded = matcher.options().excluded;
  const PaletteCoords entries = PaletteCoordsOf(to, metric);
  ColourMap table;
  for (int i = 0; i < kColours; ++i) {
    const PalEntry& colour = from[i];
    int chosen = i;
    if (!keep[i]) {
      chosen = matcher.Nearest(colour.Red, colour.Green, colour.Blue, i);
      // An excluded i must not win a tie, though `keep` above lets it through.
      if (chosen != i && !excluded[i]) {
        // The search answers the lowest of equally near entries; i may be one of them.
        const Coords target = MetricCoords(metric, colour.Red, colour.Green, colour.Blue);
        // Both distances come from the same function and target, so an exact comparison can detect
        // the tie.
        if (MetricDistance(metric, target, entries[i]) == MetricDistance(metric, target, entries[chosen])) chosen = i;
      }
    }
    table[i] = static_cast<std::uint8_t>(chosen);
  }
  return table;
}

}  // namespace tintmill

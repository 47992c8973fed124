#include "tables/tranmap.h"

#include <array>

#include "matching/distinct_colours.h"
#include "tables/engine_tranmap.h"
#include "tables/engine_tranmap_kernels.h"

namespace tintmill {

std::vector<std::uint8_t> BuildTranMap(const BasePalette& base, const BlendSettings& settings,
                                       const MatchOptions& options) {
  // The engines' table searches by itself: no matcher is made for it.
  if (settings.Kind == Blend::Boom)
    return EngineTranMap(base, settings.Percent, FastestTranMapLoops(), options.excluded);
  const Matcher matcher(base, options);
  // Each channel's mix depends on its two values only: work them out once.
  std::array<std::array<std::uint8_t, kColours>, kColours> mix;
  for (int fg = 0; fg < kColours; ++fg)
    for (int bg = 0; bg < kColours; ++bg) mix[fg][bg] = static_cast<std::uint8_t>(BlendChannel(settings, fg, bg));
  // The table of the distinct colours, a row's pairs searched together, then copied out to
  // every entry. Each pair starts from the answer for the same foreground over the previous
  // background, where a search takes a hint: most palettes are ramps, so the two mixes are
  // close.
  const DistinctColours distinct(base);
  const int count = distinct.Count;
  std::vector<std::uint8_t> table(kTranMapSize);
  std::array<FitTarget, kColours> targets;
  std::array<int, kColours> hints;
  for (int row = 0; row < count; ++row) {
    const PalEntry& b = base[distinct.First[row]];
    for (int column = 0; column < count; ++column) {
      const PalEntry& f = base[distinct.First[column]];
      targets[column] = IntegerTarget(mix[f.Red][b.Red], mix[f.Green][b.Green], mix[f.Blue][b.Blue]);
      hints[column] = row > 0 ? table[(row - 1) * kColours + column] : distinct.First[column];
    }
    matcher.NearestMany(targets.data(), hints.data(), count, table.data() + row * kColours);
  }
  if (count == kColours) return table;
  std::vector<std::uint8_t> out(kTranMapSize);
  tranmap::Expand(table.data(), distinct.PlaceOf.data(), out.data(), true);
  return out;
}

}  // namespace tintmill

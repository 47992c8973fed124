#include "tables/tranmap.h"

#include <array>

#include "tables/engine_tranmap.h"

namespace tintmill {

std::vector<std::uint8_t> BuildTranMap(const BasePalette& base, const BlendSettings& settings, const Matcher& matcher) {
  if (settings.Kind == Blend::Boom)
    return EngineTranMap(base, settings.Percent, FastestTranMapLoops(), matcher.options().excluded);
  // Each channel's mix depends on its two values only: work them out once.
  std::array<std::array<std::uint8_t, kColours>, kColours> mix;
  for (int fg = 0; fg < kColours; ++fg)
    for (int bg = 0; bg < kColours; ++bg) mix[fg][bg] = static_cast<std::uint8_t>(BlendChannel(settings, fg, bg));
  // A row's pairs are searched together. Each starts from the answer for the same
  // foreground over the previous background, where a search takes a hint: most palettes
  // are ramps, so the two mixes are close.
  std::vector<std::uint8_t> table(kTranMapSize);
  std::array<FitTarget, kColours> targets;
  std::array<int, kColours> hints;
  for (int bg = 0; bg < kColours; ++bg) {
    const PalEntry& b = base[bg];
    for (int fg = 0; fg < kColours; ++fg) {
      const PalEntry& f = base[fg];
      targets[fg] = IntegerTarget(mix[f.Red][b.Red], mix[f.Green][b.Green], mix[f.Blue][b.Blue]);
      hints[fg] = bg > 0 ? table[(bg - 1) * kColours + fg] : fg;
    }
    matcher.NearestMany(targets.data(), hints.data(), kColours, table.data() + bg * kColours);
  }
  return table;
}

}  // namespace tintmill

#include "tables/tranmap.h"

#include <array>

#include "tables/engine_tranmap.h"

namespace tintmill {
namespace {

// Each entry starts its search from the answer for the same foreground over the
// previous background: most palettes are ramps, so the two mixes are close.
template <typename Fit>
std::vector<std::uint8_t> Fill(Fit fit) {
  std::vector<std::uint8_t> table(kTranMapSize);
  for (int bg = 0; bg < kColours; ++bg) {
    for (int fg = 0; fg < kColours; ++fg) {
      const int hint = bg > 0 ? table[(bg - 1) * kColours + fg] : fg;
      table[bg * kColours + fg] = fit(fg, bg, hint);
    }
  }
  return table;
}

}  // namespace

std::vector<std::uint8_t> BuildTranMap(const BasePalette& base, const BlendSettings& settings, const Matcher& matcher) {
  if (settings.Kind == Blend::Boom)
    return EngineTranMap(base, settings.Percent, FastestTranMapLoops(), matcher.options().excluded);
  // Each channel's mix depends on its two values only: work them out once.
  std::array<std::array<std::uint8_t, kColours>, kColours> mix;
  for (int fg = 0; fg < kColours; ++fg)
    for (int bg = 0; bg < kColours; ++bg) mix[fg][bg] = static_cast<std::uint8_t>(BlendChannel(settings, fg, bg));
  return Fill([&](int fg, int bg, int hint) {
    const PalEntry& f = base[fg];
    const PalEntry& b = base[bg];
    return matcher.Nearest(mix[f.Red][b.Red], mix[f.Green][b.Green], mix[f.Blue][b.Blue], hint);
  });
}

}  // namespace tintmill

#include "tables/tranmap.h"

#include <array>

#include "tables/engine_search.h"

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

std::vector<std::uint8_t> BoomTable(const BasePalette& base, int percent) {
  // The engines' weights: the foreground's in 12-bit fixed point, truncated.
  const std::int32_t w1 = (percent << 12) / 100, w2 = (1 << 12) - w1;
  const EngineSearch search(base);
  return Fill([&](int fg, int bg, int hint) {
    const FixedTarget target{base[fg].Red * w1 + base[bg].Red * w2, base[fg].Green * w1 + base[bg].Green * w2,
                             base[fg].Blue * w1 + base[bg].Blue * w2};
    return search.Nearest(target, hint);
  });
}

}  // namespace

std::vector<std::uint8_t> BuildTranMap(const BasePalette& base, const BlendSettings& settings, const Matcher& matcher) {
  if (settings.Kind == Blend::Boom) return BoomTable(base, settings.Percent);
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

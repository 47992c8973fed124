#include "tables/keep_hue_fade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "builders/fade_maps.h"

namespace tintmill {
namespace {

Coords Oklab(double red, double green, double blue) { return OklabFromLinear(LinearFromSrgb(red, green, blue)); }

double Chroma(const Coords& lab) { return std::sqrt(lab.a * lab.a + lab.b * lab.b); }

// Below this Oklab chroma a colour has no hue worth keeping; at kChromatic and above its
// hue counts fully.
constexpr double kGrey = 0.02;
constexpr double kChromatic = 0.05;

// A palette colour as the fit sees it.
struct Candidate {
  Coords oklab, inMetric;
  double chroma;
};

// The sRGB colour (0..255 channels, clamped) of an Oklab point.
Coords SrgbOf(const Coords& lab) {
  const LinearRgb linear = LinearFromOklab(lab);
  auto channel = [](double v) { return 255 * EncodedFromLinear(std::clamp(v, 0.0, 1.0)); };
  return {channel(linear.Red), channel(linear.Green), channel(linear.Blue)};
}

bool Squared(Metric metric) { return metric != Metric::Ciede2000; }

}  // namespace

std::string_view FadeStyleName(FadeStyle style) { return style == FadeStyle::KeepHue ? "keep-hue" : "doom"; }

std::optional<FadeStyle> FadeStyleNamed(std::string_view name) {
  if (name == "doom") return FadeStyle::Doom;
  if (name == "keep-hue") return FadeStyle::KeepHue;
  return std::nullopt;
}

Coords KeepHueTarget(const PalEntry& colour, const ColourRec& distance, int level) {
  const double t = level / 32.0;
  auto mixed = [t](int from, int to) { return from + t * (to - from); };
  const Coords mix = Oklab(mixed(colour.Red, distance.Red), mixed(colour.Green, distance.Green),
                           mixed(colour.Blue, distance.Blue));
  const Coords own = Oklab(colour.Red, colour.Green, colour.Blue);
  const double ownChroma = Chroma(own);
  if (ownChroma < 1e-6 || own.L <= 0) return mix;  // a grey has no hue to keep
  const double chroma = std::max(Chroma(mix), ownChroma * std::min(1.0, mix.L / own.L));
  return {mix.L, own.a * chroma / ownChroma, own.b * chroma / ownChroma};
}

void CalcKeepHueFadeMaps(Workspace& ws, Metric metric, const EntrySet& excluded) {
  const bool skip = !excluded.all();
  std::array<Candidate, kColours> palette;
  for (int j = 0; j < kColours; ++j) {
    const PalEntry& e = ws.BasePal[j];
    palette[j].oklab = Oklab(e.Red, e.Green, e.Blue);
    palette[j].inMetric = MetricCoords(metric, e.Red, e.Green, e.Blue);
    palette[j].chroma = Chroma(palette[j].oklab);
  }
  for (int c = 0; c < kColours; ++c) {
    const Candidate& own = palette[c];
    // How much the colour's hue counts: not at all for a grey, fully for a clear colour.
    const double hueCounts = std::clamp((own.chroma - kGrey) / (kChromatic - kGrey), 0.0, 1.0);
    for (int level = 1; level <= kFadeLevels; ++level) {
      const Coords target = KeepHueTarget(ws.BasePal[c], ws.DistanceColour, level);
      const Coords srgb = SrgbOf(target);
      const Coords targetInMetric = MetricCoords(metric, srgb.L, srgb.a, srgb.b);
      double best = std::numeric_limits<double>::infinity();
      int result = 0;
      for (int j = 0; j < kColours; ++j) {
        if (skip && excluded[j]) continue;
        const Candidate& e = palette[j];
        // sin(dh / 2) from the two hue directions; that of 90 degrees for an entry with no hue.
        double off = std::sqrt(0.5);
        if (e.chroma >= kGrey) {
          const double cosine = (own.oklab.a * e.oklab.a + own.oklab.b * e.oklab.b) / (own.chroma * e.chroma);
          off = std::sqrt(std::max(0.0, (1 - cosine) / 2));
        }
        const double factor = 1 + kHueWeight * hueCounts * off;
        const double d = MetricDistance(metric, targetInMetric, e.inMetric) * (Squared(metric) ? factor * factor : factor);
        if (d < best) best = d, result = j;
      }
      ws.ColourMaps[level][c] = static_cast<std::uint8_t>(result);
    }
  }
}

}  // namespace tintmill

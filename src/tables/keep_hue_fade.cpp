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

// How much farther than the nearest entry by the metric a fit may lie for its hue (in
// distance, not squared distance).
constexpr double kReach = 4.0;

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
  const Coords mix =
      Oklab(mixed(colour.Red, distance.Red), mixed(colour.Green, distance.Green), mixed(colour.Blue, distance.Blue));
  const Coords own = Oklab(colour.Red, colour.Green, colour.Blue);
  const double ownChroma = Chroma(own);
  if (ownChroma < 1e-6 || own.L <= 0) return mix;  // a grey has no hue to keep
  const double chroma = std::max(Chroma(mix), ownChroma * std::min(1.0, mix.L / own.L));
  return {mix.L, own.a * chroma / ownChroma, own.b * chroma / ownChroma};
}

KeepHueFit::KeepHueFit(const BasePalette& base, Metric metric, const EntrySet& excluded)
    : metric_(metric), excluded_(excluded.all() ? EntrySet() : excluded) {
  for (int j = 0; j < kColours; ++j) {
    const PalEntry& e = base[j];
    palette_[j].oklab = Oklab(e.Red, e.Green, e.Blue);
    palette_[j].inMetric = MetricCoords(metric, e.Red, e.Green, e.Blue);
    palette_[j].chroma = Chroma(palette_[j].oklab);
  }
}

std::uint8_t KeepHueFit::Fit(const PalEntry& colour, const ColourRec& distance, int level) const {
  const Coords own = Oklab(colour.Red, colour.Green, colour.Blue);
  const double ownChroma = Chroma(own);
  // How much the hue counts: as much as the target shows one, so not for a grey nor for
  // a colour faded almost to black, fully from a clear colour's chroma on.
  const Coords target = KeepHueTarget(colour, distance, level);
  const double hueCounts = std::clamp(Chroma(target) / kChromatic, 0.0, 1.0);
  const Coords srgb = SrgbOf(target);
  const Coords targetInMetric = MetricCoords(metric_, srgb.L, srgb.a, srgb.b);
  // The metric's distance of every entry, and the nearest: an entry more than kReach
  // times as far as that is never chosen, whatever its hue, so the light level holds.
  std::array<double, kColours> away{};
  double nearest = std::numeric_limits<double>::infinity();
  for (int j = 0; j < kColours; ++j) {
    if (excluded_[j]) continue;
    away[j] = MetricDistance(metric_, targetInMetric, palette_[j].inMetric);
    nearest = std::min(nearest, away[j]);
  }
  const double reach = nearest * (Squared(metric_) ? kReach * kReach : kReach);
  double best = std::numeric_limits<double>::infinity();
  int result = 0;
  for (int j = 0; j < kColours; ++j) {
    if (excluded_[j] || away[j] > reach) continue;
    const Candidate& e = palette_[j];
    // sin(dh / 2) from the two hue directions; that of 90 degrees for an entry with no hue.
    double off = std::sqrt(0.5);
    if (e.chroma >= kGrey && ownChroma > 0) {
      const double cosine = (own.a * e.oklab.a + own.b * e.oklab.b) / (ownChroma * e.chroma);
      off = std::sqrt(std::max(0.0, (1 - cosine) / 2));
    }
    const double factor = 1 + kHueWeight * hueCounts * off;
    const double d = away[j] * (Squared(metric_) ? factor * factor : factor);
    if (d < best) best = d, result = j;
  }
  return static_cast<std::uint8_t>(result);
}

void CalcKeepHueFadeMaps(Workspace& ws, Metric metric, const EntrySet& excluded) {
  const KeepHueFit fit(ws.BasePal, metric, excluded);
  for (int level = 1; level <= kFadeLevels; ++level) {
    for (int c = 0; c < kColours; ++c) ws.ColourMaps[level][c] = fit.Fit(ws.BasePal[c], ws.DistanceColour, level);
  }
}

}  // namespace tintmill

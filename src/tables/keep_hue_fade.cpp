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
    : metric_(metric), excluded_(excluded.all() ? EntrySet() : excluded), rgb_(base, excluded_) {
  for (int j = 0; j < kColours; ++j) {
    const PalEntry& e = base[j];
    palette_[j].oklab = Oklab(e.Red, e.Green, e.Blue);
    palette_[j].inMetric = MetricCoords(metric, e.Red, e.Green, e.Blue);
    palette_[j].chroma = Chroma(palette_[j].oklab);
  }
  if (metric == Metric::Ciede2000) ciede2000_.emplace(base, metric, excluded_);
}

KeepHueFit::Aim KeepHueFit::AimOf(const PalEntry& colour, const ColourRec& distance, int level) const {
  Aim aim;
  aim.own = Oklab(colour.Red, colour.Green, colour.Blue);
  aim.ownChroma = Chroma(aim.own);
  // How much the hue counts: as much as the target shows one, so not for a grey nor for
  // a colour faded almost to black, fully from a clear colour's chroma on.
  const Coords target = KeepHueTarget(colour, distance, level);
  aim.hueCounts = std::clamp(Chroma(target) / kChromatic, 0.0, 1.0);
  aim.srgb = SrgbOf(target);
  aim.inMetric = MetricCoords(metric_, aim.srgb.L, aim.srgb.a, aim.srgb.b);
  return aim;
}

double KeepHueFit::Factor(const Aim& aim, int j) const {
  const Candidate& e = palette_[j];
  // sin(dh / 2) from the two hue directions; that of 90 degrees for an entry with no hue.
  double off = std::sqrt(0.5);
  if (e.chroma >= kGrey && aim.ownChroma > 0) {
    const double cosine = (aim.own.a * e.oklab.a + aim.own.b * e.oklab.b) / (aim.ownChroma * e.chroma);
    off = std::sqrt(std::max(0.0, (1 - cosine) / 2));
  }
  return 1 + kHueWeight * aim.hueCounts * off;
}

std::uint8_t KeepHueFit::FitMeasuringAll(const Aim& aim, bool skipFarther) const {
  // The metric's distance of every entry, and the nearest: an entry more than kReach
  // times as far as that is never chosen, whatever its hue, so the light level holds.
  std::array<double, kColours> away{};
  double nearest = std::numeric_limits<double>::infinity();
  for (int j = 0; j < kColours; ++j) {
    if (excluded_[j]) continue;
    away[j] = MetricDistance(metric_, aim.inMetric, palette_[j].inMetric);
    nearest = std::min(nearest, away[j]);
  }
  const double reach = nearest * (Squared(metric_) ? kReach * kReach : kReach);
  double best = std::numeric_limits<double>::infinity();
  int result = 0;
  for (int j = 0; j < kColours; ++j) {
    if (excluded_[j] || away[j] > reach || (skipFarther && away[j] > best)) continue;
    const double factor = Factor(aim, j);
    const double d = away[j] * (Squared(metric_) ? factor * factor : factor);
    if (d < best) best = d, result = j;
  }
  return static_cast<std::uint8_t>(result);
}

std::uint8_t KeepHueFit::FitPlain(const PalEntry& colour, const ColourRec& distance, int level) const {
  return FitMeasuringAll(AimOf(colour, distance, level), false);
}

std::uint8_t KeepHueFit::Fit(const PalEntry& colour, const ColourRec& distance, int level) const {
  const Aim aim = AimOf(colour, distance, level);
  return ciede2000_ ? FitCiede2000(aim) : FitMeasuringAll(aim, true);
}

// CIEDE2000 is costly, so only what can still win is measured: the nearest entry by the
// search, which sets the reach and a first best; then each entry within the reach by a
// bound, in the order of its bound times its factor, until that passes the best. An
// entry is left out only when its bound passes the reach or the best by more than any
// rounding, so the answer is the plain loop's, ties to the lowest index included.
std::uint8_t KeepHueFit::FitCiede2000(const Aim& aim) const {
  const PerceptualSearch& search = *ciede2000_;
  const PerceptualSearch::Ciede2000Target target = PerceptualSearch::TargetOf(aim.inMetric);
  const int seed = rgb_.Nearest(
      RoundedTarget(static_cast<float>(aim.srgb.L), static_cast<float>(aim.srgb.a), static_cast<float>(aim.srgb.b)));
  const int first = search.Nearest(aim.srgb.L, aim.srgb.a, aim.srgb.b, -1, seed);
  const double nearest = search.Distance(target, first);
  const double reach = nearest * kReach;
  auto slack = [](double d) { return d + 1e-9 * (1 + d); };
  const double reach2 = slack(reach) * slack(reach);
  double best = nearest * Factor(aim, first);
  int result = first;

  struct Candidate {
    double bound;  // of the squared weighted distance
    double factor;
    int index;
  };
  std::array<Candidate, kColours> candidates;
  int found = 0;
  search.ForEachWithin(target, reach2, [&](int j) {
    if (j == first) return;
    const double bound = search.FirstBound(target, j);
    const double limit = slack(best);
    if (bound > reach2 || bound > limit * limit) return;  // the factor is at least 1
    const double factor = Factor(aim, j);
    if (bound * factor * factor <= limit * limit) candidates[found++] = {bound * factor * factor, factor, j};
  });
  std::sort(candidates.begin(), candidates.begin() + found,
            [](const Candidate& p, const Candidate& q) { return p.bound < q.bound; });
  for (int k = 0; k < found; ++k) {
    const Candidate& c = candidates[k];
    const double limit = slack(best);
    if (c.bound > limit * limit) break;
    const double bound = search.SecondBound(target, c.index);
    if (bound > reach2 || bound * c.factor * c.factor > limit * limit) continue;
    const double away = search.Distance(target, c.index);
    if (away > reach) continue;
    const double d = away * c.factor;
    if (d < best || (d == best && c.index < result)) best = d, result = c.index;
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

#include "matching/perceptual_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tintmill {
namespace {

constexpr double kPow25To7 = 6103515625.0;  // 25^7

double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// The largest lightness weight S_L of CIEDE2000 (at L = 0 or 100), rounded up.
constexpr double kMaxSl = 1.7471;

// S_L for a mean lightness.
double Sl(double meanL) {
  const double l50 = (meanL - 50) * (meanL - 50);
  return 1 + 0.015 * l50 / std::sqrt(20 + l50);
}

// Lower bounds of CIEDE2000 that skip the costly terms. The lightness term stands
// alone: the rest of the sum, x^2 + y^2 + R_T x y with |R_T| <= 2, is never negative.
// And x^2 + y^2 >= (dC'^2 + dH'^2) / S_C^2 (S_H <= S_C, as T < 3), where dC'^2 + dH'^2 is
// the squared distance in the (a', b) plane, while the rotation term takes at most
// |R_T| / 2 = R_C sin(2 dTheta) / 2 <= R_C * 0.8661 / 2 of it.
double SquaredChromaBound(const Coords& t, double tChroma, double a, double b, double chroma) {
  const double meanC7 = Pow7((tChroma + chroma) / 2);
  const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + kPow25To7)));
  const double ta = (1 + g) * t.a, ea = (1 + g) * a;
  const double meanCp = (std::hypot(ta, t.b) + std::hypot(ea, b)) / 2;
  const double meanCp7 = Pow7(meanCp);
  const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + kPow25To7));
  const double kept = 1 - rc * 0.8661 / 2;
  const double sc = 1 + 0.045 * meanCp;
  const double da = ta - ea, db = t.b - b;
  return kept * (da * da + db * db) / (sc * sc);
}

// A bound is computed with rounding errors far below this; an entry is skipped only when
// its bound exceeds the best distance by more, so it could never have won nor tied.
double Slack(double best) { return 1e-9 * (1 + best); }

}  // namespace

PaletteCoords PaletteCoordsOf(const BasePalette& base, Metric metric) {
  PaletteCoords coords;
  for (int j = 0; j < kColours; ++j) coords[j] = MetricCoords(metric, base[j].Red, base[j].Green, base[j].Blue);
  return coords;
}

std::uint8_t PlainNearest(const PaletteCoords& palette, Metric metric, const EntrySet& excluded, const Coords& target) {
  const bool skip = !excluded.all();
  double best = std::numeric_limits<double>::infinity();
  int result = 0;
  for (int j = 0; j < kColours; ++j) {
    if (skip && excluded[j]) continue;
    const double d = MetricDistance(metric, target, palette[j]);
    if (d < best) {
      best = d;
      result = j;
    }
  }
  return static_cast<std::uint8_t>(result);
}

PerceptualSearch::PerceptualSearch(const BasePalette& base, Metric metric, const EntrySet& excluded)
    : metric_(metric), excluded_(excluded.all() ? EntrySet() : excluded), coords_(PaletteCoordsOf(base, metric)) {
  if (metric_ != Metric::Ciede2000) return;
  for (int j = 0; j < kColours; ++j) {
    if (excluded_[j]) continue;
    const Coords& c = coords_[j];
    byLightness_.push_back({c.L, c.a, c.b, std::hypot(c.a, c.b), j});
  }
  std::stable_sort(byLightness_.begin(), byLightness_.end(), [](const Entry& p, const Entry& q) { return p.L < q.L; });
}

std::uint8_t PerceptualSearch::Nearest(double red, double green, double blue, int hint) const {
  const Coords target = MetricCoords(metric_, red, green, blue);
  if (metric_ == Metric::Ciede2000) return NearestCiede2000(target, hint);
  return PlainNearest(coords_, metric_, excluded_, target);
}

// From the target's lightness outward in both directions, nearer lightness first; a side
// ends where even the lightness term alone passes the best distance found.
std::uint8_t PerceptualSearch::NearestCiede2000(const Coords& target, int hint) const {
  double best = std::numeric_limits<double>::infinity();
  int result = kColours;
  if (hint >= 0 && hint < kColours && !excluded_[hint]) {
    best = Ciede2000(target, coords_[hint]);
    result = hint;
  }
  const double tChroma = std::hypot(target.a, target.b);
  const int count = static_cast<int>(byLightness_.size());
  int up = static_cast<int>(std::lower_bound(byLightness_.begin(), byLightness_.end(), target.L,
                                             [](const Entry& e, double l) { return e.L < l; }) -
                            byLightness_.begin());
  int down = up - 1;
  while (up < count || down >= 0) {
    const double reach = (best + Slack(best)) * kMaxSl;
    const bool upOpen = up < count && byLightness_[up].L - target.L <= reach;
    const bool downOpen = down >= 0 && target.L - byLightness_[down].L <= reach;
    if (!upOpen && !downOpen) break;
    const bool takeUp = upOpen && (!downOpen || byLightness_[up].L - target.L <= target.L - byLightness_[down].L);
    const Entry& e = byLightness_[takeUp ? up++ : down--];
    if (e.index == result) continue;
    const double limit = best + Slack(best);
    const double lightness = (e.L - target.L) / Sl((e.L + target.L) / 2);
    const double lightness2 = lightness * lightness;
    if (lightness2 > limit * limit) continue;
    if (lightness2 + SquaredChromaBound(target, tChroma, e.a, e.b, e.chroma) > limit * limit) continue;
    const double d = Ciede2000(target, coords_[e.index]);
    if (d < best || (d == best && e.index < result)) {
      best = d;
      result = e.index;
    }
  }
  return static_cast<std::uint8_t>(result);
}

}  // namespace tintmill

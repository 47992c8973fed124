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

constexpr double kNone = std::numeric_limits<double>::infinity();  // a side with no entry left

// S_L for a mean lightness.
double Sl(double meanL) {
  const double l50 = (meanL - 50) * (meanL - 50);
  return 1 + 0.015 * l50 / std::sqrt(20 + l50);
}

// A lower bound of the square of CIEDE2000 without its lightness term, cheaper than the
// formula. With x = dC'/S_C and y = dH'/S_H the rest of the sum is x^2 + y^2 + R_T x y,
// at least (1 - |R_T| / 2)(x^2 + y^2) since |x y| <= (x^2 + y^2) / 2. dH'^2 is the
// squared distance in the (a', b) plane less dC'^2, and S_H <= 1 + 0.015 * 1.93 C' as
// T < 1.93. |R_T| = R_C sin(2 dTheta) <= R_C sin(60 deg); but where the mean hue lies
// more than 60 degrees from 275 (the hue arc between the two colours keeps that far from
// it), dTheta < 0.0946 degrees and sin(2 dTheta) < 0.0034.
double SquaredChromaBound(const Coords& t, double tChroma, double a, double b, double chroma) {
  const double meanC7 = Pow7((tChroma + chroma) / 2);
  const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + kPow25To7)));
  const double ta = (1 + g) * t.a, ea = (1 + g) * a;
  const double tc = std::sqrt(ta * ta + t.b * t.b), ec = std::sqrt(ea * ea + b * b);
  const double meanCp = (tc + ec) / 2;
  const double sc = 1 + 0.045 * meanCp;
  const double shMax = 1 + 0.015 * 1.93 * meanCp;
  const double da = ta - ea, db = t.b - b;
  const double dc = ec - tc;
  const double dh2 = std::max(0.0, da * da + db * db - dc * dc);
  const double rest = dc * dc / (sc * sc) + dh2 / (shMax * shMax);
  if (tc == 0 || ec == 0) return rest;  // no hue difference, so no rotation term
  // The blue hue 275 degrees, and how close the hue arc from target to entry comes to it.
  constexpr double kBlueA = 0.0871557427, kBlueB = -0.9961946981;
  const double cross = ta * b - t.b * ea, dot = ta * ea + t.b * b;
  const bool clearArc = dot > 0 || std::fabs(cross) > 1e-9 * tc * ec;
  const bool endsFar = ta * kBlueA + t.b * kBlueB < 0.49 * tc && ea * kBlueA + b * kBlueB < 0.49 * ec;
  const double fromTarget = ta * kBlueB - t.b * kBlueA, toEntry = kBlueA * b - kBlueB * ea;
  const bool blueInside = cross >= 0 ? fromTarget >= 0 && toEntry >= 0 : fromTarget <= 0 && toEntry <= 0;
  if (clearArc && endsFar && !blueInside) return (1 - 0.0034) * rest;  // R_C <= 2
  const double meanCp7 = Pow7(meanCp);
  const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + kPow25To7));
  return (1 - rc * 0.8661 / 2) * rest;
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

std::uint8_t PerceptualSearch::Nearest(double red, double green, double blue, int hint, int seed) const {
  const Coords target = MetricCoords(metric_, red, green, blue);
  if (metric_ == Metric::Ciede2000) return NearestCiede2000(target, hint, seed);
  return PlainNearest(coords_, metric_, excluded_, target);
}

// From the target's lightness outward in both directions, nearer lightness first; a side
// ends where even the lightness term alone passes the best distance found.
std::uint8_t PerceptualSearch::NearestCiede2000(const Coords& target, int hint, int seed) const {
  double best = std::numeric_limits<double>::infinity();
  int result = kColours;
  if (hint >= 0 && hint < kColours && !excluded_[hint]) {
    best = Ciede2000(target, coords_[hint]);
    result = hint;
  }
  if (seed >= 0 && seed < kColours && seed != result && !excluded_[seed]) {
    const double d = Ciede2000(target, coords_[seed]);
    if (d < best || (d == best && seed < result)) best = d, result = seed;
  }
  const double tChroma = std::hypot(target.a, target.b);
  const int count = static_cast<int>(byLightness_.size());
  int up = static_cast<int>(std::lower_bound(byLightness_.begin(), byLightness_.end(), target.L,
                                             [](const Entry& e, double l) { return e.L < l; }) -
                            byLightness_.begin());
  int down = up - 1;
  // The lightness term grows with the lightness difference on either side of the target
  // (S_L changes too slowly to undo it), so a side is done at its first entry whose
  // lightness term alone passes the best distance.
  auto lightnessTerm = [&](const Entry& e) {
    const double term = (e.L - target.L) / Sl((e.L + target.L) / 2);
    return term * term;
  };
  double upTerm = up < count ? lightnessTerm(byLightness_[up]) : kNone;
  double downTerm = down >= 0 ? lightnessTerm(byLightness_[down]) : kNone;
  while (true) {
    const double limit = best + Slack(best);
    const double limit2 = limit * limit;
    if (upTerm > limit2) upTerm = kNone;
    if (downTerm > limit2) downTerm = kNone;
    if (upTerm == kNone && downTerm == kNone) break;
    const bool takeUp = upTerm <= downTerm;
    const Entry& e = byLightness_[takeUp ? up : down];
    const double lightness2 = takeUp ? upTerm : downTerm;
    if (takeUp) {
      ++up;
      upTerm = up < count ? lightnessTerm(byLightness_[up]) : kNone;
    } else {
      --down;
      downTerm = down >= 0 ? lightnessTerm(byLightness_[down]) : kNone;
    }
    if (e.index == result) continue;
    if (lightness2 + SquaredChromaBound(target, tChroma, e.a, e.b, e.chroma) > limit2) continue;
    const double d = Ciede2000(target, coords_[e.index]);
    if (d < best || (d == best && e.index < result)) {
      best = d;
      result = e.index;
    }
  }
  return static_cast<std::uint8_t>(result);
}

}  // namespace tintmill

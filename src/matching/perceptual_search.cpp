#include "matching/perceptual_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tintmill {
namespace {

constexpr double kPow25To7 = 6103515625.0;  // 25^7

double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Half-planes of hue, 180 degrees each, that keep clear of 215..335 degrees (60 degrees
// either side of the blue 275, where the rotation term lives) whatever G in 0..0.5 makes
// of a' = (1 + G) a: bit 0 hues 0..180 (b >= 0); bit 1 hues 34..214; bit 2 hues 336..156,
// strictly inside so that two of them are less than 180 degrees apart. Two colours that
// share one have their mean hue in it, at least 61 degrees from 275.
int HueSides(double a, double b) {
  constexpr double kSin34 = 0.5591929035, kCos34 = 0.8290375726;
  constexpr double kSin24 = 0.4067366431, kCos24 = 0.9135454576;
  int sides = b >= 0 ? 1 : 0;
  if ((a <= 0 ? -a : -1.5 * a) * kSin34 + b * kCos34 >= 0) sides |= 2;
  if ((a >= 0 ? a : 1.5 * a) * kSin24 + b * kCos24 > 1e-6 * (std::fabs(a) + std::fabs(b))) sides |= 4;
  return sides;
}

// A first lower bound of the rest of the squared sum (the chroma and hue terms), without
// square roots, from the chromas C of both. dC'^2 + dH'^2 is the squared distance in the
// (a', b) plane, at least that in (a, b) as a' = (1 + G) a with G >= 0; S_H <= S_C (as
// T <= 1.5725), and S_C <= 1 + 0.045 (1 + G) mean C as C' <= (1 + G) C, G falling with
// the mean C: at most 0.5, 0.1465 from 25 on, 0.0222 from 35, 0.002 from 50. The
// rotation term takes at most |R_T| / 2 of that away: almost nothing where the two share
// a hue side (sin(2 dTheta) < 0.0034), else at most R_C sin(60) / 2, R_C bounded through
// the mean C': 0.176 up to 12.5, 0.833 up to 20, 2 above.
// As a fraction, so that a search compares it without dividing.
struct Fraction {
  double numerator, denominator;
};

template <typename Entry>
Fraction FirstChromaBound(const Coords& t, double tChroma, int tSides, const Entry& e) {
  const double da = t.a - e.a, db = t.b - e.b;
  const double mean = (tChroma + e.chroma) / 2;
  const double meanUpper = mean * (mean >= 50 ? 1.002 : mean >= 35 ? 1.0222 : mean >= 25 ? 1.1465 : 1.5);
  const double sc = 1 + 0.045 * meanUpper;
  double kept = 0.13;
  if ((tSides & e.sides) != 0) kept = 1 - 0.0034;
  else if (meanUpper <= 12.5) kept = 0.92;
  else if (meanUpper <= 20) kept = 0.63;
  return {kept * (da * da + db * db), sc * sc};
}

// The lightness bound below, as a fraction.
Fraction LightnessFraction(double targetL, double entryL) {
  const double dl = entryL - targetL;
  const double sl = 1 + 0.015 * std::fabs((entryL + targetL) / 2 - 50);
  return {dl * dl, sl * sl};
}

// A lower bound of the square of CIEDE2000 without its lightness term, cheaper than the
// formula. With x = dC'/S_C and y = dH'/S_H the rest of the sum is x^2 + y^2 + R_T x y,
// at least (1 - |R_T| / 2)(x^2 + y^2) since |x y| <= (x^2 + y^2) / 2. dH'^2 is the
// squared distance in the (a', b) plane less dC'^2, and S_H <= 1 + 0.015 * 1.58 C' as
// T <= 1.5725 (its maximum over all hues). |R_T| = R_C sin(2 dTheta) <= R_C sin(60 deg); but where the mean hue lies
// more than 60 degrees from 275 (the hue arc between the two colours keeps that far from
// it), dTheta < 0.0946 degrees and sin(2 dTheta) < 0.0034.
double SquaredChromaBound(const Coords& t, double tChroma, double a, double b, double chroma) {
  const double meanC7 = Pow7((tChroma + chroma) / 2);
  const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + kPow25To7)));
  const double ta = (1 + g) * t.a, ea = (1 + g) * a;
  const double tc = std::sqrt(ta * ta + t.b * t.b), ec = std::sqrt(ea * ea + b * b);
  const double meanCp = (tc + ec) / 2;
  const double sc = 1 + 0.045 * meanCp;
  const double shMax = 1 + 0.015 * 1.58 * meanCp;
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

// A lower bound of CIEDE2000's squared lightness term without square roots:
// S_L <= 1 + 0.015 |mean L - 50|, as l50 / sqrt(20 + l50) <= sqrt(l50). It grows with the
// lightness difference on either side of the target (S_L grows too slowly to undo it).
double PerceptualSearch::LightnessBound(double targetL, double entryL) {
  const Fraction term = LightnessFraction(targetL, entryL);
  return term.numerator / term.denominator;
}

PerceptualSearch::Ciede2000Target PerceptualSearch::TargetOf(const Coords& lab) {
  return {lab, std::hypot(lab.a, lab.b), HueSides(lab.a, lab.b)};
}

double PerceptualSearch::Distance(const Ciede2000Target& target, int j) const {
  return Ciede2000(target.lab, target.chroma, coords_[j], chroma_[j]);
}

double PerceptualSearch::FirstBound(const Ciede2000Target& target, int j) const {
  const Entry& e = byLightness_[rank_[j]];
  const Fraction chroma = FirstChromaBound(target.lab, target.chroma, target.sides, e);
  return LightnessBound(target.lab.L, e.L) + chroma.numerator / chroma.denominator;
}

double PerceptualSearch::SecondBound(const Ciede2000Target& target, int j) const {
  const Entry& e = byLightness_[rank_[j]];
  return LightnessBound(target.lab.L, e.L) + SquaredChromaBound(target.lab, target.chroma, e.a, e.b, e.chroma);
}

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
  for (int j = 0; j < kColours; ++j) chroma_[j] = std::hypot(coords_[j].a, coords_[j].b);
  // An entry of the same colour as one before it that stays is never the answer (it is
  // exactly as near, at a higher index), so only the first of each colour is searched.
  std::array<std::uint32_t, kColours> colours{};
  for (int j = 0; j < kColours; ++j) {
    const auto channel = [](int v) { return static_cast<std::uint32_t>(v) & 0x3FFu; };
    colours[j] = channel(base[j].Red) << 20 | channel(base[j].Green) << 10 | channel(base[j].Blue);
  }
  std::array<int, kColours> order{};
  for (int j = 0; j < kColours; ++j) order[j] = j;
  std::sort(order.begin(), order.end(),
            [&](int p, int q) { return colours[p] != colours[q] ? colours[p] < colours[q] : p < q; });
  EntrySet repeated;
  int previous = -1;
  for (int j : order) {
    if (excluded_[j]) continue;
    if (previous >= 0 && base[previous].Red == base[j].Red && base[previous].Green == base[j].Green &&
        base[previous].Blue == base[j].Blue)
      repeated.set(j);
    else previous = j;
  }
  for (int j = 0; j < kColours; ++j) {
    if (excluded_[j] || repeated[j]) continue;
    const Coords& c = coords_[j];
    byLightness_.push_back({c.L, c.a, c.b, chroma_[j], j, HueSides(c.a, c.b)});
  }
  std::stable_sort(byLightness_.begin(), byLightness_.end(), [](const Entry& p, const Entry& q) { return p.L < q.L; });
  for (int k = 0; k < static_cast<int>(byLightness_.size()); ++k) rank_[byLightness_[k].index] = k;
}

std::uint8_t PerceptualSearch::Nearest(double red, double green, double blue, int hint, int seed) const {
  const Coords target = MetricCoords(metric_, red, green, blue);
  if (metric_ == Metric::Ciede2000) return NearestCiede2000(target, hint, seed);
  return PlainNearest(coords_, metric_, excluded_, target);
}

// From the target's lightness outward in both directions; a side ends where even the
// lightness term alone passes the best distance of the hint or seed.
// Each entry on the way must pass two bounds, the first without square roots; those that
// pass are measured in the order of their bounds, until the next bound passes the best.
std::uint8_t PerceptualSearch::NearestCiede2000(const Coords& target, int hint, int seed) const {
  const double tChroma = std::hypot(target.a, target.b);
  const int tSides = HueSides(target.a, target.b);
  double best = std::numeric_limits<double>::infinity();
  int result = kColours;
  auto measure = [&](int index) {
    const double d = Ciede2000(target, tChroma, coords_[index], chroma_[index]);
    if (d < best || (d == best && index < result)) best = d, result = index;
  };
  if (hint >= 0 && hint < kColours && !excluded_[hint]) measure(hint);
  if (result == kColours && seed >= 0 && seed < kColours && !excluded_[seed]) measure(seed);
  const double limit = best + Slack(best);
  const double limit2 = limit * limit;

  const int count = static_cast<int>(byLightness_.size());
  const int up = static_cast<int>(std::lower_bound(byLightness_.begin(), byLightness_.end(), target.L,
                                                   [](const Entry& e, double l) { return e.L < l; }) -
                                  byLightness_.begin());
  struct Candidate {
    double bound;
    const Entry* entry;
  };
  std::array<Candidate, kColours> candidates;
  int found = 0;
  // Both bounds compared multiplied out, without dividing; the lightness term kept.
  auto within = [&](const Entry& e) {
    const Fraction lightness = LightnessFraction(target.L, e.L);
    if (lightness.numerator > limit2 * lightness.denominator) return false;
    const Fraction chroma = FirstChromaBound(target, tChroma, tSides, e);
    if (e.index != result && lightness.numerator * chroma.denominator + chroma.numerator * lightness.denominator <=
                                 limit2 * lightness.denominator * chroma.denominator)
      candidates[found++] = {lightness.numerator / lightness.denominator, &e};
    return true;
  };
  for (int k = up; k < count && within(byLightness_[k]); ++k) {
  }
  for (int k = up - 1; k >= 0 && within(byLightness_[k]); --k) {
  }
  // The second bounds in a loop of their own, whose square roots overlap.
  int kept = 0;
  for (int k = 0; k < found; ++k) {
    const Entry& e = *candidates[k].entry;
    const double bound = candidates[k].bound + SquaredChromaBound(target, tChroma, e.a, e.b, e.chroma);
    if (bound <= limit2) candidates[kept++] = {bound, &e};
  }
  found = kept;
  std::sort(candidates.begin(), candidates.begin() + found,
            [](const Candidate& p, const Candidate& q) { return p.bound < q.bound; });
  for (int k = 0; k < found; ++k) {
    const double reach = best + Slack(best);
    if (candidates[k].bound > reach * reach) break;
    measure(candidates[k].entry->index);
  }
  return static_cast<std::uint8_t>(result);
}

}  // namespace tintmill

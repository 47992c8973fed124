#include "matching/perceptual_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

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

// The hue angle of (a, b) in degrees, 0..360.
double HueDegrees(double a, double b) {
  const double h = std::atan2(b, a) * (180 / 3.14159265358979323846);
  return h < 0 ? h + 360 : h;
}

// An upper bound of sin(2 dTheta), dTheta = 30 exp(-(psi / 25)^2) degrees, from a lower
// bound z of (psi / 25)^2, psi the mean hue's distance from the blue 275 degrees.
// Without transcendental functions: exp(-z) is at most one over its series to z^5 / 120,
// and sin x at most x - x^3 / 6 + x^5 / 120; each coefficient rounded the safe way.
double RotationSine(double z) {
  const double series = 1 + z * (1 + z * (0.5 + z * (0.16666666 + z * (0.041666666 + z * 0.0083333333))));
  const double x = 1.0471975512 / series;  // 2 dTheta in radians, at most
  const double x2 = x * x;
  return std::min(0.8661, x * (1 - x2 * (0.16666666 - x2 * 0.0083334)));
}

// A first lower bound of the rest of the squared sum (the chroma and hue terms), without
// square roots, from the chromas C of both. dC'^2 + dH'^2 is the squared distance in the
// (a', b) plane, at least that in (a, b) as a' = (1 + G) a with G >= 0; S_H <= S_C (as
// T <= 1.5725), and S_C <= 1 + 0.045 (1 + G) mean C as C' <= (1 + G) C, G falling with
// the mean C (ChromaStep below).
// As a fraction, so that a search compares it without dividing; the rotation term's
// share apart (FirstKept), since most entries pass or fail whatever it is.
struct Fraction {
  double numerator, denominator;
};

// Per whole mean chroma m, bounds that hold for every mean chroma C from m to m + 1, as G
// falls with it: 1 + G(m), the turn of a hue by a' = (1 + G) a toward the a axis
// (atan(sqrt(1 + G)) - atan(1 / sqrt(1 + G)) degrees) and R_C at a mean C' of at most
// (m + 1)(1 + G(m)). The last step holds for every greater mean chroma too. And per half
// degree of psi, the mean hue's distance from the blue 275 degrees, sin(2 dTheta) at its
// lower end (dTheta falls as psi grows). Each value a little above what it bounds.
struct ChromaStep {
  double grow, turn, rc;
};

struct Ciede2000Tables {
  std::array<ChromaStep, 160> steps;
  std::array<double, 361> rotation;
};

const Ciede2000Tables& Tables() {
  static const Ciede2000Tables tables = [] {
    constexpr double kDegrees = 180 / 3.14159265358979323846;
    const auto rc = [](double meanCp) { return 2 * std::sqrt(Pow7(meanCp) / (Pow7(meanCp) + kPow25To7)); };
    Ciede2000Tables t{};
    for (int m = 0; m < static_cast<int>(t.steps.size()); ++m) {
      const double g = 0.5 * (1 - std::sqrt(Pow7(m) / (Pow7(m) + kPow25To7)));
      const double root = std::sqrt(1 + g);
      const bool last = m + 1 == static_cast<int>(t.steps.size());
      t.steps[m] = {(1 + g) * (1 + 1e-12), (std::atan(root) - std::atan(1 / root)) * kDegrees * (1 + 1e-12) + 1e-12,
                    last ? 2.0 : std::min(2.0, rc((m + 1) * (1 + g)) * (1 + 1e-12))};
    }
    for (int i = 0; i < static_cast<int>(t.rotation.size()); ++i) {
      const double psi = i / 2.0;
      t.rotation[i] = std::sin(2 * 30 * std::exp(-(psi / 25) * (psi / 25)) / kDegrees) * (1 + 1e-12) + 1e-15;
    }
    return t;
  }();
  return tables;
}

const ChromaStep& StepOf(const Ciede2000Tables& tables, double meanChroma) {
  constexpr int kLast = static_cast<int>(std::tuple_size_v<decltype(tables.steps)>) - 1;
  return tables.steps[meanChroma >= 0 && meanChroma < kLast ? static_cast<int>(meanChroma) : kLast];
}

template <typename Target, typename Entry>
inline Fraction FirstChromaBound(const Ciede2000Tables& tables, const Target& t, const Entry& e) {
  const double da = t.lab.a - e.a, db = t.lab.b - e.b;
  const double mean = (t.chroma + e.chroma) / 2;
  const double sc = 1 + 0.045 * mean * StepOf(tables, mean).grow;
  return {da * da + db * db, sc * sc};
}

// The share of the first bound that the rotation term R_T x y (R_T <= 0) leaves at least.
// All of it where dC' and dH' clearly differ in sign: dH' has the sign of the cross
// product of the two colours (a' = (1 + G) a keeps it), dC' that of the difference of
// C'^2 = (1 + G)^2 a^2 + b^2, known where it is the same at G = 0 and at the largest G.
// Else 1 - |R_T| / 2: sin(2 dTheta) < 0.0034 where the two share a hue side (R_C <= 2);
// else bounded from the mean of the plain hues, which the formula's mean hue lies within
// the largest turn of while their arc is short enough that its image stays below 180
// degrees; else by sin(60 degrees).
// tHue: the target's hue in degrees, 0..360.
template <typename Target, typename Entry>
double FirstKept(const Ciede2000Tables& tables, const Target& t, double tHue, const Entry& e) {
  if (t.chroma == 0 || e.chroma == 0) return 1;  // no hue difference
  if ((t.sides & e.sides) != 0) return 1 - 0.0034;
  const ChromaStep& step = StepOf(tables, (t.chroma + e.chroma) / 2);
  const double cross = t.lab.a * e.b - t.lab.b * e.a;
  const double ca = e.a * e.a - t.lab.a * t.lab.a, cb = e.b * e.b - t.lab.b * t.lab.b;
  const double atZero = ca + cb, atMost = step.grow * step.grow * ca + cb;
  const double clear = 1e-9 * (t.chroma * t.chroma + e.chroma * e.chroma);
  if (std::fabs(cross) > 1e-9 * t.chroma * e.chroma &&
      (atZero > clear ? atMost > clear && cross < 0 : atZero < -clear && atMost < -clear && cross > 0))
    return 1;
  double arc = e.hue - tHue;
  if (arc > 180) arc -= 360;
  else if (arc < -180) arc += 360;
  if (std::fabs(arc) >= 180 - 2 * step.turn - 1e-6) return 1 - step.rc * 0.8661 / 2;
  double psi = std::fabs(tHue + arc / 2 - 275);
  if (psi > 180) psi = std::fabs(360 - psi);
  psi -= step.turn + 1e-6;
  const int at = psi > 0 ? (psi < 180 ? static_cast<int>(2 * psi) : 360) : 0;
  return 1 - step.rc * tables.rotation[at] / 2;
}

// The smallest share FirstKept gives: 1 - 2 * 0.8661 / 2.
constexpr double kLeastKept = 0.13;

// A share as FirstKept's but quicker to find and less close: where the two share no hue
// side, the least that R_C's bound allows.
template <typename Target, typename Entry>
double QuickKept(const Ciede2000Tables& tables, const Target& t, const Entry& e) {
  if ((t.sides & e.sides) != 0) return 1 - 0.0034;
  return 1 - StepOf(tables, (t.chroma + e.chroma) / 2).rc * 0.8661 / 2;
}

// The lightness bound below, as a fraction.
Fraction LightnessFraction(double targetL, double entryL) {
  const double dl = entryL - targetL;
  const double sl = 1 + 0.015 * std::fabs((entryL + targetL) / 2 - 50);
  return {dl * dl, sl * sl};
}

// An upper bound of |R_T| = R_C sin(2 dTheta) from the mean hue's direction w (the sum
// of both hues' unit vectors, whose short-arc bisector the formula's mean hue is), with
// psi^2 >= 2 (1 - cos psi) in radians. The margin on psi^2 covers the rounding of w, of
// cos psi and of the formula's atan2 many times over.
double RotationBound(double wa, double wb, double rc) {
  constexpr double kBlueA = 0.0871557427, kBlueB = -0.9961946981;  // the hue 275 degrees
  constexpr double kZPerRadian2 = 180.0 / 3.14159265358979 * 180.0 / 3.14159265358979 / 625;
  const double cosPsi = (wa * kBlueA + wb * kBlueB) / std::sqrt(wa * wa + wb * wb);
  return rc * RotationSine(std::max(0.0, kZPerRadian2 * (2 * (1 - cosPsi) - 1e-8)));
}

// A lower bound of the square of CIEDE2000 without its lightness term, cheaper than the
// formula. With x = dC'/S_C and y = dH'/S_H the rest of the sum is x^2 + y^2 + R_T x y.
// R_T <= 0, so where dC' and dH' clearly differ in sign the rotation term only adds;
// else the rest is at least (1 - |R_T| / 2)(x^2 + y^2) since |x y| <= (x^2 + y^2) / 2.
// dH'^2 is the squared distance in the (a', b) plane less dC'^2 (dH' has the sign of
// the cross product of the two, a' = (1 + G) a keeping it), and
// S_H <= 1 + 0.015 * 1.58 C' as T <= 1.5725 (its maximum over all hues).
// Where the hue arc between the two keeps more than 60 degrees from 275 (so does their
// mean hue), dTheta < 0.0946 degrees and sin(2 dTheta) < 0.0034; else |R_T| is bounded
// from the mean hue's direction, unless the two hues are almost opposite (where the
// formula's choice of mean hue turns on rounding): there by R_C sin(60 degrees).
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
  const double cross = ta * b - t.b * ea, dot = ta * ea + t.b * b;
  const bool clearCross = std::fabs(cross) > 1e-9 * tc * ec;
  if (clearCross && std::fabs(dc) > 1e-9 * (tc + ec) && (cross > 0) != (dc > 0)) return rest;
  // The blue hue 275 degrees, and how close the hue arc from target to entry comes to it.
  constexpr double kBlueA = 0.0871557427, kBlueB = -0.9961946981;
  const bool clearArc = dot > 0 || clearCross;
  const bool endsFar = ta * kBlueA + t.b * kBlueB < 0.49 * tc && ea * kBlueA + b * kBlueB < 0.49 * ec;
  const double fromTarget = ta * kBlueB - t.b * kBlueA, toEntry = kBlueA * b - kBlueB * ea;
  const bool blueInside = cross >= 0 ? fromTarget >= 0 && toEntry >= 0 : fromTarget <= 0 && toEntry <= 0;
  if (clearArc && endsFar && !blueInside) return (1 - 0.0034) * rest;  // R_C <= 2
  const double meanCp7 = Pow7(meanCp);
  const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + kPow25To7)) * (1 + 1e-9);
  if (dot <= 0 && std::fabs(cross) <= 1e-4 * tc * ec) return (1 - rc * 0.8661 / 2) * rest;
  return (1 - RotationBound(ta / tc + ea / ec, t.b / tc + b / ec, rc) / 2) * rest;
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
  const Ciede2000Tables& tables = Tables();
  const Fraction chroma = FirstChromaBound(tables, target, e);
  return LightnessBound(target.lab.L, e.L) + QuickKept(tables, target, e) * chroma.numerator / chroma.denominator;
}

double PerceptualSearch::CloserFirstBound(const Ciede2000Target& target, int j) const {
  const Entry& e = byLightness_[rank_[j]];
  const Ciede2000Tables& tables = Tables();
  const Fraction chroma = FirstChromaBound(tables, target, e);
  return LightnessBound(target.lab.L, e.L) +
         FirstKept(tables, target, HueDegrees(target.lab.a, target.lab.b), e) * chroma.numerator / chroma.denominator;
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
    byLightness_.push_back(
        {c.L, c.a, c.b, chroma_[j], chroma_[j] == 0 ? 0 : HueDegrees(c.a, c.b), j, HueSides(c.a, c.b)});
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
  const Ciede2000Target prepared = TargetOf(target);
  const double tChroma = prepared.chroma;
  const Ciede2000Tables& tables = Tables();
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
  // The window of lightness first, then the first bounds over it in one loop, compared
  // multiplied out, without dividing; the lightness term kept.
  auto near = [&](const Entry& e) {
    const Fraction lightness = LightnessFraction(target.L, e.L);
    return lightness.numerator <= limit2 * lightness.denominator;
  };
  int low = up, high = up;
  while (high < count && near(byLightness_[high])) ++high;
  while (low > 0 && near(byLightness_[low - 1])) --low;
  // Without branches on the data: each entry is kept as a candidate, left for its
  // rotation share to decide, or dropped, by where its bound falls.
  std::array<const Entry*, kColours> open;
  int opened = 0;
  auto rest = [&](const Entry& e, double& room) {
    const Fraction lightness = LightnessFraction(target.L, e.L);
    const Fraction chroma = FirstChromaBound(tables, prepared, e);
    room = (limit2 * lightness.denominator - lightness.numerator) * chroma.denominator;
    return chroma.numerator * lightness.denominator;
  };
  for (int k = low; k < high; ++k) {
    const Entry& e = byLightness_[k];
    double room;
    const double full = rest(e, room);
    const bool other = e.index != result, sure = full <= room;
    candidates[found].entry = &e;
    found += other & sure;
    open[opened] = &e;
    opened += other & !sure & (kLeastKept * full <= room);
  }
  // The target's hue (an atan2) only where an entry is left open.
  const double tHue = opened > 0 ? HueDegrees(target.a, target.b) : 0;
  for (int k = 0; k < opened; ++k) {
    const Entry& e = *open[k];
    double room;
    if (FirstKept(tables, prepared, tHue, e) * rest(e, room) <= room) candidates[found++].entry = &e;
  }
  // The second bounds in a loop of their own, whose square roots overlap.
  int kept = 0;
  for (int k = 0; k < found; ++k) {
    const Entry& e = *candidates[k].entry;
    const double bound = LightnessBound(target.L, e.L) + SquaredChromaBound(target, tChroma, e.a, e.b, e.chroma);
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

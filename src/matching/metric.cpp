/*
 * Measures how far apart two colours are by a chosen metric. MetricCoords turns 0..255 channels
 * into the coordinates the metric works in, and MetricDistance compares two such triples, which
 * must both come from the same metric. Ciede2000 returns a true distance while the other metrics
 * return squared ones, so results order colours within one metric but can't be compared across
 * metrics. The functions keep no state.
 */
#include "matching/metric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tintmill {
namespace {

constexpr double kPow25To7 = 6103515625.0;  // 25^7
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;

double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Hue angle in degrees, 0..360; 0 for a neutral colour.
double Hue(double b, double a) {
  // Also catches a of -0, for which atan2 would give 180 degrees.
  if (a == 0 && b == 0) return 0;
  const double h = std::atan2(b, a) * kDegrees;
  return h < 0 ? h + 360 : h;
}

double SquaredEuclidean(const Coords& p, const Coords& q) {
  const double dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
  return dl * dl + da * da + db * db;
}

// (2 + r/256) dR^2 + 4 dG^2 + (2 + (255 - r)/256) dB^2 with r the mean red: the square of
// the published redmean distance. Exact for integer channels.
double Redmean(const Coords& p, const Coords& q) {
  // L, a and b hold red, green and blue here. A mean red of 0 weighs red by 2 and blue by about 3;
  // at 255 the weights swap.
  const double meanRed = (p.L + q.L) / 2;
  const double dr = p.L - q.L, dg = p.a - q.a, db = p.b - q.b;
  return (2 + meanRed / 256) * dr * dr + 4 * dg * dg + (2 + (255 - meanRed) / 256) * db * db;
}

}  // namespace

std::string_view MetricName(Metric metric) {
  switch (metric) {
    case Metric::Rgb: return "rgb";
    case Metric::Redmean: return "redmean";
    case Metric::Cie76: return "cie76";
    case Metric::Ciede2000: return "ciede2000";
    case Metric::Oklab: return "oklab";
  }
  return "rgb";
}

std::optional<Metric> MetricNamed(std::string_view name) {
  for (Metric metric : kMetrics) {
    // The match is exact, case included, and finds only metrics listed in kMetrics.
    if (MetricName(metric) == name) return metric;
  }
  return std::nullopt;
}

Coords MetricCoords(Metric metric, double red, double green, double blue) {
  switch (metric) {
    case Metric::Rgb:
    case Metric::Redmean: return {red, green, blue};
    case Metric::Cie76:
    case Metric::Ciede2000: return CielabFromLinear(LinearFromSrgb(red, green, blue));
    case Metric::Oklab: return OklabFromLinear(LinearFromSrgb(red, green, blue));
  }
  return {red, green, blue};
}

double MetricDistance(Metric metric, const Coords& target, const Coords& entry) {
  switch (metric) {
    case Metric::Redmean: return Redmean(target, entry);
    case Metric::Ciede2000: return Ciede2000(target, entry);
    case Metric::Rgb:
    case Metric::Cie76:
    case Metric::Oklab: return SquaredEuclidean(target, entry);
  }
  return SquaredEuclidean(target, entry);
}

double Ciede2000(const Coords& first, const Coords& second) {
  return Ciede2000(first, std::hypot(first.a, first.b), second, std::hypot(second.a, second.b));
}

// c1 and c2 must be hypot(a, b) of the unadjusted coordinates; passing them in lets a caller
// compute each colour's chroma once.
double Ciede2000(const Coords& first, double c1, const Coords& second, double c2) {
  const double meanC7 = Pow7((c1 + c2) / 2);
  // Stretches a* by up to half for near-neutral colours and hardly at all for vivid ones: a mean
  // chroma of 25 gives g of about 0.146.
  const double g = 0.5 * (1 - std::sqrt(meanC7 / (meanC7 + kPow25To7)));
  const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
  const double c1p = std::hypot(a1, first.b), c2p = std::hypot(a2, second.b);
  const double h1 = Hue(first.b, a1), h2 = Hue(second.b, a2);
  const bool neutral = c1p * c2p == 0;

  const double dL = second.L - first.L;
  const double dC = c2p - c1p;
  double dh = 0;
  if (!neutral) {
    dh = h2 - h1;
    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(dh / 2 * kRadians);

  const double meanL = (first.L + second.L) / 2;
  const double meanCp = (c1p + c2p) / 2;
  // For a neutral pair the sum stays as it is: a neutral colour's hue is 0, so this is the other
  // colour's hue. Otherwise the mean lies on the shorter arc: 300 and 20 give (320 + 360) / 2 =
  // 340, not 160.
  double meanH = h1 + h2;
  if (!neutral) {
    if (std::fabs(h1 - h2) <= 180) meanH /= 2;
    else if (meanH < 360) meanH = (meanH + 360) / 2;
    else meanH = (meanH - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos((meanH - 30) * kRadians) + 0.24 * std::cos(2 * meanH * kRadians) +
                   0.32 * std::cos((3 * meanH + 6) * kRadians) - 0.20 * std::cos((4 * meanH - 63) * kRadians);
  // Peaks at 30 for a mean hue of 275, so the rt cross term matters mainly among blues.
  const double dTheta = 30 * std::exp(-((meanH - 275) / 25) * ((meanH - 275) / 25));
  const double meanCp7 = Pow7(meanCp);
  const double rc = 2 * std::sqrt(meanCp7 / (meanCp7 + kPow25To7));
  const double l50 = (meanL - 50) * (meanL - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * meanCp;
  const double sh = 1 + 0.015 * meanCp * t;
  const double rt = -std::sin(2 * dTheta * kRadians) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  // rt is never positive, so the cross term can be negative; the max keeps rounding from handing
  // sqrt a value below 0.
  return std::sqrt(std::max(0.0, l * l + c * c + h * h + rt * c * h));
}

}  // namespace tintmill

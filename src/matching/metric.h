// The ways of measuring how near two colours are, each as a space the palette is
// converted into once and a distance between two points of it.
#pragma once

#include <optional>
#include <string_view>

#include "matching/colour_spaces.h"

namespace tintmill {

enum class Metric {
  Rgb,        // the builders' squared RGB distance, in integers
  Redmean,    // RGB weighted by the mean red (Riemersma's low-cost approximation)
  Cie76,      // Euclidean in CIELAB
  Ciede2000,  // CIEDE2000 with kL = kC = kH = 1
  Oklab,      // Euclidean in Oklab
};

inline constexpr Metric kMetrics[] = {Metric::Rgb, Metric::Redmean, Metric::Cie76, Metric::Ciede2000, Metric::Oklab};

std::string_view MetricName(Metric metric);  // "rgb", "redmean", ...
std::optional<Metric> MetricNamed(std::string_view name);

// A colour of 0..255 channels (any real values, clamped) as the point a metric
// measures: sRGB itself for rgb and redmean, CIELAB for cie76 and ciede2000, Oklab.
Coords MetricCoords(Metric metric, double red, double green, double blue);

// The distance between two points of the metric's space, or a value that orders as it
// does: squared for the Euclidean ones. The arguments are taken in the order given
// (target first), since rounding need not be symmetric.
double MetricDistance(Metric metric, const Coords& target, const Coords& entry);

// CIEDE2000 (Sharma, Wu and Dalal 2005) between two CIELAB colours, kL = kC = kH = 1.
double Ciede2000(const Coords& first, const Coords& second);
// The same with each colour's chroma std::hypot(a, b) given, as a search that keeps them
// per entry passes them: the same value to the last bit.
double Ciede2000(const Coords& first, double firstChroma, const Coords& second, double secondChroma);

}  // namespace tintmill

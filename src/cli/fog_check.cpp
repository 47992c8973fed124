/*
 * Averages the base colours that colour map 31 gives the entries that fade, and measures how far
 * that average lies from the distance colour asked for. FogWarning puts the result into words when
 * it passes the threshold. Both need the workspace's tables already built.
 */
#include "cli/fog_check.h"

#include <cmath>
#include <cstdio>

#include "matching/metric.h"

namespace tintmill::cli {
namespace {

std::string Colour(double red, double green, double blue) {
  // Rounded to whole channels, so 79.6,96,128 reads "80,96,128 (#506080)".
  const int r = static_cast<int>(std::lround(red)), g = static_cast<int>(std::lround(green)),
            b = static_cast<int>(std::lround(blue));
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d,%d (#%02X%02X%02X)", r, g, b, r, g, b);
  return text;
}

}  // namespace

RealisedFog MeasureFog(const Workspace& ws, const EntrySet& fullbright) {
  const ColourRec& asked = ws.DistanceColour;
  RealisedFog fog{static_cast<double>(asked.Red), static_cast<double>(asked.Green), static_cast<double>(asked.Blue), 0};
  const std::size_t faded = kColours - fullbright.count();
  // Returns the asked colour with a difference of 0, and keeps the averages below from dividing by
  // zero.
  if (faded == 0) return fog;
  fog.Red = fog.Green = fog.Blue = 0;
  for (std::size_t entry = 0; entry < kColours; ++entry) {
    if (fullbright[entry]) continue;
    const PalEntry& colour = ws.BasePal[ws.ColourMaps[31][entry]];
    fog.Red += colour.Red;
    fog.Green += colour.Green;
    fog.Blue += colour.Blue;
  }
  fog.Red /= static_cast<double>(faded);
  fog.Green /= static_cast<double>(faded);
  fog.Blue /= static_cast<double>(faded);
  // The root turns the metric's value into the straight distance that kFogWarningDeltaE is given
  // in.
  fog.DeltaE = std::sqrt(MetricDistance(Metric::Cie76, MetricCoords(Metric::Cie76, fog.Red, fog.Green, fog.Blue),
                                        MetricCoords(Metric::Cie76, asked.Red, asked.Green, asked.Blue)));
  return fog;
}

std::optional<std::string> FogWarning(const Workspace& ws, const EntrySet& fullbright) {
  const RealisedFog fog = MeasureFog(ws, fullbright);
  // A difference of exactly 10 gives no warning.
  if (fog.DeltaE <= kFogWarningDeltaE) return std::nullopt;
  const ColourRec& asked = ws.DistanceColour;
  return "the distance colour " + Colour(asked.Red, asked.Green, asked.Blue) + " fades into about " +
         Colour(fog.Red, fog.Green, fog.Blue) + ": the base palette holds no colour nearer";
}

}  // namespace tintmill::cli

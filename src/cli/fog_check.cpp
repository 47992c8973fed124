#include "cli/fog_check.h"

#include <cmath>
#include <cstdio>

namespace tintmill::cli {
namespace {

double Linear(double channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

std::string Colour(double red, double green, double blue) {
  const int r = static_cast<int>(std::lround(red)), g = static_cast<int>(std::lround(green)),
            b = static_cast<int>(std::lround(blue));
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d,%d (#%02X%02X%02X)", r, g, b, r, g, b);
  return text;
}

}  // namespace

Lab ToLab(double red, double green, double blue) {
  const double r = Linear(red), g = Linear(green), b = Linear(blue);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE(const Lab& x, const Lab& y) { return std::hypot(x.L - y.L, x.a - y.a, x.b - y.b); }

RealisedFog MeasureFog(const Workspace& ws) {
  RealisedFog fog;
  for (const std::uint8_t index : ws.ColourMaps[31]) {
    const PalEntry& colour = ws.BasePal[index];
    fog.Red += colour.Red;
    fog.Green += colour.Green;
    fog.Blue += colour.Blue;
  }
  fog.Red /= kColours;
  fog.Green /= kColours;
  fog.Blue /= kColours;
  const ColourRec& asked = ws.DistanceColour;
  fog.DeltaE = DeltaE(ToLab(fog.Red, fog.Green, fog.Blue), ToLab(asked.Red, asked.Green, asked.Blue));
  return fog;
}

std::optional<std::string> FogWarning(const Workspace& ws) {
  const RealisedFog fog = MeasureFog(ws);
  if (fog.DeltaE <= kFogWarningDeltaE) return std::nullopt;
  const ColourRec& asked = ws.DistanceColour;
  return "the distance colour " + Colour(asked.Red, asked.Green, asked.Blue) + " fades into about " +
         Colour(fog.Red, fog.Green, fog.Blue) + ": the base palette holds no colour nearer";
}

}  // namespace tintmill::cli

// How well a workspace's fade maps keep the colours they fade, measured in Oklab:
//   hue error: degrees between the hue of the colour and of the entry its fade maps to,
//     over colours with Oklab chroma 0.05 or more; an entry with no hue to speak of
//     (chroma below 0.02) counts as 90 degrees, the error of a hue chosen blindly.
//   chroma kept: the entry's Oklab chroma over the chroma of the faded colour before the
//     fit (the builders' mix), at most 1, over the same colours.
//   lightness error: the mean difference of Oklab lightness between the entry and the
//     faded colour before the fit, to show that the light level holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "matching/colour_spaces.h"
#include "workspace/workspace.h"

namespace tintmill::fade_measure {

inline Coords Oklab(const PalEntry& c) { return OklabFromLinear(LinearFromSrgb(c.Red, c.Green, c.Blue)); }
inline double Chroma(const Coords& lab) { return std::hypot(lab.a, lab.b); }
inline double Hue(const Coords& lab) { return std::atan2(lab.b, lab.a) * 180 / std::numbers::pi; }

struct Measure {
  double hueError = 0, chromaKept = 0, lightnessError = 0;
};

// Over the colours of ws.BasePal, map `level` of ws.ColourMaps toward ws.DistanceColour.
inline Measure Measured(const Workspace& ws, int level) {
  Measure sum;
  int count = 0;
  for (int c = 0; c < kColours; ++c) {
    const Coords own = Oklab(ws.BasePal[c]);
    if (Chroma(own) < 0.05) continue;
    const PalEntry& base = ws.BasePal[c];
    const double t = level / 32.0;
    const Coords mix = OklabFromLinear(LinearFromSrgb(base.Red * (1 - t) + t * ws.DistanceColour.Red,
                                                      base.Green * (1 - t) + t * ws.DistanceColour.Green,
                                                      base.Blue * (1 - t) + t * ws.DistanceColour.Blue));
    const Coords fitted = Oklab(ws.BasePal[ws.ColourMaps[level][c]]);
    double error = 90;
    if (Chroma(fitted) >= 0.02) {
      error = std::fabs(Hue(fitted) - Hue(own));
      if (error > 180) error = 360 - error;
    }
    sum.hueError += error;
    sum.lightnessError += std::fabs(fitted.L - mix.L);
    sum.chromaKept += Chroma(mix) > 0 ? std::min(1.0, Chroma(fitted) / Chroma(mix)) : 1.0;
    ++count;
  }
  if (count > 0) sum.hueError /= count, sum.chromaKept /= count, sum.lightnessError /= count;
  return sum;
}

}  // namespace tintmill::fade_measure

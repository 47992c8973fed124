// A fade toward the distance colour that keeps each colour's hue: dark reds stay red
// where the palette has a dark red, instead of drifting to brown or grey.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "matching/colour_spaces.h"
#include "matching/metric.h"
#include "matching/palette_search.h"
#include "matching/perceptual_search.h"
#include "workspace/workspace.h"

namespace tintmill {

enum class FadeStyle {
  Doom,     // the builders' fade: a mix in sRGB, fitted by the chosen metric
  KeepHue,  // the same light level, the colour's own hue, fitted with hue weighted
};

std::string_view FadeStyleName(FadeStyle style);  // "doom", "keep-hue"
std::optional<FadeStyle> FadeStyleNamed(std::string_view name);

// The Oklab point that colour (r, g, b) aims for at level (0..32) of a fade toward the
// distance colour: the lightness of the builders' mix, the colour's own hue, and the
// colour's chroma for that lightness (scaled with it when darker) or the mix's chroma
// when that is more.
Coords KeepHueTarget(const PalEntry& colour, const ColourRec& distance, int level);

// How much farther an entry of the wrong hue seems: the metric's distance to the target
// grows by the factor 1 + kHueWeight * sin(dh / 2), dh the hue difference in Oklab (90
// degrees for an entry with no hue), less where the target has little chroma; no entry
// more than four times as far as the metric's nearest is chosen, so that the light level
// holds. The weight is the smallest round one that halves the hue error of the doom fade
// at level 16 for every metric, on DOOM's palette and on a saturated one
// (bench/fade_measure.cpp), for an Oklab lightness error of a few hundredths.
inline constexpr double kHueWeight = 24.0;

// The fit of keep-hue targets to a base palette by a metric with hue weighted; the
// excluded entries are never chosen. Lowest index on equal distances.
class KeepHueFit {
 public:
  KeepHueFit(const BasePalette& base, Metric metric, const EntrySet& excluded);
  // The entry for colour (any 0..255 channels) at level 0..32 of its fade toward distance.
  std::uint8_t Fit(const PalEntry& colour, const ColourRec& distance, int level) const;
  // The plain loop that defines it: every entry measured by the metric, in index order.
  std::uint8_t FitPlain(const PalEntry& colour, const ColourRec& distance, int level) const;

 private:
  struct Candidate {
    Coords oklab, inMetric;
    double chroma;
  };
  // What a fit of one colour at one level measures from.
  struct Aim {
    Coords own;        // the colour in Oklab
    double ownChroma;  // and its chroma there
    double hueCounts;  // 0..1
    Coords srgb;       // the target in sRGB, 0..255 channels
    Coords inMetric;   // and in the metric's space
  };
  Aim AimOf(const PalEntry& colour, const ColourRec& distance, int level) const;
  double Factor(const Aim& aim, int j) const;  // how much farther entry j seems for its hue
  // Every entry measured by the metric; `skipFarther` leaves unweighted an entry already
  // farther than the best so far (its factor of at least 1 could only make it farther).
  std::uint8_t FitMeasuringAll(const Aim& aim, bool skipFarther) const;
  std::uint8_t FitCiede2000(const Aim& aim) const;

  Metric metric_;
  EntrySet excluded_;
  std::array<Candidate, kColours> palette_;
  std::optional<PerceptualSearch> ciede2000_;  // the search behind FitCiede2000
  PaletteSearch rgb_;                          // its first guess
};

// Colour maps 1..31 of ws in the keep-hue style, from BasePal and DistanceColour.
void CalcKeepHueFadeMaps(Workspace& ws, Metric metric, const EntrySet& excluded);

}  // namespace tintmill

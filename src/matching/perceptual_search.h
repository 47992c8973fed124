// The nearest entry by one of the perceptual metrics (every metric but rgb), and the
// plain loop that defines it: every entry tried in index order, the first of the
// smallest distance kept. The search answers exactly what the plain loop answers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "matching/metric.h"
#include "matching/palette_search.h"
#include "workspace/workspace.h"

namespace tintmill {

using PaletteCoords = std::array<Coords, kColours>;

PaletteCoords PaletteCoordsOf(const BasePalette& base, Metric metric);

// The plain loop. Excluded entries are skipped; with all excluded, none is.
std::uint8_t PlainNearest(const PaletteCoords& palette, Metric metric, const EntrySet& excluded, const Coords& target);

class PerceptualSearch {
 public:
  PerceptualSearch(const BasePalette& base, Metric metric, const EntrySet& excluded);

  // A target of 0..255 channels (clamped). hint and seed: entries probably near it (the
  // answer for a similar target, the nearest by RGB), or -1; they only shorten the search.
  std::uint8_t Nearest(double red, double green, double blue, int hint = -1, int seed = -1) const;

 private:
  std::uint8_t NearestCiede2000(const Coords& target, int hint, int seed) const;

  Metric metric_;
  EntrySet excluded_;
  PaletteCoords coords_;
  std::array<double, kColours> chroma_{};  // for CIEDE2000: std::hypot(a, b) of each entry
  // For CIEDE2000: the entries that may be chosen, sorted by lightness, with chroma.
  struct Entry {
    double L, a, b, chroma;
    int index;
  };
  std::vector<Entry> byLightness_;
};

}  // namespace tintmill

// The nearest entry by one of the perceptual metrics (every metric but rgb), and the
// plain loop that defines it: every entry tried in index order, the first of the
// smallest distance kept. The search answers exactly what the plain loop answers.
#pragma once

#include <algorithm>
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

  // For searches of their own over CIEDE2000 (the hue-keeping fit): the distance from a
  // CIELAB target (its chroma std::hypot(a, b) given) to entry j, the same value as
  // Ciede2000; a lower bound of its square, without square roots; and a tighter one.
  // CloserFirstBound: the first bound as this search takes it where FirstBound does not
  // decide, closer about the rotation term and dearer.
  struct Ciede2000Target {
    Coords lab;
    double chroma;
    int sides;  // of hue, for the first bound
  };
  static Ciede2000Target TargetOf(const Coords& lab);
  double Distance(const Ciede2000Target& target, int j) const;
  double FirstBound(const Ciede2000Target& target, int j) const;
  double CloserFirstBound(const Ciede2000Target& target, int j) const;
  double SecondBound(const Ciede2000Target& target, int j) const;
  // Calls visit(j) for every entry that may be chosen whose lightness term alone does not
  // pass limit2 (a squared distance), nearer lightness first.
  template <typename Visit>
  void ForEachWithin(const Ciede2000Target& target, double limit2, Visit visit) const;

 private:
  std::uint8_t NearestCiede2000(const Coords& target, int hint, int seed) const;

  Metric metric_;
  EntrySet excluded_;
  PaletteCoords coords_;
  std::array<double, kColours> chroma_{};  // for CIEDE2000: std::hypot(a, b) of each entry
  // For CIEDE2000: the entries that may be chosen, sorted by lightness, with chroma.
  struct Entry {
    double L, a, b, chroma, hue;  // hue in degrees, 0..360
    int index;
    int sides;  // of hue, for the first bound
  };
  std::vector<Entry> byLightness_;
  std::array<int, kColours> rank_{};  // where entry j lies in byLightness_
  static double LightnessBound(double targetL, double entryL);
};

template <typename Visit>
void PerceptualSearch::ForEachWithin(const Ciede2000Target& target, double limit2, Visit visit) const {
  const int count = static_cast<int>(byLightness_.size());
  const double l = target.lab.L;
  const int up = static_cast<int>(
      std::lower_bound(byLightness_.begin(), byLightness_.end(), l, [](const Entry& e, double v) { return e.L < v; }) -
      byLightness_.begin());
  for (int k = up; k < count && LightnessBound(l, byLightness_[k].L) <= limit2; ++k) visit(byLightness_[k].index);
  for (int k = up - 1; k >= 0 && LightnessBound(l, byLightness_[k].L) <= limit2; --k) visit(byLightness_[k].index);
}

}  // namespace tintmill

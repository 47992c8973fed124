// The one nearest-colour search that every builder and table uses: a base palette, the
// metric that measures how near two colours are, and the entries that may not be
// chosen. Whatever the metric, the lowest index wins among equally near entries.
#pragma once

#include <cstdint>
#include <optional>

#include "matching/metric.h"
#include "matching/palette_search.h"
#include "matching/perceptual_search.h"
#include "workspace/workspace.h"

namespace tintmill {

struct MatchOptions {
  Metric metric = Metric::Rgb;
  EntrySet excluded;  // never chosen; when every entry is excluded none is
};

class Matcher {
 public:
  explicit Matcher(const BasePalette& base, const MatchOptions& options = {});

  // The entry nearest to a target with integer channels. hint: an entry probably near
  // the target (the answer for a similar one), or -1; it only shortens the search.
  std::uint8_t Nearest(int red, int green, int blue, int hint = -1) const {
    if (perceptual_) return NearestPerceptual(red, green, blue, hint);
    return rgb_.Nearest(IntegerTarget(red, green, blue), hint);
  }

  // The variant for targets with fractional channels. With rgb each channel difference
  // is rounded to the nearest integer, ties to even, before it is squared; the other
  // metrics measure from the target as it is (they have no integer grid to keep).
  std::uint8_t NearestRounded(float red, float green, float blue, int hint = -1) const {
    if (perceptual_) return NearestPerceptual(red, green, blue, hint);
    return rgb_.Nearest(RoundedTarget(red, green, blue), hint);
  }

  // Nearest (or NearestRounded, for a target with ties) for each of `count` targets into
  // out, hints[i] the hint of targets[i].
  void NearestMany(const FitTarget* targets, const int* hints, int count, std::uint8_t* out) const;

  const MatchOptions& options() const { return options_; }

 private:
  std::uint8_t NearestPerceptual(float red, float green, float blue, int hint) const;
  int RgbSeed(float red, float green, float blue, int hint) const;
  static EntrySet Usable(const EntrySet& excluded) { return excluded.all() ? EntrySet() : excluded; }

  MatchOptions options_;
  PaletteSearch rgb_;
  std::optional<PerceptualSearch> perceptual_;  // every metric but rgb
};

// BestFit of a target with integer channels against the base palette.
std::uint8_t BestFit(const BasePalette& base, int red, int green, int blue);

// The variant for non-integer targets, channel differences rounded one by one.
std::uint8_t BestFitRounded(const BasePalette& base, float red, float green, float blue);

}  // namespace tintmill

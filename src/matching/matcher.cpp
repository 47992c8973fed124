#include "matching/matcher.h"

namespace tintmill {

Matcher::Matcher(const BasePalette& base, const MatchOptions& options)
    : options_{options.metric, Usable(options.excluded)}, rgb_(base, options_.excluded) {
  if (options_.metric != Metric::Rgb) perceptual_.emplace(base, options_.metric, options_.excluded);
}

void Matcher::NearestMany(const FitTarget* targets, const int* hints, int count, std::uint8_t* out) const {
  if (!perceptual_) return rgb_.NearestMany(targets, hints, count, out);
  // A tie flag stands for the half above the channel.
  const auto value = [](int near, bool tie) { return static_cast<float>(near) + (tie ? 0.5f : 0.0f); };
  for (int i = 0; i < count; ++i) {
    const FitTarget& t = targets[i];
    out[i] = NearestPerceptual(value(t.Red, t.TieRed), value(t.Green, t.TieGreen), value(t.Blue, t.TieBlue), hints[i]);
  }
}

// Integer targets come here as floats, exactly: every channel is far below 2^24.
std::uint8_t Matcher::NearestPerceptual(float red, float green, float blue, int hint) const {
  return perceptual_->Nearest(red, green, blue, hint, RgbSeed(red, green, blue, hint));
}

// The nearest entry by RGB is usually near by the perceptual metrics too, and the RGB
// search is quick: a good first bound for their search.
int Matcher::RgbSeed(float red, float green, float blue, int hint) const {
  if (options_.metric != Metric::Ciede2000 || (hint >= 0 && hint < kColours)) return -1;
  return rgb_.Nearest(RoundedTarget(red, green, blue), hint);
}

std::uint8_t BestFit(const BasePalette& base, int red, int green, int blue) {
  return Matcher(base).Nearest(red, green, blue);
}

std::uint8_t BestFitRounded(const BasePalette& base, float red, float green, float blue) {
  return Matcher(base).NearestRounded(red, green, blue);
}

}  // namespace tintmill

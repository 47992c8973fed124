/*
 * Mixes one colour channel at a time and translates blends to and from their names. BlendChannel
 * either works on the sRGB values in integers, or decodes to linear light, mixes in doubles and
 * encodes again.
 */
#include "tables/blend.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "builders/rounding.h"

namespace tintmill {
namespace {

// Matched by position with kBlends, so both arrays must keep the same order and length.
constexpr std::string_view kBlendNames[] = {"boom", "alpha", "additive"};
constexpr Blend kBlends[] = {Blend::Boom, Blend::Alpha, Blend::Additive};

// The sRGB transfer function (IEC 61966-2-1), channel 0..255 to linear light 0..1.
double Decode(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Linear light 0..1 back to a channel value 0..255, not yet rounded.
double Encode(double linear) {
  const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
  return 255 * c;
}

}  // namespace

int BlendChannel(const BlendSettings& settings, int foreground, int background) {
  const int p = settings.Percent;
  if (settings.Linear) {
    const double fg = Decode(foreground), bg = Decode(background);
    const double mixed = settings.Kind == Blend::Additive ? std::min(1.0, bg + fg * p / 100)
                                                          : (fg * p + bg * (100 - p)) / 100;
    return std::clamp(RoundHalfEven(Encode(mixed)), 0, 255);
  }
  // Multiplying before the single division means rounding only once: background 200, foreground
  // 100 and 66 percent give 26600 / 100 = 266, cut to 255.
  if (settings.Kind == Blend::Additive) return std::min(255, RoundDivHalfEven(background * 100 + foreground * p, 100));
  // Every kind but Additive gets this weighted mean.
  return RoundDivHalfEven(foreground * p + background * (100 - p), 100);
}

std::string_view BlendName(Blend blend) {
  for (std::size_t i = 0; i < std::size(kBlends); ++i)
    if (kBlends[i] == blend) return kBlendNames[i];
  return kBlendNames[0];
}

std::optional<Blend> BlendNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kBlends); ++i)
    if (kBlendNames[i] == name) return kBlends[i];
  return std::nullopt;
}

}  // namespace tintmill

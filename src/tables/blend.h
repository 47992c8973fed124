// How a translucency table mixes a foreground colour drawn over a background colour.
#pragma once

#include <optional>
#include <string_view>

#include "workspace/workspace.h"

namespace tintmill {

enum class Blend {
  Boom,      // the table Boom-family engines build at start-up, byte for byte
  Alpha,     // foreground x P + background x (100 - P), over 100
  Additive,  // background + foreground x P / 100, clamped at 255
};

// "boom", "alpha", "additive": the names options and settings files give the blends.
std::string_view BlendName(Blend blend);
std::optional<Blend> BlendNamed(std::string_view name);

struct BlendSettings {
  Blend Kind = Blend::Boom;
  int Percent = 66;     // 0..100: the foreground's weight
  bool Linear = false;  // Alpha and Additive only: mix in linear light
};

// One channel of the Alpha or Additive mix, rounded to the nearest integer, ties to even.
// In sRGB values the mix is computed exactly; in linear light the channels are decoded,
// mixed, encoded and then rounded.
int BlendChannel(const BlendSettings& settings, int foreground, int background);

}  // namespace tintmill

// How a translucency table mixes a foreground colour drawn over a background colour.
#pragma once

#include "workspace/workspace.h"

namespace tintmill {

enum class Blend {
  Boom,      // the table Boom-family engines build at start-up, byte for byte
  Alpha,     // foreground x P + background x (100 - P), over 100
  Additive,  // background + foreground x P / 100, clamped at 255
};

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

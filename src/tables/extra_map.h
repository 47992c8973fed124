// Boom's extra colour maps (WATERMAP, FOGMAP and the like, between C_START and C_END): full
// 34-map tables like COLORMAP, each fading toward a colour of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "matching/matcher.h"
#include "tables/keep_hue_fade.h"
#include "workspace/workspace.h"

namespace tintmill {

struct MapColour {
  int Red = 0, Green = 0, Blue = 0;
  bool operator==(const MapColour&) const = default;
};

// Every base colour moved Strength % of the way toward Colour before it fades.
struct MapTint {
  MapColour Colour;
  int Strength = 0;  // 0..100
  bool operator==(const MapTint&) const = default;
};

struct ExtraMapSettings {
  MapColour Fade;               // what maps 1..31 fade toward
  std::optional<MapTint> Tint;  // none: the base colours as they are
  bool operator==(const ExtraMapSettings&) const = default;
};

// 34 maps of 256 entries (8704 bytes). Map L (0..31) holds, for each base colour, the
// entry `matcher` fits to the colour tinted (rounded) and then faded L/32 of the way
// toward Fade by the rule of the distance fade maps; map 32 is `invulnerability`, the
// main COLORMAP's; map 33 is black. With keepHue, maps 0..31 fade in the keep-hue style
// instead, from the tinted colours toward Fade.
std::vector<std::uint8_t> BuildExtraMap(const BasePalette& base, const ColourMap& invulnerability,
                                        const ExtraMapSettings& settings, const Matcher& matcher,
                                        const KeepHueFit* keepHue = nullptr);

}  // namespace tintmill

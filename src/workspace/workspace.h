// The one set of tables and colour settings the whole program works on.
#pragma once

#include <array>
#include <cstdint>

namespace tintmill {

// One user colour setting. Attr is the text colour (and DAC entry) of its swatch.
struct ColourRec {
  std::int16_t Red = 0;
  std::int16_t Green = 0;
  std::int16_t Blue = 0;
  std::int16_t Attr = 0;
};

// Sets a colour setting's channels (0..255); its swatch attribute stays.
inline void SetChannels(ColourRec& colour, int red, int green, int blue) {
  colour.Red = static_cast<std::int16_t>(red);
  colour.Green = static_cast<std::int16_t>(green);
  colour.Blue = static_cast<std::int16_t>(blue);
}

// One base-palette entry. Index is set by the BMP import and read by nobody.
struct PalEntry {
  std::int16_t Red = 0;
  std::int16_t Green = 0;
  std::int16_t Blue = 0;
  std::int16_t Index = 0;
};

inline constexpr int kPalettes = 14;
inline constexpr int kColours = 256;
inline constexpr int kColourMaps = 34;
inline constexpr int kGlyphs = 256;
inline constexpr int kGlyphBytes = 18;

using Rgb = std::array<std::uint8_t, 3>;
using Palette = std::array<Rgb, kColours>;  // one palette of PLAYPAL
using ColourMap = std::array<std::uint8_t, kColours>;
using Glyph = std::array<std::uint8_t, kGlyphBytes>;
using BasePalette = std::array<PalEntry, kColours>;

struct Workspace {
  ColourRec RadSuitColour;
  ColourRec PickUpColour;
  ColourRec LightEnd;
  ColourRec DarkEnd;
  ColourRec DistanceColour;
  ColourRec EditColour;
  std::array<Palette, kPalettes> PalTable{};
  BasePalette BasePal{};
  std::array<ColourMap, kColourMaps> ColourMaps{};
  std::array<Glyph, kGlyphs> FontData{};
  std::int16_t DamageMode = 0;
  bool RangeBuilt = false;
  bool PreviewsAvailable = false;
};

// The process-wide instance, all zero at program start.
Workspace& TheWorkspace();

// Each colour setting's swatch attribute: the text colour, and DAC entry, its swatch is
// drawn in.
inline constexpr std::int16_t kRadSuitAttr = 9;
inline constexpr std::int16_t kPickUpAttr = 10;
inline constexpr std::int16_t kLightEndAttr = 11;
inline constexpr std::int16_t kDarkEndAttr = 12;
inline constexpr std::int16_t kDistanceAttr = 13;

// Gives each colour setting its swatch attribute.
void SetSwatchAttributes(Workspace& workspace);

// A VGA DAC value from a 0..255 channel: the remainder of the division by 4 is dropped.
constexpr std::uint8_t DacValue(int channel) { return static_cast<std::uint8_t>(channel / 4); }

}  // namespace tintmill

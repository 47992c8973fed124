// Texts of the graphics screens: numbers in the integer format of the text output (a blank
// or a minus sign, the digits, a blank) and the table viewer's palette and map names.
#pragma once

#include <optional>
#include <string>

namespace tintmill {

// " 7 ", " 255 ", "-3 ".
std::string IntText(int value);
// IntText padded with blanks to five characters, so that a shorter number overwrites every
// digit of a longer one written before it.
std::string PaddedIntText(int value);

// The table viewer's names, shown after "Palette Table" n "- " and "Colour Map" n "- ", or
// nothing for a number outside the palette table (0 to 13) or the colour maps (0 to 33).
std::optional<std::string> PaletteName(int palette);
std::optional<std::string> ColourMapName(int map);

}  // namespace tintmill

/*
 * Builds text that is printed over older text, so widths matter: the trailing blanks wipe what
 * stood there.
 */
#include "screens/screen_text.h"

namespace tintmill {

std::string IntText(int value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(value < 0 ? -value : value);
  text += ' ';
  return text;
}

std::string PaddedIntText(int value) {
  std::string text = IntText(value);
  // " 7 " gains two blanks, " 255 " is already five long, and longer text is returned uncut.
  if (text.size() < 5) text.append(5 - text.size(), ' ');
  return text;
}

// The names carry trailing blanks: they overwrite what a longer earlier name left behind.
std::optional<std::string> PaletteName(int palette) {
  if (palette == 0) return "Base Palette       ";
  if (palette >= 1 && palette <= 8) return "Damage Palette" + IntText(palette);
  // IntText brings the blanks around the number: palette 9 gives "Item Pickup 1 " and then three
  // more blanks.
  if (palette >= 9 && palette <= 12) return "Item Pickup" + IntText(palette - 8) + "   ";
  if (palette == 13) return "Radiation Suit     ";
  return std::nullopt;
}

std::optional<std::string> ColourMapName(int map) {
  if (map == 0) return "No Remapping (Dist. 0)";
  if (map >= 1 && map <= 31) return "Distance level" + IntText(map) + "     ";
  if (map == 32) return "Invulnrable map       ";
  if (map == 33) return "???                   ";
  return std::nullopt;
}

}  // namespace tintmill

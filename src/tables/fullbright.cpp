/*
 * Overwrites finished fade maps so that fullbright colours map to themselves; fitting the maps
 * afterwards would undo it.
 */
#include "tables/fullbright.h"

#include <algorithm>

namespace tintmill {

void KeepFullbright(std::span<ColourMap> maps, const EntrySet& fullbright) {
  for (ColourMap& map : maps) {
    for (int c = 0; c < kColours; ++c) {
      if (fullbright[c]) map[c] = static_cast<std::uint8_t>(c);
    }
  }
}

void KeepFullbright(std::span<std::uint8_t> table, const EntrySet& fullbright) {
  // Stops before maps 32 and 33; in a shorter table only whole maps are changed.
  const std::size_t maps = std::min<std::size_t>(table.size() / kColours, 32);
  for (std::size_t m = 0; m < maps; ++m) {
    for (int c = 0; c < kColours; ++c) {
      if (fullbright[c]) table[m * kColours + c] = static_cast<std::uint8_t>(c);
    }
  }
}

}  // namespace tintmill

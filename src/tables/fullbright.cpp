#include "tables/fullbright.h"

namespace tintmill {

void KeepFullbright(std::span<ColourMap> maps, const EntrySet& fullbright) {
  for (ColourMap& map : maps) {
    for (int c = 0; c < kColours; ++c) {
      if (fullbright[c]) map[c] = static_cast<std::uint8_t>(c);
    }
  }
}

}  // namespace tintmill

/*
 * Small helpers the palette readers share, for failure messages and for filling entries.
 */
#include "formats/palette_read.h"

namespace tintmill {

Failure PaletteFailed(const std::string& file, const std::string& problem) { return Failure{file + ": " + problem}; }

void SetEntry(BasePalette& entries, int index, int red, int green, int blue) {
  PalEntry& entry = entries[static_cast<std::size_t>(index)];
  entry.Red = static_cast<std::int16_t>(red);
  entry.Green = static_cast<std::int16_t>(green);
  entry.Blue = static_cast<std::int16_t>(blue);
  entry.Index = static_cast<std::int16_t>(index);
}

BasePalette BlackPalette() {
  BasePalette entries{};
  // Zeroed entries alone would not carry their positions; SetEntry gives entry 200 the Index 200.
  for (int i = 0; i < kColours; ++i) SetEntry(entries, i, 0, 0, 0);
  return entries;
}

}  // namespace tintmill

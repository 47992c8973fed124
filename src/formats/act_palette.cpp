/*
 * Converts between Adobe colour tables and palettes. Reading accepts only two exact sizes before
 * it fetches any bytes, so the indexes used later all lie inside the buffer; writing gives the
 * plain table without a count.
 */
#include "formats/act_palette.h"

#include <string>

namespace tintmill {

PaletteRead ReadActPalette(std::string_view fileName, ByteSource& file) {
  const std::string name(fileName);
  if (file.Size() != kActSize && file.Size() != kActWithTrailerSize)
    return PaletteFailed(name, "is " + std::to_string(file.Size()) +
                                   " bytes; an Adobe colour table is 768 bytes, or 772 with its colour count");
  const auto bytes = file.Read(0, file.Size());
  if (!bytes) return PaletteFailed(name, "could not be read: " + file.error());

  int count = kColours;
  if (bytes->size() == kActWithTrailerSize) {
    // High byte first: 1 and 0 give 256, 0 and 16 give 16.
    count = ((*bytes)[768] << 8) | (*bytes)[769];
    if (count < 1 || count > kColours)
      return PaletteFailed(name, "gives a colour count of " + std::to_string(count) + "; it must be 1 to 256");
  }
  FilePalette palette;
  // Filled beforehand because the loop sets only the first count entries.
  palette.entries = BlackPalette();
  for (int i = 0; i < count; ++i) {
    // Colour 255 starts at 765 and ends at 767, just before the count.
    const std::size_t at = 3 * static_cast<std::size_t>(i);
    SetEntry(palette.entries, i, (*bytes)[at], (*bytes)[at + 1], (*bytes)[at + 2]);
  }
  palette.colours = count;
  return palette;
}

std::vector<std::uint8_t> ActBytes(const Palette& palette) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kActSize);
  for (const Rgb& colour : palette) bytes.insert(bytes.end(), colour.begin(), colour.end());
  return bytes;
}

}  // namespace tintmill

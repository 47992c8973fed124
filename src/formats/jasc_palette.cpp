/*
 * Reads a JASC-PAL file by line position, with signature, version and count each on a fixed line
 * and the colours after them, and writes a palette in the same layout. The first departure from
 * that layout ends the reading with a failure, and the palette is returned only after the lines
 * behind the last colour are checked too.
 */
#include "formats/jasc_palette.h"

#include "formats/text_lines.h"

namespace tintmill {

PaletteRead ReadJascPalette(std::string_view name, ByteSource& file) {
  const auto text = ReadTextLines(name, file);
  if (!text.ok()) return Failure{text.error()};
  const auto& lines = *text;
  auto failed = [&](std::size_t line, const std::string& problem) { return Failure{LineError(name, line, problem)}; };

  if (lines.empty() || Trimmed(lines[0]) != "JASC-PAL")
    return PaletteFailed(std::string(name), "not a JASC-PAL palette (its first line is not \"JASC-PAL\")");
  // Each header line is tested for existence before it is indexed, as a short file has no such
  // element.
  if (lines.size() < 2) return failed(1, "expected the version \"0100\", found the end of the file");
  if (Trimmed(lines[1]) != "0100") return failed(1, "expected the version \"0100\", found " + Quoted(lines[1]));
  if (lines.size() < 3) return failed(2, "expected the colour count, found the end of the file");
  const std::string_view countText = Trimmed(lines[2]);
  const std::optional<int> count = CountValue(countText);
  // This bound also keeps the loop below inside the 256 entries.
  if (!count || *count < 1 || *count > kColours)
    return failed(2, "expected a colour count of 1 to 256, found " + Quoted(lines[2]));

  FilePalette palette;
  palette.entries = BlackPalette();
  for (int i = 0; i < *count; ++i) {
    // Three header lines come first, so a count of 16 takes indexes 3 to 18 and the check for
    // surplus lines starts at 19. A blank line among the colours is not skipped but refused.
    const std::size_t line = 3 + static_cast<std::size_t>(i);
    if (line >= lines.size())
      return failed(line,
                    "the file ends after " + std::to_string(i) + " of its " + std::to_string(*count) + " colours");
    const auto words = Words(lines[line]);
    std::optional<int> rgb[3];
    if (words.size() == 3)
      for (int k = 0; k < 3; ++k) rgb[k] = ChannelValue(words[k]);
    if (!rgb[0] || !rgb[1] || !rgb[2])
      return failed(line, "expected R G B, each 0 to 255, found " + Quoted(lines[line]));
    SetEntry(palette.entries, i, *rgb[0], *rgb[1], *rgb[2]);
  }
  for (std::size_t line = 3 + static_cast<std::size_t>(*count); line < lines.size(); ++line) {
    if (!Trimmed(lines[line]).empty())
      return failed(line, "more lines than its count of " + std::to_string(*count) + " colours");
  }
  palette.colours = *count;
  return palette;
}

std::string JascPaletteText(const Palette& palette) {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (const Rgb& colour : palette) {
    text += std::to_string(colour[0]) + ' ' + std::to_string(colour[1]) + ' ' + std::to_string(colour[2]) + "\r\n";
  }
  return text;
}

}  // namespace tintmill

/*
 * Turns the text of a GIMP palette into a 256-entry palette, and a palette back into such text.
 * The reader has all lines in memory before it looks at the first, and the first line it can't use
 * ends it with a failure. Entries past the last colour keep the black they started with.
 */
#include "formats/gimp_palette.h"

#include <cstdio>

#include "formats/text_lines.h"

namespace tintmill {

PaletteRead ReadGimpPalette(std::string_view name, ByteSource& file) {
  const auto text = ReadTextLines(name, file);
  if (!text.ok()) return Failure{text.error()};
  const auto& lines = *text;
  auto failed = [&](std::size_t line, const std::string& problem) { return Failure{LineError(name, line, problem)}; };

  if (lines.empty() || Trimmed(lines[0]) != "GIMP Palette")
    return PaletteFailed(std::string(name), "not a GIMP palette (its first line is not \"GIMP Palette\")");

  FilePalette palette;
  palette.entries = BlackPalette();
  int count = 0;
  for (std::size_t line = 1; line < lines.size(); ++line) {
    const std::string_view content = Trimmed(lines[line]);
    if (content.empty() || content.front() == '#') continue;
    // Display hints for GIMP only; their values do not matter here.
    if (count == 0 && (content.starts_with("Name:") || content.starts_with("Columns:"))) continue;
    const auto words = Words(content);
    // Fewer than three words leave all three empty, so "12 34" fails the test below like a bad
    // number does. Words after the third are ignored, as they are the colour's name.
    std::optional<int> rgb[3];
    if (words.size() >= 3)
      for (int k = 0; k < 3; ++k) rgb[k] = ChannelValue(words[k]);
    if (!rgb[0] || !rgb[1] || !rgb[2])
      return failed(line, "expected R G B, each 0 to 255, then an optional name, found " + Quoted(lines[line]));
    // Storing stops at 256 but counting goes on, so that a file of 260 colours can be told to
    // remove 4.
    if (count < kColours) SetEntry(palette.entries, count, *rgb[0], *rgb[1], *rgb[2]);
    ++count;
  }
  if (count == 0) return PaletteFailed(std::string(name), "the GIMP palette holds no colours");
  if (count > kColours)
    return PaletteFailed(std::string(name), "the GIMP palette holds " + std::to_string(count) +
                                                " colours; a DOOM palette has 256, so remove " +
                                                std::to_string(count - kColours));
  palette.colours = count;
  return palette;
}

std::string GimpPaletteText(const Palette& palette, std::string_view name) {
  std::string text = "GIMP Palette\nName: ";
  // A line break inside the name would start a line that the reader takes for a colour and
  // refuses.
  for (char c : name) text += (c == '\n' || c == '\r') ? ' ' : c;
  text += "\nColumns: 16\n#\n";
  char line[40];
  for (int i = 0; i < kColours; ++i) {
    const Rgb& colour = palette[static_cast<std::size_t>(i)];
    std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", colour[0], colour[1], colour[2], i);
    text += line;
  }
  return text;
}

}  // namespace tintmill

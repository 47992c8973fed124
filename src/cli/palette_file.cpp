/*
 * Chooses a palette format from a path's extension and encodes a palette in a chosen format. The
 * two steps are separate, so a caller can name a format that the extension does not.
 */
#include "cli/palette_file.h"

#include <string>

#include "cli/output_name.h"

#include "formats/act_palette.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"

namespace tintmill::cli {

std::optional<PaletteFileFormat> PaletteFormatOf(const std::filesystem::path& path) {
  const std::string extension = OutputExtension(path);
  if (extension == ".pal") return PaletteFileFormat::Jasc;
  if (extension == ".gpl") return PaletteFileFormat::Gimp;
  if (extension == ".act") return PaletteFileFormat::Act;
  return std::nullopt;
}

std::vector<std::uint8_t> PaletteFileBytes(PaletteFileFormat format, const Palette& palette, std::string_view name) {
  std::string text;
  switch (format) {
    case PaletteFileFormat::Jasc: text = JascPaletteText(palette); break;
    case PaletteFileFormat::Gimp: text = GimpPaletteText(palette, name); break;
    // Already bytes, so it returns here; the text formats leave the switch and are copied byte for
    // byte below.
    case PaletteFileFormat::Act: return ActBytes(palette);
  }
  return {text.begin(), text.end()};
}

}  // namespace tintmill::cli

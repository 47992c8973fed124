/*
 * Settles the format and the palette number, builds the tables into a workspace, then encodes the
 * one palette asked for and writes it. The cheap checks come first, so a bad request ends before
 * any table is built.
 */
#include "cli/palette_command.h"

#include <memory>
#include <string>

#include "cli/palette_file.h"
#include "cli/sheet.h"
#include "cli/standard_output.h"
#include "files/message_text.h"

namespace tintmill::cli {

ExportResult RunPaletteExport(const ExportOptions& options, int palette,
                              const std::vector<std::filesystem::path>& defaultDataDirs,
                              std::optional<PaletteFileFormat> format, std::span<const PlannedFile> alongside) {
  // A format passed in wins over the extension; an OUT of "-" has no extension and so needs one.
  if (!format) format = PaletteFormatOf(options.Out);
  if (!format) return Failure{EscapedPath(options.Out) + ": a palette file must end in .pal, .gpl or .act"};
  if (palette < 0 || palette >= kPalettes) return Failure{"--palette must be 0 to 13"};
  auto ws = std::make_unique<Workspace>();
  const ExportResult built = BuildTablesFor(options, defaultDataDirs, {{"OUT", options.Out}}, *ws);
  if (!built.ok()) return built;

  const std::string name = "Tintmill PLAYPAL " + std::to_string(palette) + " (" + PaletteLabel(palette) + ")";
  const auto bytes = PaletteFileBytes(*format, ws->PalTable[static_cast<std::size_t>(palette)], name);
  const Result written = WriteOut(options.Out, bytes, alongside);
  if (!written.ok()) return Failure{written.error()};
  // The build's own result goes back, not the write's, so what it carries reaches the caller.
  return built;
}

}  // namespace tintmill::cli

#include "cli/palette_command.h"

#include <memory>
#include <string>

#include "cli/palette_file.h"
#include "cli/sheet.h"
#include "files/safe_write.h"

namespace tintmill::cli {
namespace {

ExportResult Failed(std::string error) {
  ExportResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

ExportResult RunPaletteExport(const ExportOptions& options, int palette,
                              const std::vector<std::filesystem::path>& defaultDataDirs) {
  const auto format = PaletteFormatOf(options.Out);
  if (!format) return Failed(options.Out.string() + ": a palette file must end in .pal, .gpl or .act");
  if (palette < 0 || palette >= kPalettes) return Failed("--palette must be 0 to 13");
  const auto dataDir = ChooseDataDir(options, defaultDataDirs);
  if (!dataDir) return Failed("no tintmill.dat found; name its folder with --data");
  auto ws = std::make_unique<Workspace>();
  const ExportResult built = BuildTables(options, *dataDir, *ws);
  if (!built.ok) return built;

  const std::string name = "Tintmill PLAYPAL " + std::to_string(palette) + " (" + PaletteLabel(palette) + ")";
  const auto bytes = PaletteFileBytes(*format, ws->PalTable[static_cast<std::size_t>(palette)], name);
  const WriteResult written = WriteFileSafely(options.Out, bytes);
  if (!written.ok) return Failed(options.Out.string() + ": " + written.error);
  return built;
}

}  // namespace tintmill::cli

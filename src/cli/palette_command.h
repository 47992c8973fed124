// `tintmill-cli palette`: one palette of the built PLAYPAL as a palette file for image editors.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "cli/export.h"
#include "cli/options.h"
#include "cli/palette_file.h"

namespace tintmill::cli {

// Builds the tables as `export` does and writes palette `palette` (0..13) as options.Out
// (temporary file, then rename; "-": standard output), in `format` or else the format its
// extension names: on failure no file is created or changed.
ExportResult RunPaletteExport(const ExportOptions& options, int palette,
                              const std::vector<std::filesystem::path>& defaultDataDirs,
                              std::optional<PaletteFileFormat> format = std::nullopt,
                              std::span<const PlannedFile> alongside = {});

}  // namespace tintmill::cli

// `tintmill-cli palette`: one palette of the built PLAYPAL as a palette file for image editors.
#pragma once

#include <filesystem>
#include <vector>

#include "cli/export.h"
#include "cli/options.h"

namespace tintmill::cli {

// Builds the tables as `export` does and writes palette `palette` (0..13) as options.Out,
// in the format its extension names (temporary file, then rename): on failure no file is
// created or changed.
ExportResult RunPaletteExport(const ExportOptions& options, int palette,
                              const std::vector<std::filesystem::path>& defaultDataDirs);

}  // namespace tintmill::cli

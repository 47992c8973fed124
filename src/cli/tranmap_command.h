// The work of `tintmill-cli tranmap`: the export's set-up, then the translucency table of
// the base palette written raw (.lmp) or as a PWAD (.wad).
#pragma once

#include <filesystem>
#include <vector>

#include "cli/export.h"

namespace tintmill::cli {

ExportResult RunTranMap(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                        std::span<const PlannedFile> alongside = {});

}  // namespace tintmill::cli

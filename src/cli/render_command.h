// `tintmill-cli render`: the built tables drawn into a PNG sheet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/export.h"
#include "cli/options.h"
#include "cli/progress_line.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

// The settings that made the tables, one line each, for the sheet's corner.
std::vector<std::string> SettingsLines(const ExportOptions& options, const Workspace& ws);

// Builds the tables as `export` does and writes the sheet as options.Out (temporary file,
// then rename): on failure no file is created or changed. `progress`, if given, hears of
// the extra maps built and the sheet's strips drawn.
ExportResult RunRender(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                       std::span<const PlannedFile> alongside = {}, ProgressLine* progress = nullptr);

}  // namespace tintmill::cli

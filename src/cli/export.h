// The work of `tintmill-cli export`: the program's start-up state, the options applied
// to it, one Rebuild, and the files written.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "builders/build_ui.h"
#include "cli/options.h"
#include "cli/output_check.h"
#include "cli/progress_line.h"
#include "formats/result.h"
#include "files/safe_write.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

// What a command that succeeded adds: each one line or none.
struct Exported {
  std::string note;     // a base palette file of fewer than 256 colours
  std::string warning;  // a distance fog the palette cannot give
  std::vector<std::string> leftWarnings;  // remap: each graphic left as it was, and why
  std::string summary;                    // remap: what was translated and what was left
};

// A failure's message is one line.
using ExportResult = Expected<Exported>;

// The options' colour settings, in the order the interface gives them (range before its
// ends, the ends before the reversal), onto a workspace holding the panel's defaults.
void ApplyOptions(const ExportOptions& options, Workspace& ws, ErrorReporter& errors);

// `result` with the fog warning for ws's tables, if they deserve one; the `fullbright`
// entries, which no fade changes, are not measured.
ExportResult WithFogWarning(ExportResult result, const Workspace& ws, const EntrySet& fullbright);

// The tables an export writes, computed into ws: the data file of dataDir read, the
// settings panel's defaults, the options, then Rebuild with the chosen base palette.
// Writes no file.
ExportResult BuildTables(const ExportOptions& options, const std::filesystem::path& dataDir, Workspace& ws);

// The folder whose tintmill.dat is used: --data when given, else the first of
// `defaultDirs` holding one (letter case disregarded), else nothing.
std::optional<std::filesystem::path> ChooseDataDir(const ExportOptions& options,
                                                   const std::vector<std::filesystem::path>& defaultDirs);

// What an export writes: OUT, and with --lumps DIR/PLAYPAL.lmp and DIR/COLORMAP.lmp.
std::vector<NamedOutput> OutputsOf(const ExportOptions& options);

// RefusedOutput for the data file that ChooseDataDir gives: one line when an output would
// replace what the command reads (the settings file read too), or two outputs are one file.
std::optional<std::string> RefusedOutputs(const ExportOptions& options,
                                          const std::vector<std::filesystem::path>& defaultDataDirs,
                                          const std::vector<NamedOutput>& outputs,
                                          const std::optional<std::filesystem::path>& settingsInput = std::nullopt);

// ChooseDataDir, RefusedOutputs, then BuildTables: the set-up every command starts with.
ExportResult BuildTablesFor(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                            const std::vector<NamedOutput>& outputs, Workspace& ws);

// The whole export. Every output is checked before any is written; on failure none of the
// outputs (OUT, and the --lumps files) is created or changed.
// `alongside` (a saved settings file) is written in the same set. `progress`, if given,
// hears of the extra maps built.
ExportResult RunExport(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                       std::span<const PlannedFile> alongside = {}, ProgressLine* progress = nullptr);

}  // namespace tintmill::cli

// The work of `tintmill-cli remap IN OUT`: a WAD or PK3 whose graphics were drawn for one
// palette rewritten for the base palette, with the tables built from it.
#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "cli/export.h"
#include "cli/options.h"
#include "files/safe_write.h"

namespace tintmill::cli {

// IN and OUT: the same kind of file, a WAD or a PK3 (by extension, any letter case).
bool SameKindOfMod(const std::filesystem::path& in, const std::filesystem::path& out);

// The palette --from names, by its extension, or nothing when the extension is none of
// .wad .lmp .pal .gpl .act .bmp .png.
std::optional<BaseSource> FromSource(const std::filesystem::path& from);

// One line when OUT would replace IN or the --from palette, which the remap reads; else nothing.
std::optional<std::string> RemapRefusal(const ExportOptions& options);

// IN rewritten as OUT: every picture and flat translated from the old palette (--from, else
// IN's own PLAYPAL, else the data file's palette 0) to the base palette, the tables of the
// options placed as `export --into` places them, every other byte copied. OUT (with
// `alongside`) is written all or nothing. The result's notes hold the summary line, its
// warnings the graphics left because they cannot be read.
ExportResult RunRemap(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                      std::span<const PlannedFile> alongside = {});

}  // namespace tintmill::cli

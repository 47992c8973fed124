// One palette written for image editors, in the format the file name's extension names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "workspace/workspace.h"

namespace tintmill::cli {

enum class PaletteFileFormat { Jasc, Gimp, Act };

// .pal (JASC-PAL), .gpl (GIMP palette) or .act (Adobe colour table), in any letter case;
// nothing for any other name.
std::optional<PaletteFileFormat> PaletteFormatOf(const std::filesystem::path& path);

// The file's bytes; `name` is the palette's name where the format keeps one (GIMP).
std::vector<std::uint8_t> PaletteFileBytes(PaletteFileFormat format, const Palette& palette, std::string_view name);

}  // namespace tintmill::cli

// The files a base palette can come from, one --base-* option each.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "formats/palette_read.h"

namespace tintmill::cli {

enum class BaseFormat { Bmp, Png, Pal, Gpl, Act, Lump, Wad };

struct BaseSource {
  BaseFormat format = BaseFormat::Bmp;
  std::filesystem::path path;
  bool operator==(const BaseSource&) const = default;
};

// "--base-bmp" ... "--base-wad".
std::string_view BaseOptionName(BaseFormat format);

// What the format is, for the palette sheet: "8-bit BMP", "GIMP palette" ...
std::string_view BaseFormatName(BaseFormat format);

// The file read as its format says. The BMP gives the import's own messages ("Not a BMP
// file", "BMP not 8bit, can only read 8bit BMPs") for what it reads; a file that cannot
// be opened, a folder or a pipe is named as for the other formats.
PaletteRead ReadBaseSource(const BaseSource& source);

}  // namespace tintmill::cli

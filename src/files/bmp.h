// Taking a base palette from the colour table of an 8-bit BMP file.
#pragma once

#include <filesystem>

#include "formats/bmp.h"

namespace tintmill {

// BmpPalette on the file's first kBmpHeadSize bytes; a file that cannot be read is NotBmp.
BmpOutcome ReadBmpPalette(const std::filesystem::path& path, BasePalette& entries);

}  // namespace tintmill

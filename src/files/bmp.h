// Taking a base palette from the colour table of an 8-bit BMP picture.
#pragma once

#include <filesystem>

#include "workspace/workspace.h"

namespace tintmill {

enum class [[nodiscard]] BmpOutcome{
    Read,     // an 8-bit BMP: entries filled
    NotBmp,   // not "BM", cannot be read, or too short to hold a colour table
    Not8Bit,  // "BM" with a bits-per-pixel word other than 8
};

// Reads the 256-entry colour table at offset 54 (Blue, Green, Red, reserved each) into
// entries: entry i gets Red, Green, Blue and Index = i. Header sizes, colour counts and
// compression are not consulted. `entries` is left alone unless the outcome is Read.
// A file of at least 30 bytes starting "BM" whose word at 28 is not 8 is Not8Bit even
// when it is too short for a colour table; an 8-bit one shorter than 1078 bytes is
// NotBmp.
BmpOutcome ReadBmpPalette(const std::filesystem::path& path, BasePalette& entries);

}  // namespace tintmill

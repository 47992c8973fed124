// The colour table of an 8-bit BMP picture, as a base palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/palette_read.h"
#include "workspace/workspace.h"

namespace tintmill {

enum class [[nodiscard]] BmpOutcome{
    Read,     // an 8-bit BMP: entries filled
    NotBmp,   // not "BM", cannot be read, or too short to hold a colour table
    Not8Bit,  // "BM" with a bits-per-pixel word other than 8
};

// The bytes of a file that the colour table needs: its header and 256 entries.
inline constexpr std::size_t kBmpHeadSize = 54 + 4 * kColours;  // 1078

// Reads the 256-entry colour table at offset 54 (Blue, Green, Red, reserved each) of the
// file's first bytes into entries: entry i gets Red, Green, Blue and Index = i. Header
// sizes, colour counts and compression are not consulted; bytes past kBmpHeadSize are not
// looked at. `entries` is left alone unless the outcome is Read. Bytes of at least 30
// starting "BM" whose word at 28 is not 8 are Not8Bit even when too short for a colour
// table; an 8-bit file shorter than 1078 bytes is NotBmp.
BmpOutcome BmpPalette(std::span<const std::uint8_t> head, BasePalette& entries);

// The import's own words for what it refuses: "Not a BMP file", "BMP not 8bit, can only
// read 8bit BMPs".
std::string_view BmpProblem(BmpOutcome outcome);

// BmpPalette on the file's head, as a base palette of 256 colours; a refusal's message is
// "NAME: " and the import's words.
PaletteRead ReadBmpPalette(std::string_view name, ByteSource& file);

}  // namespace tintmill

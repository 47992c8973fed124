// Raw PLAYPAL lumps, as extracted from a WAD: palette 0 is their first 768 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/palette_read.h"

namespace tintmill {

inline constexpr std::size_t kPaletteBytes = 768;

// Palette 0 of a lump file of at least 768 bytes (a full lump is 14 palettes, but one is
// enough for a base palette). A WAD file whose size is not whole palettes is refused.
// `name` names the file in a failure's message, "NAME: what is wrong".
PaletteRead ReadLumpPalette(std::string_view name, ByteSource& file);

// Palette 0 of lump bytes already in memory; `name` names their source in the error.
PaletteRead PaletteFromLump(const std::string& name, std::span<const std::uint8_t> lump);

}  // namespace tintmill

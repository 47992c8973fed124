// The colour table (PLTE chunk) of an indexed-colour PNG.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/palette_read.h"

namespace tintmill {

// Walks the chunks from the signature to PLTE, checking each one's length against the file
// and its CRC; the image data is never read. The PNG must be indexed (colour type 3). A
// table of fewer than 256 colours gives black for the rest. `name` names the file in a
// failure's message.
PaletteRead ReadPngPalette(std::string_view name, ByteSource& file);

// The CRC-32 that PNG chunks carry (ISO 3309, as zlib's crc32).
std::uint32_t PngCrc(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace tintmill

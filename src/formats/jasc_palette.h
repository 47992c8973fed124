// JASC-PAL text palettes (.pal): "JASC-PAL", "0100", the colour count, then one
// "R G B" line per colour.
#pragma once

#include <string>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/palette_read.h"
#include "workspace/workspace.h"

namespace tintmill {

// A count of 1 to 256 colours, each on its own line; fewer than 256 leave the rest black.
// Blank lines after the colours are allowed, anything else after them is refused.
// `name` names the file in a failure's message.
PaletteRead ReadJascPalette(std::string_view name, ByteSource& file);

// The file as Paint Shop Pro writes it: CR LF line ends, 256 colours.
std::string JascPaletteText(const Palette& palette);

}  // namespace tintmill

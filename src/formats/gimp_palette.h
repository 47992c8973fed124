// GIMP palettes (.gpl): a "GIMP Palette" line, optional "Name:" and "Columns:" lines,
// '#' comments, and one "R G B [name]" line per colour.
#pragma once

#include <string>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/palette_read.h"
#include "workspace/workspace.h"

namespace tintmill {

// 1 to 256 colours; fewer than 256 leave the rest black, more are refused (a DOOM palette
// has exactly 256, and dropping colours would change the picture). Blank lines and
// comments may stand anywhere; "Name:" and "Columns:" only before the first colour, and
// their values are not used.
// `name` names the file in a failure's message.
PaletteRead ReadGimpPalette(std::string_view name, ByteSource& file);

// The file as GIMP writes it, 16 columns, each colour named by its index.
std::string GimpPaletteText(const Palette& palette, std::string_view name);

}  // namespace tintmill

// Palette 0 of the PLAYPAL lump of an IWAD or PWAD.
#pragma once

#include <string_view>

#include "formats/byte_source.h"
#include "formats/palette_read.h"

namespace tintmill {

// Checks the header ("IWAD" or "PWAD"), that the directory and the lump lie inside the
// file, and that the lump holds at least one palette. When several lumps are named
// PLAYPAL the last one counts, as in the game; names compare without regard to case.
// `name` names the file in a failure's message.
PaletteRead ReadWadPalette(std::string_view name, ByteSource& file);

}  // namespace tintmill

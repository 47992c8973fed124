// Palette 0 of the PLAYPAL lump of an IWAD or PWAD.
#pragma once

#include <filesystem>

#include "cli/palette_read.h"

namespace tintmill::cli {

// Checks the header ("IWAD" or "PWAD"), that the directory and the lump lie inside the
// file, and that the lump holds at least one palette. When several lumps are named
// PLAYPAL the last one counts, as in the game; names compare without regard to case.
PaletteRead ReadWadPalette(const std::filesystem::path& path);

}  // namespace tintmill::cli

// The PWAD builder: any list of lumps and empty marker lumps as a patch WAD, and the two
// lumps of the workspace's tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/workspace.h"

namespace tintmill {

// One lump: a name of 1 to 8 characters and its data. A lump with no data is a marker
// (C_START, C_END and the like).
struct Lump {
  std::string Name;
  std::vector<std::uint8_t> Data;
};

// The raw tables, in the order DOOM reads them: PLAYPAL's 14 palettes of 256 RGB
// colours (10752 bytes), COLORMAP's 34 maps of 256 indices (8704 bytes).
std::vector<std::uint8_t> PlaypalLump(const Workspace& workspace);
std::vector<std::uint8_t> ColormapLump(const Workspace& workspace);

// PLAYPAL and COLORMAP, the two lumps of the program's export.
std::vector<Lump> StandardLumps(const Workspace& workspace);

// A PWAD of `lumps` in order: the 12-byte header, each lump's data followed by
// `trailer` (markers get none), then the directory. A lump's recorded size includes its
// trailer. Names longer than 8 characters are cut to 8.
std::vector<std::uint8_t> BuildPwad(std::span<const Lump> lumps, std::string_view trailer);

}  // namespace tintmill

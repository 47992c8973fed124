// The PK3 writer: a zip archive of lump files, as ZDoom-family ports read them
// (PLAYPAL.lmp at the root, colormaps/NAME.lmp ...), built in memory so that the caller
// writes it with the same all-or-nothing, atomic writer as every other output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/result.h"

namespace tintmill {

struct PackedFile {
  std::string Path;  // inside the archive, '/' between folders
  std::vector<std::uint8_t> Data;
};

// The archive's bytes: every file compressed (deflate), dated 1 January 1994 so that the
// same tables always give the same archive, and `comment` as the archive's comment.
Expected<std::vector<std::uint8_t>> BuildPk3(const std::vector<PackedFile>& files, const std::string& comment);

}  // namespace tintmill

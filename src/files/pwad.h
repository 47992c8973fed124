// The PWAD export: the workspace's PLAYPAL and COLORMAP as a patch WAD.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "workspace/workspace.h"

namespace tintmill {

// "This lump was created by " and the program title; follows each lump's data.
std::string LumpTrailer();

// The whole PWAD file: header, PLAYPAL and its trailer, COLORMAP and its trailer, and the
// two-entry directory. 19500 + 2 * trailer length bytes.
std::vector<std::uint8_t> BuildPwad(const Workspace& workspace);

// Writes BuildPwad's bytes as `fileName`, exactly as named. On failure the reason is
// returned and an existing file of that name is left as it was.
WriteResult WritePwad(const std::filesystem::path& fileName, const Workspace& workspace);

}  // namespace tintmill

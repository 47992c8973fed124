// The program's own PWAD export of the workspace's PLAYPAL and COLORMAP, each lump signed
// with the program's title, and its all-or-nothing write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "formats/pwad.h"
#include "workspace/workspace.h"

namespace tintmill {

// "This lump was created by " and the program title; follows each lump's data.
std::string LumpTrailer();

// The program's export: StandardLumps, each followed by LumpTrailer(). 19500 + 2 * trailer
// length bytes.
std::vector<std::uint8_t> BuildPwad(const Workspace& workspace);

// Writes BuildPwad's bytes as `fileName`, exactly as named. On failure the reason is
// returned and an existing file of that name is left as it was.
Result WritePwad(const std::filesystem::path& fileName, const Workspace& workspace);

}  // namespace tintmill

// The per-user folder an installed program starts in: its four files are copied there from
// the shipped ones on the first run, and the user's exports are written there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/result.h"

namespace tintmill {

// $XDG_DATA_HOME/tintmill, else $HOME/.local/share/tintmill. A relative or empty
// XDG_DATA_HOME is ignored, as the XDG base directory rules ask. Either argument may be
// null (unset); with neither usable the result is empty.
std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home);

// The first of `shippedDirs` holding tintmill.dat (letter case disregarded), or empty.
std::filesystem::path ShippedFolder(const std::vector<std::filesystem::path>& shippedDirs);

// Makes `folder` (and its parents) and copies into it each of the program's four files
// that `shipped` has and `folder` lacks. A file already there, whatever its letter case,
// is the user's and is never replaced. The copies are made all or none. The names copied,
// in order; none when `shipped` is empty (not found).
Expected<std::vector<std::string>> SetUpUserFolder(const std::filesystem::path& folder,
                                                   const std::filesystem::path& shipped);

}  // namespace tintmill

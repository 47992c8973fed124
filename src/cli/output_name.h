// What an output's name says it is: the one rule for its extension.
#pragma once

#include <filesystem>
#include <string>

namespace tintmill::cli {

// The name's extension from its last dot, in lower case: ".pk3" for "mod.PK3", and for a
// file named ".pk3" alone too (std::filesystem sees no extension there); empty for none.
std::string OutputExtension(const std::filesystem::path& path);

// A zip archive in the PK3 layout: a name ending in .pk3, or in .zip, the name under which
// some engines (woof) open the same archive.
bool IsPk3Name(const std::filesystem::path& path);

// A mod the tool reads and writes whole: a .wad, or a PK3 by the rule above.
bool IsModName(const std::filesystem::path& path);

}  // namespace tintmill::cli

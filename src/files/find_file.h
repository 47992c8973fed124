// Finding the program's files the way a DOS directory search does: letter case disregarded.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tintmill {

// The regular file in `directory` whose name equals `name` with letter case disregarded
// (an exact match first, else the first in name order), or nothing. Directories and other
// non-files do not count, as a DOS file search does not list them.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& directory, std::string_view name);

}  // namespace tintmill

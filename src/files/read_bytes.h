// Reading the head of an outside file, never more than asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/result.h"

namespace tintmill {

// Up to `limit` bytes from the start of the file; fewer if the file is shorter. Anything but
// a regular file (a directory, a named pipe, a device) is an error, found without waiting;
// so is a read error.
Expected<std::vector<std::uint8_t>> ReadFileHead(const std::filesystem::path& path, std::size_t limit);

}  // namespace tintmill

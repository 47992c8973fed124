// Reading the head of an outside file, never more than asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tintmill {

struct BytesRead {
  bool opened = false;              // false: `error` tells why
  std::vector<std::uint8_t> bytes;  // at most the number asked for; fewer if the file is shorter
  std::string error;
};

// Up to `limit` bytes from the start of the file. Anything but a regular file (a directory,
// a named pipe, a device) is an error, found without waiting; so is a read error.
BytesRead ReadFileHead(const std::filesystem::path& path, std::size_t limit);

}  // namespace tintmill

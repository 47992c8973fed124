// Writing several files so that either all of them take their new contents or none of
// them changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/safe_write.h"

namespace tintmill::cli {

struct PlannedFile {
  std::filesystem::path Path;
  std::function<Result()> Write;  // writes the whole file safely (temporary file, then rename)
};

// Checks every file can be written (its folder exists and is writable; an existing file is
// a writable regular file), then writes them in order. When one fails, the ones already
// written get their earlier contents back (or are removed if they did not exist). A
// failure's message is "PATH: reason" of the file that failed.
Result WriteAllOrNothing(const std::vector<PlannedFile>& files);

}  // namespace tintmill::cli

// Replacing a file only once its new contents are safely on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "files/result.h"

namespace tintmill {

// Writes `bytes` as the file `path`. The bytes go to a new file beside it, are flushed to
// disk, and only then take the name, so a failure (no such directory, no permission, disk
// full) leaves any existing file of that name untouched and no stray file behind. An
// existing file keeps its permissions; a file that exists but may not be written is
// refused; a symbolic link is followed and the file it names is replaced. A failure's message
// is the system's reason, e.g. "No space left on device".
Result WriteFileSafely(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace tintmill

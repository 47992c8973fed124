// A picture as the bytes of an 8-bit RGB PNG file, made in memory so that it can be written
// safely (temporary file, then rename) like every other output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/raster.h"
#include "formats/result.h"

namespace tintmill::cli {

// The file's bytes; a failure's message is libpng's.
Expected<std::vector<std::uint8_t>> EncodePng(const Raster& raster);

}  // namespace tintmill::cli

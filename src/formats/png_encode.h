// A picture as the bytes of an 8-bit RGB PNG file, made in memory so that it can be written
// safely (temporary file, then rename) like every other output. The CLI's palette sheet and
// the headless screenshots are both encoded here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/result.h"

namespace tintmill {

// `rgb` holds width * height pixels of 3 bytes, rows from the top. The file's bytes; a
// failure's message is libpng's.
Expected<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const std::uint8_t> rgb);

}  // namespace tintmill

// A picture as the bytes of an 8-bit RGB PNG file, made in memory so that it can be written
// safely (temporary file, then rename) like every other output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/raster.h"

namespace tintmill::cli {

struct PngBytes {
  bool ok = false;
  std::vector<std::uint8_t> bytes;
  std::string error;  // when not ok: libpng's message
};

PngBytes EncodePng(const Raster& raster);

}  // namespace tintmill::cli

// A picture as the bytes of an 8-bit RGB PNG file, made in memory so that it can be written
// safely (temporary file, then rename) like every other output, or row by row into a sink
// so that a picture of any height takes little memory. The CLI's palette sheet and the
// headless screenshots are both encoded here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "formats/result.h"

namespace tintmill {

// The most rows a picture may have: libpng's limit, which the programs reading PNGs with it
// keep too (the format itself would allow 2^31 - 1).
inline constexpr int kPngMostRows = 1000000;

// `rgb` holds width * height pixels of 3 bytes, rows from the top. The file's bytes; a
// failure's message is libpng's.
Expected<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const std::uint8_t> rgb);

// A PNG made row by row: each piece of the file goes to `out` as soon as libpng has it.
class PngRowEncoder {
 public:
  // Takes each piece of the file; false when it could not be kept (the encoding then fails).
  using Out = std::function<bool(std::span<const std::uint8_t>)>;

  PngRowEncoder(int width, int height, Out out);
  ~PngRowEncoder();
  PngRowEncoder(const PngRowEncoder&) = delete;
  PngRowEncoder& operator=(const PngRowEncoder&) = delete;

  // The next whole rows, 3 bytes a pixel, after those given before.
  Result Rows(std::span<const std::uint8_t> rgb);
  // The end of the file, once every row has been given.
  Result Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tintmill

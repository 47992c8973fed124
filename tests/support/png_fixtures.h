// PNG files for the palette tests, made by libpng so the reader meets a real encoder's output.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/png_palette.h"
#include "workspace/workspace.h"

namespace tintmill::testing {

namespace png_detail {
inline void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void Flush(png_structp) {}
}  // namespace png_detail

// A 4 x 2 picture; indexed with the first `colours` entries of `palette` as its PLTE, or
// RGB (no palette) when colours is 0. It carries a text chunk too.
inline std::vector<std::uint8_t> MakePng(const Palette& palette, int colours) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, png_detail::Append, png_detail::Flush);
  const int width = 4, height = 2;
  const bool indexed = colours > 0;
  png_set_IHDR(png, info, width, height, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (int i = 0; i < colours; ++i) entries.push_back({palette[i][0], palette[i][1], palette[i][2]});
  if (indexed) png_set_PLTE(png, info, entries.data(), colours);
  png_text text{};
  char key[] = "Comment", value[] = "palette test";
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = key;
  text.text = value;
  png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * (indexed ? 1 : 3), 0);
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// One chunk with its length and CRC.
inline std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  const std::uint32_t length = static_cast<std::uint32_t>(data.size());
  const std::uint32_t crc = PngCrc(body);
  std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                                   static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  out.insert(out.end(), body.begin(), body.end());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
  return out;
}

// Where the chunk of this type starts (its length field) in a PNG file, or 0.
inline std::size_t FindChunk(const std::vector<std::uint8_t>& png, const std::string& type) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::size_t length =
        (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) | png[at + 3];
    if (std::equal(type.begin(), type.end(), png.begin() + static_cast<std::ptrdiff_t>(at) + 4)) return at;
    at += 12 + length;
  }
  return 0;
}

inline std::vector<std::uint8_t> PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// IHDR of a 1 x 1 picture of the given colour type, 8 bits.
inline std::vector<std::uint8_t> Ihdr(std::uint8_t colourType) {
  return Chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, colourType, 0, 0, 0});
}

}  // namespace tintmill::testing

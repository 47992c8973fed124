// The PNG encoder: what libpng reads back is the picture given, and pixels that do not
// fill the picture's size are refused.
#include "formats/png_encode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace tintmill {
namespace {

TEST(PngEncodeTest, ReadsBackAsTheSamePixels) {
  const int width = 7, height = 3;  // an odd width: rows are not a multiple of 4 bytes
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37 + 5);
  const auto png = EncodePng(width, height, rgb);
  ASSERT_TRUE(png.ok()) << png.error();

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size()));
  EXPECT_EQ(image.width, 7u);
  EXPECT_EQ(image.height, 3u);
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLORMAP, 0u);  // true colour, as written
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
  EXPECT_EQ(read, rgb);
}

// Rows given a few at a time make the same file as the picture given whole, and its pieces
// leave as they are made.
TEST(PngEncodeTest, RowByRowIsTheSameFile) {
  const int width = 5, height = 9;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 11 + 3);
  std::vector<std::uint8_t> bytes;
  int pieces = 0;
  PngRowEncoder encoder(width, height, [&](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    ++pieces;
    return true;
  });
  const std::span<const std::uint8_t> all(rgb);
  ASSERT_TRUE(encoder.Rows(all.subspan(0, 2 * width * 3)).ok());
  ASSERT_TRUE(encoder.Rows(all.subspan(2 * width * 3)).ok());
  EXPECT_GT(pieces, 0);  // the header left before the end
  ASSERT_TRUE(encoder.Finish().ok());
  EXPECT_EQ(bytes, *EncodePng(width, height, rgb));
}

// Too tall for PNG readers, rows beyond the height, too few, or a sink that takes nothing:
// each a failure with a message, never a crash.
TEST(PngEncodeTest, WhatCannotBeEncodedFailsCleanly) {
  const auto keep = [](std::span<const std::uint8_t>) { return true; };
  PngRowEncoder tall(1, kPngMostRows + 1, keep);
  const Result refused = tall.Rows(std::vector<std::uint8_t>(3));
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("1000001 rows"), std::string::npos) << refused.error();
  PngRowEncoder two(1, 2, keep);
  EXPECT_FALSE(two.Rows(std::vector<std::uint8_t>(9)).ok());
  ASSERT_TRUE(two.Rows(std::vector<std::uint8_t>(3)).ok());
  EXPECT_FALSE(two.Finish().ok());
  PngRowEncoder full(1, 1, [](std::span<const std::uint8_t>) { return false; });
  const Result unwritten = full.Rows(std::vector<std::uint8_t>(3));
  EXPECT_FALSE(unwritten.ok() && full.Finish().ok());
}

TEST(PngEncodeTest, PixelsThatDoNotFillTheSizeAreRefused) {
  const std::vector<std::uint8_t> rgb(3 * 4 - 1);
  EXPECT_FALSE(EncodePng(2, 2, rgb).ok());
  EXPECT_FALSE(EncodePng(-2, -2, std::vector<std::uint8_t>(12)).ok());
  EXPECT_FALSE(EncodePng(0, 5, {}).ok());  // libpng's own refusal of an empty picture
}

}  // namespace
}  // namespace tintmill

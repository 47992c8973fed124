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

TEST(PngEncodeTest, PixelsThatDoNotFillTheSizeAreRefused) {
  const std::vector<std::uint8_t> rgb(3 * 4 - 1);
  EXPECT_FALSE(EncodePng(2, 2, rgb).ok());
  EXPECT_FALSE(EncodePng(-2, -2, std::vector<std::uint8_t>(12)).ok());
  EXPECT_FALSE(EncodePng(0, 5, {}).ok());  // libpng's own refusal of an empty picture
}

}  // namespace
}  // namespace tintmill

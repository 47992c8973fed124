#include "formats/doom_graphics.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/picture_bytes.h"

namespace tintmill {
namespace {

using test::PictureBytes;
using test::PictureColumn;
using test::Post;

// Every index moved by 100: no pixel keeps its value, and no frame byte could pass for one.
ColourMap Shifted() {
  ColourMap table;
  for (int i = 0; i < kColours; ++i) table[i] = static_cast<std::uint8_t>((i + 100) % kColours);
  return table;
}

std::vector<PictureColumn> Through(std::vector<PictureColumn> columns, const ColourMap& table) {
  for (PictureColumn& column : columns)
    for (Post& post : column)
      for (std::uint8_t& pixel : post.Pixels) pixel = table[pixel];
  return columns;
}

std::vector<std::uint8_t> Counting(std::uint8_t first, std::size_t count) {
  std::vector<std::uint8_t> pixels(count);
  std::iota(pixels.begin(), pixels.end(), first);
  return pixels;
}

struct LayoutCase {
  const char* name;
  int height;
  std::vector<PictureColumn> columns;
};

class PictureLayouts : public testing::TestWithParam<LayoutCase> {};

// The expectation is the same picture assembled from translated pixels: every header,
// offset, post top, length and pad byte where it was.
TEST_P(PictureLayouts, OnlyPixelsChange) {
  const LayoutCase& c = GetParam();
  std::vector<std::uint8_t> lump = PictureBytes(c.height, c.columns);
  EXPECT_EQ(PictureFault(lump), std::nullopt);
  ASSERT_EQ(TranslatePicture(lump, Shifted()), std::nullopt);
  EXPECT_EQ(lump, PictureBytes(c.height, Through(c.columns, Shifted())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureLayouts,
    testing::Values(
        LayoutCase{"three_columns", 8, {{{0, {1, 2, 3}}}, {{1, {4}}, {4, {5, 6}}}, {{2, {7, 8, 9, 10}}}}},
        LayoutCase{"empty_and_zero_length_posts", 4, {{}, {{0, {}}, {2, {0xFF, 0x70}}}, {}}},
        // Taller than 254 rows: a top not below the previous one counts from it.
        LayoutCase{"tall", 600, {{{0, Counting(0, 200)}, {100, Counting(50, 200)}, {100, Counting(7, 200)}}}},
        LayoutCase{"one_pixel", 1, {{{0, {0x70}}}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Two offsets naming the same column data (a writer's way of storing equal columns once):
// its pixels are translated once, not twice; the column that no offset names stays.
TEST(Picture, SharedColumnIsTranslatedOnce) {
  const std::vector<PictureColumn> columns = {{{0, {1, 2, 3}}}, {{0, {4, 5, 6}}}};
  std::vector<std::uint8_t> lump = PictureBytes(3, columns);
  std::vector<std::uint8_t> expected = PictureBytes(3, {Through({columns[0]}, Shifted())[0], columns[1]});
  test::Put32At(lump, 12, 16);  // column 1 reads column 0's data
  test::Put32At(expected, 12, 16);
  ASSERT_EQ(TranslatePicture(lump, Shifted()), std::nullopt);
  EXPECT_EQ(lump, expected);
}

std::vector<std::uint8_t> Damaged(void (*damage)(std::vector<std::uint8_t>&)) {
  std::vector<std::uint8_t> lump = PictureBytes(8, {{{0, {1, 2, 3}}}, {{1, {4}}, {4, {5, 6}}}});
  damage(lump);
  return lump;
}

// Column 0's pixels (9, 1, 0x70, 0x42, 0x71, 0xFF) read from their first byte are a whole
// column of their own: column 1 would take column 0's pixels for its post frame.
std::vector<std::uint8_t> FrameReadAsPixels() {
  std::vector<std::uint8_t> lump = PictureBytes(8, {{{0, {9, 1, 0x70, 0x42, 0x71, 0xFF}}}, {}});
  test::Put32At(lump, 12, 16 + 3);
  return lump;
}

struct FaultCase {
  const char* name;
  std::vector<std::uint8_t> lump;
  const char* fault;
};

class PictureFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(PictureFaults, AreNamedAndLeaveTheLumpAsItWas) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(PictureFault(c.lump), c.fault);
  std::vector<std::uint8_t> lump = c.lump;
  EXPECT_EQ(TranslatePicture(lump, Shifted()), c.fault);
  EXPECT_EQ(lump, c.lump);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFaults,
    testing::Values(
        FaultCase{"short", {2, 0, 2, 0, 0, 0, 0}, "shorter than a picture's header"},
        FaultCase{"no_width", Damaged([](auto& b) { b[0] = b[1] = 0; }), "a picture of 0 x 8 pixels"},
        FaultCase{"negative_height", Damaged([](auto& b) { b[3] = 0xFF; }), "a picture of 2 x -248 pixels"},
        FaultCase{"offsets_past_end", Damaged([](auto& b) { b[1] = 0x10; }),
                  "its 4098 column offsets run past the end of the lump"},
        FaultCase{"column_in_offsets", Damaged([](auto& b) { test::Put32At(b, 12, 12); }),
                  "column 1 starts outside the lump's column data"},
        FaultCase{"column_past_end", Damaged([](auto& b) { test::Put32At(b, 8, b.size()); }),
                  "column 0 starts outside the lump's column data"},
        FaultCase{"no_end_marker", Damaged([](auto& b) { b.pop_back(); }), "column 1 runs past the end of the lump"},
        FaultCase{"post_past_end", Damaged([](auto& b) { b.erase(b.end() - 3, b.end()); }),
                  "column 1 runs past the end of the lump"},
        FaultCase{"post_length_past_end", Damaged([](auto& b) { b[b.size() - 6] = 200; }),
                  "column 1 runs past the end of the lump"},
        FaultCase{"frame_read_as_pixels", FrameReadAsPixels(), "column 1 reads another column's post frame as pixels"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(Flat, EveryByteIsAPixel) {
  EXPECT_TRUE(IsFlatSize(4096));
  EXPECT_TRUE(IsFlatSize(8192));
  EXPECT_FALSE(IsFlatSize(4097));
  for (std::size_t size = 0; size < 10; ++size) {
    std::vector<std::uint8_t> pixels = Counting(250, size);
    TranslatePixels(pixels, Shifted());
    EXPECT_EQ(pixels, Counting(94, size)) << size;
  }
}

}  // namespace
}  // namespace tintmill

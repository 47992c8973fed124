/*
 * Checks the pixels a machine's screen is rendered to, and the PNG written from them. The tests
 * set up text or graphics through the fixture's machine, call Render, and compare chosen pixels
 * with colours worked out from six-bit DAC values. The PNG tests read the file back through libpng
 * and compare it with a new render, so they show that the file agrees with Render, not that Render
 * is right.
 */
#include "platform/render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "machine_fixture.h"
#include "platform/headless/png_writer.h"

namespace tintmill::platform {
namespace {

// Reads through libpng's simplified interface, which needs the version set before the first call
// and converts to the format set before the second. If either call fails the result is a default
// Image, so check the size before looking at pixels.
Image ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) image = {};
  return image;
}

class RenderTest : public MachineFixture {
 protected:
  // Gives all 16 rows the same bits, so a test may sample any scan line of the cell. The highest
  // bit is the leftmost pixel.
  void SetGlyph(int ch, std::uint8_t rowBits) {
    std::uint8_t rows[16];
    for (auto& r : rows) r = rowBits;
    m.Video().LoadGlyphs(ch, 1, 16, rows);
  }
  std::filesystem::path TempPng(const char* name) { return std::filesystem::path(::testing::TempDir()) / name; }
};

TEST_F(RenderTest, SixBitValuesScaleToEightBitsRounded) {
  // The scale is 255 / 63, to the nearest: 32 gives 129.5 and so 130, where cutting off would give
  // 129.
  const struct { int in, out; } table[] = {{0, 0}, {1, 4}, {32, 130}, {42, 170}, {63, 255}};
  for (const auto& row : table) EXPECT_EQ(DacTo8Bit(static_cast<std::uint8_t>(row.in)), row.out);
}

TEST_F(RenderTest, TextCellsGoThroughAttributeRegistersThenTheDac) {
  SetGlyph('A', 0xF0);         // left half lit
  SetGlyph(0xC4, 0x01);        // only the 8th column: line graphics repeat it in the 9th
  SetGlyph('B', 0x01);         // the same outside 0xC0..0xDF: 9th column is background
  m.Video().PutCell(0, 0, 'A', 0x16);  // foreground 6 (reg 0x14, brown), background 1
  m.Video().PutCell(0, 1, 0xC4, 0x07);
  m.Video().PutCell(0, 2, 'B', 0x07);
  Image image = Render(m);
  // Cells are 9 by 16 pixels: 80 columns make 720, 25 rows make 400. Below, 9 + 8 is the ninth
  // column of the second cell.
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(image.At(0, 0), (Rgb8{170, 85, 0}));
  EXPECT_EQ(image.At(7, 15), (Rgb8{0, 0, 170}));
  EXPECT_EQ(image.At(9 + 8, 5), (Rgb8{170, 170, 170}));
  EXPECT_EQ(image.At(18 + 8, 5), (Rgb8{0, 0, 0}));
  EXPECT_EQ(image.At(18 + 7, 5), (Rgb8{170, 170, 170}));

  m.Video().RemapAttributePalette();
  SendDac(6, 63, 32, 0);
  image = Render(m);
  EXPECT_EQ(image.At(0, 0), (Rgb8{255, 130, 0}));  // colour 6 now shows DAC entry 6
}

TEST_F(RenderTest, CursorAndTextPointer) {
  m.Video().PutCell(5, 10, ' ', 0x1F);
  m.Video().SetCursor(5, 10, true);
  m.Video().PutCell(7, 3, ' ', 0x1E);
  m.Mouse().Reset();
  // The mouse counts 8 units to a text cell in both directions, so this is column 3, row 7, drawn
  // from pixel (27, 112).
  m.Mouse().Move(3 * 8, 7 * 8);
  Image image = Render(m);
  EXPECT_EQ(image.At(90, 5 * 16 + 13), (Rgb8{0, 0, 170}));      // above the underline
  EXPECT_EQ(image.At(90, 5 * 16 + 14), (Rgb8{255, 255, 255}));  // cursor rows 14 and 15
  EXPECT_EQ(image.At(98, 5 * 16 + 15), (Rgb8{255, 255, 255}));
  EXPECT_EQ(image.At(27, 7 * 16), (Rgb8{0, 0, 170}));  // pointer hidden after the reset

  m.Mouse().Show();
  image = Render(m);
  // 0x1E becomes 0x1E ^ 0x77 = 0x69: background 6 (brown), foreground 9
  EXPECT_EQ(PointerAttribute(0x1E), 0x69);
  EXPECT_EQ(image.At(27, 7 * 16), (Rgb8{170, 85, 0}));
}

TEST_F(RenderTest, GraphicsScreenAndArrowPointer) {
  m.SetGraphicsMode();
  SendDac(200, 10, 20, 30);
  m.Video().FillBox(0, 0, 319, 199, 200);
  m.Video().SetPixel(100, 50, 4);
  Image image = Render(m);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(image.At(100, 50), (Rgb8{170, 0, 0}));
  EXPECT_EQ(image.At(0, 0), (Rgb8{40, 81, 121}));

  m.Mouse().Reset();
  m.Mouse().Show();
  // The mouse counts 640 units across 320 pixels, so x is doubled and y is not. From (318, 198)
  // only a 2 by 2 corner of the arrow fits on the screen.
  m.Mouse().Move(2 * 318, 198);
  image = Render(m);
  EXPECT_EQ(image.At(318, 198), (Rgb8{0, 0, 0}));  // the arrow's outlined tip
  EXPECT_EQ(image.At(318, 199), (Rgb8{0, 0, 0}));
  EXPECT_EQ(image.At(319, 198), (Rgb8{0, 0, 0}));
  EXPECT_EQ(image.At(317, 198), (Rgb8{40, 81, 121}));  // clipped at the edges, no wrap
  m.Mouse().Move(0, 0);
  image = Render(m);
  EXPECT_EQ(image.At(1, 2), (Rgb8{255, 255, 255}));  // white inside
  EXPECT_EQ(image.At(0, 2), (Rgb8{0, 0, 0}));        // black outline
  EXPECT_EQ(image.At(5, 2), (Rgb8{40, 81, 121}));    // beside it: the screen
}

TEST_F(RenderTest, PngHoldsExactlyTheRenderedPixels) {
  m.SetGraphicsMode();
  // Column x gets colour x modulo 256, so all 256 DAC entries appear in the file and columns 256
  // to 319 repeat the first 64.
  for (int x = 0; x < 320; ++x) m.Video().FillBox(x, 0, x, 199, static_cast<std::uint8_t>(x));
  m.Video().Print("Tintmill", true);
  const auto path = TempPng("platform_render.png");
  WritePng(m, path.string());
  const Image read = ReadPng(path.string());
  const Image rendered = Render(m);
  ASSERT_EQ(read.width, 320);
  ASSERT_EQ(read.height, 200);
  EXPECT_EQ(read.rgb, rendered.rgb);

  m.SetTextMode(80);
  m.Video().PutText(0, 0, "Hello", 0x1F);
  // Writes to the same path again, so the 720 pixel width also shows that the earlier 320 pixel
  // picture was replaced.
  WritePng(m, path.string());
  const Image text = ReadPng(path.string());
  EXPECT_EQ(text.width, 720);
  EXPECT_EQ(text.rgb, Render(m).rgb);
  std::filesystem::remove(path);
}

TEST_F(RenderTest, UnwritablePngPathIsReported) {
  // The parent folder is missing, so creating the file fails even for root, whom permission bits
  // would not stop.
  EXPECT_THROW(WritePng(m, "/nonexistent-folder/x.png"), std::runtime_error);
}

}  // namespace
}  // namespace tintmill::platform

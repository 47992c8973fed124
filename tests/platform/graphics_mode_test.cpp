/*
 * Draws text, boxes and pictures on the 320 by 200 graphics screen and reads the pixels back. Text
 * is recognised by matching 8x8 cells against the graphics font, so the tests can compare strings
 * instead of bitmaps. Text rows and columns count from 1, while pixels count from 0. The fixture
 * switches the machine to graphics mode before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fonts/display_fonts.h"
#include "machine_fixture.h"

namespace tintmill::platform {
namespace {

class GraphicsTest : public MachineFixture {
 protected:
  void SetUp() override { m.SetGraphicsMode(); }
  // The character an 8x8 cell shows, matched against the graphics font in one colour.
  int CellChar(int row, int column, std::uint8_t colour) const {
    for (int k = 0; k < 256; ++k) {
      // The mask wraps the order round: k = 0 tries 32, k = 223 tries 255 and k = 224 tries 0.
      const int ch = (k + 32) & 0xFF;  // printable characters first: a blank is ' ', not 0
      bool same = true;
      for (int y = 0; y < 8 && same; ++y)
        for (int x = 0; x < 8 && same; ++x) {
          const bool on = (kGraphicsFont8x8[ch * 8 + y] >> (7 - x)) & 1;
          // Pixels the glyph leaves blank must be 0, so a cell that still shows an older
          // background matches nothing.
          same = m.Video().Pixel(8 * (column - 1) + x, 8 * (row - 1) + y) == (on ? colour : 0);
        }
      if (same) return ch;
    }
    return -1;
  }
  std::string CellText(int row, int column, int length, std::uint8_t colour) const {
    std::string s;
    // A cell without a match gives -1, which becomes character 255 and so fails the comparison
    // with the expected text.
    for (int k = 0; k < length; ++k) s.push_back(static_cast<char>(CellChar(row, column + k, colour)));
    return s;
  }
};

TEST_F(GraphicsTest, CharactersRepaintTheirWholeCellInTheTextColour) {
  m.Video().FillBox(0, 0, 319, 199, 77);
  m.Video().SetTextColour(4);
  m.Video().Locate(13, 5);
  m.Video().Print("Use", false);
  EXPECT_EQ(CellText(13, 5, 3, 4), "Use");
  EXPECT_EQ(m.Video().GraphicsRow(), 13);
  EXPECT_EQ(m.Video().GraphicsColumn(), 8);
  // Column 5 starts at x = 32 and row 13 at y = 96, so x = 31 is the last pixel before the text;
  // three cells on, x = 56 is the first one after it.
  EXPECT_EQ(m.Video().Pixel(8 * 4 - 1, 96), 77);  // left of the text: untouched
  EXPECT_EQ(m.Video().Pixel(8 * 7, 96), 77);      // right of it: untouched
  m.Video().Print(" X", true);
  EXPECT_EQ(CellText(13, 8, 2, 4), " X");
  EXPECT_EQ(m.Video().GraphicsRow(), 14);
  EXPECT_EQ(m.Video().GraphicsColumn(), 1);
}

TEST_F(GraphicsTest, IntegersHaveABlankOrMinusBeforeAndABlankAfter) {
  const struct {
    int value;
    const char* shown;
  } table[] = {{7, " 7 "}, {-7, "-7 "}, {0, " 0 "}, {255, " 255 "}, {-32768, "-32768 "}};
  for (const auto& row : table) {
    m.Video().Locate(2, 1);
    // The blanks wipe the row first, so nothing of the number before can pass for part of this
    // one.
    m.Video().Print("              ", false);
    m.Video().Locate(2, 1);
    m.Video().PrintInt(row.value, false);
    EXPECT_EQ(CellText(2, 1, static_cast<int>(std::string(row.shown).size()), 15), row.shown);
  }
}

TEST_F(GraphicsTest, TextNeverScrollsAndWrapsAfterColumnForty) {
  m.Video().Locate(24, 1);
  m.Video().Print("a", true);
  EXPECT_EQ(m.Video().GraphicsRow(), 25);
  m.Video().Print("b", true);  // ending the last line stays on it
  EXPECT_EQ(m.Video().GraphicsRow(), 25);
  EXPECT_EQ(m.Video().GraphicsColumn(), 1);
  EXPECT_EQ(CellChar(24, 1, 15), 'a');  // nothing moved up
  EXPECT_EQ(CellChar(25, 1, 15), 'b');

  m.Video().Locate(3, 39);
  m.Video().Print("xyz", false);
  // Only columns 39 and 40 are left in row 3, so the z goes to the start of row 4.
  EXPECT_EQ(CellText(3, 39, 2, 15), "xy");
  EXPECT_EQ(CellChar(4, 1, 15), 'z');
  EXPECT_EQ(m.Video().GraphicsRow(), 4);
  EXPECT_EQ(m.Video().GraphicsColumn(), 2);

  m.Video().Locate(0, 99);  // out-of-range positions are held to the screen
  EXPECT_EQ(m.Video().GraphicsRow(), 1);
  EXPECT_EQ(m.Video().GraphicsColumn(), 40);
}

TEST_F(GraphicsTest, FillBoxIncludesBothCornersAndClips) {
  m.Video().FillBox(10, 20, 18, 28, 5);
  EXPECT_EQ(m.Video().Pixel(10, 20), 5);
  EXPECT_EQ(m.Video().Pixel(18, 28), 5);
  EXPECT_EQ(m.Video().Pixel(19, 28), 0);
  EXPECT_EQ(m.Video().Pixel(18, 29), 0);
  EXPECT_EQ(m.Video().Pixel(9, 20), 0);
  // A box that is partly outside is cut at the edge, not rejected: the part on the screen must
  // still be painted.
  m.Video().FillBox(310, 190, 400, 300, 6);
  m.Video().FillBox(-50, -50, 2, 1, 7);
  EXPECT_EQ(m.Video().Pixel(319, 199), 6);
  EXPECT_EQ(m.Video().Pixel(0, 0), 7);
  EXPECT_EQ(m.Video().Pixel(2, 1), 7);
  EXPECT_EQ(m.Video().Pixel(3, 1), 0);
  m.Video().FillBox(400, 0, 500, 10, 8);     // wholly off the screen
  m.Video().FillBox(140, 135, 180, 120, 9);  // corners given in either order
  EXPECT_EQ(m.Video().Pixel(140, 120), 9);
  EXPECT_EQ(m.Video().Pixel(180, 135), 9);
}

TEST_F(GraphicsTest, PictureReplacesPixelsAndClipsAtTheEdges) {
  // Pixel (x, y) of the picture holds 4 * y + x + 1, so each value from 1 to 12 tells where it
  // came from.
  std::vector<std::uint8_t> picture(4 * 3);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i + 1);
  m.Video().FillBox(0, 0, 319, 199, 200);
  m.Video().DrawPicture(0, 0, 4, 3, picture.data());
  EXPECT_EQ(m.Video().Pixel(0, 0), 1);
  EXPECT_EQ(m.Video().Pixel(3, 0), 4);
  EXPECT_EQ(m.Video().Pixel(0, 1), 5);
  EXPECT_EQ(m.Video().Pixel(3, 2), 12);
  EXPECT_EQ(m.Video().Pixel(4, 0), 200);
  EXPECT_EQ(m.Video().Pixel(0, 3), 200);

  m.Video().DrawPicture(318, 198, 4, 3, picture.data());
  EXPECT_EQ(m.Video().Pixel(318, 198), 1);
  // The screen's last pixel shows picture pixel (1, 1), which is 4 + 1 + 1 = 6.
  EXPECT_EQ(m.Video().Pixel(319, 199), 6);
  m.Video().DrawPicture(-2, -1, 4, 3, picture.data());
  // Drawn from (-2, -1), the screen corner shows picture pixel (2, 1), which is 4 + 2 + 1 = 7.
  // Clipping has to skip the hidden pixels in the source too; reading it from its start would show
  // 1 here.
  EXPECT_EQ(m.Video().Pixel(0, 0), 7);
  EXPECT_EQ(m.Video().Pixel(1, 1), 12);
  EXPECT_EQ(m.Video().Pixel(2, 0), 3);                  // still the first picture's pixel
  m.Video().DrawPicture(320, 0, 4, 3, picture.data());  // wholly off the screen: nothing
  m.Video().DrawPicture(0, 0, 0, 3, picture.data());
}

}  // namespace
}  // namespace tintmill::platform

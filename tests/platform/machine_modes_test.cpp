#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "fonts/display_fonts.h"
#include "machine_fixture.h"

namespace tintmill::platform {
namespace {

class MachineTest : public MachineFixture {};

TEST_F(MachineTest, TextModeSetResetsEverythingTheModeOwns) {
  m.PutText(3, 4, "Hi", 0x1F);
  m.SetCursor(3, 5, true);
  m.RemapAttributePalette();
  SendDac(20, 1, 2, 3);
  const std::uint8_t blank[32] = {};
  m.LoadGlyphs(65, 1, 32, blank);

  m.SetTextMode(80);

  EXPECT_EQ(m.Mode(), VideoMode::Text);
  EXPECT_EQ(m.RowText(3), std::string(80, ' '));
  EXPECT_EQ(m.Cell(3, 4).attr, 0x07);
  EXPECT_FALSE(m.CursorVisible());
  const std::array<int, 16> regs = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.AttributeRegister(a), regs[a]) << a;
  EXPECT_EQ(m.Dac(20), (DacEntry{42, 21, 0}));  // brown, what text colour 6 shows
  EXPECT_EQ(m.Dac(7), (DacEntry{42, 42, 42}));
  EXPECT_EQ(m.Dac(0x3F), (DacEntry{63, 63, 63}));
  EXPECT_EQ(m.Dac(0x39), (DacEntry{21, 21, 63}));
  EXPECT_EQ(m.Dac(100), (DacEntry{0, 0, 0}));
  EXPECT_EQ(std::memcmp(m.GlyphRows(65), &kTextFont8x16[65 * 16], 16), 0);
  EXPECT_THROW(m.SetTextMode(40), std::invalid_argument);
}

TEST_F(MachineTest, GraphicsModeSetLoadsTheDefault256ColourDac) {
  m.SetPixel(5, 5, 9);
  m.SetTextColour(3);
  m.Locate(7, 7);
  m.SetGraphicsMode();
  EXPECT_EQ(m.Mode(), VideoMode::Graphics);
  EXPECT_EQ(m.Pixel(5, 5), 0);
  EXPECT_EQ(m.GraphicsRow(), 1);
  EXPECT_EQ(m.GraphicsColumn(), 1);
  const struct {
    int index;
    DacEntry want;
  } table[] = {{6, {42, 21, 0}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},    {31, {63, 63, 63}}, {23, {24, 24, 24}},
               {32, {0, 0, 63}},  {36, {63, 0, 63}},   {40, {63, 0, 0}},   {44, {63, 63, 0}},  {48, {0, 63, 0}},
               {52, {0, 63, 63}}, {55, {0, 16, 63}},   {56, {31, 31, 63}}, {80, {45, 45, 63}}, {104, {0, 0, 28}},
               {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}}};
  for (const auto& row : table) EXPECT_EQ(m.Dac(row.index), row.want) << row.index;
  // The text colour after the mode set is 15.
  m.Print("A", false);
  bool any15 = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) any15 |= m.Pixel(x, y) == 15;
  EXPECT_TRUE(any15);
}

TEST_F(MachineTest, RemapMakesTextColourShowTheDacEntryOfTheSameNumber) {
  m.RemapAttributePalette();
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.AttributeRegister(a), a);
  m.SetAttributeRegister(6, 0x54);  // the registers hold 6 bits
  EXPECT_EQ(m.AttributeRegister(6), 0x14);
}

TEST_F(MachineTest, DacWritesKeepSixBitsAndAdvanceAfterEveryThirdValue) {
  SendDac(13, 255 / 4, 128 / 4, 3 / 4);
  EXPECT_EQ(m.Dac(13), (DacEntry{63, 32, 0}));

  m.OutPort(0x3C8, 254);
  const std::uint8_t values[] = {0xFF, 0x40, 0x41, 1, 2, 3, 4, 5, 6, 7};
  for (std::uint8_t v : values) m.OutPort(0x3C9, v);
  EXPECT_EQ(m.Dac(254), (DacEntry{63, 0, 1}));
  EXPECT_EQ(m.Dac(255), (DacEntry{1, 2, 3}));
  EXPECT_EQ(m.Dac(0), (DacEntry{4, 5, 6}));  // the index wraps after 255
  EXPECT_EQ(m.Dac(1).red, 7);                // a partial entry changes only what was sent
  m.OutPort(0x3C8, 9);                       // a new index starts again with red
  m.OutPort(0x3C9, 33);
  EXPECT_EQ(m.Dac(9).red, 33);
  m.OutPort(0x3C7, 1);  // other ports change nothing
  EXPECT_EQ(m.Dac(9).red, 33);
}

TEST_F(MachineTest, GlyphLoadReplacesOnlyTheGivenRows) {
  std::array<std::uint8_t, 18 * 3> font{};
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<std::uint8_t>(i + 1);
  m.LoadGlyphs(0xB0, 2, 18, font.data());
  EXPECT_EQ(m.GlyphRows(0xB0)[17], 18);
  EXPECT_EQ(m.GlyphRows(0xB1)[0], 19);
  EXPECT_EQ(m.GlyphRows(0xB1)[18], 0);
  std::array<std::uint8_t, 32> untouched{};
  std::memcpy(untouched.data(), m.GlyphRows(0xB2), 32);

  m.LoadGlyphs(0xB0, 1, 16, font.data() + 36);  // 16 rows of the third glyph
  EXPECT_EQ(m.GlyphRows(0xB0)[0], 37);
  EXPECT_EQ(m.GlyphRows(0xB0)[15], 52);
  EXPECT_EQ(m.GlyphRows(0xB0)[16], 17);  // rows 16 and 17 keep the earlier load
  EXPECT_EQ(m.GlyphRows(0xB0)[17], 18);
  EXPECT_EQ(std::memcmp(m.GlyphRows(0xB2), untouched.data(), 32), 0);

  m.LoadGlyphs(254, 3, 18, font.data());  // past character 255 nothing is written
  EXPECT_EQ(m.GlyphRows(255)[0], 19);
}

TEST_F(MachineTest, RevisionMovesOnEveryVisibleChangeOnly) {
  std::uint64_t r = m.Revision();
  auto moved = [&] {
    const std::uint64_t now = m.Revision();
    const bool changed = now != r;
    r = now;
    return changed;
  };
  m.PutCell(0, 0, 'A', 0x1E);
  EXPECT_TRUE(moved());
  m.PutCell(0, 0, 'A', 0x1E);
  EXPECT_FALSE(moved());
  m.PutCell(1, 1, 'Z', 0x07);  // the character alone changed
  EXPECT_TRUE(moved());
  m.PutText(1, 1, "Z", 0x07);
  EXPECT_FALSE(moved());
  SendDac(3, 1, 1, 1);
  EXPECT_TRUE(moved());
  SendDac(3, 1, 1, 1);  // the same values again: nothing to show
  EXPECT_FALSE(moved());
  m.SetCursor(2, 2, true);
  EXPECT_TRUE(moved());
  m.Mouse().Show();
  EXPECT_TRUE(moved());
  m.MoveMouse(100, 40);
  EXPECT_TRUE(moved());
  m.SetGraphicsMode();
  EXPECT_TRUE(moved());
  m.FillBox(0, 0, 3, 3, 7);
  EXPECT_TRUE(moved());
  // Graphics redrawn as they already are (a polling loop's readout): nothing to show.
  m.FillBox(0, 0, 3, 3, 7);
  EXPECT_FALSE(moved());
  const std::uint8_t pixels[4] = {7, 7, 7, 7};
  m.DrawPicture(0, 0, 2, 2, pixels);
  EXPECT_FALSE(moved());
  m.DrawPicture(4, 4, 2, 2, pixels);
  EXPECT_TRUE(moved());
  for (int pass = 0; pass < 2; ++pass) {
    m.Locate(10, 1);
    m.Print("Red: 91 ", false);
    EXPECT_EQ(moved(), pass == 0);
    m.PrintInt(5, false);
    EXPECT_EQ(moved(), pass == 0);
  }
}

}  // namespace
}  // namespace tintmill::platform

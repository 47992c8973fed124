/*
 * Checks the video state a machine holds after mode sets, port writes and glyph loads, and when
 * its revision number moves. Every test starts from the fixture's new machine on a headless
 * backend, changes it through Video() or Mouse(), and reads it back through getters rather than by
 * rendering. Text colours pass through an attribute register to a DAC entry, so the colour tests
 * look at both tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "fonts/display_fonts.h"
#include "machine_fixture.h"

namespace tintmill::platform {
namespace {

class MachineTest : public MachineFixture {};

TEST_F(MachineTest, TextModeSetResetsEverythingTheModeOwns) {
  // Dirties the text, cursor, registers, one DAC entry and one glyph, so that the checks below
  // can't pass merely because nothing had been touched.
  m.Video().PutText(3, 4, "Hi", 0x1F);
  m.Video().SetCursor(3, 5, true);
  m.Video().RemapAttributePalette();
  SendDac(20, 1, 2, 3);
  const std::uint8_t blank[32] = {};
  m.Video().LoadGlyphs(65, 1, 32, blank);

  m.SetTextMode(80);

  EXPECT_EQ(m.Video().Mode(), VideoMode::Text);
  EXPECT_EQ(m.Video().RowText(3), std::string(80, ' '));
  EXPECT_EQ(m.Video().Cell(3, 4).attr, 0x07);
  EXPECT_FALSE(m.Video().CursorVisible());
  // Colour 6 goes to 0x14, which is 20, so the brown is looked for in DAC entry 20 and not in 6.
  // Colours 8 to 15 go to 0x38 to 0x3F.
  const std::array<int, 16> regs = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.Video().AttributeRegister(a), regs[a]) << a;
  EXPECT_EQ(m.Video().Dac(20), (DacEntry{42, 21, 0}));  // brown, what text colour 6 shows
  EXPECT_EQ(m.Video().Dac(7), (DacEntry{42, 42, 42}));
  EXPECT_EQ(m.Video().Dac(0x3F), (DacEntry{63, 63, 63}));
  // The low three bits of an index add 42 to blue, green and red, the next three add 21: 0x39 is
  // binary 111001, so blue gets 42 + 21 and the others 21.
  EXPECT_EQ(m.Video().Dac(0x39), (DacEntry{21, 21, 63}));
  EXPECT_EQ(m.Video().Dac(100), (DacEntry{0, 0, 0}));
  EXPECT_EQ(std::memcmp(m.Video().GlyphRows(65), &kTextFont8x16[65 * 16], 16), 0);
  EXPECT_THROW(m.SetTextMode(40), std::invalid_argument);
}

TEST_F(MachineTest, GraphicsModeSetLoadsTheDefault256ColourDac) {
  m.Video().SetPixel(5, 5, 9);
  // Colour and print position are moved off 15 and (1, 1), so the checks below show a reset.
  m.Video().SetTextColour(3);
  m.Video().Locate(7, 7);
  m.SetGraphicsMode();
  EXPECT_EQ(m.Video().Mode(), VideoMode::Graphics);
  EXPECT_EQ(m.Video().Pixel(5, 5), 0);
  EXPECT_EQ(m.Video().GraphicsRow(), 1);
  EXPECT_EQ(m.Video().GraphicsColumn(), 1);
  // Samples of each part of the palette: greys from 16 to 31, then hues that reach a pure or mixed
  // primary every four entries from 32. Blue comes back paler at 56 and 80, darker at 104 and 176.
  const struct {
    int index;
    DacEntry want;
  } table[] = {{6, {42, 21, 0}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},    {31, {63, 63, 63}}, {23, {24, 24, 24}},
               {32, {0, 0, 63}},  {36, {63, 0, 63}},   {40, {63, 0, 0}},   {44, {63, 63, 0}},  {48, {0, 63, 0}},
               {52, {0, 63, 63}}, {55, {0, 16, 63}},   {56, {31, 31, 63}}, {80, {45, 45, 63}}, {104, {0, 0, 28}},
               {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}}};
  for (const auto& row : table) EXPECT_EQ(m.Video().Dac(row.index), row.want) << row.index;
  // The text colour after the mode set is 15.
  m.Video().Print("A", false);
  // The printed letter must land in the top left 8 by 8 pixels, so this depends on the reset
  // position as well as on the colour.
  bool any15 = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) any15 |= m.Video().Pixel(x, y) == 15;
  EXPECT_TRUE(any15);
}

TEST_F(MachineTest, RemapMakesTextColourShowTheDacEntryOfTheSameNumber) {
  m.Video().RemapAttributePalette();
  for (int a = 0; a < 16; ++a) EXPECT_EQ(m.Video().AttributeRegister(a), a);
  m.Video().SetAttributeRegister(6, 0x54);  // the registers hold 6 bits
  EXPECT_EQ(m.Video().AttributeRegister(6), 0x14);
}

TEST_F(MachineTest, DacWritesKeepSixBitsAndAdvanceAfterEveryThirdValue) {
  // Integer division brings 8-bit values down to the DAC's six bits: 255 gives 63, 128 gives 32, 3
  // gives 0.
  SendDac(13, 255 / 4, 128 / 4, 3 / 4);
  EXPECT_EQ(m.Video().Dac(13), (DacEntry{63, 32, 0}));

  m.Video().OutPort(0x3C8, 254);
  // Ten values from entry 254: three whole triples fill 254, 255 and 0, and the tenth is the red
  // of entry 1. Only the low six bits stay, so 0xFF reads 63, 0x40 reads 0 and 0x41 reads 1.
  const std::uint8_t values[] = {0xFF, 0x40, 0x41, 1, 2, 3, 4, 5, 6, 7};
  for (std::uint8_t v : values) m.Video().OutPort(0x3C9, v);
  EXPECT_EQ(m.Video().Dac(254), (DacEntry{63, 0, 1}));
  EXPECT_EQ(m.Video().Dac(255), (DacEntry{1, 2, 3}));
  EXPECT_EQ(m.Video().Dac(0), (DacEntry{4, 5, 6}));  // the index wraps after 255
  EXPECT_EQ(m.Video().Dac(1).red, 7);                // a partial entry changes only what was sent
  m.Video().OutPort(0x3C8, 9);                       // a new index starts again with red
  m.Video().OutPort(0x3C9, 33);
  EXPECT_EQ(m.Video().Dac(9).red, 33);
  m.Video().OutPort(0x3C7, 1);  // other ports change nothing
  EXPECT_EQ(m.Video().Dac(9).red, 33);
}

TEST_F(MachineTest, GlyphLoadReplacesOnlyTheGivenRows) {
  // Each byte is its offset plus one, so a row's value tells where it came from: 19 is row 0 of
  // the second 18-row glyph, 37 row 0 of the third.
  std::array<std::uint8_t, 18 * 3> font{};
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<std::uint8_t>(i + 1);
  m.Video().LoadGlyphs(0xB0, 2, 18, font.data());
  EXPECT_EQ(m.Video().GlyphRows(0xB0)[17], 18);
  EXPECT_EQ(m.Video().GlyphRows(0xB1)[0], 19);
  EXPECT_EQ(m.Video().GlyphRows(0xB1)[18], 0);
  std::array<std::uint8_t, 32> untouched{};
  std::memcpy(untouched.data(), m.Video().GlyphRows(0xB2), 32);

  m.Video().LoadGlyphs(0xB0, 1, 16, font.data() + 36);  // 16 rows of the third glyph
  EXPECT_EQ(m.Video().GlyphRows(0xB0)[0], 37);
  EXPECT_EQ(m.Video().GlyphRows(0xB0)[15], 52);
  EXPECT_EQ(m.Video().GlyphRows(0xB0)[16], 17);  // rows 16 and 17 keep the earlier load
  EXPECT_EQ(m.Video().GlyphRows(0xB0)[17], 18);
  EXPECT_EQ(std::memcmp(m.Video().GlyphRows(0xB2), untouched.data(), 32), 0);

  m.Video().LoadGlyphs(254, 3, 18, font.data());  // past character 255 nothing is written
  EXPECT_EQ(m.Video().GlyphRows(255)[0], 19);
}

TEST_F(MachineTest, RevisionMovesOnEveryVisibleChangeOnly) {
  std::uint64_t r = m.Revision();
  // Answers whether the revision differs from the last one seen, then remembers the new one. Call
  // it after each step, or a change is credited to the next step.
  auto moved = [&] {
    const std::uint64_t now = m.Revision();
    const bool changed = now != r;
    r = now;
    return changed;
  };
  m.Video().PutCell(0, 0, 'A', 0x1E);
  EXPECT_TRUE(moved());
  m.Video().PutCell(0, 0, 'A', 0x1E);
  EXPECT_FALSE(moved());
  m.Video().PutCell(1, 1, 'Z', 0x07);  // the character alone changed
  EXPECT_TRUE(moved());
  m.Video().PutText(1, 1, "Z", 0x07);
  EXPECT_FALSE(moved());
  SendDac(3, 1, 1, 1);
  EXPECT_TRUE(moved());
  SendDac(3, 1, 1, 1);  // the same values again: nothing to show
  EXPECT_FALSE(moved());
  m.Video().SetCursor(2, 2, true);
  EXPECT_TRUE(moved());
  m.Mouse().Show();
  EXPECT_TRUE(moved());
  m.Mouse().Move(100, 40);
  EXPECT_TRUE(moved());
  m.SetGraphicsMode();
  EXPECT_TRUE(moved());
  m.Video().FillBox(0, 0, 3, 3, 7);
  EXPECT_TRUE(moved());
  // Graphics redrawn as they already are (a polling loop's readout): nothing to show.
  m.Video().FillBox(0, 0, 3, 3, 7);
  EXPECT_FALSE(moved());
  // The same colour the box left at 0 to 3, so drawing at (0, 0) alters no pixel, while (4, 4)
  // lies just outside the box.
  const std::uint8_t pixels[4] = {7, 7, 7, 7};
  m.Video().DrawPicture(0, 0, 2, 2, pixels);
  EXPECT_FALSE(moved());
  m.Video().DrawPicture(4, 4, 2, 2, pixels);
  EXPECT_TRUE(moved());
  // The second pass prints the same text in the same place. Its Locate falls within the span the
  // first moved() covers, so moving the print position must not count either.
  for (int pass = 0; pass < 2; ++pass) {
    m.Video().Locate(10, 1);
    m.Video().Print("Red: 91 ", false);
    EXPECT_EQ(moved(), pass == 0);
    m.Video().PrintInt(5, false);
    EXPECT_EQ(moved(), pass == 0);
  }
}

}  // namespace
}  // namespace tintmill::platform

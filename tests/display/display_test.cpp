/*
 * Checks the text screen's look on a headless machine: DAC colours, the toolkit's colour slots and
 * the glyphs loaded from the workspace's font. A fixture fills the workspace with known colours
 * and glyph rows; the tests call the display functions and read the result back from the emulated
 * video. The shade glyph swap and the return from graphics build on a text scheme applied first.
 */
#include "display/display.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace tintmill {
namespace {

using platform::DacEntry;

class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest() : machine(backend), kit(machine) {
    machine.SetTextMode(80);
    // Every glyph row distinct: glyph g, row r holds g * 7 + r + 1.
    for (int g = 0; g < kGlyphs; ++g) {
      // The cast keeps the low byte: glyph 176, row 16 gives 1249, stored as 225. Neighbouring
      // glyphs differ by 7 in each row, so 176 and 177 cannot be mistaken for each other.
      for (int r = 0; r < kGlyphBytes; ++r) ws.FontData[g][r] = static_cast<std::uint8_t>(g * 7 + r + 1);
    }
    // The last number of each colour matches the DAC entry, 9 to 13, where the tests look for its
    // swatch.
    ws.RadSuitColour = {0, 255, 0, 9};
    ws.PickUpColour = {215, 187, 69, 10};
    ws.LightEnd = {255, 128, 3, 11};
    ws.DarkEnd = {4, 8, 252, 12};
    ws.DistanceColour = {1, 2, 3, 13};
  }
  // Returns a copy, so rows taken before a call can be compared with the display after it.
  std::vector<std::uint8_t> Rows(int ch, int count) {
    const std::uint8_t* g = machine.Video().GlyphRows(ch);
    return {g, g + count};
  }
  std::vector<std::uint8_t> Font(int glyph, int count) {
    return {ws.FontData[glyph].begin(), ws.FontData[glyph].begin() + count};
  }

  // Order matters: members are built from the top down, and machine is given backend, then kit is
  // given machine.
  platform::HeadlessBackend backend;
  platform::Machine machine;
  toolkit::Toolkit kit;
  Workspace ws;
};

TEST_F(DisplayTest, SetDacSendsTheLowByteOfEachValue) {
  // Entry 300 wraps to 300 - 256 = 44. The DAC holds six bits a channel, so 74 reads back as 10
  // and 255 as 63.
  SetDac(machine, 300, 63, 64 + 10, 255);
  EXPECT_EQ(machine.Video().Dac(44), (DacEntry{63, 10, 63}));
}

TEST_F(DisplayTest, SwatchColoursAreTheSettingsChannelsDividedByFour) {
  SetSwatchColours(machine, ws);
  EXPECT_EQ(machine.Video().Dac(9), (DacEntry{0, 63, 0}));
  EXPECT_EQ(machine.Video().Dac(10), (DacEntry{53, 46, 17}));
  // The division drops the remainder: 255 / 4 is 63, 128 / 4 is 32 and 3 / 4 is 0.
  EXPECT_EQ(machine.Video().Dac(11), (DacEntry{63, 32, 0}));  // (255, 128, 3)
  EXPECT_EQ(machine.Video().Dac(12), (DacEntry{1, 2, 63}));
  EXPECT_EQ(machine.Video().Dac(13), (DacEntry{0, 0, 0}));
}

TEST_F(DisplayTest, TextSchemeSetsDacEntriesSlotsFontAndSwatches) {
  const DacEntry untouched3 = machine.Video().Dac(3), untouched6 = machine.Video().Dac(6),
                 untouched14 = machine.Video().Dac(14);
  const std::vector<std::uint8_t> display255 = Rows(255, 32);
  ApplyTextScheme(machine, kit, ws);
  const std::pair<int, DacEntry> scheme[] = {{15, {63, 63, 63}}, {1, {0, 0, 20}},  {2, {25, 0, 25}}, {8, {24, 24, 32}},
                                             {7, {42, 42, 42}},  {4, {45, 0, 45}}, {5, {63, 0, 10}}, {0, {15, 0, 15}}};
  for (const auto& [index, entry] : scheme) EXPECT_EQ(machine.Video().Dac(index), entry) << "entry " << index;
  EXPECT_EQ(machine.Video().Dac(3), untouched3);
  EXPECT_EQ(machine.Video().Dac(6), untouched6);
  EXPECT_EQ(machine.Video().Dac(14), untouched14);
  EXPECT_EQ(machine.Video().Dac(11), (DacEntry{63, 32, 0}));

  const int slots[toolkit::kColourSlots] = {4, 7, 1, 255, 1, 0, 7, 176, 8, 15, 1, 0, 15, 7, 15, 255, 2, 15};
  for (int i = 0; i < toolkit::kColourSlots; ++i) EXPECT_EQ(kit.Colours().Get(i), slots[i]) << "slot " << i;

  for (int ch : {0, 1, 176, 177, 254}) EXPECT_EQ(Rows(ch, 18), Font(ch, 18)) << "character " << ch;
  EXPECT_EQ(Rows(255, 32), display255);  // character 255 keeps the display's glyph
}

TEST_F(DisplayTest, ShadeGlyphSwapChangesOnlyTheFirst16RowsOfCharacterB0) {
  ApplyTextScheme(machine, kit, ws);
  std::array<std::vector<std::uint8_t>, 256> before;
  for (int ch = 0; ch < 256; ++ch) before[ch] = Rows(ch, 32);
  SwapShadeGlyph(machine, ws);
  EXPECT_TRUE(machine.Mouse().PointerVisible());
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 0xB0) continue;
    EXPECT_EQ(Rows(ch, 32), before[ch]) << "character " << ch;
  }
  EXPECT_EQ(Rows(0xB0, 16), Font(177, 16));
  // The scheme loaded 18 rows a character and the swap replaces 16, so the last two still come
  // from glyph 176.
  EXPECT_EQ(Rows(0xB0, 18)[16], ws.FontData[176][16]);  // rows 16 and 17 stay
  EXPECT_EQ(Rows(0xB0, 18)[17], ws.FontData[176][17]);
  RestoreShadeGlyph(machine, ws);
  EXPECT_EQ(Rows(0xB0, 32), before[0xB0]);
}

TEST_F(DisplayTest, ReturnToTextScreenRebuildsTheWholeTextLook) {
  toolkit::Form& main =
      kit.Load("Colour", [](toolkit::Form& f) { f.Setup({.caption = "Tintmill", .maximized = true}); });
  main.Show();
  ApplyTextScheme(machine, kit, ws);
  // The swap is left in place and the form hidden, so the checks below pass only if the return
  // undoes both.
  SwapShadeGlyph(machine, ws);
  main.Hide();
  machine.SetGraphicsMode();
  SetDac(machine, 5, 1, 1, 1);  // a screen's own palette
  ws.DistanceColour = {40, 80, 120, 13};
  ReturnToTextScreen(machine, kit, ws);
  EXPECT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
  EXPECT_TRUE(main.Visible());
  for (int a = 0; a < 16; ++a) EXPECT_EQ(machine.Video().AttributeRegister(a), a);
  EXPECT_EQ(machine.Video().Dac(5), (DacEntry{63, 0, 10}));
  // The colour changed after the scheme was applied, so {40, 80, 120} / 4 shows that the swatches
  // are set anew.
  EXPECT_EQ(machine.Video().Dac(13), (DacEntry{10, 20, 30}));
  EXPECT_EQ(Rows(0xB0, 18), Font(176, 18));
  EXPECT_TRUE(machine.Mouse().PointerVisible());
  EXPECT_NE(machine.Video().RowText(0).find(" Tintmill "), std::string::npos);

  int shown = 0;
  ReturnToTextScreen(machine, kit, ws, [&] { ++shown; });
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tintmill

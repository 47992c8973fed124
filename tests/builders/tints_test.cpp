/*
 * Checks the two tint builders, which move each colour of the base palette part of the way towards
 * a setting and round the result to even on ties. CalcPickUp fills palettes 9 to 12 with weights
 * of 1/8, 2/8, 3/8 and 4/8; CalcRadSuit fills palette 13 with 1/8. Worked examples pin the values,
 * and the other tests cover a tint equal to the base and the palettes that must stay untouched.
 */
#include "builders/tints.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "palettes.h"

namespace tintmill {
namespace {

using testing::Colour;

ColourRec TintSetting(int red, int green, int blue) {
  return {static_cast<std::int16_t>(red), static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue), 0};
}

struct TintCase {
  bool pickUp;  // CalcPickUp (palettes 9..12) or CalcRadSuit (palette 13)
  ColourRec tint;
  PalEntry base;
  std::vector<Rgb> palettes;
};

// GoogleTest finds this by its name and argument type, so it has to stay in the namespace of
// TintCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TintCase& c, std::ostream* out) {
  *out << (c.pickUp ? "pickup_" : "radsuit_") << c.tint.Red << "_" << c.tint.Green << "_" << c.tint.Blue << "_base_"
       << c.base.Red << "_" << c.base.Green << "_" << c.base.Blue;
}

class TintExamples : public ::testing::TestWithParam<TintCase> {};

TEST_P(TintExamples, TintsOneBaseColour) {
  const TintCase& example = GetParam();
  // All 256 colours are the same, so reading index 200 below stands for the rest.
  Workspace ws = testing::WorkspaceWith(testing::FilledPalette(example.base));
  ws.PickUpColour = ws.RadSuitColour = example.tint;
  const int first = example.pickUp ? 9 : 13;
  if (example.pickUp) {
    CalcPickUp(ws);
  } else {
    CalcRadSuit(ws);
  }
  for (std::size_t i = 0; i < example.palettes.size(); ++i) {
    EXPECT_EQ(ws.PalTable[first + i][200], example.palettes[i]) << "palette " << first + i;
  }
}

// For the black base, palette 9 gets 215 / 8 = 26.875, stored as 27. For the suit on (0, 4, 12),
// green is 4 + 251 / 8 = 35.375, stored as 35.
INSTANTIATE_TEST_SUITE_P(
    Worked, TintExamples,
    ::testing::Values(
        // Palette 12's 107.5, 93.5 and 34.5 round to the even neighbours.
        TintCase{true,
                 TintSetting(215, 187, 69),
                 Colour(0, 0, 0),
                 {{27, 23, 9}, {54, 47, 17}, {81, 70, 26}, {108, 94, 34}}},
        TintCase{true,
                 TintSetting(215, 187, 69),
                 Colour(255, 255, 255),
                 {{250, 246, 232}, {245, 238, 208}, {240, 230, 185}, {235, 221, 162}}},
        TintCase{false, TintSetting(0, 255, 0), Colour(0, 0, 0), {{0, 32, 0}}},
        TintCase{false, TintSetting(0, 255, 0), Colour(0, 4, 12), {{0, 35, 10}}},  // 10.5 rounds to 10
        TintCase{false, TintSetting(0, 255, 0), Colour(255, 255, 255), {{223, 255, 223}}}));

TEST(Tints, TintEqualToTheBaseLeavesTheBasePalette) {
  Workspace ws = testing::WorkspaceWith(testing::FilledPalette(Colour(12, 34, 56)));
  ws.PickUpColour = ws.RadSuitColour = TintSetting(12, 34, 56);
  CalcPickUp(ws);
  CalcRadSuit(ws);
  for (int p = 9; p <= 13; ++p) EXPECT_EQ(ws.PalTable[p], ws.PalTable[0]);
}

TEST(Tints, EachBuilderWritesOnlyItsOwnPalettes) {
  Workspace ws = testing::WorkspaceWith(testing::RandomPalette(3));
  ws.PickUpColour = TintSetting(215, 187, 69);
  ws.RadSuitColour = TintSetting(0, 255, 0);
  // Palette 0 is left alone because the tints are computed from it.
  for (int p = 1; p < kPalettes; ++p) ws.PalTable[p].fill(Rgb{7, 7, 7});
  Workspace before = ws;
  CalcPickUp(ws);
  // The two sides are truth values: a palette must be unchanged exactly when it lies outside 9 to
  // 12.
  for (int p = 0; p < kPalettes; ++p) EXPECT_EQ(ws.PalTable[p] == before.PalTable[p], p < 9 || p > 12) << p;
  // A fresh copy, or the pick-up palettes would count as changed by the next builder.
  before = ws;
  CalcRadSuit(ws);
  for (int p = 0; p < kPalettes; ++p) EXPECT_EQ(ws.PalTable[p] == before.PalTable[p], p != 13) << p;
}

}  // namespace
}  // namespace tintmill

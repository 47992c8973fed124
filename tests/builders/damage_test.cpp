/*
 * Checks how CalcDamage derives palettes 1 to 8 from a base palette in each damage mode. Worked
 * examples fill the base palette with a single colour and compare exact values, while the other
 * tests use random palettes to check copying, the treatment of colour 0 and the refusal of bad
 * modes. Markers placed in the remaining tables reveal any write outside the eight palettes.
 */
#include "builders/damage.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "fakes.h"
#include "palettes.h"

namespace tintmill {
namespace {

using test::RecordedErrors;
using testing::Colour;

struct DamageCase {
  int mode;
  PalEntry base;
  std::vector<Rgb> palettes;  // palettes 1..8, or only palette 8 when one value is given
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase.
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << "mode" << c.mode << "_" << c.base.Red << "_" << c.base.Green << "_" << c.base.Blue;
}

class DamageExamples : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageExamples, BuildsThePalettesOfOneBaseColour) {
  const DamageCase& example = GetParam();
  Workspace ws = testing::WorkspaceWith(testing::FilledPalette(example.base));
  RecordedErrors errors;
  CalcDamage(ws, static_cast<std::int16_t>(example.mode), errors);
  EXPECT_TRUE(errors.locations.empty());
  // A single expected value stands for palette 8, so the loop runs once and reads element 0;
  // otherwise palette p is compared with element p - 1.
  const int first = example.palettes.size() == 1 ? 8 : 1;
  for (int p = first; p <= 8; ++p) {
    // Every entry starts from the same colour, so the first, the last and one in between stand for
    // all 256.
    for (int c : {0, 17, 255}) EXPECT_EQ(ws.PalTable[p][c], example.palettes[p - first]) << "palette " << p;
  }
}

// The values fit a move of p/9 of the way to a target. In mode 0 the target is pure red: black in
// palette 2 gives 255 * 2 / 9 = 56.67, so 57. In mode 1 the target's red is the channel sum, at
// most 255, and its green and blue are E, a quarter of the sum's excess over 255. For (200, 100,
// 0) E is 45 / 4, rounded to 11, and palette 8 gets green 100 - 89 * 8 / 9 = 20.9, so 21.
INSTANTIATE_TEST_SUITE_P(
    Worked, DamageExamples,
    ::testing::Values(
        DamageCase{
            0,
            Colour(0, 0, 0),
            {{28, 0, 0}, {57, 0, 0}, {85, 0, 0}, {113, 0, 0}, {142, 0, 0}, {170, 0, 0}, {198, 0, 0}, {227, 0, 0}}},
        DamageCase{0,
                   Colour(255, 255, 255),
                   {{255, 227, 227},
                    {255, 198, 198},
                    {255, 170, 170},
                    {255, 142, 142},
                    {255, 113, 113},
                    {255, 85, 85},
                    {255, 57, 57},
                    {255, 28, 28}}},
        DamageCase{0, Colour(255, 0, 0), std::vector<Rgb>(8, Rgb{255, 0, 0})},
        DamageCase{1, Colour(0, 0, 0), std::vector<Rgb>(8, Rgb{0, 0, 0})},
        DamageCase{1, Colour(255, 255, 255), {{255, 142, 142}}},  // E = 127.5 rounds to 128
        DamageCase{1, Colour(200, 100, 0), {{249, 21, 10}}}, DamageCase{1, Colour(10, 20, 30), {{54, 2, 3}}},
        // Brightness sums 257, 261, 265: E = 0.5, 1.5, 2.5 round to 0, 2, 2.
        DamageCase{1, Colour(255, 2, 0), {{255, 0, 0}}}, DamageCase{1, Colour(255, 6, 0), {{255, 2, 2}}},
        DamageCase{1, Colour(255, 10, 0), {{255, 3, 2}}}));

TEST(CalcDamage, BlackOnlyReddensColourZeroWhateverItHolds) {
  BasePalette palette = testing::RandomPalette(7);
  palette[0] = Colour(40, 40, 40);
  Workspace ws = testing::WorkspaceWith(palette);
  RecordedErrors errors;
  CalcDamage(ws, kDamageBlackOnly, errors);
  // The same reds as for a black base in mode 0, although colour 0 holds (40, 40, 40) here: its
  // own value must not enter the result.
  const std::array<int, 8> reds = {28, 57, 85, 113, 142, 170, 198, 227};
  for (int p = 1; p <= 8; ++p) {
    EXPECT_EQ(ws.PalTable[p][0], (Rgb{static_cast<std::uint8_t>(reds[p - 1]), 0, 0}));
    for (int c = 1; c < kColours; ++c) EXPECT_EQ(ws.PalTable[p][c], ws.PalTable[0][c]);
  }
}

TEST(CalcDamage, NoneCopiesTheBasePalette) {
  Workspace ws = testing::WorkspaceWith(testing::RandomPalette(8));
  RecordedErrors errors;
  CalcDamage(ws, kDamageNone, errors);
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(ws.PalTable[p], ws.PalTable[0]);
}

TEST(CalcDamage, BadModeChangesNothingAndReports) {
  // One past the last mode, a negative one and the largest 16-bit value.
  for (std::int16_t mode : {4, -1, 32767}) {
    Workspace ws = testing::WorkspaceWith(testing::RandomPalette(9));
    // A marker inside the range CalcDamage normally writes, so that a partial rebuild before the
    // mode is rejected would show.
    ws.PalTable[5][3] = {1, 2, 3};
    const Workspace before = ws;
    RecordedErrors errors;
    CalcDamage(ws, mode, errors);
    EXPECT_EQ(errors.locations, std::vector<std::string>{"CalcDamage"}) << mode;
    EXPECT_EQ(ws.PalTable, before.PalTable);
  }
}

TEST(CalcDamage, TouchesOnlyPalettesOneToEight) {
  for (std::int16_t mode = 0; mode <= 3; ++mode) {
    Workspace ws = testing::WorkspaceWith(testing::RandomPalette(10));
    for (int p = 9; p < kPalettes; ++p) ws.PalTable[p].fill(Rgb{9, 9, 9});
    ws.ColourMaps[4].fill(4);
    // Taken after the markers are set, so the comparisons below cover them too.
    const Workspace before = ws;
    RecordedErrors errors;
    CalcDamage(ws, mode, errors);
    EXPECT_EQ(ws.PalTable[0], before.PalTable[0]);
    for (int p = 9; p < kPalettes; ++p) EXPECT_EQ(ws.PalTable[p], before.PalTable[p]);
    EXPECT_EQ(ws.ColourMaps, before.ColourMaps);
  }
}

}  // namespace
}  // namespace tintmill

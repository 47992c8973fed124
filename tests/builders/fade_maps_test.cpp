/*
 * Checks the distance fade maps 1 to 31 that CalcFadeMaps fits to the palette, and its dealings
 * with the progress window. Worked examples on a grey palette pin down the rounding, and an
 * independent plain rebuild supplies the expected maps for random palettes. FakeProgress records
 * the calls and can act as a user pressing Cancel at a chosen DoEvents, which shows that the maps
 * are written only once the whole run has succeeded.
 */
#include "builders/fade_maps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fakes.h"
#include "palettes.h"
#include "plain_rebuild.h"

namespace tintmill {
namespace {

using testing::FakeProgress;

// The casts are needed because braced initialisation refuses to narrow an int to 16 bits.
ColourRec Setting(int red, int green, int blue) {
  return {static_cast<std::int16_t>(red), static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue), 13};
}

// With the grey palette every fade value of a grey comes back as the map entry itself.
struct FadeCase {
  int distance;  // grey distance colour
  int channel;   // grey base colour
  // The map to read; the colour has moved level/32 of the way to the distance colour, so 16 is
  // halfway.
  int level;
  int value;
};

void PrintTo(const FadeCase& c, std::ostream* out) {
  *out << "distance" << c.distance << "_channel" << c.channel << "_level" << c.level;
}

class FadeValueExamples : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeValueExamples, RoundsHalvesToEven) {
  const FadeCase& example = GetParam();
  Workspace ws = testing::WorkspaceWith(testing::GreyPalette());
  ws.DistanceColour = Setting(example.distance, example.distance, example.distance);
  FakeProgress progress;
  CalcFadeMaps(ws, progress);
  EXPECT_EQ(ws.ColourMaps[example.level][example.channel], example.value);
}

// Halves occur on both sides of an even number: 48 at level 31 leaves 48 / 32 = 1.5 and gives 2,
// while 16 leaves 0.5 and gives 0. Towards white, black at level 1 gains 255 / 32 = 7.97 and gives
// 8.
INSTANTIATE_TEST_SUITE_P(Worked, FadeValueExamples,
                         ::testing::Values(FadeCase{0, 255, 1, 247}, FadeCase{0, 255, 16, 128},  // 127.5 -> 128
                                           FadeCase{0, 255, 31, 8}, FadeCase{0, 3, 16, 2},       // 1.5 -> 2
                                           FadeCase{0, 1, 16, 0},                                // 0.5 -> 0
                                           FadeCase{0, 48, 31, 2}, FadeCase{0, 16, 31, 0}, FadeCase{255, 0, 1, 8},
                                           FadeCase{255, 0, 2, 16}, FadeCase{255, 0, 16, 128},
                                           FadeCase{255, 0, 31, 247}));

TEST(CalcFadeMaps, ReportsEveryLevelAndCommitsAtTheEnd) {
  Workspace ws = testing::WorkspaceWith(testing::RandomPalette(5));
  // Maps 0, 32 and 33 lie outside the fade range; their fills show whether the calculation leaves
  // them alone.
  ws.ColourMaps[0].fill(1);
  ws.ColourMaps[32].fill(2);
  ws.ColourMaps[33].fill(3);
  const Workspace before = ws;
  Workspace expected = ws;
  plain::PlainRebuild(expected, ws.BasePal);
  FakeProgress progress;
  CalcFadeMaps(ws, progress);

  // The first Print ends without a line end, so that "Done." lands on the same row.
  std::vector<std::string> calls = {"Hide",
                                    "Show",
                                    "Clear",
                                    "Caption Calculating Distance Fade Table",
                                    "Print Calculating Fade values...    ",
                                    "Print Done.|",
                                    "Print Best Fitting values to Palette...     |"};
  // Each level goes back to row 2 and overwrites the line of the level before. The Show after
  // DoEvents belongs to a level that was not cancelled.
  for (int level = 1; level <= 31; ++level) {
    calls.push_back("Row 2");
    calls.push_back("Print Fitting Table " + std::to_string(level) + " / 31   |");
    calls.push_back("DoEvents");
    calls.push_back("Show");
  }
  calls.push_back("Hide");
  calls.push_back("Clear");
  EXPECT_EQ(progress.calls(), calls);
  EXPECT_FALSE(progress.Visible());
  // The closing Clear leaves the three rows of the fake picture empty.
  EXPECT_EQ(progress.rows(), std::vector<std::string>(3));

  for (int m = 1; m <= 31; ++m) EXPECT_EQ(ws.ColourMaps[m], expected.ColourMaps[m]) << "map " << m;
  for (int m : {0, 32, 33}) EXPECT_EQ(ws.ColourMaps[m], before.ColourMaps[m]) << "map " << m;
  EXPECT_EQ(ws.PalTable, before.PalTable);
}

TEST(CalcFadeMaps, PictureRowsHoldTheProgressLines) {
  Workspace ws = testing::WorkspaceWith(testing::GreyPalette());
  // Cancelling at level 7 ends the run before its closing Clear, so the text can still be read
  // afterwards.
  FakeProgress progress(7);
  CalcFadeMaps(ws, progress);
  EXPECT_EQ(progress.rows(),
            (std::vector<std::string>{"Calculating Fade values...    Done.", "Best Fitting values to Palette...     ",
                                      "Fitting Table 7 / 31   "}));
}

// Cancel at the first level, in the middle and at the last progress point: nothing is
// written, the window stays hidden and keeps its text.
TEST(CalcFadeMaps, CancelAtAnyLevelWritesNothing) {
  for (int cancelAt : {1, 20, 31}) {
    Workspace ws = testing::WorkspaceWith(testing::RandomPalette(6));
    // Each map holds its own number, so a write to any of them would be noticed.
    for (int m = 0; m < kColourMaps; ++m) ws.ColourMaps[m].fill(static_cast<std::uint8_t>(m));
    const Workspace before = ws;
    FakeProgress progress(cancelAt);
    CalcFadeMaps(ws, progress);
    // At 31 the last level has already been announced, so this also requires that no map is
    // written before the final DoEvents has returned.
    EXPECT_EQ(ws.ColourMaps, before.ColourMaps) << cancelAt;
    // No further events are processed once the window has been found hidden.
    EXPECT_EQ(progress.doEvents(), cancelAt);
    EXPECT_EQ(progress.calls().back(), "DoEvents");  // no Show, Hide or Clear after the cancel
    EXPECT_EQ(progress.rows()[2], "Fitting Table " + std::to_string(cancelAt) + " / 31   ");
  }
}

TEST(CalcFadeMaps, EqualColoursFitToTheLowestIndex) {
  BasePalette palette = testing::RandomPalette(11);
  // Three exact matches for the same colour, assigned out of index order; the search has to settle
  // on 77 for all of them.
  palette[200] = palette[77] = palette[150] = testing::Colour(100, 50, 25);
  Workspace ws = testing::WorkspaceWith(palette);
  ws.DistanceColour = Setting(100, 50, 25);  // the colour's own value: no fade at all
  FakeProgress progress;
  CalcFadeMaps(ws, progress);
  for (int m = 1; m <= 31; ++m) {
    for (int c : {77, 150, 200}) EXPECT_EQ(ws.ColourMaps[m][c], 77) << m;
  }
}

TEST(CalcFadeMaps, ReadsTheDistanceColourOnlyAtTheStart) {
  Workspace ws = testing::WorkspaceWith(testing::RandomPalette(12));
  Workspace expected = ws;
  // Worked out from the distance colour as it stands before the run, which is the one that must
  // count throughout.
  plain::PlainRebuild(expected, ws.BasePal);
  // A local class cannot use the test's own variables, so the workspace is reached through a
  // pointer. The base DoEvents still runs first to keep the record, and with the default cancelAt
  // of 0 it never cancels.
  struct ChangingProgress : FakeProgress {
    Workspace* ws;
    void DoEvents() override {
      FakeProgress::DoEvents();
      ws->DistanceColour = Setting(255, 255, 255);
    }
  } progress;
  // Has to be set before the run, since the first DoEvents already writes through it.
  progress.ws = &ws;
  CalcFadeMaps(ws, progress);
  for (int m = 1; m <= 31; ++m) EXPECT_EQ(ws.ColourMaps[m], expected.ColourMaps[m]);
}

}  // namespace
}  // namespace tintmill

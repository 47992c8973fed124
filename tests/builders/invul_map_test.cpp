/*
 * Checks the builder of colour map 32, which runs a ramp of 768 colours from LightEnd to DarkEnd,
 * fits them to the base palette and sends a base colour with channel sum s to ramp entry 767 - s.
 * Each workspace is made from a test palette and a pair of range ends, and the map is compared
 * with worked indices or with the plain loops. The last two tests follow the calls to the progress
 * window and the listener, and show that the map and RangeBuilt change only after the last entry.
 */
#include "builders/invul_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/ranges.h"
#include "fakes.h"
#include "palettes.h"
#include "plain_rebuild.h"

namespace tintmill {
namespace {

using test::RecordedErrors;
using testing::Colour;
using testing::FakeProgress;
using testing::FakeRangeListener;

// The range must be 0 to 11: the errors object is dropped here, so a refused number would leave
// the channels of both ends unchanged without a word.
Workspace WithRange(const BasePalette& palette, int range) {
  Workspace ws = testing::WorkspaceWith(palette);
  ws.LightEnd.Attr = 11;
  ws.DarkEnd.Attr = 12;
  RecordedErrors errors;
  ApplyBuiltInRange(ws, static_cast<std::int16_t>(range), errors);
  return ws;
}

// Range 0 on the grey palette: grey v (sum 3v) takes the target (767 - 3v) * 85 / 256,
// exact in floats. Its rounded differences reach 0 at the nearest grey, and at both
// neighbours of a halfway target, where the lower index wins.
TEST(CalcInvulMap, RangeZeroOnGreysFollowsTheExactTargets) {
  Workspace ws = WithRange(testing::GreyPalette(), 0);
  FakeProgress progress;
  CalcInvulMap(ws, progress, nullptr);
  for (int v = 0; v < kColours; ++v) {
    const int numerator = (767 - 3 * v) * 85;
    // Rounds to nearest in whole numbers, with a tie going down. Grey 0 gives 65195, and (65195 +
    // 128) / 256 is 255; grey 213 gives 10880, which leaves 128 over 42 * 256, so 42 is expected
    // and not 43.
    const int expected = numerator % 256 == 128 ? numerator / 256 : (numerator + 128) / 256;
    EXPECT_EQ(ws.ColourMaps[32][v], expected) << "grey " << v;
  }
  EXPECT_EQ(ws.ColourMaps[32][0], 255);  // 254.66796875
  EXPECT_EQ(ws.ColourMaps[32][255], 1);  // 0.6640625
}

TEST(CalcInvulMap, HalfwayTargetTakesTheLowerIndexOfItsNeighbours) {
  BasePalette palette = testing::FilledPalette(Colour(255, 0, 255));
  palette[5] = Colour(213, 213, 213);  // sum 639: target (42.5, 42.5, 42.5)
  // Both greys are 0.5 away in every channel, and 0.5 rounds to 0, so they tie. The brighter one
  // has the lower index, which shows that the index decides and not the value.
  palette[100] = Colour(42, 42, 42);
  palette[90] = Colour(43, 43, 43);
  Workspace ws = WithRange(palette, 0);
  FakeProgress progress;
  CalcInvulMap(ws, progress, nullptr);
  EXPECT_EQ(ws.ColourMaps[32][5], 90);
}

// From black to (1, 0, 0) the float running red after 384 steps is 0.5000015, not the
// exact 0.5, so it is nearer to (1, 0, 0) than to black; exact or double running values
// would make both equally near and give the lower index.
TEST(CalcInvulMap, RunningColourIsASingleFloat) {
  BasePalette palette = testing::FilledPalette(Colour(255, 0, 255));
  palette[10] = Colour(0, 0, 0);
  palette[20] = Colour(1, 0, 0);
  palette[30] = Colour(128, 128, 127);  // sum 383: ramp entry 767 - 384
  Workspace ws = testing::WorkspaceWith(palette);
  // Red grows by 1/768 for each entry. At 0.5000015 the difference to black rounds to 1 and the
  // difference to (1, 0, 0) rounds to 0, so index 20 wins over the lower index 10.
  ws.LightEnd = {0, 0, 0, 11};
  ws.DarkEnd = {1, 0, 0, 12};
  FakeProgress progress;
  CalcInvulMap(ws, progress, nullptr);
  EXPECT_EQ(ws.ColourMaps[32][30], 20);
}

TEST(CalcInvulMap, EqualEndsMapEveryColourToTheirBestFit) {
  BasePalette palette = testing::RandomPalette(21);
  palette[33] = Colour(10, 200, 30);
  Workspace ws = testing::WorkspaceWith(palette);
  // With equal ends the step is zero, so all 768 entries hold the colour that was put at index 33.
  ws.LightEnd = ws.DarkEnd = {10, 200, 30, 0};
  FakeProgress progress;
  CalcInvulMap(ws, progress, nullptr);
  for (int c = 0; c < kColours; ++c) EXPECT_EQ(ws.ColourMaps[32][c], 33);
}

// The three colours each sum to 300, so all of them read ramp entry 467 however different their
// hues are.
TEST(CalcInvulMap, EqualSumsShareTheirEntry) {
  BasePalette palette = testing::RandomPalette(22);
  palette[1] = Colour(255, 0, 45);
  palette[2] = Colour(100, 100, 100);
  palette[3] = Colour(0, 45, 255);
  Workspace ws = WithRange(palette, 5);
  FakeProgress progress;
  CalcInvulMap(ws, progress, nullptr);
  EXPECT_EQ(ws.ColourMaps[32][1], ws.ColourMaps[32][2]);
  EXPECT_EQ(ws.ColourMaps[32][3], ws.ColourMaps[32][2]);
}

TEST(CalcInvulMap, MatchesThePlainLoopForEveryBuiltInRange) {
  for (int range = 0; range < kBuiltInRanges; ++range) {
    for (bool reversed : {false, true}) {
      // Ranges 0, 3, 6 and 9 get the palette of few channel values, where ties are common and the
      // lower index has to win.
      Workspace ws = WithRange(testing::RandomPalette(30 + range, range % 3 == 0), range);
      if (reversed) ReverseRange(ws);
      Workspace expected = ws;
      // The plain loops rebuild the whole copy, but only map 32 is compared, as the builder under
      // test writes no other.
      plain::PlainRebuild(expected, ws.BasePal);
      FakeProgress progress;
      CalcInvulMap(ws, progress, nullptr);
      EXPECT_EQ(ws.ColourMaps[32], expected.ColourMaps[32]) << "range " << range << (reversed ? " reversed" : "");
    }
  }
}

TEST(CalcInvulMap, ReportsEveryEleventhEntryAndCommitsAtTheEnd) {
  Workspace ws = WithRange(testing::RandomPalette(23), 3);
  ws.RangeBuilt = false;
  // Filling each map with its own number makes a write to the wrong map show up below.
  for (int m = 0; m < kColourMaps; ++m) ws.ColourMaps[m].fill(static_cast<std::uint8_t>(m));
  const Workspace before = ws;
  FakeProgress progress;
  FakeRangeListener listener;
  CalcInvulMap(ws, progress, &listener);

  std::vector<std::string> calls = {"Hide", "Show", "Clear", "Caption Calculating Invulnrable Range",
                                    "Print Best-fitting to palette...     |"};
  // Reports come at entries 10, 21 and so on up to 758, which makes 69 of them.
  for (int i = 10; i < 768; i += 11) {
    calls.push_back("Row 1");
    calls.push_back("Print Entry " + std::to_string(i) + " of 768|");
    calls.push_back("DoEvents");
    calls.push_back("Show");
  }
  calls.push_back("Hide");
  calls.push_back("Clear");
  EXPECT_EQ(progress.calls(), calls);
  EXPECT_EQ(progress.doEvents(), 69);
  EXPECT_EQ(progress.rows(), std::vector<std::string>(3));
  EXPECT_TRUE(ws.RangeBuilt);
  EXPECT_EQ(listener.states, std::vector<bool>{true});
  for (int m = 0; m < kColourMaps; ++m) {
    if (m != 32) {
      EXPECT_EQ(ws.ColourMaps[m], before.ColourMaps[m]) << "map " << m;
    }
  }
  EXPECT_NE(ws.ColourMaps[32], before.ColourMaps[32]);
}

TEST(CalcInvulMap, CancelAtAReportWritesNothing) {
  // The first, a middle and the last report, at entries 10, 384 and 758. Even with nine entries
  // left to fit, a cancel must leave the old map in place.
  for (int cancelAt : {1, 35, 69}) {
    Workspace ws = WithRange(testing::RandomPalette(24), 1);
    ws.RangeBuilt = false;
    ws.ColourMaps[32].fill(7);
    const Workspace before = ws;
    FakeProgress progress(cancelAt);
    FakeRangeListener listener;
    CalcInvulMap(ws, progress, &listener);
    EXPECT_EQ(ws.ColourMaps, before.ColourMaps);
    EXPECT_FALSE(ws.RangeBuilt);
    EXPECT_TRUE(listener.states.empty());
    // A cancelled build stops at once: it neither hides nor clears the window, so the row of the
    // last report can still be read.
    EXPECT_EQ(progress.calls().back(), "DoEvents");
    EXPECT_EQ(progress.rows()[1], "Entry " + std::to_string(10 + 11 * (cancelAt - 1)) + " of 768");
  }
}

}  // namespace
}  // namespace tintmill

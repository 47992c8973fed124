/*
 * Checks the full rebuild of a workspace from a new base palette: the palettes, the distance fade
 * in maps 1 to 31, then the range in map 32. Most tests start from a workspace full of old values,
 * run the plain loops on a copy and compare the tables. The fade and the range share one progress
 * window, whose reports are counted through both, so a cancel number of up to 31 falls in the fade
 * and a higher one in the range. A cancelled build keeps its old maps while the other steps still
 * take effect.
 */
#include "builders/rebuild.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fakes.h"
#include "palettes.h"
#include "plain_rebuild.h"

namespace tintmill {
namespace {

using test::RecordedErrors;
using testing::FakeProgress;
using testing::FakeRangeListener;

// The braces fix the order of the draws as red, green, blue, so a seed gives the same setting on
// each run.
ColourRec RandomSetting(std::mt19937& random, std::int16_t attr) {
  std::uniform_int_distribution<int> channel(0, 255);
  return {static_cast<std::int16_t>(channel(random)), static_cast<std::int16_t>(channel(random)),
          static_cast<std::int16_t>(channel(random)), attr};
}

// A workspace as the program has it after start-up: some old tables and settings.
Workspace StartedWorkspace(std::uint32_t seed) {
  // The offset keeps the old base palette different from the one that a test makes with the same
  // seed.
  Workspace ws = testing::WorkspaceWith(testing::RandomPalette(seed + 1000));
  std::mt19937 random(seed);
  // This also overwrites palette 0, so it no longer agrees with BasePal until a rebuild writes it
  // again.
  for (auto& palette : ws.PalTable)
    for (auto& colour : palette) colour = {static_cast<std::uint8_t>(random()), 0, 0};
  for (auto& map : ws.ColourMaps)
    for (auto& entry : map) entry = static_cast<std::uint8_t>(random());
  ws.RadSuitColour = RandomSetting(random, 9);
  ws.PickUpColour = RandomSetting(random, 10);
  ws.LightEnd = RandomSetting(random, 11);
  ws.DarkEnd = RandomSetting(random, 12);
  ws.DistanceColour = RandomSetting(random, 13);
  ws.DamageMode = static_cast<std::int16_t>(seed % 4);
  // Starts as built, so that a cancelled range shows up as a change to false.
  ws.RangeBuilt = true;
  return ws;
}

// Holds what a rebuild needs to talk to. The ui member comes last because its initialiser uses the
// three before it, and it keeps a pointer to this object's listener, so a Ui should not be copied
// or moved. A cancelAt of 0 lets all reports pass.
struct Ui {
  explicit Ui(int cancelAt = 0) : progress(cancelAt) {}
  FakeProgress progress;
  RecordedErrors errors;
  FakeRangeListener listener;
  BuildUi ui{progress, errors, &listener};
};

// The strong check: every table equals the plain loops' result, for random settings
// and palettes, also ones full of duplicate and equidistant colours.
TEST(Rebuild, MatchesThePlainLoops) {
  // The palette kind repeats every 3 seeds and the damage mode every 4, so 24 seeds meet each
  // pairing of the two twice.
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    Workspace ws = StartedWorkspace(seed);
    const BasePalette palette = testing::RandomPalette(seed, seed % 3 == 0);
    Workspace expected = ws;
    plain::PlainRebuild(expected, palette);
    Ui ui;
    Rebuild(ws, palette, ui.ui);
    ASSERT_EQ(ws.PalTable, expected.PalTable) << seed;
    ASSERT_EQ(ws.ColourMaps, expected.ColourMaps) << seed;
    ASSERT_EQ(ws.BasePal[7].Red, palette[7].Red);
    EXPECT_TRUE(ws.RangeBuilt);
    // The old range is declared not built before the new one is declared built.
    EXPECT_EQ(ui.listener.states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ui.errors.locations.empty());
  }
}

TEST(Rebuild, BasePalMatchesPaletteZeroWithIndexZero) {
  Workspace ws = StartedWorkspace(3);
  const BasePalette palette = testing::RandomPalette(4);  // Index fields 0..255
  Ui ui;
  Rebuild(ws, palette, ui.ui);
  for (int c = 0; c < kColours; ++c) {
    EXPECT_EQ(ws.PalTable[0][c],
              (Rgb{static_cast<std::uint8_t>(palette[c].Red), static_cast<std::uint8_t>(palette[c].Green),
                   static_cast<std::uint8_t>(palette[c].Blue)}));
    EXPECT_EQ(ws.BasePal[c].Index, 0);
  }
}

TEST(Rebuild, IndexFieldsDoNotMatter) {
  BasePalette numbered = testing::RandomPalette(5);
  BasePalette plainPalette = numbered;
  for (auto& entry : plainPalette) entry.Index = 0;
  // Both workspaces come from one seed, so the Index fields are the only difference between the
  // two runs.
  Workspace a = StartedWorkspace(6), b = StartedWorkspace(6);
  Ui uiA, uiB;
  Rebuild(a, numbered, uiA.ui);
  Rebuild(b, plainPalette, uiB.ui);
  EXPECT_EQ(a.PalTable, b.PalTable);
  EXPECT_EQ(a.ColourMaps, b.ColourMaps);
}

TEST(Rebuild, OwnBasePaletteAsArgument) {
  Workspace ws = StartedWorkspace(7);
  Workspace expected = ws;
  plain::PlainRebuild(expected, expected.BasePal);
  Ui ui;
  // The argument is the very palette that the rebuild writes to, so its colours must survive being
  // stored over themselves.
  Rebuild(ws, ws.BasePal, ui.ui);
  EXPECT_EQ(ws.PalTable, expected.PalTable);
  EXPECT_EQ(ws.ColourMaps, expected.ColourMaps);
}

TEST(Rebuild, KeepsTheSelectedDamageStyle) {
  Workspace ws = StartedWorkspace(8);
  ws.DamageMode = 2;
  const BasePalette palette = testing::RandomPalette(9);
  Ui ui;
  Rebuild(ws, palette, ui.ui);
  // Style 2 tints colour 0 of a damage palette and leaves colours 1 to 255 equal to the base
  // palette, as the loop checks in palette 8.
  EXPECT_EQ(ws.PalTable[1][0], (Rgb{28, 0, 0}));
  for (int c = 1; c < kColours; ++c) EXPECT_EQ(ws.PalTable[8][c], ws.PalTable[0][c]);
}

TEST(Rebuild, ShowsBothProgressWindowsInTurn) {
  Workspace ws = StartedWorkspace(10);
  Ui ui;
  Rebuild(ws, testing::RandomPalette(11), ui.ui);
  std::vector<std::string> captions;
  for (const std::string& call : ui.progress.calls())
    if (call.rfind("Caption ", 0) == 0) captions.push_back(call.substr(8));
  EXPECT_EQ(captions, (std::vector<std::string>{"Calculating Distance Fade Table", "Calculating Invulnrable Range"}));
  // The fade makes 31 reports and the range 69.
  EXPECT_EQ(ui.progress.doEvents(), 31 + 69);
  EXPECT_FALSE(ui.progress.Visible());
}

// Cancel ends only the build that runs; the rebuild goes on with the next step.
TEST(Rebuild, CancelInTheFadeKeepsOldMapsOneToThirtyOne) {
  // The first, a later and the last report of the fade.
  for (int cancelAt : {1, 20, 31}) {
    Workspace ws = StartedWorkspace(12);
    const Workspace before = ws;
    const BasePalette palette = testing::RandomPalette(13);
    Workspace expected = ws;
    plain::PlainRebuild(expected, palette);
    Ui ui(cancelAt);
    Rebuild(ws, palette, ui.ui);
    for (int m = 1; m <= 31; ++m) EXPECT_EQ(ws.ColourMaps[m], before.ColourMaps[m]) << m;
    EXPECT_EQ(ws.ColourMaps[32], expected.ColourMaps[32]);
    EXPECT_EQ(ws.PalTable, expected.PalTable);
    EXPECT_TRUE(ws.RangeBuilt);
    EXPECT_EQ(ui.listener.states, (std::vector<bool>{false, true}));
  }
}

TEST(Rebuild, CancelInTheRangeKeepsOldMapThirtyTwoAndNotBuilt) {
  for (int report : {1, 69}) {
    Workspace ws = StartedWorkspace(14);
    const Workspace before = ws;
    const BasePalette palette = testing::RandomPalette(15);
    Workspace expected = ws;
    plain::PlainRebuild(expected, palette);
    // Skipping the fade's 31 reports puts the cancel at the first or the last report of the range.
    Ui ui(31 + report);
    Rebuild(ws, palette, ui.ui);
    for (int m = 1; m <= 31; ++m) EXPECT_EQ(ws.ColourMaps[m], expected.ColourMaps[m]) << m;
    EXPECT_EQ(ws.ColourMaps[32], before.ColourMaps[32]);
    EXPECT_EQ(ws.PalTable, expected.PalTable);
    EXPECT_FALSE(ws.RangeBuilt);
    // The listener hears that the old range is gone, and never hears of a new one.
    EXPECT_EQ(ui.listener.states, (std::vector<bool>{false}));
  }
}

TEST(Rebuild, CancelInBothBuildsStillRebuildsThePalettes) {
  Workspace ws = StartedWorkspace(16);
  const Workspace before = ws;
  const BasePalette palette = testing::RandomPalette(17);
  Workspace expected = ws;
  plain::PlainRebuild(expected, palette);
  struct TwiceCancelled : FakeProgress {
    void DoEvents() override {
      // The base call comes first because it advances the count that the next line reads.
      FakeProgress::DoEvents();
      // Hiding the window is what cancels a build. The fade stops at its fifth report, so the
      // range's reports are numbers 6 to 10 and it stops at its own fifth.
      if (doEvents() == 5 || doEvents() == 10) Hide();
    }
  } progress;
  RecordedErrors errors;
  BuildUi ui{progress, errors, nullptr};
  Rebuild(ws, palette, ui);
  for (int m = 1; m <= 32; ++m) EXPECT_EQ(ws.ColourMaps[m], before.ColourMaps[m]) << m;
  EXPECT_EQ(ws.PalTable, expected.PalTable);
  EXPECT_FALSE(ws.RangeBuilt);
  EXPECT_EQ(progress.doEvents(), 10);  // the range build started again and was stopped at its fifth report
}

}  // namespace
}  // namespace tintmill

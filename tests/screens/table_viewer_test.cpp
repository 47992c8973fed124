// The palette-table viewer: its key table and wrap-arounds, what it redraws, its captions,
// and the copy onto the base palette.
#include <gtest/gtest.h>

#include "builders/rebuild.h"
#include "platform/keys.h"
#include "screen_harness.h"
#include "screens/screen_text.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

// Map numbers start at 0, so neither -1 nor the -2 for no match can be confused with one.
constexpr int kIdentity = -1;  // the squares show their own indices

// Which colour map the squares are drawn through.
int DrawnMap(const platform::Machine& m, const Workspace& ws) {
  // Tests one pixel near the middle of each of the 32 by 8 squares, which stand 10 pixels apart.
  // Square 82, for example, is column 10, row 2 and is read at (104, 24).
  auto drawnBy = [&](auto indexOf) {
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 8; ++y)
        if (m.Video().Pixel(10 * x + 4, 10 * y + 4) != indexOf(8 * x + y)) return false;
    return true;
  };
  if (drawnBy([](int i) { return i; })) return kIdentity;
  // The lowest matching map wins. The fixture's maps shift by 3m + 1, from 1 for map 0 to 100 for
  // map 33, so no two are alike and the answer is unambiguous.
  for (int map = 0; map < kColourMaps; ++map)
    if (drawnBy([&](int i) { return ws.ColourMaps[map][i]; })) return map;
  return -2;
}

// The leading T shows that the question comes after the display has gone back to text mode.
const std::string kQuestion =
    "T MessageBox Just Checking OKCancel: Are you sure you wish to copy that palette onto the "
    "Base Palette? A complete Rebuild is required.";

class Viewer : public ::testing::Test {
 protected:
  // Distinct tables let a test read the palette and map in use from the display alone.
  Viewer() { test::FillDistinctTables(rig.workspace); }
  platform::HeadlessBackend& in() { return rig.backend; }
  // Queues the keys in order; they are delivered once the viewer runs, so call this before
  // ShowTables.
  void Keys(std::initializer_list<std::string> pressed) {
    for (const std::string& key : pressed) in().Key(key);
  }
  test::ScreenRig rig;
};

// Seven keys give seven passes, each recorded before its own key is delivered. Entry 0 is
// therefore the opening screen, entry n the result of the first n keys, and Esc adds no entry.
TEST_F(Viewer, ArrowsWrapAroundAndOnlyAMapChangeRedrawsTheSquares) {
  Keys({keys::Down(), keys::Up(), keys::Left(), keys::Right(), keys::Right(), keys::Up(), keys::kEsc});
  std::vector<std::pair<int, int>> seen;  // (palette shown, map drawn) at each poll
  rig.onPass = [&](platform::Machine& m) {
    seen.emplace_back(test::ShownPalette(m, rig.workspace), DrawnMap(m, rig.workspace));
  };
  ShowTables(rig.Context());
  const std::vector<std::pair<int, int>> expected =
      {{0, kIdentity},   // the start shows the indices themselves, whatever map 0 holds
       {13, kIdentity},  // Down from 0; a new palette alone redraws nothing
       {0, kIdentity},   // Up from 13
       {0, 33},          // Left from map 0
       {0, 0},           // Right from 33, drawn through map 0
       {0, 1},          {1, 1}};
  EXPECT_EQ(seen, expected);
  // The exact list also proves that browsing asks no question and sets no caption.
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"T HideMainWindow", "T ShowMainWindow"}));
}

// The whole rows 20 and 22 as they must read, blanks to the end of the row included: a
// shorter name leaves nothing of a longer one.
std::string Row(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

// Spells the row out instead of calling PaletteName, so an error there cannot hide itself. Pickups
// are numbered from 1, so palette 12 reads "Item Pickup 4". The text must fit in 40 columns,
// because Row subtracts its length from 40 without a sign.
std::string PaletteRow(int n) {
  const std::string number = " " + std::to_string(n) + " ";
  if (n == 0) return Row("Palette Table 0 - Base Palette       ");
  if (n <= 8) return Row("Palette Table" + number + "- Damage Palette" + number);
  if (n <= 12) return Row("Palette Table" + number + "- Item Pickup " + std::to_string(n - 8) + "    ");
  return Row("Palette Table 13 - Radiation Suit     ");
}

// The number carries a blank on both sides and is used twice: map 7 gives "Colour Map 7 - Distance
// level 7" and then blanks. Map 0 and the last two maps have names of their own.
std::string MapRow(int n) {
  const std::string number = " " + std::to_string(n) + " ";
  if (n == 0) return Row("Colour Map 0 - No Remapping (Dist. 0)");
  if (n <= 31) return Row("Colour Map" + number + "- Distance level" + number + "     ");
  if (n == 32) return Row("Colour Map 32 - Invulnrable map       ");
  return Row("Colour Map 33 - ???                   ");
}

TEST_F(Viewer, CaptionsNameEveryPaletteAndMap) {
  // Up through all palettes back to 0, then Right through all maps back to 0.
  for (int i = 0; i < kPalettes; ++i) in().Key(keys::Up());
  // The Rights follow the Ups, and the full round of palettes ends on palette 0, so only the map
  // varies in this half.
  for (int i = 0; i < kColourMaps; ++i) in().Key(keys::Right());
  in().Key(keys::kEsc);
  int poll = 0;
  rig.onPass = [&](platform::Machine& m) {
    // The pass number equals the keys delivered so far. With 14 palettes and 34 maps, pass 14 is
    // back at palette 0, pass 15 shows map 1 and pass 48 is back at map 0.
    const int palette = poll <= kPalettes ? poll % kPalettes : 0;
    const int map = poll <= kPalettes ? 0 : (poll - kPalettes) % kColourMaps;
    EXPECT_TRUE(test::TextAt(m, 20, 1, PaletteRow(palette), 4)) << "poll " << poll;
    // Row 21 lies between the two captions and has to stay blank.
    EXPECT_TRUE(test::TextAt(m, 21, 1, Row(""), 4)) << "poll " << poll;
    EXPECT_TRUE(test::TextAt(m, 22, 1, MapRow(map), 4)) << "poll " << poll;
    ++poll;
  };
  ShowTables(rig.Context());
  // One pass more than the arrow keys, 14 + 34 + 1 = 49. Without this count the test would pass
  // even if the checks above never ran.
  EXPECT_EQ(poll, kPalettes + kColourMaps + 1);
}

// The trailing blanks are part of the names even where the screen cannot show them.
TEST(ViewerNames, KeepTheirTrailingBlanks) {
  const std::pair<int, const char*> palettes[] = {{0, "Base Palette       "},
                                                  {8, "Damage Palette 8 "},
                                                  {9, "Item Pickup 1    "},
                                                  {12, "Item Pickup 4    "},
                                                  {13, "Radiation Suit     "}};
  for (const auto& [n, name] : palettes) EXPECT_EQ(PaletteName(n), name) << n;
  const std::pair<int, const char*> maps[] = {{0, "No Remapping (Dist. 0)"},
                                              {7, "Distance level 7      "},
                                              {31, "Distance level 31      "},
                                              {32, "Invulnrable map       "},
                                              {33, "???                   "}};
  for (const auto& [n, name] : maps) EXPECT_EQ(ColourMapName(n), name) << n;
  // Palettes end at 13 and maps at 33; a number outside the range yields no name, which tests as
  // false.
  EXPECT_FALSE(PaletteName(14));
  EXPECT_FALSE(PaletteName(-1));
  EXPECT_FALSE(ColourMapName(34));
}

TEST_F(Viewer, WritesItsInstructionsInColourFour) {
  in().Key(keys::kEsc);
  rig.onPass = [&](platform::Machine& m) {
    EXPECT_TRUE(test::TextAt(m, 13, 5, "Use Arrow keys to change palette", 4));
    EXPECT_TRUE(test::TextAt(m, 14, 7, "and colour table, Esc quits.", 4));
    EXPECT_TRUE(test::TextAt(m, 16, 4, "Press C to copy this table to the", 4));
    EXPECT_TRUE(test::TextAt(m, 17, 14, "Base Palette.", 4));
    // The last square, 8 * 31 + 7 = 255, starts at (310, 70). Its pixel at offset 8 is still
    // coloured, while offset 9 belongs to the gap and stays 0. Colour 255 also shows the plain
    // index, since map 0 would send 255 to 0.
    EXPECT_EQ(m.Video().Pixel(318, 78), 255);
    EXPECT_EQ(m.Video().Pixel(319, 79), 0);
  };
  ShowTables(rig.Context());
}

TEST_F(Viewer, OnlyAnOrdinaryCEitherCaseAsksToCopy) {
  struct Case {
    std::string key;
    bool asks;
  };
  // An extended key that carries the letter C is a different key from the letter and must not
  // start a copy.
  const Case cases[] = {{"C", true},  {"c", true},          {keys::Extended('C'), false}, {keys::Extended('c'), false},
                        {"x", false}, {keys::kEnter, false}};
  for (const Case& c : cases) {
    // One rig serves all the cases, so the calls of the previous case have to go first.
    rig.host.calls.clear();
    // Declining keeps the tables unchanged for the next case.
    rig.host.answer = 2;
    in().Key(c.key);
    // C ends the viewer itself, so an Esc queued after it would be left over and fail the Pending
    // check.
    if (!c.asks) in().Key(keys::kEsc);
    ShowTables(rig.Context());
    std::vector<std::string> expected = {"T HideMainWindow", "T ShowMainWindow"};
    if (c.asks) expected.push_back(kQuestion);
    EXPECT_EQ(rig.host.calls, expected) << "key " << c.key.size() << " chars";
    EXPECT_EQ(rig.backend.Pending(), 0u);
  }
}

// Index is compared too, because a copy may replace the channels but must keep each entry's Index.
bool SameBase(const BasePalette& a, const BasePalette& b) {
  for (int i = 0; i < kColours; ++i)
    if (a[i].Red != b[i].Red || a[i].Green != b[i].Green || a[i].Blue != b[i].Blue || a[i].Index != b[i].Index)
      return false;
  return true;
}

TEST_F(Viewer, CancellingTheCopyChangesNothing) {
  // A full copy taken before the run, to compare the tables with afterwards.
  const Workspace before = rig.workspace;
  rig.host.answer = 2;
  // Two Ups select palette 2, whose red is 9 against the base palette's 250, so an unwanted copy
  // would show.
  Keys({keys::Up(), keys::Up(), "C"});
  ShowTables(rig.Context());
  // The question is the last call, so no new caption followed it.
  EXPECT_EQ(rig.host.calls.back(), kQuestion);
  EXPECT_TRUE(SameBase(rig.workspace.BasePal, before.BasePal));
  EXPECT_EQ(rig.workspace.PalTable, before.PalTable);
  EXPECT_EQ(rig.workspace.ColourMaps, before.ColourMaps);
}

TEST_F(Viewer, ConfirmedCopyTakesThePaletteAndRebuildsEverything) {
  // Palette 0 is tried as well because its table differs from the base palette here, red 1 against
  // 250, so the copy must come from the table.
  for (const int palette : {3, 0}) {
    // The confirmed copy changes the workspace, so each palette needs a new rig.
    test::ScreenRig fresh;
    test::FillDistinctTables(fresh.workspace);
    for (int i = 0; i < palette; ++i) fresh.backend.Key(keys::Up());
    fresh.backend.Key("c");
    // Copied before the run, because the rebuild may rewrite the table it came from.
    const Palette copied = fresh.workspace.PalTable[palette];

    Workspace expected = fresh.workspace;
    BasePalette base = expected.BasePal;
    for (int i = 0; i < kColours; ++i) {
      base[i].Red = copied[i][0];  // channels unchanged, Index kept
      base[i].Green = copied[i][1];
      base[i].Blue = copied[i][2];
    }
    SilentProgress progress;
    // A separate reporter keeps this rebuild's messages out of the calls checked on the viewer's
    // host.
    test::FakeHost reporter(fresh.machine);
    BuildUi ui{progress, reporter, nullptr};
    Rebuild(expected, base, ui);

    // The host's default answer is 1, which accepts the copy.
    ShowTables(fresh.Context());
    EXPECT_EQ(fresh.host.calls,
              (std::vector<std::string>{"T HideMainWindow", "T ShowMainWindow", kQuestion,
                                        "T SetPalLabelCaption Current Base Palette: Grabbed from palette table"}))
        << "palette " << palette;
    EXPECT_TRUE(SameBase(fresh.workspace.BasePal, base)) << "palette " << palette;
    EXPECT_EQ(fresh.workspace.PalTable, expected.PalTable) << "palette " << palette;
    EXPECT_EQ(fresh.workspace.ColourMaps, expected.ColourMaps) << "palette " << palette;
  }
}

}  // namespace
}  // namespace tintmill

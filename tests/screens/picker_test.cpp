// The base-palette colour picker: which index the pointer picks, the readout, the hand-over
// to the RGB selector.
#include <gtest/gtest.h>

#include <functional>

#include "platform/keys.h"
#include "screen_harness.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

// The fixture gives each test a rig with filled tables and an edit colour that is known
// beforehand, so a change made by the pick can be told from the starting state.
class Picker : public ::testing::Test {
 protected:
  Picker() {
    test::FillDistinctTables(rig.workspace);
    // The fields run Red, Green, Blue, Attr. Attr 13 is the DAC entry that the swatch test reads
    // after the return, and 1, 2, 3 would show there as 0, 0, 0, so a swatch left unchanged cannot
    // pass for the picked colour.
    rig.workspace.EditColour = {1, 2, 3, 13};
  }
  platform::HeadlessBackend& in() { return rig.backend; }
  test::ScreenRig rig;
};

// One way of ending the picker, with the index into BasePal whose red, green and blue must reach
// the selector.
struct PickCase {
  const char* what;
  std::function<void(platform::HeadlessBackend&)> input;
  int index;
};

// A press and release of the left button at a position in driver coordinates.
std::function<void(platform::HeadlessBackend&)> PressAt(int x, int y) {
  // The coordinates are captured by value because the function runs after PressAt has returned.
  // Driver x counts two steps per screen pixel: 638 and 639 both mean pixel 319, column 31, and
  // with y 79 in row 7 that gives 8 * 31 + 7 = 255.
  return [=](platform::HeadlessBackend& in) {
    in.MouseMoveTo(x, y);
    in.MouseDown();
    in.MouseUp();
  };
}

TEST_F(Picker, PicksTheSquareUnderThePointer) {
  // Squares repeat every 10 pixels and the index runs down the columns: pixel (55, 35) is column
  // 5, row 3, so 8 * 5 + 3 = 43. Driver x 19 is still pixel 9 in column 0, while 20 is pixel 10 in
  // column 1, index 8.
  const PickCase cases[] = {
      {"column 5, row 3", [](auto& in) { in.ClickPixel(55, 35); }, 43},
      {"the gaps count for the square left of and above them", [](auto& in) { in.ClickPixel(59, 39); }, 43},
      {"top left", [](auto& in) { in.ClickPixel(0, 0); }, 0},
      {"right edge, mouse x 638", PressAt(638, 79), 255},
      {"right edge, mouse x 639", PressAt(639, 79), 255},
      {"odd mouse x in the gap column", PressAt(19, 0), 0},
      {"even mouse x of the next square", PressAt(20, 0), 8},
      {"right button", [](auto& in) { in.ClickPixel(55, 35, 2); }, 43},
      {"middle button", [](auto& in) { in.ClickPixel(55, 35, 4); }, 43},
      {"click below the grid takes the last colour shown",
       [](auto& in) {
         // The grid ends at y 79. The move over column 10, row 5 first makes 85 the last colour
         // shown, which the click at y 150 then takes; with no such move the result is 0, as in
         // the next case.
         in.MouseMoveToPixel(100, 50);
         in.ClickPixel(100, 150);
       },
       85},
      {"click below the grid before any colour", [](auto& in) { in.ClickPixel(30, 80); }, 0},
      {"Esc takes the colour under the pointer",
       [](auto& in) {
         in.MouseMoveToPixel(55, 35);
         in.Nothing();
         in.Key(keys::kEsc);
       },
       43},
      {"Esc before the grid was reached", [](auto& in) { in.Key(keys::kEsc); }, 0},
  };
  for (const PickCase& c : cases) {
    // A new rig for each case keeps the last colour shown, the recorded calls and any queued input
    // of one case out of the next.
    test::ScreenRig fresh;
    test::FillDistinctTables(fresh.workspace);
    fresh.workspace.EditColour.Attr = 13;
    c.input(fresh.backend);
    PickFromBasePalette(fresh.Context());
    const PalEntry& picked = fresh.workspace.BasePal[c.index];
    // The whole list is compared, so an extra, lost or reordered call fails too. Both windows are
    // hidden first, the three channels follow as 0, 1, 2, and the windows come back last.
    EXPECT_EQ(fresh.host.calls, (std::vector<std::string>{"T HideMainWindow", "T HideSelector",
                                                          "G SetSelectorValue 0 " + std::to_string(picked.Red),
                                                          "G SetSelectorValue 1 " + std::to_string(picked.Green),
                                                          "G SetSelectorValue 2 " + std::to_string(picked.Blue),
                                                          "T ShowMainWindow", "T ShowSelector"}))
        << c.what;
    // Input left in the queue would mean that the picker returned before the event meant to end
    // it.
    EXPECT_EQ(fresh.backend.Pending(), 0u) << c.what;
  }
}

TEST_F(Picker, DrawsTheGridAndTheReadoutWhereTheyBelong) {
  in().MouseMoveToPixel(55, 35);
  in().Nothing();
  in().Key(keys::kEsc);
  int polls = 0;
  rig.onPass = [&](platform::Machine& m) {
    // onPass runs before the input of its pass is taken, so it sees what the earlier passes drew.
    // Three queued inputs give three polls, and by the third the pointer move has been handled.
    if (++polls != 3) return;  // the readout of index 43 is up
    for (int x = 0; x < 32; ++x)
      for (int y = 0; y < 8; ++y) {
        // The first and last pixel on the diagonal of each square carry its index, so a square is
        // 9 pixels wide and high, and the tenth column and row stay 0.
        const int index = 8 * x + y;
        EXPECT_EQ(m.Video().Pixel(10 * x, 10 * y), index);
        EXPECT_EQ(m.Video().Pixel(10 * x + 8, 10 * y + 8), index);
        EXPECT_EQ(m.Video().Pixel(10 * x + 9, 10 * y + 4), 0);  // the gaps
        EXPECT_EQ(m.Video().Pixel(10 * x + 4, 10 * y + 9), 0);
      }
    // Opposite corners of the readout's colour block, followed by pixels just outside its left,
    // right and bottom edges, pin down its position and size.
    EXPECT_EQ(m.Video().Pixel(140, 120), 43);
    EXPECT_EQ(m.Video().Pixel(180, 135), 43);
    EXPECT_EQ(m.Video().Pixel(139, 120), 0);
    EXPECT_EQ(m.Video().Pixel(181, 135), 0);
    EXPECT_EQ(m.Video().Pixel(180, 136), 0);
    EXPECT_TRUE(test::TextAt(m, 12, 11, "Current Base Palette", 15));
    EXPECT_TRUE(test::TextAt(m, 20, 13, "Attribute 43  ", 15));
    // Numbers are padded with blanks to four characters, "250 " and "43  " alike, and the blanks
    // are part of what is checked.
    EXPECT_TRUE(test::TextAt(m, 22, 5, "Red: 250 ", 15));
    EXPECT_TRUE(test::TextAt(m, 22, 15, "Green: 212 ", 15));
    EXPECT_TRUE(test::TextAt(m, 22, 27, "Blue: 43  ", 15));
    // The base palette is on the DAC.
    EXPECT_EQ(test::ShownPalette(m, rig.workspace), test::kShowsBase);
  };
  PickFromBasePalette(rig.Context());
  // Without this the test would pass with none of the checks above run, had the loop ended before
  // its third poll.
  EXPECT_EQ(polls, 3);
}

TEST_F(Picker, AShorterNumberLeavesNoDigitOfALongerOne) {
  // The two moves go to rows 0 and 1 of column 0, so to indices 0 and 1. Drawing "7" over "255"
  // without padding would leave "755" on the screen.
  rig.workspace.BasePal[0].Red = 255;
  rig.workspace.BasePal[1].Red = 7;
  in().MouseMoveToPixel(0, 0);
  in().MouseMoveToPixel(0, 10);
  in().Key(keys::kEsc);
  std::vector<bool> redSeven;
  rig.onPass = [&](platform::Machine& m) {
    redSeven.push_back(test::TextAt(m, 22, 5, "Red: 7   ", 15) && test::TextAt(m, 20, 13, "Attribute 1   ", 15));
  };
  PickFromBasePalette(rig.Context());
  // The first poll comes before any move and the second shows index 0 with its 255; only the third
  // shows index 1.
  EXPECT_EQ(redSeven, (std::vector<bool>{false, false, true}));
}

TEST_F(Picker, AClickBelowTheGridLeavesTheReadoutAlone) {
  in().MouseMoveToPixel(100, 50);
  in().MouseMoveToPixel(100, 150);
  in().Nothing();
  in().Key(keys::kEsc);
  int polls = 0;
  rig.onPass = [&](platform::Machine& m) {
    // By the fourth poll both moves and the idle pass are done. The pointer is then at y 150,
    // below the grid, yet block and number still show 8 * 10 + 5 = 85.
    if (++polls == 4) {
      EXPECT_EQ(m.Video().Pixel(160, 127), 85);
      EXPECT_TRUE(test::TextAt(m, 20, 13, "Attribute 85  ", 15));
    }
  };
  PickFromBasePalette(rig.Context());
  // Esc away from the grid hands over the colour still on show; channel 1 is green.
  EXPECT_EQ(rig.host.selector[1], rig.workspace.BasePal[85].Green);
}

TEST_F(Picker, TheSwatchShowsThePickedColourAfterTheReturn) {
  rig.workspace.BasePal[43] = {255, 128, 3, 43};
  in().ClickPixel(55, 35);
  PickFromBasePalette(rig.Context());
  const platform::DacEntry& swatch = rig.machine.Video().Dac(13);
  // DAC levels are a quarter of the palette's, rounded down: 255, 128, 3 become 63, 32, 0. Entry
  // 13 is the Attr set in the fixture, not the picked index 43.
  EXPECT_EQ(swatch, (platform::DacEntry{63, 32, 0}));
  EXPECT_TRUE(rig.machine.Mouse().PointerVisible());
}

}  // namespace
}  // namespace tintmill

// The screens on the shipped data file and picture, as the user sees them: what each one
// leaves behind when it hands the display back to the text screen, and (with
// TINTMILL_SCREENSHOTS set to a folder) a picture of each screen.
#include <gtest/gtest.h>

#include <functional>

#include "builders/rebuild.h"
#include "files/data_file.h"
#include "platform/keys.h"
#include "screen_harness.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

const std::string kDataDir = TINTMILL_SOURCE_DATA_DIR;

class ShippedData : public ::testing::Test {
 protected:
  // Loads the real data and rebuilds the tables from its base palette, so a test starts from a
  // complete workspace. A failed read stops here and the test body does not run.
  void SetUp() override {
    const Result read = ReadDataFile(kDataDir + "/tintmill.dat", rig.workspace);
    ASSERT_TRUE(read.ok()) << read.error();
    Workspace& ws = rig.workspace;
    // The last number is the swatch's DAC entry. Entries 9 to 13 do not occur in the scheme
    // checked below, so the two checks never claim the same entry.
    ws.RadSuitColour = {0, 255, 0, 9};
    ws.PickUpColour = {215, 186, 69, 10};
    ws.LightEnd = {255, 255, 255, 11};
    ws.DarkEnd = {0, 0, 0, 12};
    ws.DistanceColour = {0, 0, 0, 13};
    // The picker edits this copy, which carries entry 10; that is why the picker tests name 10 as
    // the edited swatch.
    ws.EditColour = ws.PickUpColour;
    BuildUi ui = rig.host.Builds();
    Rebuild(ws, ws.BasePal, ui);
  }
  platform::HeadlessBackend& in() { return rig.backend; }
  std::string Picture() const { return kDataDir + "/tintmill.pic"; }

  // Writes a screenshot at the given poll of the screen's loop.
  void ShootAtPoll(int poll, const std::string& name) {
    // The count lives in the stored lambda and starts at 0 for each call of this method. Rests
    // count as well as key polls. The name is held by value because the lambda outlives this call.
    rig.onPass = [poll, name, count = 0](platform::Machine& m) mutable {
      if (++count == poll) test::MaybeWriteScreenshot(m, name);
    };
  }

  // The text screen every graphics screen must hand back: text mode, text colour a on DAC
  // entry a, the scheme, the swatches, the toolkit's colour slots, the font.
  void ExpectTextScreenRestored(int editedAttr, platform::DacEntry edited) {
    // A wrong mode ends only this helper, not the calling test, as the remaining checks would mean
    // nothing in graphics mode.
    const platform::Machine& m = rig.machine;
    const Workspace& ws = rig.workspace;
    ASSERT_EQ(m.Video().Mode(), platform::VideoMode::Text);
    for (int a = 0; a < 16; ++a) EXPECT_EQ(m.Video().AttributeRegister(a), a) << "register " << a;
    // Each row is a DAC entry and its red, green and blue in DAC units, 0 to 63.
    const int scheme[8][4] = {{15, 63, 63, 63}, {1, 0, 0, 20},  {2, 25, 0, 25}, {8, 24, 24, 32},
                              {7, 42, 42, 42},  {4, 45, 0, 45}, {5, 63, 0, 10}, {0, 15, 0, 15}};
    for (const auto& e : scheme)
      EXPECT_EQ(m.Video().Dac(e[0]),
                (platform::DacEntry{static_cast<std::uint8_t>(e[1]), static_cast<std::uint8_t>(e[2]),
                                    static_cast<std::uint8_t>(e[3])}))
          << "entry " << e[0];
    // Only the swatch on editedAttr is compared with the edited colour. Passing -1 matches no
    // swatch, so all five must then show their stored colours.
    for (const ColourRec* rec : {&ws.RadSuitColour, &ws.PickUpColour, &ws.LightEnd, &ws.DarkEnd, &ws.DistanceColour}) {
      const platform::DacEntry stored{DacValue(rec->Red), DacValue(rec->Green), DacValue(rec->Blue)};
      EXPECT_EQ(m.Video().Dac(rec->Attr), rec->Attr == editedAttr ? edited : stored) << "swatch " << rec->Attr;
    }
    const int slots[10][2] = {{0, 4}, {9, 15}, {10, 1}, {11, 0}, {12, 15}, {16, 2}, {17, 15}, {14, 15}, {4, 1}, {2, 1}};
    for (const auto& [slot, value] : slots) EXPECT_EQ(rig.kit.Colours().Get(slot), value) << "slot " << slot;
    // 0xB0 is 176, so both sides name the same glyph.
    for (int row = 0; row < kGlyphBytes; ++row)
      EXPECT_EQ(m.Video().GlyphRows(0xB0)[row], ws.FontData[176][row]) << "row " << row;
    EXPECT_TRUE(m.Mouse().PointerVisible());
  }

  test::ScreenRig rig;
};

TEST_F(ShippedData, PickerHandsBackTheTextScreenWithThePickedSwatch) {
  // Squares are numbered down columns of eight, so column 10, row 2 is 8 * 10 + 2 = 82.
  in().MouseMoveToPixel(104, 24);  // column 10, row 2: index 82
  in().Nothing();
  in().MouseDown();
  in().MouseUp();
  // A pass is watched before its event is delivered, so the third shows the pointer on the square
  // with the button not yet pressed.
  ShootAtPoll(3, "picker");
  PickFromBasePalette(rig.Context());
  const PalEntry& picked = rig.workspace.BasePal[82];
  EXPECT_EQ(rig.host.selector[0], picked.Red);
  ExpectTextScreenRestored(10, {DacValue(picked.Red), DacValue(picked.Green), DacValue(picked.Blue)});
}

TEST_F(ShippedData, PreviewsDrawTheShippedPictureAndHandBackTheTextScreen) {
  const PictureRead read = ReadPreviewPicture(Picture());
  // The picture is dereferenced in every pass below, so the test cannot go on without it.
  ASSERT_TRUE(read.picture) << read.error;
  struct Run {
    std::int16_t mode;
    std::function<void(platform::HeadlessBackend&)> input;
    int shootAt;
    const char* name;
  };
  // shootAt is one more than the number of keys in the script: after two Enters the result is
  // first seen on pass 3, after one key on pass 2.
  const Run runs[] = {
      {0,
       [](auto& in) {
         in.Key(keys::kEnter);
         in.Key(keys::kEnter);
         in.Nothing();
       },
       3, "preview-pickup"},
      {0,
       [](auto& in) {
         in.Key(keys::kSpace);
         in.Nothing();
       },
       2, "preview-radsuit"},
      {1,
       [](auto& in) {
         in.Key(keys::kEnter);
         in.Nothing();
       },
       2, "preview-damage"},
      {2,
       [](auto& in) {
         in.Key(keys::kSpace);
         in.Nothing();
       },
       2, "preview-invulnerable"},
  };
  for (const Run& run : runs) {
    run.input(in());
    in().Key(keys::kEsc);
    bool pictureDrawn = false;
    // The flag is set afresh on each pass, so the last pass before the screen ends decides the
    // result. If no pass runs it stays false and the test fails.
    rig.onPass = [&, count = 0](platform::Machine& m) mutable {
      if (++count == run.shootAt) test::MaybeWriteScreenshot(m, run.name);
      pictureDrawn = true;
      // Samples every fifth pixel of every seventh row, with the picture stored row by row.
      for (int y = 0; y < read.picture->height; y += 7)
        for (int x = 0; x < read.picture->width; x += 5)
          pictureDrawn = pictureDrawn && m.Video().Pixel(x, y) == read.picture->pixels[y * read.picture->width + x];
    };
    ShowPreview(rig.Context(), run.mode, Picture());
    EXPECT_TRUE(pictureDrawn) << run.name;
    ExpectTextScreenRestored(-1, {});
  }
}

TEST_F(ShippedData, ViewerHandsBackTheTextScreenWhetherItQuitsOrCopies) {
  in().Key(keys::Up());
  in().Key(keys::Right());
  in().Key(keys::kEsc);
  // Pass 3 comes after Up and Right, which lead from palette 0 and map 0 to palette 1 and map 1.
  ShootAtPoll(3, "tables-damage-1-map-1");
  ShowTables(rig.Context());
  ExpectTextScreenRestored(-1, {});

  // Answer 2 declines the copy. No Esc is queued because C leaves the viewer by itself. The
  // screenshot count carries on past 3, so this run takes no second picture.
  rig.host.answer = 2;
  in().Key(keys::Down());
  in().Key("c");
  ShowTables(rig.Context());
  ExpectTextScreenRestored(-1, {});
}

TEST_F(ShippedData, AWindowCloseLeavesEveryScreenAsEscDoesAndIsKeptForTheWindows) {
  const PalEntry& black = rig.workspace.BasePal[0];  // the picker's choice with no grid visit
  const std::pair<std::function<void()>, int> screens[] = {
      {[&] { PickFromBasePalette(rig.Context()); }, 10},
      {[&] { ShowPreview(rig.Context(), 0, Picture()); }, -1},
      {[&] { ShowPreview(rig.Context(), 1, Picture()); }, -1},
      {[&] { ShowPreview(rig.Context(), 2, Picture()); }, -1},
      {[&] { ShowTables(rig.Context()); }, -1},
  };
  for (const auto& [run, editedAttr] : screens) {
    // The request outlasts the screen, so one left from the previous run would satisfy the check
    // below without this screen doing anything.
    rig.machine.ClearCloseRequest();
    rig.host.calls.clear();
    in().Nothing();
    // No Esc follows, so the close alone has to end the screen.
    in().Close();
    run();
    EXPECT_TRUE(rig.machine.CloseRequested());
    EXPECT_EQ(rig.backend.Pending(), 0u);
    // A close must not be taken for a wish to copy, so no question may be asked.
    for (const std::string& call : rig.host.calls) EXPECT_EQ(call.find("MessageBox"), std::string::npos) << call;
    ExpectTextScreenRestored(editedAttr, {DacValue(black.Red), DacValue(black.Green), DacValue(black.Blue)});
  }
}

}  // namespace
}  // namespace tintmill

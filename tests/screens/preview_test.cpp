// The effect previews: the palette each pass of the polling loop sends, by the virtual clock.
#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "platform/keys.h"
#include "screen_harness.h"
#include "screens/flash.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;
using test::kShowsBase;

// With the 18.2 Hz clock these are 1-2, 3-4, 5-6 and 7-8 ticks: below and above 0.15 s, below
// and above 0.35 s whatever the phase of the tick.
constexpr double kUnderPickUpStep = 0.1, kOverPickUpStep = 0.2;
constexpr double kUnderDamageStep = 0.3, kOverDamageStep = 0.4;

class Preview : public ::testing::Test {
 protected:
  Preview() {
    test::FillDistinctTables(rig.workspace);
    std::vector<std::uint8_t> pixels(64 * 48);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 256);
    picture = (dir / "tintmill.pic").string();
    test::WriteBytes(picture, test::PictureBytes(64 * 8, 48, pixels));
    // Before each poll the DAC holds what the previous pass sent.
    rig.onPass = [this](platform::Machine& machine) { shown.push_back(test::ShownPalette(machine, rig.workspace)); };
  }

  // Runs the preview over the queued input, which must end with Esc.
  void Run(std::int16_t mode) {
    rig.backend.Key(keys::kEsc);
    ShowPreview(rig.Context(), mode, picture);
  }
  platform::HeadlessBackend& in() { return rig.backend; }

  test::ScreenRig rig;
  test::TempDir dir;
  std::string picture;
  std::vector<int> shown;  // the palette on show at each poll, the first before any pass
};

TEST_F(Preview, PickUpFlashShowsTenThenNineThenTheNormalPalette) {
  in().Key(keys::kEnter);
  in().Nothing();
  in().AdvanceClock(kUnderPickUpStep);
  in().AdvanceClock(kOverPickUpStep - kUnderPickUpStep);  // the step comes on this pass
  in().Nothing();
  in().AdvanceClock(kOverPickUpStep);
  in().Nothing();
  Run(0);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 10, 10, 10, 10, 9, 9, 0}));
}

TEST_F(Preview, QuickPickUpsRiseToPaletteTwelveAndStayThere) {
  for (int i = 0; i < 5; ++i) in().Key(keys::kEnter);  // steps 2, 3, 4, 4, 4
  Run(0);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 10, 11, 12, 12, 12}));
}

TEST_F(Preview, APickUpDuringAFlashRestartsItsInterval) {
  in().Key(keys::kEnter);
  in().AdvanceClock(kUnderPickUpStep);
  in().Key(keys::kEnter);               // step 3, interval restarted
  in().AdvanceClock(kUnderPickUpStep);  // 0.2 s since the first, 0.1 since the second
  in().AdvanceClock(kOverPickUpStep);
  in().Nothing();
  Run(0);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 10, 10, 11, 11, 11, 10}));
}

TEST_F(Preview, SpaceTogglesTheRadSuitAndAFlashHidesIt) {
  in().Key(keys::kSpace);  // suit on
  in().Key(keys::kSpace);  // off
  in().Key(keys::kSpace);  // on
  in().Key(keys::kEnter);  // the flash hides the suit
  in().Key(keys::kSpace);  // off during the flash: shows only once it ends
  in().Key(keys::kSpace);  // on again
  in().AdvanceClock(kOverPickUpStep);
  in().AdvanceClock(kOverPickUpStep);
  in().Nothing();
  Run(0);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 13, 0, 13, 10, 10, 10, 10, 9, 13}));
}

TEST_F(Preview, DamageFadesFromEightToOneThenTheNormalPalette) {
  in().Key(keys::kEnter);
  std::vector<int> expected = {kShowsBase, 8};
  for (int step = 8; step >= 1; --step) {
    in().AdvanceClock(kUnderDamageStep);  // not yet
    in().AdvanceClock(kOverDamageStep - kUnderDamageStep);
    in().Nothing();
    expected.insert(expected.end(), {step, step, step - 1});
  }
  Run(1);
  EXPECT_EQ(shown, expected);
}

TEST_F(Preview, AHitDuringTheFadeStartsAgainAtEight) {
  in().Key(keys::kEnter);
  in().AdvanceClock(kOverDamageStep);
  in().AdvanceClock(kOverDamageStep);
  in().Nothing();  // palette 6 by now
  in().Key(keys::kEnter);
  in().AdvanceClock(kUnderDamageStep);  // the new step lasts its full interval
  in().AdvanceClock(kOverDamageStep - kUnderDamageStep);
  in().Nothing();
  Run(1);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 8, 8, 7, 6, 8, 8, 8, 7}));
}

// The time of day starts again at midnight; a flash running then goes on stepping.
TEST(Flash, StepsOnAcrossMidnight) {
  PickUpFlash pickUp;
  pickUp.PickUp(86399.95f);
  EXPECT_EQ(pickUp.Pass(0.05f), 10);  // 0.1 s in: still the first step
  EXPECT_EQ(pickUp.Step(), 2);
  EXPECT_EQ(pickUp.Pass(0.15f), 10);  // 0.2 s in: the step ends on this pass
  EXPECT_EQ(pickUp.Step(), 1);
  DamageFlash damage;
  damage.Hit(86399.9f);
  EXPECT_EQ(damage.Pass(0.2f), 8);
  EXPECT_EQ(damage.Step(), 8);
  EXPECT_EQ(damage.Pass(0.3f), 8);
  EXPECT_EQ(damage.Step(), 7);
}

TEST_F(Preview, KeysAModeDoesNotUseChangeNothing) {
  for (const std::string& key : {keys::kSpace, std::string("x"), keys::Up(), keys::kTab}) in().Key(key);
  Run(1);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 0, 0, 0, 0}));
  shown.clear();
  for (const std::string& key : {keys::kEnter, std::string("x"), keys::Right()}) in().Key(key);
  Run(0);
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, 10, 10, 10}));
}

// Mode 2 writes the DAC only on Space: the base palette, or each colour i shown in the base
// colour that map 32 gives it.
TEST_F(Preview, SpaceSwitchesTheInvulnerabilityMapOnAndOff) {
  const Workspace& ws = rig.workspace;
  std::vector<bool> invulnerable;
  rig.onPass = [&](platform::Machine& machine) {
    bool allMapped = true;
    for (int i = 0; i < kColours; ++i) {
      const PalEntry& c = ws.BasePal[ws.ColourMaps[32][i]];
      const platform::DacEntry& d = machine.Video().Dac(i);
      allMapped = allMapped && d.red == c.Red / 4 && d.green == c.Green / 4 && d.blue == c.Blue / 4;
    }
    invulnerable.push_back(allMapped);
    shown.push_back(test::ShownPalette(machine, ws));
  };
  in().Key(keys::kSpace);
  in().Key(keys::kEnter);
  in().Key("z");
  in().Key(keys::kSpace);
  Run(2);
  EXPECT_EQ(invulnerable, (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(shown, (std::vector<int>{kShowsBase, test::kShowsOther, test::kShowsOther, test::kShowsOther, kShowsBase}));
}

TEST_F(Preview, DrawsThePictureAndTheHintsInColourFour) {
  in().Nothing();
  rig.onPass = [this](platform::Machine& machine) {
    if (machine.Video().Mode() != platform::VideoMode::Graphics) return;
    EXPECT_EQ(machine.Video().Pixel(0, 0), 0);
    EXPECT_EQ(machine.Video().Pixel(63, 0), 63);
    EXPECT_EQ(machine.Video().Pixel(0, 47), (47 * 64) % 256);
    EXPECT_EQ(machine.Video().Pixel(64, 0), 0);  // beside the picture
    EXPECT_TRUE(test::TextAt(machine, 23, 11, "Press Enter to Die.", 4));
    rig.onPass = nullptr;
  };
  Run(1);
}

TEST_F(Preview, EachModeWritesItsHints) {
  struct Hint {
    std::int16_t mode;
    int row, column;
    const char* text;
  };
  const Hint hints[] = {{0, 23, 5, "Press Space to toggle Rad Suit."},
                        {0, 24, 4, "Press Enter to pick up an object."},
                        {1, 23, 11, "Press Enter to Die."},
                        {2, 23, 3, "Press Space to toggle Invulnrability."}};
  for (const Hint& hint : hints) {
    bool seen = false;
    rig.onPass = [&](platform::Machine& machine) { seen = test::TextAt(machine, hint.row, hint.column, hint.text, 4); };
    Run(hint.mode);
    EXPECT_TRUE(seen) << hint.text;
  }
}

TEST_F(Preview, ADamagedPictureIsRefusedBeforeTheScreenChanges) {
  for (const test::DamagedPicture& damaged : test::DamagedPictures()) {
    rig.host.calls.clear();
    const std::string path = (dir / "damaged.pic").string();
    test::WriteBytes(path, damaged.file);
    ShowPreview(rig.Context(), 1, path);
    ASSERT_EQ(rig.host.calls.size(), 1u) << damaged.what;
    EXPECT_EQ(rig.host.calls[0].rfind("T MessageBox Error OK: The preview picture ", 0), 0u) << rig.host.calls[0];
    EXPECT_NE(rig.host.calls[0].find(damaged.mentions), std::string::npos) << rig.host.calls[0];
    EXPECT_EQ(rig.machine.Video().Mode(), platform::VideoMode::Text);
  }
  ShowPreview(rig.Context(), 0, (dir.path() / "missing.pic").string());
  EXPECT_NE(rig.host.calls.back().find("could not be read"), std::string::npos);
  EXPECT_EQ(rig.backend.Pending(), 0u);
}

TEST_F(Preview, AModeOutsideZeroToTwoIsAnInternalErrorOnTheTextScreen) {
  for (const std::int16_t mode : {std::int16_t{3}, std::int16_t{-1}}) {
    rig.host.calls.clear();
    ShowPreview(rig.Context(), mode, picture);
    EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"T CodeError ShowPreview"}));
    EXPECT_EQ(rig.machine.Video().Mode(), platform::VideoMode::Text);
  }
}

TEST_F(Preview, HidesTheMainWindowWhileItRunsAndShowsItAfter) {
  in().Nothing();
  Run(2);
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"T HideMainWindow", "T ShowMainWindow"}));
}

}  // namespace
}  // namespace tintmill

// The graphics screens sleep: at rest each waits for input without a time limit and never
// polls, and a flash wakes its preview only for its next step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "picture_fixture.h"
#include "platform/keys.h"
#include "screen_harness.h"
#include "screens/flash.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

class Rest : public ::testing::Test {
 protected:
  Rest() {
    test::FillDistinctTables(rig.workspace);
    picture = (dir / "tintmill.pic").string();
    test::WriteBytes(picture, test::PictureBytes(64 * 8, 48, std::vector<std::uint8_t>(64 * 48, 7)));
  }
  test::ScreenRig rig;
  test::TempDir dir;
  std::string picture;
};

TEST_F(Rest, EveryScreenAtRestWaitsForInputWithoutPolling) {
  const struct {
    const char* name;
    std::function<void(test::ScreenRig&, const std::string&)> run;
  } screens[] = {
      {"picker", [](test::ScreenRig& r, const std::string&) { PickFromBasePalette(r.Context()); }},
      {"pick-up preview", [](test::ScreenRig& r, const std::string& p) { ShowPreview(r.Context(), 0, p); }},
      {"damage preview", [](test::ScreenRig& r, const std::string& p) { ShowPreview(r.Context(), 1, p); }},
      {"invulnerability preview", [](test::ScreenRig& r, const std::string& p) { ShowPreview(r.Context(), 2, p); }},
      {"table viewer", [](test::ScreenRig& r, const std::string&) { ShowTables(r.Context()); }},
  };
  for (const auto& screen : screens) {
    rig.polls = 0;
    std::vector<double> limits;  // of each rest in graphics mode
    rig.onPass = [&](platform::Machine& m) {
      if (m.Video().Mode() != platform::VideoMode::Graphics) return;
      limits.push_back(rig.backend.RestLimit());
      // Three passes at rest with the pointer moved in between, then Esc.
      if (limits.size() < 3) rig.backend.MouseMoveToPixel(10 * static_cast<int>(limits.size()), 5);
      if (limits.size() == 3) rig.backend.Key(keys::kEsc);
    };
    screen.run(rig, picture);
    EXPECT_EQ(rig.polls, 0) << screen.name;
    ASSERT_FALSE(limits.empty()) << screen.name;
    // A preview's first pass sends its palette at once; every rest after it has no limit.
    for (std::size_t i = 1; i < limits.size(); ++i) EXPECT_TRUE(std::isinf(limits[i])) << screen.name << " rest " << i;
  }
}

// Only Enter is queued: the preview must sleep through each step of the flash on the
// virtual clock (a loop that polled would find nothing queued and fail), showing each
// palette from the pass after its step begins, and rest without a limit once it is over.
TEST_F(Rest, TheDamagePreviewSleepsUntilEachStepOfTheFlash) {
  rig.backend.Key(keys::kEnter);
  std::vector<int> shown;
  std::vector<double> at;  // the virtual clock at each pass
  rig.onPass = [&](platform::Machine& m) {
    shown.push_back(test::ShownPalette(m, rig.workspace));
    at.push_back(rig.backend.Now());
    if (std::isinf(rig.backend.RestLimit()) && shown.back() == 0) rig.backend.Key(keys::kEsc);
  };
  ShowPreview(rig.Context(), 1, picture);
  std::vector<int> expected = {test::kShowsBase};
  for (int step = 8; step >= 1; --step) expected.insert(expected.end(), {step, step});
  expected.push_back(0);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(rig.polls, 0);
  // Each step lasts the first tick of the 18.2 Hz clock past 0.35 s after the one it began on.
  const double tick = 65536.0 / 1193182.0;
  ASSERT_EQ(at.size(), expected.size());
  for (int step = 0; step < 8; ++step) {
    const double slept = at[2 + 2 * step] - at[1 + 2 * step];
    EXPECT_GT(slept, DamageFlash::kInterval - tick) << "step " << step;
    EXPECT_LT(slept, DamageFlash::kInterval + 2 * tick) << "step " << step;
  }
}

}  // namespace
}  // namespace tintmill

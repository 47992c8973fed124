#include "windows/progress.h"

#include <gtest/gtest.h>

#include "builders/fade_maps.h"
#include "builders/invul_map.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"

// The forms and cases below are written as rows of layout tables.
// clang-format off

namespace tintmill {
namespace {

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() : machine(backend), kit(machine), progress(kit) {
    machine.SetTextMode(80);
    for (int i = 0; i < kColours; ++i) {
      ws.BasePal[i] = {static_cast<std::int16_t>(i), static_cast<std::int16_t>(255 - i),
                       static_cast<std::int16_t>((i * 7) % 256), 0};
    }
    ws.DistanceColour = {200, 10, 10, 13};
    ws.LightEnd = {255, 255, 255, 11};
    ws.DarkEnd = {0, 0, 0, 12};
    for (auto& map : ws.ColourMaps) map.fill(7);
  }
  std::string Text(int row, int column, int width) {
    kit.Refresh();
    return machine.Video().RowText(row).substr(column, width);
  }
  // Queues a click on Cancel that takes effect at progress point n (each point lets one
  // scripted event in; a click is three).
  void CancelAt(int n) {
    for (int i = 0; i < n - 3; ++i) backend.Nothing();
    backend.ClickCell(15, 58);
  }

  platform::HeadlessBackend backend;
  platform::Machine machine;
  toolkit::Toolkit kit;
  ProgressForm progress;
  Workspace ws;
};

TEST_F(ProgressTest, LayoutIsTheDocumentedOne) {
  progress.Show();
  progress.SetCaption("Calculating Distance Fade Table");
  progress.Print("Calculating Fade values...    ", false);
  progress.Print("Done.", true);
  toolkit::Form& f = progress.Form();
  EXPECT_EQ(f.WindowRect().top, 8);
  EXPECT_EQ(f.WindowRect().left, 21);
  EXPECT_EQ(f.ClientRect().height, 8);
  EXPECT_EQ(f.ClientRect().width, 44);
  EXPECT_EQ(f.Picture("Picture").TextRows(), 3);
  EXPECT_EQ(f.Picture("Picture").TextColumns(), 40);
  EXPECT_NE(Text(8, 21, 46).find(" Calculating Distance Fade Table "), std::string::npos);
  EXPECT_EQ(Text(10, 24, 40), "Calculating Fade values...    Done.     ");
  EXPECT_EQ(Text(15, 54, 10), "  Cancel  ");
  EXPECT_EQ(Text(17, 21, 1), "\xC0");  // the bottom border: ten rows from row 8
  EXPECT_EQ(f.Focused(), &f.Picture("Picture"));
  EXPECT_EQ(Text(9, 23, 1), "\xC9");  // the focused picture box has a double border
}

TEST_F(ProgressTest, CancelInTheWindowStopsARealFadeBuildAtThatLevel) {
  const auto before = ws.ColourMaps;
  CancelAt(5);
  CalcFadeMaps(ws, progress);
  EXPECT_FALSE(progress.Visible());
  EXPECT_EQ(ws.ColourMaps, before);  // a cancelled build writes nothing
  EXPECT_EQ(progress.Form().Picture("Picture").RowText(2).substr(0, 22), "Fitting Table 5 / 31  ");
  EXPECT_EQ(backend.Pending(), 0u);

  // Started again, the window comes back with the new caption and an empty text area.
  CancelAt(3);
  CalcInvulMap(ws, progress, nullptr);
  EXPECT_EQ(progress.Form().Caption(), "Calculating Invulnrable Range");
  EXPECT_EQ(progress.Form().Picture("Picture").RowText(2), std::string(40, ' '));
  EXPECT_EQ(ws.ColourMaps, before);
}

TEST_F(ProgressTest, CompletedBuildLeavesTheWindowHiddenAndEmpty) {
  const auto before = ws.ColourMaps;
  CalcFadeMaps(ws, progress);
  EXPECT_FALSE(progress.Visible());
  EXPECT_NE(ws.ColourMaps[1], before[1]);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(progress.Form().Picture("Picture").RowText(r), std::string(40, ' '));
}

TEST_F(ProgressTest, WhileABuildRunsOnlyTheProgressWindowTakesInput) {
  toolkit::Form& panel = kit.Load("Colour2", [](toolkit::Form& f) {
    f.Setup({.top = 0, .left = 0, .height = 6, .width = 20});
    f.Add({.kind = toolkit::ControlKind::CommandButton, .name = "BuildRange", .text = "Build", .top = 0,
           .left = 0, .width = 8});
  });
  panel.Show();
  int starts = 0, closes = 0;
  panel.Button("BuildRange").OnClick = [&] { ++starts; };
  kit.SetCloseHandler([&] { ++closes; });
  backend.ClickCell(1, 3);  // during the build: dropped
  backend.Close();          // waits until the build is over
  backend.Key(platform::keys::kTab);
  backend.Key(platform::keys::kEnter);  // Enter on the focused Cancel button
  CalcFadeMaps(ws, progress);
  EXPECT_FALSE(progress.Visible());
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(progress.Form().Picture("Picture").RowText(2).substr(0, 16), "Fitting Table 6 ");
  kit.DoEvents();
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace tintmill
// clang-format on

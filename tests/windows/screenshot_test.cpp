// The real windows in the program's own colours and font. With TINTMILL_SCREENSHOTS naming a
// folder, the screens are also written there as PNGs (toolkit-menu.png, toolkit-dialog.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless/png_writer.h"
#include "session.h"
#include "support/golden.h"

namespace tintmill::test {
namespace {

class Screenshot : public Session {
 protected:
  void Save(const char* name) {
    kit.Refresh();
    if (const char* dir = std::getenv("TINTMILL_SCREENSHOTS")) {
      platform::WritePng(machine, std::string(dir) + "/" + name);
    }
  }
};

TEST_F(Screenshot, MainWindowWithTheFileMenuOpen) {
  CloseNotes();
  Then([&] {
    Key(keys::Alt('f'));
    Key(keys::Down());
    Key(keys::Down());
  });
  Then([&] {
    ASSERT_TRUE(kit.MenuOpen());
    Save("toolkit-menu.png");
    EXPECT_TRUE(MatchesGolden(machine, GoldenFile("file-menu-third-item")));
    backend.Close();
  });
  Run();
}

TEST_F(Screenshot, ProgressWindowOverThePanel) {
  bool seen = false;
  CloseNotes();
  Then([&] { Click("Colour2", "Distance"); });
  Then([&] {
    // The fade is built at Done once the colour has moved; the look is at its tenth point.
    WhileBusy([&, point = 0]() mutable {
      if (!Showing("Progress") || ++point != 10) return;
      seen = true;
      EXPECT_TRUE(progress.Visible());
      Save("toolkit-dialog.png");
    });
    const toolkit::Rect bar = FormNamed("RGBSelect").Get("ScrollBars", 0).ScreenRect();
    backend.ClickCell(bar.top, bar.Right() - 2);
    Click("RGBSelect", "Done");
  });
  Then([&] { backend.Close(); });
  Run();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tintmill::test

// A windowed program on the headless machine for the dialogs' tests: the workspace from the
// shipped data file with the settings as the settings panel leaves them, the program's
// colour scheme and font, a real progress window and a recorder of internal errors.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "support/error_fakes.h"
#include "toolkit/toolkit.h"
#include "windows/program.h"
#include "windows/progress.h"
#include "workspace/workspace.h"

namespace tintmill {

inline bool operator==(const ColourRec& a, const ColourRec& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Attr == b.Attr;
}

class DialogTest : public ::testing::Test {
 protected:
  DialogTest();

  // Queues a left click on the middle of a control, or on one of its cells.
  void Click(const toolkit::Control& control);
  void ClickAt(const toolkit::Control& control, int row, int column);
  // The screen as the toolkit paints it now.
  std::string Row(int row);
  std::string Text(int row, int column, int width) { return Row(row).substr(column, width); }
  bool ScreenShows(std::string_view text);
  // Whether the screen as last painted shows the text (for a box that is gone by now).
  bool WasPainted(std::string_view text) const;
  // The first `rows` rows of character 0xB0's glyph equal FontData glyph `glyph`'s.
  bool ShadeGlyphIs(int glyph) const;
  // With TINTMILL_SCREENSHOTS naming a folder, the screen is written there as a PNG.
  void Screenshot(const std::string& name);
  // Runs `show` (a modal show) until it waits for input with none queued, and expects
  // that wait to be in the form named `form`.
  template <class Show>
  void RunUntilWaiting(Show show, std::string_view form) {
    try {
      show();
      ADD_FAILURE() << "the show returned instead of waiting in " << form;
    } catch (const platform::InputStarved& starved) {
      EXPECT_NE(std::string(starved.what()).find(form), std::string::npos) << starved.what();
    }
  }

  platform::HeadlessBackend backend;
  platform::Machine machine{backend};
  toolkit::Toolkit kit{machine};
  Workspace ws;
  ProgressForm progress{kit};
  test::RecordedErrors errors;
  std::ostringstream out;
  Program program{machine, kit, ws, progress, errors, out};
};

}  // namespace tintmill

/*
 * Sets up a workspace and an 80 column screen for the window tests and gives them their ways to
 * act and look. The constructor fills in the settings and reads the data file before
 * ApplyTextScheme() is handed the workspace. Clicks are only queued, for a later show to take.
 * Row(), ScreenShows() and Screenshot() repaint first, while WasPainted() and ShadeGlyphIs() read
 * the screen as it stands.
 */
#include "dialog_harness.h"

#include <cstdlib>
#include <cstring>

#include "builders/panel_defaults.h"
#include "display/display.h"
#include "files/data_file.h"
#include "platform/headless/png_writer.h"

namespace tintmill {

DialogTest::DialogTest() {
  SetSwatchAttributes(ws);
  SetChannels(ws.RadSuitColour, kDefaultRadSuitColour);
  SetChannels(ws.PickUpColour, kDefaultPickUpColour);
  SetChannels(ws.DarkEnd, 255, 255, 255);
  SetChannels(ws.DistanceColour, kDefaultDistanceColour);
  const Result read = ReadDataFile(TINTMILL_SOURCE_DATA_DIR "/tintmill.dat", ws);
  EXPECT_TRUE(read.ok()) << read.error();
  ws.RangeBuilt = true;
  machine.SetTextMode(80);
  machine.Video().RemapAttributePalette();
  ApplyTextScheme(machine, kit, ws);
}

void DialogTest::Click(const toolkit::Control& control) {
  const toolkit::Rect r = control.ScreenRect();
  // Halves round down: a control 3 rows high and 10 wide is hit in its second row and sixth
  // column.
  backend.ClickCell(r.top + r.height / 2, r.left + r.width / 2);
}

void DialogTest::ClickAt(const toolkit::Control& control, int row, int column) {
  const toolkit::Rect r = control.ScreenRect();
  backend.ClickCell(r.top + row, r.left + column);
}

std::string DialogTest::Row(int row) {
  kit.Refresh();
  return machine.Video().RowText(row);
}

bool DialogTest::ScreenShows(std::string_view text) {
  for (int row = 0; row < platform::kTextRows; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool DialogTest::WasPainted(std::string_view text) const {
  for (int row = 0; row < platform::kTextRows; ++row) {
    // Reads the video memory without kit.Refresh(), which would paint over a box that has closed.
    if (machine.Video().RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool DialogTest::ShadeGlyphIs(int glyph) const {
  // Compares 16 bytes, one for each pixel row of the character.
  return std::memcmp(machine.Video().GlyphRows(0xB0), ws.FontData[glyph].data(), 16) == 0;
}

void DialogTest::Screenshot(const std::string& name) {
  kit.Refresh();
  if (const char* folder = std::getenv("TINTMILL_SCREENSHOTS")) {
    platform::WritePng(machine, std::string(folder) + "/" + name);
  }
}

}  // namespace tintmill

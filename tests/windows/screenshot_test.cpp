// The toolkit in the program's own colours and font. With TINTMILL_SCREENSHOTS naming a
// folder, the screens are also written there as PNGs (toolkit-menu.png, toolkit-dialog.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/display.h"
#include "files/data_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/png_writer.h"
#include "platform/keys.h"
#include "windows/progress.h"

namespace tintmill {
namespace {

using toolkit::ControlKind;
using toolkit::Form;
namespace style = toolkit::style;

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() : machine(backend), kit(machine) {
    machine.SetTextMode(80);
    const DataFileResult read = ReadDataFile(TINTMILL_SOURCE_DATA_DIR "/tintmill.dat", ws);
    EXPECT_TRUE(read.ok) << read.error;
    ws.RadSuitColour = {0, 255, 0, 9};
    ws.PickUpColour = {215, 187, 69, 10};
    ws.LightEnd = {0, 0, 0, 11};
    ws.DarkEnd = {255, 255, 255, 12};
    ws.DistanceColour = {128, 0, 0, 13};
  }
  void Save(const char* name) {
    kit.Refresh();
    if (const char* folder = std::getenv("TINTMILL_SCREENSHOTS")) {
      platform::WritePng(machine, std::string(folder) + "/" + name);
    }
  }
  void Drain() {
    while (backend.Pending() > 0) kit.DoEvents();
  }
  // A main window with the program's menus and a panel in its client area.
  Form& MainWindow() {
    Form& main = kit.Load("Colour", [this](Form& f) {
      f.Setup({.caption = "Tintmill", .fore = 0, .back = 7, .maximized = true});
      const toolkit::MenuLayout menus[] = {
          {.name = "FileMenuBar", .caption = "&File"},
          {.name = "ImportMenu", .caption = "&Import Base Palette", .parent = "FileMenuBar"},
          {.name = "ResetMenu", .caption = "&Reset Base Palette", .parent = "FileMenuBar"},
          {.name = "dummy2", .parent = "FileMenuBar"},
          {.name = "SaveMenu", .caption = "&Export to WAD", .parent = "FileMenuBar"},
          {.name = "dummy", .parent = "FileMenuBar"},
          {.name = "ExitMenu", .caption = "E&xit", .parent = "FileMenuBar"},
          {.name = "HelpMenuBar", .caption = "&Help"},
          {.name = "AboutMenu", .caption = "&About ", .parent = "HelpMenuBar"},
          {.name = "HelpMenu", .caption = "General &Help", .parent = "HelpMenuBar"},
      };
      f.AddMenus(menus);
      f.OnLoad = [this] { ApplyTextScheme(machine, kit, ws); };
    });
    Form& panel = kit.Load("Colour2", [](Form& f) {
      f.Setup({.top = 2, .left = 1, .height = 22, .width = 78, .fore = 4, .back = 7, .border = toolkit::BorderStyle::None});
      const toolkit::ControlLayout controls[] = {
          {.kind = ControlKind::Frame, .name = "DistFrame", .text = "Distance Fade", .top = 1, .left = 2, .height = 3, .width = 74, .fore = 2},
          {.kind = ControlKind::Label, .name = "DistanceCol", .container = "DistFrame", .text = "\xD6\xE4", .top = 0, .left = 1, .width = 2, .fore = 13},
          {.kind = ControlKind::Label, .name = "Distance", .container = "DistFrame", .text = "Distance Colour to fade into", .top = 0, .left = 4, .width = 29, .fore = 1},
          {.kind = ControlKind::CommandButton, .name = "ResetDist", .container = "DistFrame", .text = "Reset", .top = 0, .left = 64, .width = 7},
          {.kind = ControlKind::Frame, .name = "DamageFrame", .text = "Damage Fade", .top = 4, .left = 2, .height = 6, .width = 74, .fore = 0},
          {.kind = ControlKind::OptionButton, .name = "DamageOp", .index = 0, .container = "DamageFrame", .text = "Normal - Fades completely to red.", .top = 0, .left = 1, .width = 48, .fore = 1},
          {.kind = ControlKind::OptionButton, .name = "DamageOp", .index = 1, .container = "DamageFrame", .text = "Keep Details - Doesn't lose brightness detail.", .top = 1, .left = 1, .width = 51, .fore = 1, .style = style::kSelected},
          {.kind = ControlKind::OptionButton, .name = "DamageOp", .index = 2, .container = "DamageFrame", .text = "Black Only - Only Black (eg border) goes red.", .top = 2, .left = 1, .width = 50, .fore = 1},
          {.kind = ControlKind::OptionButton, .name = "DamageOp", .index = 3, .container = "DamageFrame", .text = "None - No colour cues when you take damage.", .top = 3, .left = 1, .width = 52, .fore = 1},
          {.kind = ControlKind::Label, .name = "CheatLabel", .container = "DamageFrame", .text = "Note: Can be considered cheating.", .top = 0, .left = 56, .height = 3, .width = 13, .fore = 4, .style = style::kCentred},
          {.kind = ControlKind::CommandButton, .name = "PreviewDamage", .container = "DamageFrame", .text = "Preview", .top = 3, .left = 54, .width = 9},
          {.kind = ControlKind::CommandButton, .name = "ResetDamage", .container = "DamageFrame", .text = "Reset", .top = 3, .left = 64, .width = 7},
          {.kind = ControlKind::Frame, .name = "InvFrame", .text = "Invulnrability Colour Range", .top = 10, .left = 2, .height = 6, .width = 74, .fore = 0},
          {.kind = ControlKind::Label, .name = "LightLabel", .container = "InvFrame", .text = "\xD6\xDB\xE4", .top = 1, .left = 3, .width = 3, .fore = 11},
          {.kind = ControlKind::Label, .name = "arrow", .container = "InvFrame", .text = "\xC4\xC4\x10", .top = 1, .left = 9, .width = 4, .fore = 1},
          {.kind = ControlKind::Label, .name = "DarkLabel", .container = "InvFrame", .text = "\xD6\xDB\xE4", .top = 1, .left = 15, .width = 3, .fore = 12},
          {.kind = ControlKind::CommandButton, .name = "BuildRange", .container = "InvFrame", .text = "Build Range", .top = 2, .left = 4, .width = 13},
          {.kind = ControlKind::Label, .name = "BuildWarning", .container = "InvFrame", .text = "(Range not Built)", .top = 3, .left = 2, .width = 17, .fore = 4},
          {.kind = ControlKind::Label, .name = "RangeLable", .container = "InvFrame", .text = "Select In-built Range", .top = 0, .left = 30, .height = 2, .width = 16, .fore = 2, .style = style::kCentred},
          {.kind = ControlKind::HScrollBar, .name = "RangeSB", .container = "InvFrame", .top = 3, .left = 30, .width = 14, .max = 11, .value = 4},
          {.kind = ControlKind::CommandButton, .name = "Reverse", .container = "InvFrame", .text = "Reverse the Range", .top = 0, .left = 52, .width = 19},
          {.kind = ControlKind::Frame, .name = "MiscFrame", .text = "Miscelaneous ", .top = 16, .left = 2, .height = 3, .width = 74, .fore = 0},
          {.kind = ControlKind::Label, .name = "RadSuitCol", .container = "MiscFrame", .text = "\xD6\xE4", .top = 0, .left = 1, .width = 2, .fore = 9},
          {.kind = ControlKind::Label, .name = "RadSuit", .container = "MiscFrame", .text = "Radiation Suit Colour", .top = 0, .left = 4, .width = 23, .fore = 1},
          {.kind = ControlKind::Label, .name = "PickUpCol", .container = "MiscFrame", .text = "\xD6\xE4", .top = 0, .left = 28, .width = 2, .fore = 10},
          {.kind = ControlKind::Label, .name = "ItemPickUp", .container = "MiscFrame", .text = "Item Pick-up Colour", .top = 0, .left = 31, .width = 20, .fore = 1},
          {.kind = ControlKind::CommandButton, .name = "ViewTables", .text = "View Palette Tables", .top = 19, .left = 2, .height = 3, .width = 24},
          {.kind = ControlKind::Label, .name = "PalLabel", .text = "Current Base Palette: DOOM default palette", .top = 20, .left = 26, .width = 50, .fore = 2, .style = style::kCentred},
      };
      f.Add(controls);
    });
    panel.SetOwner(&main);
    panel.Show();
    main.Show();
    machine.RemapAttributePalette();
    return main;
  }

  platform::HeadlessBackend backend;
  platform::Machine machine;
  toolkit::Toolkit kit;
  Workspace ws;
};

TEST_F(ScreenshotTest, MainWindowWithTheFileMenuOpen) {
  MainWindow();
  backend.Key(platform::keys::Alt('f'));
  backend.Key(platform::keys::Down());
  backend.Key(platform::keys::Down());
  Drain();
  ASSERT_TRUE(kit.MenuOpen());
  Save("toolkit-menu.png");
}

TEST_F(ScreenshotTest, ProgressWindowOverThePanel) {
  MainWindow();
  ProgressForm progress(kit);
  progress.Show();
  progress.SetCaption("Calculating Distance Fade Table");
  progress.Print("Calculating Fade values...    ", false);
  progress.Print("Done.", true);
  progress.Print("Best Fitting values to Palette...     ", true);
  progress.SetPrintRow(2);
  progress.Print("Fitting Table 7 / 31   ", true);
  progress.Form().SetFocus(&progress.Form().Button("Cancel"));
  SwapShadeGlyph(machine, ws);
  Save("toolkit-dialog.png");
  EXPECT_TRUE(progress.Visible());
}

}  // namespace
}  // namespace tintmill

// Renders two screens of the toolkit to PNGs when TINTMILL_SCREENSHOTS names a folder.
#include <cstdio>
#include <cstdlib>

#include "fixture.h"
#include "platform/headless/png_writer.h"

namespace tintmill::toolkit {
namespace {

class ScreenshotTest : public ToolkitTest {
 protected:
  // Repaints even when no folder is named, so pending changes reach the screen in both cases. With
  // a folder it writes the PNG and also prints the 25 rows as numbered text, which lets the screen
  // be read from the test's output.
  void Save(const char* name) {
    kit.Refresh();
    const char* folder = std::getenv("TINTMILL_SCREENSHOTS");
    if (folder == nullptr) return;
    platform::WritePng(machine, std::string(folder) + "/" + name);
    for (int r = 0; r < 25; ++r) std::printf("%2d|%s\n", r, machine.RowText(r).c_str());
  }
};

// One case makes both pictures in turn: the main form with its File menu open, then a dialog over
// that form. The expectations only make sure that the menu was open for its picture and that Esc
// ends the modal show.
TEST_F(ScreenshotTest, MenuAndDialog) {
  Form& main = kit.Load("Main", [](Form& f) {
    f.Setup({.caption = "Toolkit", .fore = 0, .back = 7, .maximized = true});
    // Rows without a parent become titles on the bar and the others drop down under the parent
    // they name. The & marks the access letter, so E&xit answers to x, and an empty caption makes
    // a separator line.
    const MenuLayout menus[] = {
        {.name = "FileMenuBar", .caption = "&File"},
        {.name = "ImportMenu", .caption = "&Import Base Palette", .parent = "FileMenuBar"},
        {.name = "ResetMenu", .caption = "&Reset Base Palette", .parent = "FileMenuBar"},
        {.name = "dummy2", .caption = "", .parent = "FileMenuBar"},
        {.name = "SaveMenu", .caption = "&Export to WAD", .parent = "FileMenuBar"},
        {.name = "dummy", .caption = "", .parent = "FileMenuBar"},
        {.name = "ExitMenu", .caption = "E&xit", .parent = "FileMenuBar"},
        {.name = "HelpMenuBar", .caption = "&Help"},
        {.name = "AboutMenu", .caption = "&About ", .parent = "HelpMenuBar"},
    };
    f.AddMenus(menus);
    // A control that names a container counts top and left from it: the first DamageOp has top 0
    // although its frame starts at top 1. The two DamageOp rows share a name and differ by index.
    const ControlLayout controls[] = {
        {.kind = ControlKind::Frame, .name = "DamageFrame", .text = "Damage Fade", .top = 1, .left = 2, .height = 6, .width = 74, .fore = 0},
        {.kind = ControlKind::OptionButton, .name = "DamageOp", .index = 0, .container = "DamageFrame", .text = "Normal - Fades completely to red.", .top = 0, .left = 1, .width = 48, .fore = 1, .style = style::kSelected},
        {.kind = ControlKind::OptionButton, .name = "DamageOp", .index = 1, .container = "DamageFrame", .text = "Keep Details - Doesn't lose brightness detail.", .top = 1, .left = 1, .width = 51, .fore = 1},
        {.kind = ControlKind::Label, .name = "CheatLabel", .container = "DamageFrame", .text = "Note: Can be considered cheating.", .top = 0, .left = 56, .height = 3, .width = 13, .fore = 4, .style = style::kCentred},
        {.kind = ControlKind::CommandButton, .name = "PreviewDamage", .container = "DamageFrame", .text = "Preview", .top = 3, .left = 54, .width = 9},
        {.kind = ControlKind::CommandButton, .name = "ResetDamage", .container = "DamageFrame", .text = "Reset", .top = 3, .left = 64, .width = 7},
        {.kind = ControlKind::HScrollBar, .name = "RangeSB", .top = 8, .left = 30, .width = 14, .max = 11},
        {.kind = ControlKind::CommandButton, .name = "ViewTables", .text = "View Palette Tables", .top = 10, .left = 2, .height = 3, .width = 24},
        {.kind = ControlKind::TextBox, .name = "FileName", .text = "c:\\doom\\mine.wad", .top = 10, .left = 30, .height = 3, .width = 30, .style = style::kBorder},
    };
    f.Add(controls);
  });
  main.Show();
  backend.Key(platform::keys::Alt('f'));
  backend.Key(platform::keys::Down());
  Drain();
  Save("toolkit-menu.png");
  EXPECT_TRUE(kit.MenuOpen());
  // Closes the menu, which would otherwise still be open over the form when the dialog is loaded.
  backend.Key(platform::keys::kEsc);
  Drain();

  Form& dialog = kit.Load("RGBSelect", [](Form& f) {
    f.Setup({.caption = "RGB Colour Selector - Colour in Distance", .top = 3, .left = 15, .height = 15, .width = 62, .fore = 1});
    // Both bars share the name ScrollBars and are told apart by index. Their values, 128 and 30,
    // repeat the numbers in the labels above them, since nothing here ties a label to its bar.
    const ControlLayout controls[] = {
        {.kind = ControlKind::Label, .name = "RedLabel", .text = "Red: 128", .top = 1, .left = 5, .width = 50, .fore = 0, .style = style::kCentred},
        {.kind = ControlKind::HScrollBar, .name = "ScrollBars", .index = 0, .top = 2, .left = 5, .width = 50, .max = 255, .largeChange = 10, .value = 128},
        {.kind = ControlKind::Label, .name = "GreenLabel", .text = "Green: 30", .top = 4, .left = 5, .width = 50, .fore = 0, .style = style::kCentred},
        {.kind = ControlKind::HScrollBar, .name = "ScrollBars", .index = 1, .top = 5, .left = 5, .width = 50, .max = 255, .largeChange = 10, .value = 30},
        {.kind = ControlKind::CommandButton, .name = "Pick", .text = "Pick from Palette", .top = 10, .left = 4, .height = 3, .width = 21},
        {.kind = ControlKind::TextBox, .name = "ColourBox", .text = " \xDB\xDB", .top = 10, .left = 26, .height = 3, .width = 6, .fore = 13, .style = style::kBorder},
        {.kind = ControlKind::CommandButton, .name = "Done", .text = "Done", .top = 10, .left = 33, .height = 3, .width = 10},
        {.kind = ControlKind::CommandButton, .name = "Cancel", .text = "Cancel", .top = 10, .left = 44, .height = 3, .width = 10, .style = style::kCancelButton},
    };
    f.Add(controls);
    f.SetFocusOrder({{"Done"}, {"Cancel"}, {"ScrollBars", 0}});
  });
  dialog.Button("Cancel").OnClick = [&] { dialog.Hide(); };
  backend.Nothing();
  // Queued ahead because ShowModal holds the test until the dialog is hidden. Esc presses Cancel,
  // which carries kCancelButton, and its handler does the hiding.
  backend.Key(platform::keys::kEsc);
  dialog.ShowModal();
  EXPECT_FALSE(dialog.Visible());
  // Shown again without a modal wait, so that the call returns and the visible dialog can be
  // saved.
  dialog.Show();
  Save("toolkit-dialog.png");
}

}  // namespace
}  // namespace tintmill::toolkit

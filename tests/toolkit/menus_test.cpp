// The menu bar and its drop-down menus, on the main window's own table.
#include <vector>

#include "fixture.h"
#include "windows/colour.h"

// The forms and cases below are written as rows of layout tables.
// clang-format off

namespace tintmill::toolkit {
namespace {

namespace k = platform::keys;

// Each case queues keys and clicks on backend and lets Drain() work through them. Every handler
// appends its item's name to chosen_, so comparing the whole vector catches a wrong item, a
// missing one and one chosen twice.
class MenusTest : public ToolkitTest {
 protected:
  MenusTest() {
    main_ = &kit.Load("Colour", [](Form& f) {
      f.Setup({.caption = "Tintmill", .maximized = true});
      f.AddMenus(MainMenus());
    });
    // dummy2 and dummy get handlers like the rest, so a separator that let itself be chosen would
    // leave its name in chosen_.
    for (const char* name : {"ImportMenu", "ResetMenu", "dummy2", "SaveMenu", "dummy", "ExitMenu", "AboutMenu", "HelpMenu"}) {
      main_->OnClick(name, [this, name](int) { chosen_.push_back(name); });
    }
    main_->Show();
  }
  // The File menu drops down under "File" (row 1, columns 2..5): items from row 3.
  static constexpr int kFileColumn = 3;
  Form* main_;
  std::vector<std::string> chosen_;
};

TEST_F(MenusTest, MenuBarShowsTheTitlesWithTheirAccessLetters) {
  // Two blanks stand before, between and after the titles: 2 + 4 + 2 + 4 + 2 = 14 cells from
  // column 1. So F is in column 3 and i in column 4, the two cells read next. The low four bits of
  // a text attribute are its foreground colour.
  EXPECT_EQ(Text(1, 1, 14), "  File  Help  ");
  EXPECT_EQ(AttrAt(1, 3) & 0x0F, kit.Colours().Colour(kSlotAccessKey));
  EXPECT_EQ(AttrAt(1, 4) & 0x0F, kit.Colours().Colour(kSlotMenuText));
}

TEST_F(MenusTest, MouseOpensAMenuAndChoosesAnItem) {
  backend.ClickCell(1, kFileColumn);
  Drain();
  ASSERT_TRUE(kit.MenuOpen());
  EXPECT_EQ(Text(3, 4, 19), "Import Base Palette");
  EXPECT_EQ(Text(5, 2, 3), "\xC3\xC4\xC4");  // a separator line
  backend.ClickCell(6, 6);  // Export to WAD
  Drain();
  EXPECT_EQ(chosen_, std::vector<std::string>{"SaveMenu"});
  EXPECT_FALSE(kit.MenuOpen());
}

TEST_F(MenusTest, SeparatorsCannotBeChosenByMouseOrKeyboard) {
  backend.ClickCell(1, kFileColumn);
  backend.ClickCell(5, 6);  // on a separator: the menu stays open
  Drain();
  EXPECT_TRUE(kit.MenuOpen());
  EXPECT_TRUE(chosen_.empty());
  // From Reset, one step down passes the separator to Export.
  backend.Key(k::Down());
  // The highlight starts on Import in row 3. The first Down reaches Reset in row 4 and this one
  // lands in row 6, on the item named SaveMenu.
  backend.Key(k::Down());
  backend.Key(k::kEnter);
  Drain();
  EXPECT_EQ(chosen_, std::vector<std::string>{"SaveMenu"});
}

TEST_F(MenusTest, AltLetterOpensAMenuAndTheHighlightedLetterPicksAnItem) {
  struct Case { char alt; std::string keys; std::string item; };
  const Case cases[] = {{'f', "x", "ExitMenu"}, {'F', "e", "SaveMenu"}, {'h', "H", "HelpMenu"},
                        {'h', "a", "AboutMenu"}, {'f', "R", "ResetMenu"}};
  for (const Case& c : cases) {
    chosen_.clear();
    backend.Key(k::Alt(c.alt));
    backend.Type(c.keys);
    Drain();
    EXPECT_EQ(chosen_, std::vector<std::string>{c.item}) << c.alt << " " << c.keys;
    EXPECT_FALSE(kit.MenuOpen());
  }
}

TEST_F(MenusTest, EscapeOrAClickElsewhereClosesTheMenuWithoutChoosing) {
  backend.Key(k::Alt('f'));
  backend.Key(k::Right());  // to the Help menu
  Drain();
  ASSERT_TRUE(kit.MenuOpen());
  EXPECT_EQ(kit.OpenTitle(), &main_->Menu("HelpMenuBar"));
  backend.Key(k::kEsc);
  backend.ClickCell(1, kFileColumn);
  backend.ClickCell(20, 40);
  Drain();
  EXPECT_FALSE(kit.MenuOpen());
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(MenusTest, DisabledItemsAreSkippedAndMenusAreOutOfReachDuringAModalShow) {
  main_->Menu("ImportMenu").SetEnabled(false);
  backend.Key(k::Alt('f'));
  // The letter i belongs to the disabled Import, so it must choose nothing and leave the menu open
  // for Enter.
  backend.Type("i");
  backend.Key(k::kEnter);  // the highlight starts on Reset
  Drain();
  EXPECT_EQ(chosen_, std::vector<std::string>{"ResetMenu"});
  chosen_.clear();
  Form& dialog = Dialog("Modal", [](Form& f) {
    f.Add({.kind = ControlKind::CommandButton, .name = "Close", .text = "Close", .top = 0, .left = 0, .width = 8,
           .style = style::kCancelButton});
  });
  dialog.Button("Close").OnClick = [&] { dialog.Hide(); };
  // All input is queued before ShowModal, which does not return until the dialog is hidden. Had
  // the menu opened, x would have chosen Exit. Esc comes last: it presses Close through
  // kCancelButton, and the handler hides the dialog and ends the wait.
  backend.Key(k::Alt('f'));
  backend.Type("x");
  backend.ClickCell(1, kFileColumn);
  backend.Key(k::kEsc);
  dialog.ShowModal();
  EXPECT_TRUE(chosen_.empty());
  EXPECT_FALSE(kit.MenuOpen());
}

TEST_F(MenusTest, AnOwnedFormReachesItsOwnersMenus) {
  Form& panel = kit.Load("Colour2", [](Form& f) {
    f.Setup({.top = 2, .left = 1, .height = 22, .width = 78, .border = BorderStyle::None});
    f.Add({.kind = ControlKind::CommandButton, .name = "Reset", .text = "Reset", .top = 0, .left = 0, .width = 7});
  });
  // The panel is the active form and is given no menus of its own, so Alt+F can reach File only
  // through the owner set here.
  panel.SetOwner(main_);
  panel.Show();
  EXPECT_EQ(kit.ActiveForm(), &panel);
  backend.Key(k::Alt('f'));
  backend.Type("x");
  Drain();
  EXPECT_EQ(chosen_, std::vector<std::string>{"ExitMenu"});
}

}  // namespace
}  // namespace tintmill::toolkit
// clang-format on

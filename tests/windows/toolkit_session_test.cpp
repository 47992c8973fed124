// The toolkit's events in a scripted session of the whole program: menus opened with the
// mouse and with Alt + letter, Tab through the settings panel, the range scroll bar moved by
// click and by key, a message box answered. Every event handler of the main window and the
// panel is wrapped so that the test sees exactly which events each action raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace tintmill::test {
namespace {

class ToolkitEvents : public Session {
 protected:
  // Wraps every click and change handler of the form's controls and menus with a note.
  void Record(std::string_view formName) {
    toolkit::Form& form = FormNamed(formName);
    for (const auto& control : form.Controls()) {
      const std::string name =
          control->Name() + (control->Index() >= 0 ? "(" + std::to_string(control->Index()) + ")" : "");
      Wrap(control->OnClick, name + ".Click");
      Wrap(control->OnChange, name + ".Change");
    }
    for (toolkit::MenuItem* title : form.MenuTitles()) {
      Wrap(title->OnClick, title->Name() + ".Click");
      for (toolkit::MenuItem* item : title->Items()) Wrap(item->OnClick, item->Name() + ".Click");
    }
  }
  void Wrap(std::function<void()>& handler, const std::string& event) {
    handler = [this, event, original = handler] {
      events.push_back(event);
      if (original) original();
    };
  }
  // The events since the last look.
  std::vector<std::string> Events() { return std::exchange(events, {}); }
  std::string Focused() const {
    const toolkit::Control* c = FormNamed("Colour2").Focused();
    if (c == nullptr) return "(none)";
    return c->Name() + (c->Index() >= 0 ? "(" + std::to_string(c->Index()) + ")" : "");
  }
  toolkit::HScrollBar& RangeSB() const { return FormNamed("Colour2").ScrollBar("RangeSB"); }
  using Events_ = std::vector<std::string>;

  std::vector<std::string> events;
};

TEST_F(ToolkitEvents, MenusFocusScrollBarAndMessageBoxRaiseExactlyTheirEvents) {
  Then([&] {
    Record("Colour");
    Record("Colour2");
    Click("Info", "OK");
  });
  // The mouse opens the Help menu; a click on its first item chooses About.
  Then([&] {
    EXPECT_EQ(Events(), Events_{});
    const toolkit::Rect bar = FormNamed("Colour").WindowRect();
    const int helpColumn = static_cast<int>(Row(1).find("Help"));
    ASSERT_GT(helpColumn, 0) << Row(1);
    backend.ClickCell(bar.top + 1, helpColumn);
  });
  Then([&] {
    ASSERT_TRUE(kit.MenuOpen()) << Screen();
    EXPECT_EQ(Events(), Events_{"HelpMenuBar.Click"});
    backend.ClickCell(3, static_cast<int>(Row(3).find("About")));
  });
  Then([&] {
    EXPECT_EQ(Events(), Events_{"AboutMenu.Click"});
    ASSERT_TRUE(Showing("Info"));
    Click("Info", "OK");
  });
  // Alt + H, then the access letter H, chooses General Help.
  Then([&] {
    EXPECT_FALSE(Showing("Info"));
    Menu('H', 'h');
  });
  Then([&] {
    EXPECT_EQ(Events(), (Events_{"HelpMenuBar.Click", "HelpMenu.Click"}));
    ASSERT_TRUE(Showing("Info"));
    Click("Info", "OK");
  });
  // Tab follows the panel's focus order from its first control round to it again; the
  // disabled Build Range is passed over. Focus moves raise no events.
  std::vector<std::string> tabbed;
  for (int i = 0; i < 12; ++i) {
    Then([&] {
      tabbed.push_back(Focused());
      Key(keys::kTab);
    });
  }
  Then([&] {
    EXPECT_EQ(tabbed, (Events_{"ResetMisc", "DamageOp(0)", "ResetDist", "PreviewMisc", "PreviewDamage", "ResetDamage",
                               "ResetInv", "PreviewInv", "RangeSB", "ViewTables", "Reverse", "ResetMisc"}));
    EXPECT_EQ(Events(), Events_{});
    for (int i = 0; i < 4; ++i) Key(keys::ShiftTab());  // back past the start to RangeSB
  });
  Then([&] {
    EXPECT_EQ(Focused(), "RangeSB");
    EXPECT_EQ(RangeSB().Value(), 0);
    // The right arrow by click, then Right, Left, Left and Left again at the minimum, and
    // Home there: only the moves that change the value raise a change.
    const toolkit::Rect r = RangeSB().ScreenRect();
    backend.ClickCell(r.top, r.Right());
    Key(keys::Right());
    Key(keys::Left());
    Key(keys::Left());
    Key(keys::Left());
    Key(keys::Home());
  });
  Then([&] {
    EXPECT_EQ(Events(), Events_(4, "RangeSB.Change"));
    EXPECT_EQ(RangeSB().Value(), 0);
    // Assigning the value it already has raises nothing; a different one raises the change
    // before the assignment returns.
    RangeSB().SetValue(0);
    EXPECT_EQ(Events(), Events_{});
    RangeSB().SetValue(3);
    EXPECT_EQ(Events(), Events_{"RangeSB.Change"});
    RangeSB().SetValue(0);
    EXPECT_EQ(Events(), Events_{"RangeSB.Change"});
    // Option 1 by click: its click, then the "Note" box, which OK answers.
    Click("Colour2", "DamageOp", 1);
  });
  Then([&] {
    EXPECT_EQ(Events(), Events_{"DamageOp(1).Click"});
    ASSERT_NE(MessageBox(), nullptr);
    EXPECT_EQ(MessageBox()->Caption(), "Note");
    EXPECT_EQ(MessageText(), "Do not use this for multiplayer games.");
    Answer(true);
  });
  Then([&] {
    EXPECT_EQ(MessageBox(), nullptr);
    EXPECT_EQ(ws.DamageMode, 1);
    EXPECT_EQ(Events(), Events_{});
    // Selecting the selected option again raises nothing; the damage reset raises option 0.
    FormNamed("Colour2").Option("DamageOp", 1).SetSelected(true);
    EXPECT_EQ(Events(), Events_{});
    Click("Colour2", "ResetDamage");
    Click("Colour2", "ResetDamage");
  });
  Then([&] {
    EXPECT_EQ(Events(), (Events_{"ResetDamage.Click", "DamageOp(0).Click", "ResetDamage.Click"}));
    EXPECT_EQ(ws.DamageMode, 0);
    ExitByMenu();
  });
  Run();
  EXPECT_EQ(Events(), (Events_{"FileMenuBar.Click", "ExitMenu.Click"}));
}

}  // namespace
}  // namespace tintmill::test

#include <vector>

#include "fixture.h"

// The forms and cases below are written as rows of layout tables.
// clang-format off

namespace tintmill::toolkit {
namespace {

namespace k = platform::keys;

class FormsTest : public ToolkitTest {
 protected:
  // A dialog with buttons A (at client row 0), B (row 3), C (row 6), each hiding nothing.
  Form& Buttons(std::string name, int top = 5) {
    return kit.Load(name, [&](Form& f) {
      f.Setup({.caption = name, .top = top, .left = 10, .height = 12, .width = 40});
      for (int i = 0; i < 3; ++i) {
        const std::string_view names[] = {"A", "B", "C"};
        f.Add({.kind = ControlKind::CommandButton, .name = names[i], .text = names[i], .top = 3 * i, .left = 2,
               .height = 3, .width = 8});
      }
    });
  }
};

TEST_F(FormsTest, AFormIsCreatedOnFirstUseWithOneLoadEvent) {
  int builds = 0, loads = 0;
  auto build = [&](Form& f) {
    ++builds;
    f.OnLoad = [&] { ++loads; };
  };
  Form& first = kit.Load("Once", build);
  Form& again = kit.Load("Once", build);
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(kit.Find("Once"), &first);
  EXPECT_EQ(kit.Find("Never"), nullptr);
  EXPECT_FALSE(first.Visible());
}

TEST_F(FormsTest, ModalShowsNestAndEachReturnsWhenItsFormHides) {
  Form& outer = Buttons("Outer", 2);
  Form& inner = Buttons("Inner", 10);
  std::vector<std::string> log;
  outer.Button("A").OnClick = [&] {
    log.push_back("inner shown");
    inner.ShowModal();
    log.push_back("inner returned");
  };
  outer.Button("B").OnClick = [&] { outer.Hide(); };
  inner.Button("A").OnClick = [&] { inner.Hide(); };
  outer.Button("C").OnClick = [&] { log.push_back("outer C"); };
  backend.ClickCell(4, 14);   // outer A: opens the inner dialog
  backend.ClickCell(7, 14);   // outer B: refused while the inner one is up
  backend.ClickCell(12, 14);  // inner A closes it
  backend.ClickCell(4, 14);   // outer A again
  backend.Key(k::kEsc);       // the inner one has no cancel button: nothing
  backend.ClickCell(12, 14);  // inner A
  backend.ClickCell(7, 14);   // outer B hides the outer dialog
  outer.ShowModal();
  EXPECT_EQ(log, (std::vector<std::string>{"inner shown", "inner returned", "inner shown", "inner returned"}));
  EXPECT_FALSE(outer.Visible());
  EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(FormsTest, AModalFormKeepsInputFromTheOthers) {
  Form& back = Buttons("Back", 2);
  Form& modal = Buttons("Modal", 14);
  back.Show();
  int backClicks = 0;
  back.Button("A").OnClick = [&] { ++backClicks; };
  modal.Button("A").OnClick = [&] { modal.Hide(); };
  backend.ClickCell(4, 14);   // Back's A: refused while the modal form is up
  backend.ClickCell(16, 14);  // Modal's A
  modal.ShowModal();
  EXPECT_EQ(backClicks, 0);
  backend.ClickCell(4, 14);
  Drain();
  EXPECT_EQ(backClicks, 1);
}

TEST_F(FormsTest, WaitingWithNoInputFailsNamingTheModalForm) {
  Form& f = Buttons("RGBSelect");
  try {
    f.ShowModal();
    FAIL() << "returned without input";
  } catch (const platform::InputStarved& e) {
    EXPECT_NE(std::string(e.what()).find("form RGBSelect"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(f.InModalShow());
}

TEST_F(FormsTest, TabFollowsTheFocusOrderAndSkipsControlsThatCannotTakeIt) {
  Form& f = kit.Load("Order", [](Form& f) {
    f.Setup({.top = 0, .left = 0, .height = 20, .width = 60});
    f.Add({.kind = ControlKind::CommandButton, .name = "First", .text = "1", .top = 0, .left = 0, .width = 5});
    f.Add({.kind = ControlKind::CommandButton, .name = "Second", .text = "2", .top = 1, .left = 0, .width = 5});
    f.Add({.kind = ControlKind::CommandButton, .name = "Off", .text = "x", .top = 2, .left = 0, .width = 5,
           .style = style::kDisabled});
    for (int i = 0; i < 3; ++i) {
      f.Add({.kind = ControlKind::OptionButton, .name = "Op", .index = i, .text = "o", .top = 3 + i, .left = 0,
             .width = 5, .style = i == 2 ? style::kSelected : 0u});
    }
    f.Add({.kind = ControlKind::HScrollBar, .name = "Bar", .index = 1, .top = 7, .left = 0, .width = 10, .max = 5});
    f.Add({.kind = ControlKind::Label, .name = "Text", .text = "label", .top = 8, .left = 0, .width = 5});
    f.SetFocusOrder({{"Bar", 1}, {"Off"}, {"Op"}, {"Second"}, {"First"}});
  });
  f.Show();
  std::vector<const Control*> seen{f.Focused()};
  for (int i = 0; i < 4; ++i) {
    backend.Key(k::kTab);
    Drain();
    seen.push_back(f.Focused());
  }
  const std::vector<const Control*> want{&f.ScrollBar("Bar", 1), &f.Option("Op", 2), &f.Button("Second"),
                                         &f.Button("First"), &f.ScrollBar("Bar", 1)};
  EXPECT_EQ(seen, want);
  backend.Key(k::ShiftTab());
  Drain();
  EXPECT_EQ(f.Focused(), &f.Button("First"));
  f.Button("Second").SetVisible(false);
  backend.Key(k::ShiftTab());
  Drain();
  EXPECT_EQ(f.Focused(), &f.Option("Op", 2));
}

// A frame is a group: a frame inside a frame places, draws, finds and focuses its members
// through both, in the group's place, whatever order the rows were added in.
TEST_F(FormsTest, GroupsInGroupsPlaceDrawHitAndFocusTheirMembers) {
  Form& f = kit.Load("Nest", [](Form& f) {
    f.Setup({.top = 0, .left = 0, .height = 20, .width = 60});
    f.Add({.kind = ControlKind::CommandButton, .name = "Before", .text = "B", .top = 15, .left = 0, .width = 3});
    f.Add({.kind = ControlKind::Frame, .name = "Outer", .text = "Outer", .top = 1, .left = 2, .height = 10,
           .width = 40});
    f.Add({.kind = ControlKind::Frame, .name = "Inner", .container = "Outer", .text = "Inner", .top = 1, .left = 1,
           .height = 5, .width = 20});
    f.Add({.kind = ControlKind::CommandButton, .name = "After", .text = "A", .top = 16, .left = 0, .width = 3});
    f.Add({.kind = ControlKind::CommandButton, .name = "Deep", .container = "Inner", .text = "Deep", .top = 1,
           .left = 1, .width = 6});
  });
  int clicks = 0;
  f.Button("Deep").OnClick = [&] { ++clicks; };
  f.Show();
  // The client area starts at (1, 1), the outer frame's inside at (3, 4), the inner's at (5, 6).
  EXPECT_EQ(f.Get("Deep").ScreenRect().top, 6);
  EXPECT_EQ(f.Get("Deep").ScreenRect().left, 7);
  EXPECT_EQ(Text(4, 5, 6), "\xDAInner");
  EXPECT_EQ(Text(6, 7, 6), "<Deep>");  // drawn after both frames
  backend.ClickCell(6, 9);
  backend.ClickCell(4, 8);  // the inner frame's border: no control's
  Drain();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.ControlAt(4, 8), nullptr);
  std::vector<const Control*> seen{f.Focused()};
  for (int i = 0; i < 3; ++i) {
    backend.Key(k::kTab);
    Drain();
    seen.push_back(f.Focused());
  }
  // The click gave Deep the focus; Tab goes on in the order Before, Deep (in its groups'
  // place), After.
  EXPECT_EQ(seen, (std::vector<const Control*>{&f.Button("Deep"), &f.Button("After"), &f.Button("Before"),
                                               &f.Button("Deep")}));
  f.Frame("Outer").SetVisible(false);  // hides what it holds, and moves the focus off it
  EXPECT_FALSE(f.Get("Deep").Showing());
  EXPECT_EQ(f.Focused(), &f.Button("After"));
  EXPECT_EQ(Text(6, 7, 6), "      ");
  EXPECT_EQ(f.ControlAt(6, 9), nullptr);
}

TEST_F(FormsTest, EscapePressesTheCancelButtonAndEnterTheFocusedOne) {
  Form& f = kit.Load("Dlg", [](Form& f) {
    f.Setup({.top = 2, .left = 2, .height = 10, .width = 40});
    f.Add({.kind = ControlKind::CommandButton, .name = "OK", .text = "OK", .top = 0, .left = 0, .height = 3, .width = 8});
    f.Add({.kind = ControlKind::CommandButton, .name = "Cancel", .text = "Cancel", .top = 0, .left = 10,
           .height = 3, .width = 10, .style = style::kCancelButton});
  });
  std::string pressed;
  f.Button("OK").OnClick = [&] { pressed += "ok "; f.Hide(); };
  f.Button("Cancel").OnClick = [&] { pressed += "cancel "; f.Hide(); };
  backend.Key(k::kEsc);
  f.ShowModal();
  backend.Key(k::kEnter);
  f.ShowModal();
  EXPECT_EQ(pressed, "cancel ok ");
}

TEST_F(FormsTest, ExclusiveFormTakesAllInputAndCloseRequestsWait) {
  Form& main = Buttons("Main", 2);
  Form& progress = Buttons("Progress", 14);
  main.Show();
  progress.Show();
  int mainClicks = 0, progressClicks = 0, closes = 0;
  main.Button("A").OnClick = [&] { ++mainClicks; };
  progress.Button("A").OnClick = [&] { ++progressClicks; progress.Hide(); };
  kit.SetCloseHandler([&] { ++closes; });
  {
    Toolkit::ExclusiveInput only(kit, progress);
    backend.ClickCell(4, 14);  // the main window: dropped
    backend.Close();           // waits until the build is over
    backend.ClickCell(16, 14);
    backend.ClickCell(4, 14);  // after Cancel hid the window: still dropped
    while (backend.Pending() > 0) kit.DoEvents();
  }
  EXPECT_EQ(mainClicks, 0);
  EXPECT_EQ(progressClicks, 1);
  EXPECT_EQ(closes, 0);
  kit.DoEvents();
  EXPECT_EQ(closes, 1);
}

TEST_F(FormsTest, CloseRequestGoesToTheHandlerOrEndsTheEventLoop) {
  Buttons("Main").Show();
  backend.Close();
  kit.Run();  // no handler: the loop ends
  EXPECT_TRUE(kit.Quitting());
}

TEST_F(FormsTest, OwnedFormStaysAboveItsOwner) {
  Form& main = kit.Load("Colour", [](Form& f) { f.Setup({.caption = "Main", .maximized = true}); });
  Form& panel = kit.Load("Colour2", [](Form& f) {
    f.Setup({.top = 2, .left = 1, .height = 22, .width = 78, .border = BorderStyle::None});
    f.Add({.kind = ControlKind::Label, .name = "PalLabel", .text = "panel", .top = 0, .left = 0, .width = 10});
  });
  panel.SetOwner(&main);
  panel.Show();
  main.Show();  // shown after its panel, yet the panel stays on top
  EXPECT_EQ(kit.Stack().back(), &panel);
  EXPECT_EQ(Text(2, 1, 5), "panel");
  EXPECT_EQ(kit.ActiveForm(), &panel);
  EXPECT_TRUE(machine.Mouse().PointerVisible());
}

}  // namespace
}  // namespace tintmill::toolkit
// clang-format on

// The graphics screens in scripted sessions of the whole program: a click given to a screen
// stays with it and never reaches the windows once the text screen is back.
#include <gtest/gtest.h>

#include "session.h"

namespace tintmill::test {
namespace {

class ScreensSession : public Session {
 protected:
  // The middle of a control's first row, where a click would press it.
  void ClickWhere(std::string_view form, std::string_view control, int& row, int& column) {
    const toolkit::Rect r = FormNamed(form).Get(control).ScreenRect();
    row = r.top + r.height / 2;
    column = r.left + r.width / 2;
  }
  int row = 0, column = 0;
};

TEST_F(ScreensSession, TheClickThatEndsThePickerDoesNotPressTheButtonUnderIt) {
  CloseNotes();
  Then([&] { Click("Colour2", "PickUpCol"); });
  Then([&] {
    ClickWhere("RGBSelect", "Done", row, column);
    Click("RGBSelect", "Pick");
  });
  // Done lies below the grid: the click there picks colour 0 (no colour was shown yet).
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics);
    backend.ClickCell(row, column);
  });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
    ASSERT_TRUE(Showing("RGBSelect")) << Screen();
    EXPECT_EQ(FormNamed("RGBSelect").ScrollBar("ScrollBars", 0).Value(), ws.BasePal[0].Red);
    EXPECT_EQ(ws.PickUpColour.Red, 215);
    Click("RGBSelect", "Cancel");
  });
  Then([&] { ExitByMenu(); });
  Run();
}

// A double-click in the picker ends it with its first press; the second press must not
// land on the selector, where the Red bar's left arrow lies under the pointer.
TEST_F(ScreensSession, TheSecondPressOfADoubleClickInThePickerIsNotDeliveredAfterIt) {
  int chosen = 0;
  CloseNotes();
  Then([&] { Click("Colour2", "PickUpCol"); });
  Then([&] {
    const toolkit::Rect bar = FormNamed("RGBSelect").Get("ScrollBars", 0).ScreenRect();
    row = bar.top;
    column = bar.left;  // the left arrow: a press there takes 1 off the red
    Click("RGBSelect", "Pick");
  });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics);
    const int x = column * 8 / 2, y = row * 8;  // the same place in pixels
    chosen = y / 10 + 8 * (x / 10);
    ASSERT_GT(ws.BasePal[chosen].Red, 0) << "the arrow must be able to change the value";
    backend.DoubleClickPixel(x, y);
  });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
    ASSERT_TRUE(Showing("RGBSelect")) << Screen();
    EXPECT_EQ(FormNamed("RGBSelect").ScrollBar("ScrollBars", 0).Value(), ws.BasePal[chosen].Red);
    // A fresh click there is taken as usual.
    backend.ClickCell(row, column);
  });
  Then([&] {
    EXPECT_EQ(FormNamed("RGBSelect").ScrollBar("ScrollBars", 0).Value(), ws.BasePal[chosen].Red - 1);
    Click("RGBSelect", "Cancel");
  });
  Then([&] { ExitByMenu(); });
  Run();
}

// Esc held in the picker: its first press ends the picker, and its repeats must not reach
// the selector, whose Cancel answers Esc.
TEST_F(ScreensSession, TheRepeatsOfEscHeldInThePickerDoNotCancelTheSelector) {
  CloseNotes();
  Then([&] { Click("Colour2", "PickUpCol"); });
  Then([&] { Click("RGBSelect", "Pick"); });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics);
    Key(keys::kEsc);
    for (int k = 0; k < 20; ++k) {
      backend.AdvanceClock(0.05);
      backend.KeyRepeat(keys::kEsc);
    }
  });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
    ASSERT_TRUE(Showing("RGBSelect")) << Screen();
    // Esc before the pointer reached the grid hands over colour 0.
    EXPECT_EQ(FormNamed("RGBSelect").ScrollBar("ScrollBars", 0).Value(), ws.BasePal[0].Red);
    Key(keys::kEsc);  // a fresh Esc is the selector's Cancel
  });
  Then([&] {
    EXPECT_FALSE(Showing("RGBSelect"));
    EXPECT_EQ(ws.PickUpColour.Red, 215);
    ExitByMenu();
  });
  Run();
}

TEST_F(ScreensSession, ClicksDuringAPreviewOrTheViewerAreNotDeliveredAfterIt) {
  CloseNotes();
  for (const char* screen : {"PreviewDamage", "ViewTables"}) {
    Then([&, screen] {
      toolkit::Form& panel = FormNamed("Colour2");
      const toolkit::Rect r = panel.Get("DamageOp", 2).ScreenRect();
      row = r.top;
      column = r.left + 1;
      Click("Colour2", screen);
    });
    Then([&] {
      ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics);
      backend.ClickCell(row, column);  // where option 2 will be once the panel is back
      Key(keys::kEsc);
    });
    Then([&, screen] {
      ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
      EXPECT_EQ(MessageBox(), nullptr) << screen;
      EXPECT_EQ(ws.DamageMode, 0) << screen;
    });
  }
  Then([&] { ExitByMenu(); });
  Run();
}

}  // namespace
}  // namespace tintmill::test

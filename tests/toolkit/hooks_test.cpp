// A control kind the toolkit has never seen, defined here, with a part that opens over the
// other controls: the form and the event routing serve it through Control's hooks alone.
#include <memory>

#include "fixture.h"

// The forms and cases below are written as rows of layout tables.
// clang-format off

namespace tintmill::toolkit {
namespace {

namespace k = platform::keys;

// One cell that opens a three-row list of 'P's below itself on a click or Enter; a click
// on the list counts it. The text cursor sits on its cell.
class PopUp : public Control {
 public:
  using Control::Control;
  bool open = false;
  int listClicks = 0;

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override {
    const Rect r = ScreenRect();
    canvas.Put(r.top, r.left, 'V', TextAttr());
  }
  Rect OverlayRect() const override {
    if (!open) return {};
    const Rect r = ScreenRect();
    return Rect{r.top + 1, r.left, 3, 6};
  }
  void PaintOverlay(Canvas& canvas) const override {
    if (open) canvas.Fill(OverlayRect(), 'P', Attr(15, 1));
  }
  bool Dismiss() override {
    if (!open) return false;
    open = false;
    Invalidate();
    return true;
  }
  std::optional<CellPosition> CursorCell() const override {
    const Rect r = ScreenRect();
    return CellPosition{r.top, r.left};
  }
  void MouseDown(int row, int, bool) override {
    if (row == 0) {
      open = !open;
      Invalidate();
    } else {
      ++listClicks;
    }
  }
  bool KeyDown(const Key& key) override {
    if (!key.Is(keys::kEnter)) return false;
    open = true;
    Invalidate();
    return true;
  }
};

class HooksTest : public ToolkitTest {
 protected:
  // The dialog's client area is rows 6 to 15 from column 11, its bottom border row 16.
  // The pop-up sits on row 13 at column 13, so its list (rows 14 to 16) covers a button on
  // row 14 and the border; a cancel button lies on row 6.
  HooksTest()
      : form(Dialog("D", [](Form& f) {
          f.Add({.kind = ControlKind::Label, .name = "Pop", .top = 7, .left = 2},
                [](Form& form, const ControlLayout& l) { return std::make_unique<PopUp>(form, l); });
          f.Add({.kind = ControlKind::CommandButton, .name = "Under", .text = "Under", .top = 8, .left = 2,
                 .width = 10});
          f.Add({.kind = ControlKind::CommandButton, .name = "Cancel", .text = "Cancel", .top = 0, .left = 20,
                 .width = 10, .style = style::kCancelButton});
        })),
        pop(form.As<PopUp>("Pop", -1, "pop-up")) {
    form.OnClick("Under", [this](int) { ++unders; });
    form.OnClick("Cancel", [this](int) { ++cancels; });
    form.Show();
    Drain();
  }
  Form& form;
  PopUp& pop;
  int unders = 0, cancels = 0;
};

TEST_F(HooksTest, OpenPartIsDrawnOverControlsAndBorderAndTakesTheMouseThere) {
  const std::string border = Text(16, 13, 6);
  backend.ClickCell(13, 13);
  Drain();
  ASSERT_TRUE(pop.open);
  for (int row = 14; row <= 16; ++row) EXPECT_EQ(Text(row, 13, 6), "PPPPPP") << row;
  EXPECT_EQ(AttrAt(16, 13), Attr(15, 1));
  backend.ClickCell(14, 15);  // on the list, over the button
  Drain();
  EXPECT_EQ(pop.listClicks, 1);
  EXPECT_EQ(unders, 0);
  EXPECT_TRUE(pop.open);
  pop.Dismiss();
  EXPECT_EQ(Text(16, 13, 6), border);
  backend.ClickCell(14, 15);  // closed: the button's again
  Drain();
  EXPECT_EQ(unders, 1);
}

TEST_F(HooksTest, PressElsewhereOrEscapeClosesItWithoutPressingCancel) {
  backend.ClickCell(13, 13);
  backend.ClickCell(9, 40);  // an empty part of the dialog
  Drain();
  EXPECT_FALSE(pop.open);
  EXPECT_EQ(Text(14, 13, 6).find('P'), std::string::npos);
  backend.Key(k::kEnter);
  Drain();
  ASSERT_TRUE(pop.open);
  backend.Key(k::kEsc);
  Drain();
  EXPECT_FALSE(pop.open);
  EXPECT_EQ(cancels, 0);
  backend.Key(k::kEsc);  // nothing open: Esc is the cancel button's again
  Drain();
  EXPECT_EQ(cancels, 1);
}

TEST_F(HooksTest, FocusedControlPlacesTheTextCursorOnlyWhileItHasTheFocus) {
  form.SetFocus(&pop);
  kit.Refresh();
  EXPECT_TRUE(machine.Video().CursorVisible());
  EXPECT_EQ(machine.Video().CursorRow(), 13);
  EXPECT_EQ(machine.Video().CursorColumn(), 13);
  form.SetFocus(&form.Get("Under"));
  kit.Refresh();
  EXPECT_FALSE(machine.Video().CursorVisible());
}

}  // namespace
}  // namespace tintmill::toolkit
// clang-format on

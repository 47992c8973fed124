/*
 * Drives the toolkit's controls by direct calls and by scripted input, and checks their values,
 * the events they raise and the cells they draw. A test builds a dialog from layout rows, then
 * calls the controls or queues clicks, keys, wheel steps and clock advances on the headless
 * backend. Queued input is handled when Drain pumps events, so Drain has to stand between the
 * input and the checks. Screen positions are absolute: the client origin, plus the control's place
 * in its layout, plus one cell for each border around it. State carries on from step to step
 * within a test, so the order of its steps matters.
 */
#include <vector>

#include "fixture.h"

// The forms and cases below are written as rows of layout tables.
// clang-format off

namespace tintmill::toolkit {
namespace {

namespace k = platform::keys;

// googletest makes a new fixture, and with it a new toolkit, for each test, so the tests can all
// name their dialog "D" without meeting an earlier one.
class ControlsTest : public ToolkitTest {
 protected:
  // A dialog showing one scroll bar of 0..200 at 100, 22 cells wide, at client row 1, column 1.
  HScrollBar& ShowBar() {
    // The toolkit keeps the form under its name, so the returned reference outlives this call. On
    // screen the bar takes row 7, columns 12 to 33: an arrow at each end and 20 cells of track
    // between them.
    Form& f = Dialog("D", [](Form& f) {
      f.Add({.kind = ControlKind::HScrollBar, .name = "Bar", .top = 1, .left = 1, .width = 22,
             .max = 200, .smallChange = 1, .largeChange = 10, .value = 100});
    });
    f.Show();
    return f.ScrollBar("Bar");
  }
};

// Client area of the test dialog: rows 6.., columns 11..
constexpr int kTop = 6, kLeft = 11;

// The handler reads the bar itself, so finding 128 in the list proves the new value is stored
// before the event is raised. No events are pumped here: the handler has run by the time SetValue
// returns.
TEST_F(ControlsTest, ScrollBarRaisesChangeBeforeAssignmentReturnsAndOnlyOnAChange) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::HScrollBar, .name = "Bar", .index = 0, .top = 1, .left = 1, .width = 20,
           .max = 255, .smallChange = 1, .largeChange = 10});
  });
  HScrollBar& bar = f.ScrollBar("Bar", 0);
  std::vector<int> seen;
  f.OnChange("Bar", [&](int index) {
    EXPECT_EQ(index, 0);
    seen.push_back(bar.Value());
  });
  bar.SetValue(128);
  EXPECT_EQ(seen, std::vector<int>{128});
  bar.SetValue(128);
  bar.Set("value", 128);
  EXPECT_EQ(seen.size(), 1u);
  // The bar stands at 128, so cutting 300 to the maximum of 255 is still a change and brings the
  // count to two. Property names are matched without regard to case.
  bar.Set("Value", 300);  // kept within its limits
  EXPECT_EQ(bar.Value(), 255);
  EXPECT_EQ(std::get<int>(bar.Get("value")), 255);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ControlsTest, ScrollBarAnswersArrowsTrackThumbDragAndKeys) {
  HScrollBar& bar = ShowBar();
  const int row = kTop + 1, left = kLeft + 1;
  struct Step { const char* what; std::function<void()> input; int value; };
  // Each expected value builds on the row before it: 100, 101, 100, 110, 100, 101, 111, 200, 0.
  // Rows can't be moved or dropped without working out the later values again.
  const Step steps[] = {
      {"right arrow", [&] { backend.ClickCell(row, left + 21); }, 101},
      {"left arrow", [&] { backend.ClickCell(row, left); }, 100},
      {"track right of the thumb", [&] { backend.ClickCell(row, left + 19); }, 110},
      {"track left of the thumb", [&] { backend.ClickCell(row, left + 2); }, 100},
      {"key right", [&] { backend.Key(k::Right()); }, 101},
      {"page down", [&] { backend.Key(k::PageDown()); }, 111},
      {"end", [&] { backend.Key(k::End()); }, 200},
      {"home", [&] { backend.Key(k::Home()); }, 0},
  };
  for (const Step& s : steps) {
    s.input();
    Drain();
    EXPECT_EQ(bar.Value(), s.value) << s.what;
  }
  // Drag the thumb from the left end to the right end.
  EXPECT_EQ(bar.ThumbColumn(), 1);
  // The count starts after the steps above, so it covers the drag alone. Home has left the thumb
  // in column 1, and the press must land there to grab it instead of paging the track.
  int changes = 0;
  bar.OnChange = [&] { ++changes; };
  backend.MouseMoveToCell(row, left + 1);
  backend.MouseDown();
  backend.MouseMoveToCell(row, left + 10);
  backend.MouseMoveToCell(row, left + 30);  // past the end
  backend.MouseUp();
  Drain();
  EXPECT_EQ(bar.Value(), 200);
  // One change comes from the move to column 10 and one from the move past the end, which is held
  // at 200; pressing and releasing the thumb add none.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(bar.Dragging());
}

TEST_F(ControlsTest, HoldingAnArrowOrTheTrackRepeatsTheStep) {
  HScrollBar& bar = ShowBar();
  const int row = kTop + 1, left = kLeft + 1;
  backend.MouseMoveToCell(row, left + 21);
  backend.MouseDown();
  backend.AdvanceClock(0.2);  // not yet
  backend.AdvanceClock(0.3);
  backend.AdvanceClock(0.1);
  backend.MouseUp();
  backend.AdvanceClock(1.0);  // released: no more
  Drain();
  // From 100 this is three steps. The 0.2 advance is too short to start the repeat, and the full
  // second after the release must add nothing.
  EXPECT_EQ(bar.Value(), 103);
  // Paging on the track stops where the pointer is.
  backend.MouseMoveToCell(row, left + 2);
  backend.MouseDown();
  // Three seconds leave ample time for paging. A page of 10 in 200 moves the thumb by about one
  // column, so it may come to rest on the pointer's column 2 or one short of it.
  for (int i = 0; i < 30; ++i) backend.AdvanceClock(0.1);
  backend.MouseUp();
  Drain();
  EXPECT_LE(bar.ThumbColumn(), 2);
  EXPECT_GE(bar.ThumbColumn(), 1);
}

// A group is the buttons that share a name and a container. "Op" lies in the frame and "Other" on
// the form itself, and both begin with a selected button.
TEST_F(ControlsTest, OptionButtonsOfOneArrayInOneContainerAreExclusive) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::Frame, .name = "Box", .text = "Box", .top = 0, .left = 0, .height = 6, .width = 30});
    for (int i = 0; i < 4; ++i) {
      f.Add({.kind = ControlKind::OptionButton, .name = "Op", .index = i, .container = "Box", .text = "Choice",
             .top = i, .left = 1, .width = 20, .style = (i == 1 ? style::kSelected : 0u) | (i == 3 ? style::kDisabled : 0u)});
    }
    f.Add({.kind = ControlKind::OptionButton, .name = "Other", .index = 0, .text = "Other", .top = 7, .left = 1,
           .width = 20, .style = style::kSelected});
  });
  std::vector<int> clicks;
  f.OnClick("Op", [&](int i) { clicks.push_back(i); });
  f.Option("Op", 1).SetSelected(true);  // already selected: nothing
  EXPECT_TRUE(clicks.empty());
  // True is -1 and false is 0 in these properties. Selecting element 0 clears element 1, but a
  // click is raised only for the button that becomes selected.
  f.Option("Op", 0).Set("value", -1);
  EXPECT_EQ(clicks, std::vector<int>{0});
  EXPECT_EQ(std::get<int>(f.Option("Op", 0).Get("value")), -1);
  EXPECT_EQ(std::get<int>(f.Option("Op", 1).Get("value")), 0);
  EXPECT_TRUE(f.Option("Other", 0).Selected());  // another array is not touched

  // By the user: a click selects; arrows move through the usable elements.
  f.Show();
  // The extra 1 in the row is the frame's top border: 6 + 1 + 2 is screen row 9. In the column,
  // one cell is the frame's border and one the button's own left of 1.
  backend.ClickCell(kTop + 1 + 2, kLeft + 2);  // element 2
  Drain();
  EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
  backend.Key(k::Down());  // element 3 is disabled: round to element 0
  Drain();
  EXPECT_EQ(clicks, (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(f.Focused(), &f.Option("Op", 0));
  backend.ClickCell(kTop + 1 + 3, kLeft + 2);  // the disabled one
  Drain();
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_EQ(Text(kTop + 1, kLeft + 2, 3), "(\x07)");  // element 0, inside the frame
}

// The odd blank goes to the right when a line is centred: "considered" has 10 letters in 13 cells,
// so 1 blank stands before it and 2 after. "cheating." leaves 4 blanks, 2 on each side.
TEST_F(ControlsTest, LabelsWrapAtBlanksAndCentre) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::Label, .name = "Cheat", .text = "Note: Can be considered cheating.", .top = 0,
           .left = 0, .height = 3, .width = 13, .style = style::kCentred});
    f.Add({.kind = ControlKind::Label, .name = "Bracket", .text = "\xDA\xC4\n\xB3\n0", .top = 4, .left = 0,
           .height = 3, .width = 2});
    f.Add({.kind = ControlKind::Label, .name = "Long", .text = "Current Base Palette: a-very-long-name.bmp",
           .top = 8, .left = 0, .width = 20});
  });
  f.Show();
  EXPECT_EQ(Text(kTop, kLeft, 13), "Note: Can be ");
  EXPECT_EQ(Text(kTop + 1, kLeft, 13), " considered  ");
  EXPECT_EQ(Text(kTop + 2, kLeft, 13), "  cheating.  ");
  // A newline in the text ends a line whatever room is left, and without the centred style the
  // lines start at the left edge.
  EXPECT_EQ(Text(kTop + 4, kLeft, 2), "\xDA\xC4");
  EXPECT_EQ(Text(kTop + 5, kLeft, 2), "\xB3 ");
  EXPECT_EQ(Text(kTop + 6, kLeft, 2), "0 ");
  // The label is 20 cells wide: 19 characters and the mark. The 21st cell read here lies outside
  // it and must stay blank.
  EXPECT_EQ(Text(kTop + 8, kLeft, 21), "Current Base Palett\xAF ");  // cut at its width, marked
  int clicks = 0;
  f.Label("Cheat").OnClick = [&] { ++clicks; };
  backend.ClickCell(kTop + 1, kLeft + 3);
  Drain();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, PictureBoxIsATextAreaThatKeepsItsText) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::PictureBox, .name = "Picture", .top = 0, .left = 1, .height = 5, .width = 42 - 10,
           .style = style::kBorder});
  });
  f.Show();
  PictureBox& p = f.Picture("Picture");
  // The border takes one cell on each side, so 5 rows by 32 columns leave 3 by 30 for text.
  EXPECT_EQ(p.TextRows(), 3);
  EXPECT_EQ(p.TextColumns(), 30);
  // The flag tells whether the print position moves to the next row afterwards. "Done." therefore
  // continues row 0, and "Second" starts row 1.
  p.Print("Calculating...", false);
  p.Print("Done.", true);
  p.Print("Second", true);
  p.SetPrintRow(2);
  p.Print("Level  7 ", true);
  p.SetPrintRow(2);
  p.Print("Level  8 ", true);
  // The line before has moved the print position to row 3, below the last one. The text is dropped
  // and the area does not scroll, which is why "Second" is still on row 1 below.
  p.Print("past the last row", true);
  p.SetPrintRow(0);
  p.Print(std::string(40, 'z'), false);  // dropped past the width
  EXPECT_EQ(p.RowText(0), std::string(30, 'z'));
  EXPECT_EQ(p.RowText(1), "Second" + std::string(24, ' '));
  EXPECT_EQ(Text(kTop + 3, kLeft + 2, 9), "Level  8 ");
  EXPECT_EQ(std::get<int>(p.Get("CurrentY")), 0);
  // Covered by another window and uncovered again, it shows the same text.
  Form& cover = kit.Load("Cover", [](Form& c) { c.Setup({.top = 6, .left = 5, .height = 6, .width = 50}); });
  // The cover spans rows 6 to 11 and columns 5 to 54, so it hides the text on row 9. After Hide
  // the box has to draw that text again from what it keeps.
  cover.Show();
  EXPECT_NE(Text(kTop + 3, kLeft + 2, 9), "Level  8 ");
  cover.Hide();
  EXPECT_EQ(Text(kTop + 3, kLeft + 2, 9), "Level  8 ");
  p.Cls();
  EXPECT_EQ(p.RowText(2), std::string(30, ' '));
  EXPECT_EQ(p.PrintRow(), 0);
  EXPECT_EQ(p.PrintColumn(), 0);
}

// Covers editing at the caret, sideways scrolling, and a handler that changes the key through its
// reference.
TEST_F(ControlsTest, TextBoxTakesTypingUnlessTheKeyPressHandlerDiscardsIt) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::TextBox, .name = "Name", .top = 0, .left = 1, .height = 3, .width = 12,
           .style = style::kBorder});
    f.Add({.kind = ControlKind::TextBox, .name = "Swatch", .text = " \xD6\xE4", .top = 4, .left = 1, .height = 3,
           .width = 6, .style = style::kBorder});
  });
  f.Show();
  TextBox& name = f.TextBox("Name");
  std::vector<int> codes;
  name.OnKeyPress = [&](int& key) { codes.push_back(key); };
  // The text goes "ab", then "aXb" after Left and X, "aX" after End and Backspace, and "X" after
  // Home and Delete. The digits and Z then go in front of that X.
  backend.Type("ab");
  backend.Key(k::Left());
  backend.Type("X");
  backend.Key(k::End());
  backend.Key(k::kBackspace);
  backend.Key(k::Home());
  backend.Key(k::Delete());
  backend.Type("0123456789Z");  // longer than the box: it scrolls
  Drain();
  EXPECT_EQ(name.Text(), "0123456789ZX");
  // Left, End and Home raise no key press, while Backspace arrives as 8 and Delete as 127. The
  // range needs at least five recorded codes.
  EXPECT_EQ((std::vector<int>{codes.begin(), codes.begin() + 5}), (std::vector<int>{'a', 'b', 'X', 8, 127}));
  // The inside is 10 cells wide and the text 12 characters long, so the first two have scrolled
  // out to keep the caret in view.
  EXPECT_EQ(Text(kTop + 1, kLeft + 2, 10), "23456789ZX");
  EXPECT_TRUE(machine.Video().CursorVisible());
  EXPECT_EQ(machine.Video().CursorRow(), kTop + 1);

  TextBox& swatch = f.TextBox("Swatch");
  // Setting the key to 0 discards it, for Backspace, Delete and Enter as well as for characters.
  // Tab is pressed while the other box has the focus, so it still gets here.
  swatch.OnKeyPress = [](int& key) { key = 0; };
  backend.Key(k::kTab);
  backend.Type("abc ");
  backend.Key(k::kBackspace);
  backend.Key(k::Delete());
  backend.Key(k::kEnter);
  Drain();
  EXPECT_EQ(f.Focused(), &swatch);
  EXPECT_EQ(swatch.Text(), " \xD6\xE4");
}

TEST_F(ControlsTest, MultiLineTextBoxBreaksAtCarriageReturnsAndScrolls) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::TextBox, .name = "TextWin", .top = 0, .left = 1, .height = 6, .width = 20,
           .style = style::kBorder | style::kMultiLine | style::kVScroll});
  });
  f.Show();
  TextBox& box = f.TextBox("TextWin");
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\r";
  box.SetText(text);
  EXPECT_EQ(box.LineCount(), 11);  // the last line end starts an empty line
  EXPECT_EQ(Text(kTop + 1, kLeft + 2, 6), "line 0");
  EXPECT_EQ(Text(kTop + 4, kLeft + 2, 6), "line 3");
  EXPECT_EQ(Text(kTop + 1, kLeft + 19, 1), "\x1E");  // the scroll bar's up arrow
  backend.Key(k::PageDown());
  Drain();
  EXPECT_EQ(box.TopLine(), 4);
  EXPECT_EQ(Text(kTop + 1, kLeft + 2, 6), "line 4");
  backend.ClickCell(kTop + 4, kLeft + 19);  // down arrow
  Drain();
  EXPECT_EQ(box.TopLine(), 5);
  // Home goes to the start of the caret's line, not of the text. Enter there puts its line end
  // straight after the previous line's, giving two in a row; at the very start of the text there
  // would be none before it.
  backend.Key(k::Home());
  backend.Key(k::kEnter);
  Drain();
  EXPECT_NE(box.Text().find("\r\rline"), std::string::npos);
}

// The wheel scrolls the view under the pointer; elsewhere it goes to the focused control,
// where a scroll bar steps as its arrows do. A bar that only lies under the pointer stays.
TEST_F(ControlsTest, TheWheelScrollsTheViewUnderThePointerElseStepsTheFocusedScrollBar) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::TextBox, .name = "TextWin", .top = 0, .left = 1, .height = 6, .width = 20,
           .style = style::kBorder | style::kMultiLine | style::kVScroll});
    f.Add({.kind = ControlKind::HScrollBar, .name = "Bar", .index = 0, .top = 7, .left = 1, .width = 20,
           .max = 255, .smallChange = 1, .largeChange = 10});
    f.Add({.kind = ControlKind::HScrollBar, .name = "Bar", .index = 1, .top = 8, .left = 1, .width = 20,
           .max = 255, .smallChange = 1, .largeChange = 10});
  });
  f.Show();
  TextBox& box = f.TextBox("TextWin");
  std::string text;
  for (int i = 0; i < 20; ++i) text += "line " + std::to_string(i) + "\r";
  box.SetText(text);
  std::vector<int> changes;
  f.OnChange("Bar", [&](int index) { changes.push_back(index); });
  f.SetFocus(&f.ScrollBar("Bar", 0));

  backend.MouseMoveToCell(kTop + 2, kLeft + 5);
  backend.Wheel(2);
  Drain();
  EXPECT_EQ(box.TopLine(), 6);  // three lines a step
  EXPECT_EQ(Text(kTop + 1, kLeft + 2, 6), "line 6");
  backend.Wheel(-5);
  Drain();
  EXPECT_EQ(box.TopLine(), 0);
  EXPECT_TRUE(changes.empty());

  backend.MouseMoveToCell(kTop + 8, kLeft + 5);  // over bar 1, while bar 0 has the focus
  backend.Wheel(3);
  backend.Wheel(-1);
  Drain();
  // Three steps up and one back give 2, all on the focused bar 0; the four events carry its index,
  // not that of bar 1 under the pointer.
  EXPECT_EQ(f.ScrollBar("Bar", 0).Value(), 2);
  EXPECT_EQ(f.ScrollBar("Bar", 1).Value(), 0);
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 0, 0}));  // one change a step

  f.SetFocus(&box);
  backend.Wheel(1);  // nothing under the pointer scrolls: the focused box does
  Drain();
  EXPECT_EQ(box.TopLine(), 3);
}

TEST_F(ControlsTest, ButtonClicksOnReleaseInsideAndOnEnterOrSpace) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::CommandButton, .name = "Go", .text = "Go", .top = 0, .left = 1, .height = 3, .width = 8});
    f.Add({.kind = ControlKind::CommandButton, .name = "Off", .text = "Off", .top = 4, .left = 1, .width = 5,
           .style = style::kDisabled});
  });
  f.Show();
  int go = 0, off = 0;
  f.Button("Go").OnClick = [&] { ++go; };
  f.Button("Off").OnClick = [&] { ++off; };
  backend.ClickCell(kTop + 1, kLeft + 3);
  Drain();
  EXPECT_EQ(go, 1);
  backend.MouseMoveToCell(kTop + 1, kLeft + 3);
  backend.MouseDown();
  // A press counts only if the release is also on the button. The next two keys add one click
  // each, so the count goes from 1 to 3, and the disabled button adds none.
  backend.MouseMoveToCell(kTop + 8, kLeft + 30);  // slid off before release
  backend.MouseUp();
  backend.Key(k::kEnter);
  backend.Key(k::kSpace);
  backend.ClickCell(kTop + 4, kLeft + 2);
  Drain();
  EXPECT_EQ(go, 3);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(Text(kTop + 4, kLeft + 1, 5), "<Off>");
  // The low four bits of the attribute are the text colour.
  EXPECT_EQ(AttrAt(kTop + 4, kLeft + 2) & 0x0F, kit.Colours().Colour(kSlotDisabled));
}

TEST_F(ControlsTest, PropertiesByName) {
  Form& f = Dialog("D", [](Form& f) {
    f.Add({.kind = ControlKind::Label, .name = "L", .text = "x", .top = 0, .left = 0, .width = 5, .fore = 4});
  });
  Control& l = f.Get("L");
  EXPECT_EQ(std::get<int>(l.Get("Enabled")), -1);
  l.Set("enabled", 0);
  EXPECT_EQ(std::get<int>(l.Get("enabled")), 0);
  EXPECT_EQ(std::get<int>(l.Get("visible")), -1);
  EXPECT_EQ(std::get<int>(l.Get("ForeColor")), 4);
  l.Set("caption", std::string("new"));
  EXPECT_EQ(f.Label("L").Caption(), "new");
  // An unknown property and an unknown control give different exceptions. Asking for a control as
  // the wrong kind fails in the same way as asking for a missing name.
  EXPECT_THROW(l.Get("pattern"), std::invalid_argument);
  EXPECT_THROW(f.Button("L"), std::out_of_range);
  EXPECT_THROW(f.Get("Missing"), std::out_of_range);
}

}  // namespace
}  // namespace tintmill::toolkit
// clang-format on

/*
 * Drives the colour selector through scripted input and checks it against the workspace, the video
 * DAC and the rebuilt tables. Open does what the settings panel does: it puts a setting into
 * EditColour, loads the bars from it and enters the modal loop. Because that loop runs until the
 * form hides, keys and clicks are queued before Open is called. Afterwards the tests read the
 * bars, labels, swatch and DAC entry, and compare the settings, palettes and colour maps with
 * copies taken beforehand.
 */
#include "windows/rgb_select.h"

#include "dialog_harness.h"
#include "display/display.h"
#include "platform/keys.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

class RGBSelectTest : public DialogTest {
 protected:
  // The tests set bars, queue clicks and read results through separate calls to this, so
  // LoadRGBSelect has to hand back the same form each time.
  toolkit::Form& Selector() { return LoadRGBSelect(program); }
  toolkit::HScrollBar& Bar(int i) { return Selector().ScrollBar("ScrollBars", i); }
  // What the settings panel does to open the selector on a setting.
  void Open(const ColourRec& setting, std::string_view caption = "RGB Colour Selector - Colour in Distance") {
    toolkit::Form& form = Selector();
    form.SetCaption(caption);
    // This has to come before LoadSelector, which fills the bars and labels from EditColour. Its
    // Attr also names the DAC entry that the bars will change.
    ws.EditColour = setting;
    LoadSelector(program);
    form.Hide();
    form.ShowModal();
  }
  platform::DacEntry Dac(int index) const { return machine.Video().Dac(index); }
};

// An odd blank goes to the right: "Blue:" in 50 columns gets 22 blanks before it and 23 after. The
// text must not be longer than width, or the count of blanks would go negative.
std::string Centred(std::string_view text, int width) {
  const int left = (width - static_cast<int>(text.size())) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(width - left - text.size(), ' ');
}

TEST_F(RGBSelectTest, FirstOpenOnBlackShowsTheLayoutAndLabelsWithoutNumbers) {
  // No input is queued, so the selector is still open when this returns, and the checks below read
  // the live window.
  RunUntilWaiting([&] { Open(ws.DistanceColour); }, "form RGBSelect");
  Screenshot("rgb-select.png");
  toolkit::Form& form = Selector();
  EXPECT_EQ(form.WindowRect().top, 3);
  EXPECT_EQ(form.WindowRect().left, 15);
  EXPECT_EQ(form.ClientRect().height, 13);
  EXPECT_EQ(form.ClientRect().width, 60);
  EXPECT_NE(Row(3).find("RGB Colour Selector - Colour in Distance"), std::string::npos);
  // Client area from row 4, column 16; the labels and bars start at its column 5.
  EXPECT_EQ(Text(5, 21, 50), Centred("Red:", 50));
  EXPECT_EQ(Text(8, 21, 50), Centred("Green:", 50));
  EXPECT_EQ(Text(11, 21, 50), Centred("Blue:", 50));
  // The brackets: their rows 0, 3 and 6 are the bars' rows 6, 9 and 12.
  const char* left[] = {"\xDA\xC4", "\xB3 ", "\xB3 ", "\xC3\xC4", "\xB3 ", "\xB3 ", "\xC3\xC4", "\xB3 ", "0 "};
  // Both join: the vertical lines stand in the column of the corner and the tees.
  const char* right[] = {"\xC4\xBF ", " \xB3 ",    " \xB3 ", "\xC4\xB4 ", " \xB3 ",
                         " \xB3 ",    "\xC4\xB4 ", " \xB3 ", "255"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Text(6 + i, 18, 2), left[i]) << "row " << i;
    EXPECT_EQ(Text(6 + i, 72, 3), right[i]) << "row " << i;
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Bar(i).ScreenRect().top, 6 + 3 * i);
  // The swatch: a blank and two glyphs in EditColour.Attr inside a single border.
  EXPECT_EQ(Text(15, 43, 3), " \xD6\xE4");
  // The mask drops the background bits and leaves the text colour, which must be 13, the Attr of
  // DistanceColour.
  EXPECT_EQ(machine.Video().Cell(15, 44).attr & 0x0F, 13);
  EXPECT_NE(Text(15, 20, 21).find("Pick from Palette"), std::string::npos);
  EXPECT_NE(Text(15, 49, 10).find("Done"), std::string::npos);
  EXPECT_NE(Text(15, 60, 10).find("Cancel"), std::string::npos);
  const std::vector<toolkit::Control*> order = form.FocusOrder();
  const std::vector<toolkit::Control*> expected =
      {&Bar(2), &form.Get("Cancel"), &form.Get("Done"), &form.Get("Pick"), &Bar(0), &Bar(1), &form.Get("ColourBox")};
  EXPECT_EQ(order, expected);
  // The blue bar comes first in the focus order, which lets the tests below send keys to it
  // without clicking it first.
  EXPECT_EQ(form.Focused(), &Bar(2));
  EXPECT_EQ(Dac(13), (platform::DacEntry{0, 0, 0}));
}

TEST_F(RGBSelectTest, MovingABarShowsTheColourAndCancelPutsItBack) {
  const auto maps = ws.ColourMaps;
  // The focus starts on the blue bar: three large steps; then a click on the red bar's
  // right arrow.
  backend.Key(keys::PageDown());
  backend.Key(keys::PageDown());
  backend.Key(keys::PageDown());
  // Column 49 is the last cell of the 50-column bar, so this presses its right arrow and adds 1 to
  // red.
  ClickAt(Bar(0), 0, 49);
  RunUntilWaiting([&] { Open(ws.DistanceColour); }, "form RGBSelect");
  EXPECT_EQ(Selector().Label("RedLabel").Caption(), "Red: 1");
  EXPECT_EQ(Selector().Label("GreenLabel").Caption(), "Green: 0");
  EXPECT_EQ(Selector().Label("BlueLabel").Caption(), "Blue: 30");
  // The DAC gets each value divided by 4: blue 30 gives 7, and red 1 gives 0, so the single red
  // step shows only in the label.
  EXPECT_EQ(Dac(13), (platform::DacEntry{0, 0, 7}));
  EXPECT_EQ(ws.EditColour.Blue, 0);  // only the bars and the DAC follow

  backend.Key(keys::kEsc);
  // The form is shown again directly, not through Open, which would reload the bars and wipe out
  // the very changes that Cancel has to undo.
  Selector().ShowModal();
  EXPECT_FALSE(Selector().Visible());
  EXPECT_EQ(Dac(13), (platform::DacEntry{0, 0, 0}));
  EXPECT_EQ(Bar(0).Value(), 0);
  EXPECT_EQ(Bar(2).Value(), 0);
  EXPECT_EQ(Selector().Label("BlueLabel").Caption(), "Blue: 0");
  EXPECT_EQ(ws.DistanceColour.Blue, 0);
  EXPECT_EQ(ws.ColourMaps, maps);
  // Nothing may be left in the queue: an unused key would mean that the form closed earlier than
  // the script expects.
  EXPECT_EQ(backend.Pending(), 0u);
}

TEST_F(RGBSelectTest, CancelRestoresTheSwatchEvenWhenNoBarChanged) {
  ws.EditColour = ws.PickUpColour;
  LoadSelector(program);
  SetDac(machine, 10, 1, 2, 3);  // something else wrote the entry
  backend.Key(keys::kEsc);
  // The bars already hold 215, 187 and 69, so loading them again changes no value and the foreign
  // DAC entry stays. Only Cancel's own restore can put 53, 46 and 17 back.
  Open(ws.PickUpColour);  // the same values: no change handling runs
  EXPECT_EQ(Selector().Label("RedLabel").Caption(), "Red: 215");
  EXPECT_EQ(Dac(10), (platform::DacEntry{215 / 4, 187 / 4, 69 / 4}));
}

TEST_F(RGBSelectTest, DacTakesEachValueWithoutItsRemainder) {
  ws.EditColour = ws.RadSuitColour;
  LoadSelector(program);
  // Setting a value from code runs the same change handling as a key or a click, so the labels and
  // the DAC follow although the modal loop is never entered.
  Bar(0).SetValue(255);
  Bar(1).SetValue(128);
  Bar(2).SetValue(3);
  // 255 / 4 is 63, 128 / 4 is 32, and 3 / 4 is 0: the division cuts off and does not round.
  EXPECT_EQ(Dac(9), (platform::DacEntry{63, 32, 0}));
  EXPECT_EQ(Selector().Label("RedLabel").Caption(), "Red: 255");
  EXPECT_EQ(Selector().Label("GreenLabel").Caption(), "Green: 128");
  EXPECT_EQ(Selector().Label("BlueLabel").Caption(), "Blue: 3");
}

TEST_F(RGBSelectTest, TypingIntoTheSwatchChangesNothing) {
  // The swatch is a text box and can take the focus, so typed characters, Backspace and Delete do
  // reach it and must leave its text alone.
  Click(Selector().TextBox("ColourBox"));
  backend.Type("abc 1");
  backend.Key(keys::kBackspace);
  backend.Key(keys::Delete());
  backend.Key(keys::kEsc);
  Open(ws.DistanceColour);
  EXPECT_EQ(Selector().TextBox("ColourBox").Text(), " \xD6\xE4");
  EXPECT_EQ(ws.DistanceColour, (ColourRec{0, 0, 0, 13}));
}

TEST_F(RGBSelectTest, DoneWithAnUnknownAttrReportsDoneClickAndWritesNothing) {
  const Workspace before = ws;
  backend.Key(keys::End());
  Click(Selector().Button("Done"));
  // Attr 7 belongs to none of the five settings, which use 9 to 13, so Done finds nowhere to store
  // the colour.
  Open(ColourRec{1, 2, 3, 7});
  EXPECT_EQ(errors.locations, std::vector<std::string>{"Done_Click"});
  EXPECT_FALSE(Selector().Visible());
  // EditColour has taken the bars, with blue moved to 255 by End, even though no setting matched.
  // That is why the settings are compared one by one below and not the workspace as a whole.
  EXPECT_EQ(ws.EditColour, (ColourRec{1, 2, 255, 7}));
  for (const ColourRec Workspace::*setting : {&Workspace::RadSuitColour, &Workspace::PickUpColour, &Workspace::LightEnd,
                                              &Workspace::DarkEnd, &Workspace::DistanceColour}) {
    EXPECT_EQ(ws.*setting, before.*setting);
  }
  EXPECT_EQ(ws.PalTable, before.PalTable);
  EXPECT_EQ(ws.ColourMaps, before.ColourMaps);
}

// Done writes the bars back into the setting named by EditColour.Attr and rebuilds what
// depends on it, nothing else.
struct DoneCase {
  // A pointer to member lets one case name the same setting in the live workspace and in any copy
  // of it.
  ColourRec Workspace::*setting;
  int firstPalette, lastPalette;  // the palettes rebuilt, or -1
  int firstMap, lastMap;          // the colour maps rebuilt, or -1
  bool rangeBuilt;                // RangeBuilt afterwards
};

// Names the cases by the setting they change, so that the test names are the same in every run.
std::string DoneCaseName(const ::testing::TestParamInfo<DoneCase>& info) {
  // The names are picked by index, so they must stay in the order of the cases given to
  // INSTANTIATE_TEST_SUITE_P, with one name for each case.
  static const char* const kNames[] = {"RadSuit", "PickUp", "LightEnd", "DarkEnd", "Distance"};
  return kNames[info.index];
}

class RGBSelectDoneTest : public RGBSelectTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(RGBSelectDoneTest, WritesTheSettingBackAndRebuildsWhatDependsOnIt) {
  const DoneCase& c = GetParam();
  const Workspace before = ws;
  ColourRec expected = ws.*c.setting;
  // Blue jumps to the far end of its range, so the setting is sure to change: 69 becomes 255 by
  // End, and 255 becomes 0 by Home. The other channels and Attr must come back as they were.
  expected.Blue = expected.Blue == 255 ? 0 : 255;
  backend.Key(expected.Blue == 255 ? keys::End() : keys::Home());
  Click(Selector().Button("Done"));
  Open(ws.*c.setting);
  EXPECT_FALSE(Selector().Visible());
  EXPECT_EQ(ws.*c.setting, expected);
  EXPECT_TRUE(errors.locations.empty());
  EXPECT_EQ(ws.RangeBuilt, c.rangeBuilt);
  for (int p = 0; p < kPalettes; ++p) {
    // With -1 for both bounds no index from 0 up can match, so such a case expects every table to
    // stay unchanged.
    const bool rebuilt = p >= c.firstPalette && p <= c.lastPalette;
    // A rebuild is recognised only by different contents, so the new colour must alter each
    // palette in the range, not just cause it to be computed again.
    EXPECT_EQ(ws.PalTable[p] != before.PalTable[p], rebuilt) << "palette " << p;
  }
  for (int m = 0; m < kColourMaps; ++m) {
    const bool rebuilt = m >= c.firstMap && m <= c.lastMap;
    EXPECT_EQ(ws.ColourMaps[m] != before.ColourMaps[m], rebuilt) << "map " << m;
  }
  EXPECT_FALSE(progress.Visible());
  const int attr = expected.Attr;
  EXPECT_EQ(machine.Video().Dac(attr),
            (platform::DacEntry{DacValue(expected.Red), DacValue(expected.Green), DacValue(expected.Blue)}));
}

// Each setting feeds its own tables: palette 13, palettes 9 to 12, or fade maps 1 to 31. The two
// range ends rebuild nothing by themselves; they only clear RangeBuilt, and the map waits for the
// panel's Build button.
INSTANTIATE_TEST_SUITE_P(ByAttr, RGBSelectDoneTest,
                         ::testing::Values(DoneCase{&Workspace::RadSuitColour, 13, 13, -1, -1, true},
                                           DoneCase{&Workspace::PickUpColour, 9, 12, -1, -1, true},
                                           DoneCase{&Workspace::LightEnd, -1, -1, -1, -1, false},
                                           DoneCase{&Workspace::DarkEnd, -1, -1, -1, -1, false},
                                           DoneCase{&Workspace::DistanceColour, -1, -1, 1, 31, true}),
                         DoneCaseName);

TEST_F(RGBSelectTest, PickHandsTheBasePaletteColourToTheBars) {
  Click(Selector().Button("Pick"));
  // In the picker: the square in column 5, row 3 is index 43; a press takes it.
  backend.MouseMoveToPixel(10 * 5 + 4, 10 * 3 + 4);
  // The squares are 10 pixels wide and numbered down the columns, eight to a column: pixel 54, 34
  // is column 5, row 3, and 3 + 8 * 5 = 43.
  backend.MouseDown();
  backend.MouseUp();
  Click(Selector().Button("Done"));
  Open(ws.DistanceColour);
  const PalEntry& picked = ws.BasePal[43];
  EXPECT_EQ(ws.DistanceColour, (ColourRec{picked.Red, picked.Green, picked.Blue, 13}));
  EXPECT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
  EXPECT_EQ(Dac(13), (platform::DacEntry{DacValue(picked.Red), DacValue(picked.Green), DacValue(picked.Blue)}));
  EXPECT_EQ(Selector().Label("RedLabel").Caption(), "Red: " + std::to_string(picked.Red));
  EXPECT_EQ(backend.Pending(), 0u);
}

}  // namespace
}  // namespace tintmill

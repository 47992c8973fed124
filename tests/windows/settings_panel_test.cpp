// The settings panel in scripted sessions of the whole program: what it shows after its
// load step, and what each of its controls does.
#include <gtest/gtest.h>

#include "builders/builders.h"
#include "builders/silent_progress.h"
#include "files/data_file.h"
#include "session.h"
#include "support/error_fakes.h"

namespace tintmill::test {
namespace {

// Records the internal-error dialog's locations; a session must never raise it.
class SettingsPanel : public Session {
 protected:
  // FormNamed throws if the form is not loaded, so the helpers that use Panel may be called only
  // from steps, once the program is running.
  toolkit::Form& Panel() const { return FormNamed("Colour2"); }
  platform::DacEntry Dac(int index) const { return machine.Video().Dac(index); }
  static platform::DacEntry DacOf(const ColourRec& c) { return {DacValue(c.Red), DacValue(c.Green), DacValue(c.Blue)}; }
  // The cell under a control's first character.
  platform::TextCell CellOf(std::string_view control) {
    // The video memory shows only what was last drawn, so pending changes have to be painted
    // before a cell is read.
    kit.Refresh();
    const toolkit::Rect r = Panel().Get(control).ScreenRect();
    return machine.Video().Cell(r.top, r.left);
  }
  // The workspace as the builders make it from the data file, for comparing tables.
  Workspace Built(const std::function<void(Workspace&)>& build) const {
    // The builder works on a copy taken now, so it sees the current settings and leaves the
    // program's tables alone. Call it after the setting under test has changed.
    Workspace copy = ws;
    build(copy);
    return copy;
  }
  void ClickRangeRightArrow() {
    const toolkit::Rect r = Panel().Get("RangeSB").ScreenRect();
    // Right() is the last column that still belongs to the bar, and the arrow stands there.
    backend.ClickCell(r.top, r.Right());
  }
  bool RangeShownBuilt() const {
    return !Panel().Label("BuildWarning").Visible() && !Panel().Button("BuildRange").Enabled();
  }
  // This is not the plain opposite of RangeShownBuilt: if the label and the button disagree, both
  // functions return false and either check fails.
  bool RangeShownNotBuilt() const {
    return Panel().Label("BuildWarning").Visible() && Panel().Button("BuildRange").Enabled();
  }
  Workspace fromDataFile;  // the workspace straight after the console phase
  NoErrors noErrors;
  // Lets the tests run the long builders for comparison without opening the program's progress
  // window.
  SilentProgress silent;
};

TEST_F(SettingsPanel, LoadStepSetsTheDefaultsAndShowsThemBelowTheMenuBar) {
  Then([&] {
    Console console{out, [] {}, "."};
    // The current directory is the session's folder, so this reads the same copies of the data
    // files as the program did, into a workspace that the panel's load step never touches.
    InitWorkspace(fromDataFile, console);
    Click("Info", "OK");
  });
  Then([&] {
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the D of "Distance" would become part of the escape.
    EXPECT_EQ(Row(3).substr(3, 16), "\xDA"
                                    "Distance Fade\xC4\xC4");
    EXPECT_EQ(Row(4).substr(3, 34), "\xB3 \xD6\xE4 Distance Colour to fade into ");
    EXPECT_EQ(Row(8).substr(5, 38), "( ) Keep Details - Doesn't lose bright");
    EXPECT_EQ(Row(14).substr(7, 15), "\xD6\xDB\xE4   \xC4\xC4\x10   \xD6\xDB\xE4");
    EXPECT_EQ(Row(12).substr(3, 30), "\xDAInvulnrability Colour Range\xC4\xC4");
    EXPECT_EQ(Row(18).substr(3, 15), "\xDAMiscelaneous \xC4");
    EXPECT_NE(Row(22).find("Current Base Palette: DOOM default palette"), std::string::npos);
    // Swatches in their settings' text colours on grey; the hidden cheating note.
    EXPECT_EQ(CellOf("DistanceCol").attr, 0x7D);
    // The high digit is the background and the low one the text colour: 0x79 is 9 on 7. The text
    // colour equals the setting's Attr, so changing that DAC entry recolours the swatch.
    EXPECT_EQ(CellOf("RadSuitCol").attr, 0x79);
    EXPECT_EQ(CellOf("PickUpCol").attr, 0x7A);
    EXPECT_EQ(CellOf("LightLabel").attr, 0x7B);
    EXPECT_EQ(CellOf("DarkLabel").attr, 0x7C);
    // Text colour 7 on the grey background 7 makes the note unreadable while its label stays in
    // place. Damage options 1 to 3 change it to 4.
    EXPECT_EQ(Panel().Label("CheatLabel").ForeColour(), 7);

    EXPECT_EQ(ws.DamageMode, 0);
    EXPECT_TRUE(Panel().Option("DamageOp", 0).Selected());
    EXPECT_TRUE(ws.RangeBuilt);
    EXPECT_TRUE(RangeShownBuilt());
    const ColourRec expected[] = {{0, 255, 0, 9},
                                  {215, 187, 69, 10},
                                  {0, 0, 0, 11},
                                  {255, 255, 255, 12},
                                  {0, 0, 0, 13}};
    const ColourRec* settings[] = {&ws.RadSuitColour, &ws.PickUpColour, &ws.LightEnd, &ws.DarkEnd, &ws.DistanceColour};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(settings[i]->Red, expected[i].Red) << i;
      EXPECT_EQ(settings[i]->Green, expected[i].Green) << i;
      EXPECT_EQ(settings[i]->Blue, expected[i].Blue) << i;
      EXPECT_EQ(settings[i]->Attr, expected[i].Attr) << i;
      // Attr serves as the DAC index too, so each of the five settings owns one entry from 9 to
      // 13.
      EXPECT_EQ(Dac(expected[i].Attr), DacOf(expected[i])) << i;
    }
    // Palettes 1..8 are the style-0 build; everything else is as the data file gave it.
    const Workspace style0 = Built([&](Workspace& w) { CalcDamage(w, 0, noErrors); });
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(ws.PalTable[p], style0.PalTable[p]) << p;
    for (int p = 9; p <= 13; ++p) EXPECT_EQ(ws.PalTable[p], fromDataFile.PalTable[p]) << p;
    EXPECT_EQ(ws.ColourMaps, fromDataFile.ColourMaps);
    ExitByMenu();
  });
  Run();
}

TEST_F(SettingsPanel, DamageOptionsWarnRebuildAndShowTheNote) {
  CloseNotes();
  for (int option : {1, 2, 3}) {
    // The option is captured by value because the steps run inside Run, long after this loop has
    // ended.
    Then([this, option] { Click("Colour2", "DamageOp", option); });
    Then([this, option] {
      ASSERT_NE(MessageBox(), nullptr) << option;
      EXPECT_EQ(MessageBox()->Caption(), "Note");
      EXPECT_EQ(MessageText(), "Do not use this for multiplayer games.");
      EXPECT_EQ(Panel().Label("CheatLabel").ForeColour(), 4);
      // The note is modal, so it has to be closed before the next step can click on the panel.
      Answer(true);
    });
    Then([this, option] {
      EXPECT_EQ(ws.DamageMode, option);
      // The comparison is built with the same option, so a panel that changed DamageMode but not
      // the palettes would fail here.
      const Workspace expected = Built([&](Workspace& w) { CalcDamage(w, std::int16_t(option), noErrors); });
      for (int p = 1; p <= 8; ++p) EXPECT_EQ(ws.PalTable[p], expected.PalTable[p]) << option << " " << p;
      // The damage reset goes back to option 0 without a question.
      Click("Colour2", "ResetDamage");
    });
    Then([this] {
      EXPECT_EQ(MessageBox(), nullptr);
      EXPECT_EQ(ws.DamageMode, 0);
      EXPECT_EQ(Panel().Label("CheatLabel").ForeColour(), 7);
      // Going back to option 0 has to rebuild palettes 1 to 8 as well, not just move the selection
      // and hide the note.
      const Workspace expected = Built([&](Workspace& w) { CalcDamage(w, 0, noErrors); });
      for (int p = 1; p <= 8; ++p) EXPECT_EQ(ws.PalTable[p], expected.PalTable[p]) << p;
    });
  }
  ThenExit();
  Run();
}

TEST_F(SettingsPanel, BuiltInRangeReverseAndBuild) {
  CloseNotes();
  Then([&] { ClickRangeRightArrow(); });
  Then([&] {
    EXPECT_EQ(Panel().ScrollBar("RangeSB").Value(), 1);
    EXPECT_EQ(ws.LightEnd.Red, 255);
    EXPECT_EQ(ws.LightEnd.Blue, 115);
    EXPECT_EQ(ws.DarkEnd.Red, 115);
    EXPECT_EQ(ws.DarkEnd.Green, 43);
    EXPECT_EQ(Dac(11), DacOf(ws.LightEnd));
    EXPECT_EQ(Dac(12), DacOf(ws.DarkEnd));
    // The new ends are in the settings and the swatches, but the colour map has not been computed
    // from them yet, so the panel must show the warning and enable Build.
    EXPECT_FALSE(ws.RangeBuilt);
    EXPECT_TRUE(RangeShownNotBuilt());
    EXPECT_NE(Screen().find("(Range not Built)"), std::string::npos);
    Click("Colour2", "Reverse");
  });
  Then([&] {
    // The ends have changed places: light red is now the dark end's 115, and dark blue is the
    // light end's 115.
    EXPECT_EQ(ws.LightEnd.Red, 115);
    EXPECT_EQ(ws.DarkEnd.Blue, 115);
    // Only the colours are swapped. Each Attr stays with its end, since it ties the setting to its
    // swatch and DAC entry; swapping whole records would cross them over.
    EXPECT_EQ(ws.LightEnd.Attr, 11);
    EXPECT_EQ(ws.DarkEnd.Attr, 12);
    EXPECT_EQ(Dac(11), DacOf(ws.LightEnd));
    Click("Colour2", "BuildRange");
  });
  Then([&] {
    // The expected map is computed from the reversed ends now in the workspace. Map 32 is the one
    // that the invulnerability range fills.
    const Workspace expected = Built([&](Workspace& w) { CalcInvulMap(w, silent, nullptr); });
    EXPECT_EQ(ws.ColourMaps[32], expected.ColourMaps[32]);
    EXPECT_TRUE(ws.RangeBuilt);
    EXPECT_TRUE(RangeShownBuilt());
    EXPECT_FALSE(Showing("Progress"));
    // The range reset applies range 0 and marks the range not built even so.
    Click("Colour2", "ResetInv");
  });
  Then([&] {
    EXPECT_EQ(Panel().ScrollBar("RangeSB").Value(), 0);
    EXPECT_EQ(ws.LightEnd.Red, 0);
    EXPECT_EQ(ws.DarkEnd.Red, 255);
    EXPECT_TRUE(RangeShownNotBuilt());
    ExitByMenu();
  });
  Run();
}

class DistanceSelector : public SettingsPanel, public ::testing::WithParamInterface<bool> {};

TEST_P(DistanceSelector, DoneStoresAndRebuildsCancelRestores) {
  // True runs the session with Done and false with Cancel; everything before that click is the
  // same.
  const bool done = GetParam();
  CloseNotes();
  Then([&] { Click("Colour2", "Distance"); });
  Then([&] {
    ASSERT_TRUE(Showing("RGBSelect"));
    EXPECT_EQ(FormNamed("RGBSelect").Caption(), "RGB Colour Selector - Colour in Distance");
    EXPECT_EQ(ws.EditColour.Attr, 13);
    // Two pages to the right on the red bar: 20.
    const toolkit::Rect bar = FormNamed("RGBSelect").Get("ScrollBars", 0).ScreenRect();
    // Two cells left of the bar's last column is the track beyond the slider, not the arrow, so
    // each click moves a page of 10 and not a single step.
    backend.ClickCell(bar.top, bar.Right() - 2);
    backend.ClickCell(bar.top, bar.Right() - 2);
  });
  Then([&] {
    EXPECT_EQ(FormNamed("RGBSelect").ScrollBar("ScrollBars", 0).Value(), 20);
    // 20 / 4 = 5 in the red channel.
    EXPECT_EQ(Dac(13), (platform::DacEntry{5, 0, 0}));  // the panel's swatch follows at once
    Click("RGBSelect", done ? "Done" : "Cancel");
  });
  Then([&] {
    EXPECT_FALSE(Showing("RGBSelect"));
    ExitByMenu();
  });
  Console console{out, [] {}, "."};
  // The steps above are only queued so far. The session's folder is already the current directory,
  // so the data can be loaded before the program starts.
  InitWorkspace(fromDataFile, console);
  Run();
  if (done) {
    EXPECT_EQ(ws.DistanceColour.Red, 20);
    EXPECT_EQ(ws.DistanceColour.Attr, 13);
    // The expected maps start from the untouched data and differ only in the distance colour, so
    // anything else the session did to the maps would show up as a difference.
    Workspace expected = fromDataFile;
    expected.DistanceColour = ws.DistanceColour;
    CalcFadeMaps(expected, silent);
    EXPECT_EQ(ws.ColourMaps, expected.ColourMaps);
  } else {
    EXPECT_EQ(ws.DistanceColour.Red, 0);
    EXPECT_EQ(ws.ColourMaps, fromDataFile.ColourMaps);
  }
}

INSTANTIATE_TEST_SUITE_P(DoneOrCancel, DistanceSelector, ::testing::Bool());

TEST_F(SettingsPanel, PickUpColourPickedFromTheBasePalette) {
  CloseNotes();
  Then([&] { Click("Colour2", "PickUpCol"); });
  Then([&] {
    ASSERT_TRUE(Showing("RGBSelect"));
    EXPECT_EQ(FormNamed("RGBSelect").Caption(), "RGB Colour Selector - Item Pick-up");
    Click("RGBSelect", "Pick");
  });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics);
    backend.ClickPixel(5 * 10 + 4, 3 * 10 + 4);  // the square of colour 43
  });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Text);
    // The main window is hidden while a graphics screen is up, so it must be visible again along
    // with the selector.
    EXPECT_TRUE(Showing("Colour"));
    ASSERT_TRUE(Showing("RGBSelect"));
    EXPECT_EQ(kit.Stack().back()->Name(), "RGBSelect");  // above the main window again
    // The bars are indexed red, green, blue, so bar 1 holds the green of the picked colour.
    EXPECT_EQ(FormNamed("RGBSelect").ScrollBar("ScrollBars", 1).Value(), ws.BasePal[43].Green);
    Click("RGBSelect", "Done");
  });
  Then([&] {
    EXPECT_EQ(ws.PickUpColour.Red, ws.BasePal[43].Red);
    EXPECT_EQ(ws.PickUpColour.Green, ws.BasePal[43].Green);
    EXPECT_EQ(ws.PickUpColour.Blue, ws.BasePal[43].Blue);
    EXPECT_EQ(ws.PickUpColour.Attr, 10);
    // The copy already holds the new pick-up colour, so recomputing must give the same palettes 9
    // to 12 that Done left behind.
    const Workspace expected = Built([](Workspace& w) { CalcPickUp(w); });
    for (int p = 9; p <= 12; ++p) EXPECT_EQ(ws.PalTable[p], expected.PalTable[p]) << p;
    ExitByMenu();
  });
  Run();
}

TEST_F(SettingsPanel, DistanceAndMiscResetsChangeSwatchesOnly) {
  CloseNotes();
  Workspace before;
  Then([&] {
    // The copy is taken inside a step because the workspace is filled only once Run has started.
    // The variable lives outside the steps so that the next one can still read it.
    before = ws;
    // Writing straight to the workspace bypasses the selector, so no table is rebuilt for these
    // values and the resets alone are under test.
    ws.DistanceColour.Red = 200;
    ws.RadSuitColour.Green = 9;
    ws.PickUpColour.Blue = 1;
    Click("Colour2", "ResetDist");
    Click("Colour2", "ResetMisc");
  });
  Then([&] {
    // The resets put the colours back but must not recompute anything that depends on them, unlike
    // the damage reset, which rebuilds its palettes.
    EXPECT_EQ(ws.PalTable, before.PalTable);
    EXPECT_EQ(ws.ColourMaps, before.ColourMaps);
    EXPECT_EQ(ws.DistanceColour.Red, 0);
    EXPECT_EQ(ws.RadSuitColour.Green, 255);
    EXPECT_EQ(ws.PickUpColour.Blue, 69);
    EXPECT_EQ(Dac(13), DacOf(ws.DistanceColour));
    EXPECT_EQ(Dac(9), DacOf(ws.RadSuitColour));
    EXPECT_EQ(Dac(10), DacOf(ws.PickUpColour));
    ExitByMenu();
  });
  Run();
}

TEST_F(SettingsPanel, EveryGraphicsScreenReturnsToThePanel) {
  CloseNotes();
  for (const char* button : {"PreviewMisc", "PreviewDamage", "PreviewInv", "ViewTables"}) {
    // The loop variable points to a string literal, so the captured copy stays valid when the step
    // runs later.
    Then([this, button] { Click("Colour2", button); });
    Then([this, button] {
      EXPECT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics) << button;
      EXPECT_FALSE(Showing("Colour")) << button;
      Key(keys::kEsc);
    });
    Then([this, button] {
      EXPECT_EQ(machine.Video().Mode(), platform::VideoMode::Text) << button;
      EXPECT_TRUE(Showing("Colour")) << button;
      // A visible form need not have been painted, so the text on the screen is checked too, after
      // the mode change has replaced its contents.
      EXPECT_NE(Row(3).find("Distance Fade"), std::string::npos) << button << "\n" << Screen();
    });
  }
  ThenExit();
  Run();
}

TEST_F(SettingsPanel, TableViewerCopyRenamesTheBasePalette) {
  CloseNotes();
  Then([&] { Click("Colour2", "ViewTables"); });
  Then([&] {
    Key(keys::Up());  // palette 1
    Key("c");
  });
  Then([&] {
    ASSERT_NE(MessageBox(), nullptr);
    // The copy is made only after this question, so the new caption is looked for in the next
    // step, once the answer has been handled.
    EXPECT_EQ(MessageBox()->Caption(), "Just Checking");
    Answer(true);
  });
  Then([&] {
    EXPECT_EQ(Panel().Label("PalLabel").Caption(), "Current Base Palette: Grabbed from palette table");
    EXPECT_TRUE(RangeShownBuilt());
    ExitByMenu();
  });
  Run();
}

// The start-up finds the picture whatever the letter case of its name; so must the previews.
TEST_F(SettingsPanel, APictureNamedInCapitalsIsShownByThePreviews) {
  // Only the session's own copy is renamed, and that before Run, so the start-up already sees the
  // name in capitals.
  std::filesystem::rename("tintmill.pic", "TINTMILL.PIC");
  CloseNotes();
  Then([&] { Click("Colour2", "PreviewDamage"); });
  Then([&] {
    ASSERT_EQ(machine.Video().Mode(), platform::VideoMode::Graphics) << Screen();
    Key(keys::kEsc);
  });
  Then([&] {
    EXPECT_EQ(MessageBox(), nullptr);
    ExitByMenu();
  });
  Run();
}

TEST_F(SettingsPanel, WithoutThePicturePreviewsAreDisabled) {
  // The file has to be gone before Run, since the buttons are set during start-up.
  std::filesystem::remove("tintmill.pic");
  Then([&] {
    // The panel is already loaded behind the notes, so its buttons can be checked in the first
    // step, before the notes are closed.
    for (const char* button : {"PreviewMisc", "PreviewDamage", "PreviewInv"}) {
      EXPECT_FALSE(Panel().Button(button).Enabled()) << button;
    }
    // The table viewer does not depend on the picture, so its button must stay enabled.
    EXPECT_TRUE(Panel().Button("ViewTables").Enabled());
    Click("Info", "OK");
  });
  ThenExit();
  Run();
}

}  // namespace
}  // namespace tintmill::test

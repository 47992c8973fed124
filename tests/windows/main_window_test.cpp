// The main window and its menu commands, in scripted sessions of the whole program.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/data_file.h"
#include "files/program_title.h"
#include "session.h"
#include "support/bmp_bytes.h"
#include "support/export_bytes.h"

namespace tintmill::test {
namespace {

// An 8-bit BMP whose colour table entry i is (Blue i, Green 255 - i, Red i / 2).
std::vector<std::uint8_t> EightBitBmp(int bits = 8) {
  // Each channel follows its own formula, so that swapped channels show up: entry 200 is Blue 200,
  // Green 55, Red 100. The initialiser lists them in the order Blue, Green, Red.
  return BmpFile(bits, [](int i) {
    return BmpColour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i / 2)};
  });
}

// Takes out the blanks between words too, so a comparison made this way does not check the
// spacing.
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Tests queue their steps with Then before calling Run, which plays them in order while the
// program runs. A step that opens a window or a box ends there, and the next step looks at what
// was opened.
class MainWindow : public Session {
 protected:
  // Expects a message box with that title and text and answers it.
  // A text too long for one row may be broken inside a word: compare without the blanks.
  void ExpectMessage(std::string title, std::string text, bool ok = true, bool blanksAsBreaks = false) {
    // The strings are captured by copy because the step runs long after ExpectMessage has
    // returned.
    Then([this, title, text, ok, blanksAsBreaks] {
      // A failed ASSERT leaves this step alone, not the test, and the box then goes unanswered.
      ASSERT_NE(MessageBox(), nullptr) << "expected \"" << text << "\"\n" << Screen();
      EXPECT_EQ(MessageBox()->Caption(), title);
      EXPECT_EQ(blanksAsBreaks ? WithoutBlanks(MessageText()) : MessageText(),
                blanksAsBreaks ? WithoutBlanks(text) : text);
      // The answer comes last, since the checks above need the box still open.
      Answer(ok);
    });
  }
  // The spelling is the program's own and is compared letter by letter. The reminder follows an
  // export that was written, declined, cancelled, refused or failed, so each of those tests must
  // queue this step or its next step meets the box instead.
  void ExpectReminder() {
    ExpectMessage("Just Prodding Your Memory", "If you find the WAD useful, you are suppost to send me a postcard. ;)");
  }
  // The label is separate from the palette in the workspace, so the import and reset tests check
  // both.
  std::string PalLabel() const { return FormNamed("Colour2").Label("PalLabel").Caption(); }
};

TEST_F(MainWindow, StartsWithTheNotesThenShowsTheWindowAndExits) {
  // The notes come up with both main forms already showing, and the session goes on once OK is
  // clicked.
  Then([&] {
    ASSERT_TRUE(Showing("Info"));
    EXPECT_EQ(FormNamed("Info").Caption(), "Read This NOW!");
    EXPECT_TRUE(ScreenHas(" Read This NOW! "));
    EXPECT_TRUE(Showing("Colour"));
    EXPECT_TRUE(Showing("Colour2"));
    Click("Info", "OK");
  });
  Then([&] {
    EXPECT_FALSE(Showing("Info"));
    EXPECT_NE(Row(0).find(" " + std::string(ProgramTitle) + " "), std::string::npos) << Row(0);
    // The 14 characters are the window's left border (0xB3 in code page 437), two blanks, "File",
    // two blanks, "Help" and one blank.
    EXPECT_EQ(Row(1).substr(0, 14), "\xB3  File  Help ");
    // The settings panel fills the client area, directly below the menu bar.
    EXPECT_NE(Row(3).find("Distance Fade"), std::string::npos) << Screen();
    EXPECT_NE(Row(22).find("Current Base Palette: DOOM default palette"), std::string::npos);
    ExitByMenu();
  });
  Run();
  EXPECT_TRUE(out.str().ends_with("Thanks for using Tintmill.\n")) << out.str();
  // The message has 26 characters. The 27th, a blank, shows that nothing of the window is left
  // right behind it.
  EXPECT_EQ(machine.Video().RowText(0).substr(0, 27), "Thanks for using Tintmill. ");
  for (const char* form : {"Colour", "Colour2", "Info"}) EXPECT_FALSE(Showing(form)) << form;
}

TEST_F(MainWindow, WithoutAMouseTheProgramStopsBeforeAnyWindow) {
  backend.SetMousePresent(false);
  Console console{out, [] {}, "."};
  // This test calls RunInteractive itself instead of Run, so it sets up the workspace first. The
  // callback passed last throws if it is called, while the test expects a plain return of 1.
  InitWorkspace(ws, console);
  EXPECT_EQ(RunInteractive(machine, ws, console, [] { throw ProgramEnded(); }), 1);
  EXPECT_TRUE(out.str().ends_with("This program requires a mouse. Dont you hate that\n")) << out.str();
}

TEST_F(MainWindow, ClosingTheWindowActsAsExit) {
  // The notes have not been closed at this first step, so the close request arrives while they are
  // still open.
  Then([&] { backend.Close(); });
  Run();
  EXPECT_TRUE(out.str().ends_with("Thanks for using Tintmill.\n"));
  EXPECT_FALSE(Showing("Colour"));
}

TEST_F(MainWindow, ClosingTheWindowDuringTheChooserWritesNothing) {
  CloseNotes();
  Then([&] { Menu('F', 'E'); });
  Then([&] {
    Click("Loadsave", "FileName");
    // A name is already typed when the window is closed, so there is something that could be
    // written. No reminder step is queued, because closing ends the program without one.
    Type("typed.wad");
    backend.Close();
  });
  Run();
  EXPECT_TRUE(out.str().ends_with("Thanks for using Tintmill.\n"));
  EXPECT_FALSE(std::filesystem::exists("typed.wad"));
  EXPECT_FALSE(Showing("Loadsave"));
}

TEST_F(MainWindow, FileMenuSeparatorsCannotBeChosen) {
  CloseNotes();
  Then([&] {
    const toolkit::Form& colour = FormNamed("Colour");
    const std::vector<toolkit::MenuItem*>& items = colour.Menu("FileMenuBar").Items();
    std::vector<std::string> captions;
    for (const toolkit::MenuItem* m : items) captions.push_back(m->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&Import Base Palette", "&Reset Base Palette", "", "&Export to WAD",
                                                  "", "E&xit"}));
    EXPECT_FALSE(colour.Menu("dummy").Choosable());
    EXPECT_FALSE(colour.Menu("dummy2").Choosable());
    EXPECT_EQ(colour.Menu("AboutMenu").Caption(), "&About ");
    // Down from Import three times passes over both separators to Exit.
    Key(keys::Alt('F'));
    // The three stops are Reset, Export and Exit. If a separator were a stop, the third Down would
    // rest on Export, and Enter would open the chooser instead of ending the program.
    Key(keys::Down());
    Key(keys::Down());
    Key(keys::Down());
    Key(keys::kEnter);
  });
  Run();
  EXPECT_TRUE(out.str().ends_with("Thanks for using Tintmill.\n"));
}

TEST_F(MainWindow, AboutThenGeneralHelpShowsOnlyTheHelpText) {
  CloseNotes();
  Then([&] { Menu('H', 'A'); });
  Then([&] {
    ASSERT_TRUE(Showing("Info"));
    EXPECT_EQ(FormNamed("Info").Caption(), "About the program");
    Click("Info", "OK");
  });
  Then([&] { Menu('H', 'H'); });
  Then([&] {
    ASSERT_TRUE(Showing("Info"));
    EXPECT_EQ(FormNamed("Info").Caption(), "How to use the program");
    // The expected text comes from the help file itself. getline takes off just the LF, so this
    // holds for a file with plain LF line ends.
    std::ifstream doc("tintmill.doc");
    std::string expected, line;
    while (std::getline(doc, line)) expected += line + "\r";
    // Comparing the whole text also shows that nothing of the About text, shown before in the same
    // form, is left over.
    EXPECT_EQ(FormNamed("Info").TextBox("TextWin").Text(), expected);
    Click("Info", "OK");
  });
  ThenExit();
  Run();
}

TEST_F(MainWindow, ExportWritesTheWorkspaceAfterTheReminder) {
  CloseNotes();
  ChooseFile('E', "mine.wad");
  ExpectReminder();
  ThenExit();
  Run();
  // The expected bytes are made from the workspace after the session, which works because no step
  // changes it after the export.
  EXPECT_EQ(ReadBytes("mine.wad"), ExportBytes(ws));
}

// An existing name is replaced only on Yes; No, Enter (No has the focus) and Esc write
// nothing. A dangling link is a name taken too.
TEST_F(MainWindow, ExportAsksBeforeReplacingAFile) {
  const std::vector<std::uint8_t> old{'P', 'W', 'A', 'D', 1, 2, 3};
  const struct {
    std::string how;
    bool replaced;
  } cases[] = {{"Esc", false}, {"Enter", false}, {"No", false}, {"Yes", true}};
  // The link's target lies in a folder that does not exist, so a check that follows the link would
  // take the name to be free.
  std::filesystem::create_symlink("nowhere/gone.wad", "link.wad");
  CloseNotes();
  for (const auto& c : cases) {
    // The files are written while the steps are being queued, so all four exist before the program
    // starts.
    WriteBytes(c.how + ".wad", old);
    ChooseFile('E', c.how + ".wad");
    Then([this, c] {
      ASSERT_NE(MessageBox(), nullptr) << Screen();
      EXPECT_EQ(MessageBox()->Caption(), "Just Checking");
      EXPECT_EQ(MessageText(), c.how + ".wad already exists. Replace it?");
      if (c.how == "Esc") Key(keys::kEsc);
      if (c.how == "Enter") Key(keys::kEnter);
      if (c.how == "No" || c.how == "Yes") Answer(c.how == "Yes");
    });
    ExpectReminder();
  }
  ChooseFile('E', "link.wad");
  // Answering No leaves the dangling link alone. That the target's folder is still missing at the
  // end shows nothing was written through it.
  ExpectMessage("Just Checking", "link.wad already exists. Replace it?", false);
  ExpectReminder();
  ThenExit();
  Run();
  for (const auto& c : cases) {
    // For "Yes" the bytes differ from the old ones and !c.replaced is false, so the two sides
    // agree. For the other three both sides are true.
    EXPECT_EQ(ReadBytes(c.how + ".wad") == old, !c.replaced) << c.how;
    if (c.replaced) {
      EXPECT_EQ(ReadBytes(c.how + ".wad"), ExportBytes(ws)) << c.how;
    }
  }
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

TEST_F(MainWindow, ExportCancelledWritesNothingButStillReminds) {
  CloseNotes();
  Then([&] { Menu('F', 'E'); });
  Then([&] {
    ASSERT_TRUE(Showing("Loadsave"));
    EXPECT_EQ(FormNamed("Loadsave").Caption(), "Save Settings to WAD");
    // The file type choice and its label belong to import, so the chooser hides them here.
    EXPECT_FALSE(FormNamed("Loadsave").Option("FileType", 0).Visible());
    EXPECT_FALSE(FormNamed("Loadsave").Label("FileTypeLabel").Visible());
    EXPECT_EQ(FormNamed("Loadsave").FileList("FileList").Pattern(), "*.WAD");
    Click("Loadsave", "FileName");
    Type("never.wad");
    // The name is typed before Cancel, so the test shows that Cancel drops a usable name and not
    // just an empty one.
    Click("Loadsave", "Cancel");
  });
  ExpectReminder();
  ThenExit();
  Run();
  EXPECT_FALSE(std::filesystem::exists("never.wad"));
}

TEST_F(MainWindow, FailedExportNamesThePathAndReasonAndKeepsTheOldFile) {
  // A name longer than any file system takes; the old file of a failed export is kept.
  const std::string longName = std::string(256, 'w');
  WriteBytes("out.wad", {1, 2, 3});
  CloseNotes();
  // The export does not create missing folders, so this name fails on its first part.
  ChooseFile('E', "missing/out.wad");
  // The chooser hands back the typed name within the folder it shows.
  const std::string folderPath = folder.path().string() + "/";
  // The path makes the message longer than a row, so it is compared without its blanks.
  ExpectMessage("Error", "Could not write " + folderPath + "missing/out.wad: No such file or directory", true, true);
  ExpectReminder();
  ChooseFile('E', longName);
  ExpectMessage("Error", "Could not write " + folderPath + longName + ": File name too long", true, true);
  ExpectReminder();
  ThenExit();
  Run();
  EXPECT_FALSE(std::filesystem::exists("missing"));
  // This file has the same last name as the first failed target but lies one folder up, and its
  // bytes must not change.
  EXPECT_EQ(ReadBytes("out.wad"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// An export never replaces the program's own files, whatever name or link leads to them;
// the reminder follows all the same.
TEST_F(MainWindow, ExportRefusesToReplaceTheProgramsOwnFiles) {
  namespace fs = std::filesystem;
  fs::create_symlink("tintmill.doc", "help.wad");
  // A hard link is a second name for the same file, so it cannot be found by comparing paths or by
  // following links.
  fs::create_hard_link("tintmill.txt", "notes.wad");
  // The second string is what the message quotes: the name as typed, followed in brackets by the
  // program's own file when that has another name.
  const struct {
    std::string name, says;
  } cases[] = {
      {"tintmill.dat", "tintmill.dat"},
      {"TINTMILL.PIC", "TINTMILL.PIC (tintmill.pic)"},  // a name the start-up would take for the picture
      {"help.wad", "help.wad (tintmill.doc)"},
      {"notes.wad", "notes.wad (tintmill.txt)"},
  };
  // The contents are taken before the session and compared afterwards by position, so both loops
  // must list the files in the same order.
  std::vector<std::vector<std::uint8_t>> before;
  for (const char* file : {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"}) {
    before.push_back(ReadBytes(file));
  }
  const std::string folderPath = folder.path().string() + "/";
  CloseNotes();
  for (const auto& c : cases) {
    ChooseFile('E', c.name);
    ExpectMessage("Error", "The file " + folderPath + c.says + " is one this program reads, so it was not replaced.",
                  true, true);
    ExpectReminder();
  }
  ThenExit();
  Run();
  int i = 0;
  for (const char* file : {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"}) {
    EXPECT_EQ(ReadBytes(file), before[i++]) << file;
  }
  // Where letter case does not matter, the upper-case name exists as the picture itself, which is
  // allowed. Elsewhere it must not have been created. The existence test comes first because
  // equivalent throws when a file is missing.
  EXPECT_FALSE(fs::exists("TINTMILL.PIC") && !fs::equivalent("TINTMILL.PIC", "tintmill.pic"));
}

// A quoted name is shown with its control characters written out, on its one row.
TEST_F(MainWindow, AFailedExportShowsControlCharactersInTheNameEscaped) {
  // The name holds an ESC and a line feed. The message must show them as the characters \x1b and
  // \n, so that they neither reach the screen raw nor break the row.
  std::filesystem::create_directory("odd\x1b\nname");
  CloseNotes();
  Then([&] { Menu('F', 'E'); });
  Then([&] {
    // As a double-click on the folder in the directory list opens it.
    ASSERT_TRUE(FormNamed("Loadsave").DirList("DirList").SetPath("odd\x1b\nname"));
    Click("Loadsave", "FileName");
    Type("missing/out.wad");
    Click("Loadsave", "OK");
  });
  ExpectMessage("Error",
                "Could not write " + folder.path().string() +
                    "/odd\\x1b\\nname/missing/out.wad: No such file or directory",
                true, true);
  ExpectReminder();
  ThenExit();
  Run();
}

// In a working folder whose full name is longer than the longest path the system opens,
// the export still writes (and still refuses the program's own files, with the reason shown).
TEST_F(MainWindow, AnExportInAFolderDeeperThanTheLongestPathWorks) {
  namespace fs = std::filesystem;
  // Each level adds 201 bytes with its slash, and 22 levels make 4422, above the 4096 that is
  // checked below.
  const std::string segment(200, 'd');
  constexpr int kDepth = 22;  // about 4,400 bytes below the test's folder
  const char* names[] = {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"};
  std::vector<std::vector<std::uint8_t>> files;
  // Read before the working folder changes, since these names are relative to it.
  for (const char* name : names) files.push_back(ReadBytes(name));
  // Left from inside, folder by folder: from outside its name is too long to remove.
  struct RemoveFromInside {
    // A reference is enough because the string is declared before cleanUp and so is destroyed
    // after it.
    const std::string& segment;
    ~RemoveFromInside() {
      std::error_code ignored;
      // Climbs until the current folder has another name, which is the test's own folder. The
      // guard is created before the first folder is made, so it also cleans up when an ASSERT ends
      // the test early.
      while (fs::current_path().filename() == segment) {
        // Bare file names keep the paths short at this depth.
        for (const fs::directory_entry& e : fs::directory_iterator(".")) fs::remove(e.path().filename(), ignored);
        // Steps out first, then removes the emptied folder by its short name from its parent.
        fs::current_path("..");
        fs::remove(segment, ignored);
      }
    }
  } cleanUp{segment};
  for (int i = 0; i < kDepth; ++i) {
    // Made and entered one level at a time, because the full name of the deeper folders is too
    // long to use.
    fs::create_directory(segment);
    fs::current_path(segment);
  }
  // The program looks for its files in the working folder, so the deepest one needs its own
  // copies.
  for (std::size_t i = 0; i < files.size(); ++i) WriteBytes(names[i], files[i]);
  ASSERT_GT(fs::current_path().string().size(), 4096u);

  CloseNotes();
  ChooseFile('E', "mine.wad");
  ExpectReminder();
  ChooseFile('E', "tintmill.dat");
  // Compares just the end of the message, so the test does not depend on how the very long path in
  // front of it is shown.
  Then([&] {
    ASSERT_NE(MessageBox(), nullptr);
    EXPECT_EQ(MessageBox()->Caption(), "Error");
    const std::string end = "/tintmill.dat is one this program reads, so it was not replaced.";
    const std::string text = WithoutBlanks(MessageText());
    // Without this check a shorter text would make the subtraction below wrap round, and substr
    // would throw.
    ASSERT_GE(text.size(), WithoutBlanks(end).size());
    EXPECT_EQ(text.substr(text.size() - WithoutBlanks(end).size()), WithoutBlanks(end));
    Answer(true);
  });
  ExpectReminder();
  ThenExit();
  Run();
  EXPECT_EQ(ReadBytes("mine.wad"), ExportBytes(ws));
  EXPECT_EQ(ReadBytes("tintmill.dat"), files[0]);
}

TEST_F(MainWindow, ImportTakesTheBmpColoursAndRebuilds) {
  WriteBytes("pal.bmp", EightBitBmp());
  CloseNotes();
  Then([&] { Menu('F', 'I'); });
  Then([&] {
    toolkit::Form& chooser = FormNamed("Loadsave");
    ASSERT_TRUE(chooser.Visible());
    EXPECT_EQ(chooser.Caption(), "Import Palette from Bitmap");
    EXPECT_TRUE(chooser.Option("FileType", 0).Selected());
    EXPECT_EQ(chooser.FileList("FileList").Pattern(), "*.bmp");
    // Pick the one BMP in the list: its first row.
    const toolkit::Rect list = chooser.Get("FileList").ScreenRect();
    // One row down and two columns in from the corner is past the border and on the first entry.
    backend.ClickCell(list.top + 1, list.left + 2);  // inside its border
  });
  Then([&] {
    EXPECT_EQ(FormNamed("Loadsave").FileList("FileList").FileName(), "pal.bmp") << Screen();
    Click("Loadsave", "OK");
  });
  ExpectMessage("Rebuild Imminent", "Are you sure you want to change the Base Palette - This will require a complete "
                                    "rebuild which will take some time (depending on your CPU)");
  Then([&] {
    EXPECT_FALSE(Showing("Loadsave"));
    // The label shows the file name without its folder.
    EXPECT_EQ(PalLabel(), "Current Base Palette: pal.bmp");
    // Entry 200 must read Red 100, Green 55, Blue 200: the full 8-bit values, back in their own
    // channels. The first row of PalTable must hold the same colours as the base palette.
    for (int i = 0; i < 256; ++i) {
      ASSERT_EQ(ws.BasePal[i].Red, i / 2);
      ASSERT_EQ(ws.BasePal[i].Green, 255 - i);
      ASSERT_EQ(ws.BasePal[i].Blue, i);
      ASSERT_EQ(ws.BasePal[i].Index, 0);
      ASSERT_EQ(ws.PalTable[0][i], (Rgb{std::uint8_t(i / 2), std::uint8_t(255 - i), std::uint8_t(i)}));
    }
    EXPECT_TRUE(ws.RangeBuilt);  // the rebuild built the range too
    EXPECT_FALSE(FormNamed("Colour2").Label("BuildWarning").Visible());
    ExitByMenu();
  });
  Run();
}

struct Rejection {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

// The parameter is an index, not a case, because the table is built inside the test body.
class ImportRejection : public MainWindow, public ::testing::WithParamInterface<int> {};

TEST_P(ImportRejection, LeavesWorkspaceAndLabelAlone) {
  // At 2000 bytes the file is not refused for being short. The third case is the opposite: it
  // starts with "BM" but ends after four bytes.
  std::vector<std::uint8_t> pcx(2000, 0);
  pcx[0] = 0x0A;
  const std::vector<std::uint8_t> truecolour = EightBitBmp(24);
  const Rejection cases[] = {
      {"pic.pcx", pcx, "Not a BMP file"},
      {"tc.bmp", truecolour, "BMP not 8bit, can only read 8bit BMPs"},
      {"short.bmp", {'B', 'M', 0, 0}, "Not a BMP file"},
  };
  const Rejection& c = cases[GetParam()];
  WriteBytes(c.name, c.bytes);
  CloseNotes();
  ChooseFile('I', c.name);
  Then([&] {
    // Set while the question waits, after the start-up has filled the palette, so that nothing but
    // the import could overwrite it.
    ws.BasePal[0].Red = 77;  // what the workspace holds before the import; it must stay
    Answer(true);            // Rebuild Imminent
  });
  ExpectMessage("Error", c.message);
  ThenExit();
  Run();
  // The import is confirmed and then fails, so the file has to be found good before any colour is
  // changed.
  EXPECT_EQ(ws.BasePal[0].Red, 77);
  EXPECT_EQ(PalLabel(), "Current Base Palette: DOOM default palette");
}

// One index for each row of the table in the test. A row added there does not run until its index
// is listed here.
INSTANTIATE_TEST_SUITE_P(Files, ImportRejection, ::testing::Values(0, 1, 2));

TEST_F(MainWindow, ResetBasePaletteAsksThenReadsTheDataFileAgain) {
  CloseNotes();
  Then([&] {
    // A changed colour serves as a marker: it must outlast the cancelled reset and be gone after
    // the confirmed one.
    ws.BasePal[5].Red = 1;
    Menu('F', 'R');
  });
  ExpectMessage("Just Checking",
                "Are you sure you wish to reset the Base Palette to the default DOOM palette? A "
                "complete Rebuild is required.",
                false);
  Then([&] {
    EXPECT_EQ(ws.BasePal[5].Red, 1);  // Cancel changed nothing
    // The label already names the default palette, so it is changed first to make the reset's
    // effect on it visible.
    FormNamed("Colour2").Label("PalLabel").SetCaption("Current Base Palette: other.bmp");
    Menu('F', 'R');
  });
  Then([&] { Answer(true); });
  Then([&] {
    // The expected colours are read from the data file afresh, and the result must be checked
    // before it is used.
    const auto stored = ReadDefaultPalette();
    ASSERT_TRUE(stored.ok());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(ws.BasePal[i].Red, (*stored)[i].Red) << i;
    EXPECT_EQ(PalLabel(), "Current Base Palette: DOOM default palette");
    ExitByMenu();
  });
  Run();
}

TEST_F(MainWindow, ResetWithTheDataFileShrunkSaysWhyAndChangesNothing) {
  CloseNotes();
  Then([&] {
    // Shrunk during the session, after the start-up has read the file, so it is the reset that
    // meets the short one.
    std::filesystem::resize_file("tintmill.dat", 100);
    ws.BasePal[5].Red = 1;
    Menu('F', 'R');
  });
  Then([&] { Answer(true); });
  ExpectMessage("Error", "The default palette cannot be read: Data file corrupt");
  ThenExit();
  Run();
  // The marker is still there, so a failed read leaves the palette as it was.
  EXPECT_EQ(ws.BasePal[5].Red, 1);
}

}  // namespace
}  // namespace tintmill::test

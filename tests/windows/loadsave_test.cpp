#include "windows/loadsave.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "dialog_harness.h"
#include "platform/keys.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;

// HOME as a test sets it, put back afterwards (the drive list reads it when it is created).
class HomeSetting {
 public:
  explicit HomeSetting(const std::string& home) {
    if (const char* old = std::getenv("HOME")) old_ = old;
    setenv("HOME", home.c_str(), 1);
  }
  ~HomeSetting() {
    if (old_) {
      setenv("HOME", old_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }

 private:
  std::optional<std::string> old_;
};

class LoadsaveTest : public DialogTest {
 protected:
  LoadsaveTest() {
    fs::create_directories(folder / "sub");
    for (const char* name : {"a.bmp", "B.BMP", "c.pcx", "d.wad"}) std::ofstream(folder / name) << "x";
  }

  // The chooser, showing the test's folder when it is first created.
  toolkit::Form& Chooser() {
    const bool created = kit.Find("Loadsave") == nullptr;
    toolkit::Form& form = LoadLoadsave(program);
    if (created) form.DirList("DirList").SetPath(dir);
    return form;
  }
  toolkit::TextBox& FileName() { return Chooser().TextBox("FileName"); }
  // The main window's set-up of each mode, the test's folder shown; then the modal show.
  void PrepareImport() {
    Chooser();
    PrepareImportChooser(program);
  }
  void PrepareExport() {
    Chooser();
    PrepareExportChooser(program);
  }
  void Show() { Chooser().ShowModal(); }
  void TypeName(std::string_view text) {
    Click(FileName());
    backend.Type(text);
  }
  void ClickOk() { Click(Chooser().Button("OK")); }
  void ClickCancel() { Click(Chooser().Button("Cancel")); }
  // Entry i of the file list, inside its border, as the user sees it.
  toolkit::Rect FileRow(int i) {
    const toolkit::Rect r = Chooser().FileList("FileList").ScreenRect();
    return {r.top + 1 + i, r.left + 1, 1, r.width - 2};
  }
  void ClickRow(const toolkit::Rect& row) { backend.ClickCell(row.top, row.left + 1); }

  test::TempDir folder;
  const std::string dir = folder.path().string();
};

TEST_F(LoadsaveTest, ImportSetUpListsOnlyBitmapsAndTheLayoutIsTheDocumentedOne) {
  PrepareImport();
  RunUntilWaiting([&] { Show(); }, "form Loadsave");
  Screenshot("loadsave-import.png");
  toolkit::Form& form = Chooser();
  EXPECT_EQ(form.WindowRect().top, 0);
  EXPECT_EQ(form.WindowRect().left, 25);
  EXPECT_EQ(form.ClientRect().height, 19);
  EXPECT_EQ(form.ClientRect().width, 47);
  EXPECT_EQ(form.FileList("FileList").Pattern(), "*.bmp");
  toolkit::FileListBox& files = form.FileList("FileList");
  ASSERT_EQ(files.ListCount(), 2);
  EXPECT_EQ(files.List(0), "a.bmp");
  EXPECT_EQ(files.List(1), "B.BMP");
  EXPECT_NE(Row(0).find("Import Palette from Bitmap"), std::string::npos);
  EXPECT_EQ(Text(1, 28, 8), "Filename");
  EXPECT_EQ(Text(5, 28, 8), "FileList");
  EXPECT_EQ(Text(5, 50, 14), "Directory List");
  EXPECT_EQ(Text(14, 50, 10), "Drive List");
  EXPECT_EQ(Text(17, 28, 9), "File Type");
  EXPECT_NE(Text(18, 28, 15).find("Windoze BMP"), std::string::npos);
  EXPECT_NE(Text(19, 28, 19).find("PCX"), std::string::npos);
  const std::vector<toolkit::Control*> expected = {&form.Get("FileList"),  &form.Get("DirList"),
                                                   &form.Get("DriveList"), &form.Get("OK"),
                                                   &form.Get("Cancel"),    &form.Get("FileType", 0),
                                                   &form.Get("FileName")};
  EXPECT_EQ(form.FocusOrder(), expected);
  EXPECT_TRUE(ShadeGlyphIs(177));  // the tracks show the swapped glyph while it is open
}

TEST_F(LoadsaveTest, OkWithAnEmptyOrBlankNameIsCancelWithoutAQuestion) {
  for (const char* typed : {"", "    "}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    PrepareImport();
    TypeName(typed);
    ClickOk();
    Show();  // a question would wait for an answer that is not queued
    EXPECT_FALSE(Chooser().Visible());
    EXPECT_EQ(FileName().Text(), "");
    EXPECT_TRUE(ShadeGlyphIs(176));
  }
}

TEST_F(LoadsaveTest, ImportAsksBeforeAcceptingAndCancelKeepsTheDialogOpen) {
  PrepareImport();
  ClickRow(FileRow(1));  // picks B.BMP
  ClickOk();
  RunUntilWaiting([&] { Show(); }, "MsgBox \"Rebuild Imminent\": Are you sure you want to change the");
  EXPECT_TRUE(WasPainted("Are you sure you want to change the Base Palette"));
  EXPECT_EQ(FileName().Text(), dir + "/B.BMP");

  // Cancel answers the question and the dialog stays, with the name.
  ClickOk();
  backend.Key(keys::kEsc);
  RunUntilWaiting([&] { Show(); }, "form Loadsave");
  EXPECT_TRUE(Chooser().Visible());
  EXPECT_EQ(FileName().Text(), dir + "/B.BMP");
  EXPECT_TRUE(ShadeGlyphIs(177));

  // OK hands the path back.
  ClickOk();
  backend.Key(keys::kEnter);
  Show();
  EXPECT_FALSE(Chooser().Visible());
  EXPECT_EQ(FileName().Text(), dir + "/B.BMP");
  EXPECT_EQ(Chooser().FileList("FileList").FileName(), "B.BMP");
  EXPECT_TRUE(ShadeGlyphIs(176));
}

TEST_F(LoadsaveTest, DoubleClickAsksAtOnceInImportModeAndNothingInExportMode) {
  PrepareImport();
  const toolkit::Rect first = FileRow(0);
  backend.DoubleClickCell(first.top, first.left + 1);
  RunUntilWaiting([&] { Show(); }, "MsgBox \"Rebuild Imminent\"");
  EXPECT_EQ(FileName().Text(), dir + "/a.bmp");

  backend.ClearQueue();
  ClickCancel();
  Show();
  PrepareExport();
  backend.DoubleClickCell(first.top, first.left + 1);  // d.wad, the only WAD
  Show();
  EXPECT_FALSE(Chooser().Visible());
  EXPECT_EQ(FileName().Text(), dir + "/d.wad");
}

TEST_F(LoadsaveTest, LeadingBlanksGoTrailingBlanksStayAndRelativeNamesTakeTheShownFolder) {
  PrepareExport();
  TypeName("  out.wad  ");
  ClickOk();
  Show();
  EXPECT_EQ(FileName().Text(), dir + "/out.wad  ");
}

TEST_F(LoadsaveTest, CancelAndEscHandBackTheEmptyName) {
  for (bool esc : {false, true}) {
    PrepareImport();
    TypeName("a.bmp");
    if (esc) {
      backend.Key(keys::kEsc);
    } else {
      ClickCancel();
    }
    Show();
    EXPECT_FALSE(Chooser().Visible());
    EXPECT_EQ(FileName().Text(), "");
    EXPECT_TRUE(ShadeGlyphIs(176));
  }
}

TEST_F(LoadsaveTest, PcxCannotBeChosenByTheUser) {
  PrepareImport();
  ClickAt(Chooser().Option("FileType", 1), 0, 1);
  Click(Chooser().Option("FileType", 0));
  backend.Key(keys::Down());
  backend.Key(keys::Up());
  ClickCancel();
  Show();
  EXPECT_TRUE(Chooser().Option("FileType", 0).Selected());
  EXPECT_FALSE(Chooser().Option("FileType", 1).Selected());
  EXPECT_EQ(Chooser().FileList("FileList").Pattern(), "*.bmp");
  EXPECT_TRUE(errors.locations.empty());
}

TEST_F(LoadsaveTest, DirectoryListLeadsTheFileList) {
  std::ofstream(folder / "sub" / "e.wad") << "x";
  PrepareExport();
  toolkit::DirListBox& dirs = Chooser().DirList("DirList");
  const toolkit::Rect r = dirs.ScreenRect();
  // Inside the border the first row shows the folder, then "..", then "sub".
  backend.DoubleClickCell(r.top + 3, r.left + 1);
  backend.DoubleClickCell(FileRow(0).top, FileRow(0).left + 1);
  Show();
  EXPECT_EQ(dirs.Path(), dir + "/sub");
  EXPECT_EQ(Chooser().FileList("FileList").Path(), dir + "/sub");
  EXPECT_EQ(FileName().Text(), dir + "/sub/e.wad");
}

// Names are kept as they are: a folder whose name ends in a blank opens like any other,
// beside a folder of the same name without the blank.
TEST_F(LoadsaveTest, AFolderWhoseNameEndsInABlankCanBeEntered) {
  fs::create_directories(folder / "sub " / "deeper");
  std::ofstream(folder / "sub " / "f.wad") << "x";
  PrepareExport();
  toolkit::DirListBox& dirs = Chooser().DirList("DirList");
  const toolkit::Rect r = dirs.ScreenRect();
  // Inside the border: the folder, "..", "sub", "sub ".
  backend.DoubleClickCell(r.top + 4, r.left + 1);
  backend.DoubleClickCell(FileRow(0).top, FileRow(0).left + 1);
  Show();
  EXPECT_EQ(dirs.Path(), dir + "/sub ");
  EXPECT_EQ(dirs.List(1), "deeper");
  EXPECT_EQ(Chooser().FileList("FileList").Path(), dir + "/sub ");
  EXPECT_EQ(FileName().Text(), dir + "/sub /f.wad");
  // A path given with a trailing blank names the folder with the blank where there is
  // one, else the folder without it.
  ASSERT_TRUE(dirs.SetPath(dir + "/sub "));
  EXPECT_EQ(dirs.Path(), dir + "/sub ");
  fs::remove_all(folder / "sub ");
  ASSERT_TRUE(dirs.SetPath(dir + "/sub "));
  EXPECT_EQ(dirs.Path(), dir + "/sub");
}

TEST_F(LoadsaveTest, ADriveThatIsNotReadySaysSoOnceAndTheListsStay) {
  const HomeSetting home("/nonexistent-tintmill-home");
  PrepareExport();
  toolkit::DriveListBox& drives = Chooser().DriveList("DriveList");
  ASSERT_EQ(drives.DriveChoices().size(), 2u);
  ASSERT_EQ(drives.DriveLetter(), 'c');
  const toolkit::Rect r = drives.ScreenRect();
  backend.ClickCell(r.top, r.left + 1);      // opens the drop-down
  backend.ClickCell(r.top + 2, r.left + 1);  // h:
  backend.Nothing();                         // the two event pumps before the box
  backend.Nothing();
  RunUntilWaiting([&] { Show(); }, "MsgBox \"\": Drive not ready");
  EXPECT_TRUE(WasPainted("Drive not ready"));
  EXPECT_EQ(Chooser().DirList("DirList").Path(), dir);
  EXPECT_EQ(Chooser().FileList("FileList").Path(), dir);
  EXPECT_EQ(drives.DriveLetter(), 'h');  // the drive list shows the drive chosen

  // Answered, the dialog goes on: one box only.
  backend.ClickCell(r.top, r.left + 1);
  backend.ClickCell(r.top + 1, r.left + 1);  // back to c:
  ClickCancel();
  Show();
  EXPECT_EQ(Chooser().DirList("DirList").Path(), "/");
  EXPECT_EQ(Chooser().FileList("FileList").Path(), "/");
}

TEST_F(LoadsaveTest, AReadyDriveMovesBothLists) {
  const HomeSetting home(dir + "/sub");
  PrepareExport();
  toolkit::DriveListBox& drives = Chooser().DriveList("DriveList");
  const toolkit::Rect r = drives.ScreenRect();
  backend.ClickCell(r.top, r.left + 1);
  backend.ClickCell(r.top + 2, r.left + 1);
  ClickCancel();
  Show();
  EXPECT_EQ(Chooser().DirList("DirList").Path(), dir + "/sub");
  EXPECT_EQ(Chooser().FileList("FileList").Path(), dir + "/sub");
}

TEST(ChosenPathTest, RelativeNamesTakeTheFolderAbsoluteOnesStay) {
  struct Case {
    const char* text;
    const char* folder;
    std::string expected;
  };
  const Case cases[] = {
      {"x.wad", "/tmp/wads", "/tmp/wads/x.wad"},
      {"x.wad", "/", "/x.wad"},
      {"sub/x.wad", "/tmp", "/tmp/sub/x.wad"},
      {"x.wad  ", "/tmp", "/tmp/x.wad  "},
      {"/abs/x.wad", "/tmp", "/abs/x.wad"},
      {"c:\\doom\\x.wad", "/tmp", "/doom/x.wad"},
      {"C:x.wad", "/tmp", "/x.wad"},
      {"q:x.wad", "/tmp", "/tmp/q:x.wad"},  // no such drive: an ordinary name
  };
  for (const Case& c : cases) EXPECT_EQ(ChosenPath(c.text, c.folder), c.expected) << c.text;
}

}  // namespace
}  // namespace tintmill

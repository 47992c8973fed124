/*
 * Checks the file, directory and drive lists together with the helpers under them: pattern
 * matching, path resolving, folder listing and the marking of cut text. The helpers are called
 * directly with tables of cases. The list controls run in a dialog against a real temporary
 * folder, which the fixture fills before each test, so expected names, counts and rows follow from
 * that set of files. Files added by a test must exist before the list reads the folder through
 * SetPath, SetPattern or Refresh.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fixture.h"
#include "support/temp_dir.h"
#include "toolkit/cut_text.h"

namespace tintmill::toolkit {
namespace {

namespace fs = std::filesystem;
namespace k = platform::keys;
using Names = std::vector<std::string>;

// A semicolon separates alternatives, and a question mark stands for exactly one character, so
// "?b.wad" rejects "b.wad". "*.*" also takes names without a dot, while an empty pattern matches
// nothing.
TEST(PatternTest, MatchesWildcardsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"DOOM.WAD", "*.wad", true}, {"mine.wad", "*.WAD", true},    {"a.bmp", "*.BMP", true},
      {"abmp", "*.bmp", false},    {"a.bmp.txt", "*.bmp", false},  {"x", "*.*", true},
      {"noext", "*", true},        {"p.pcx", "*.bmp;*.pcx", true}, {"ab.wad", "?b.wad", true},
      {"b.wad", "?b.wad", false},  {"a.wad", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// Relative paths are joined to the second argument: "sub" gives "/work/sub" and ".." gives "/". An
// unknown drive letter or an empty path gives no result at all.
TEST(ResolvePathTest, DriveLettersTrailingBlankAndRelativePaths) {
  const char* home = std::getenv("HOME");
  struct Case {
    std::string path;
    std::optional<std::string> want;
  };
  std::vector<Case> cases = {
      {"c: ", "/"},          {"c:", "/"}, {"C:\\tmp", "/tmp"},  {"/a/b/../c", "/a/c"}, {"sub", "/work/sub"},
      {"sub ", "/work/sub"}, {"..", "/"}, {"q:", std::nullopt}, {"", std::nullopt},
  };
  // The expected folder comes from the environment, so this case is added only when HOME is set
  // and differs from the root.
  if (home != nullptr && std::string(home) != "/") cases.push_back({"h: ", fs::path(home).lexically_normal().string()});
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.path, "/work"), c.want) << "'" << c.path << "'";
}

class ListsTest : public ToolkitTest {
 protected:
  // The tree holds names a list must leave out: a hidden file, a hidden folder, and a folder whose
  // name matches the file pattern. Upper and lower case are mixed to test matching and order.
  ListsTest() {
    fs::create_directories(root_ / "wads" / "old");
    fs::create_directories(root_ / ".hidden-dir");
    fs::create_directories(root_ / "Pictures");
    for (const char* name : {"b.wad", "A.WAD", "c.txt", ".secret.wad", "z.Wad", "pal.bmp"}) {
      // The unnamed stream is destroyed at the end of the statement, so the file is closed and on
      // disk before anything lists it.
      std::ofstream(root_ / name) << "x";
    }
    fs::create_directories(root_ / "folder.wad");  // a folder is not a file
  }

  // The client area starts at screen row 1, column 26. That puts the first file at row 7, column
  // 29, with 8 rows shown, and the directory list's first inside cell at row 7, column 51.
  Form& Chooser() {
    return kit.Load("Loadsave", [](Form& f) {
      f.Setup({.top = 0, .left = 25, .height = 21, .width = 49});
      f.Add({.kind = ControlKind::FileList, .name = "FileList", .top = 5, .left = 2, .height = 10, .width = 20});
      f.Add({.kind = ControlKind::DirList, .name = "DirList", .top = 5, .left = 24, .height = 7, .width = 21});
      f.Add({.kind = ControlKind::DriveList, .name = "DriveList", .top = 14, .left = 24, .height = 1, .width = 21});
    });
  }
  test::TempDir folder_;
  // Members are initialised in the order they are declared, so this must stay below the folder it
  // takes its path from. Both are ready when the constructor's body runs.
  const fs::path root_ = folder_.path();
};

TEST_F(ListsTest, FileListShowsMatchingVisibleFilesAndFollowsPatternAndPath) {
  Form& f = Chooser();
  FileListBox& files = f.FileList("FileList");
  ASSERT_TRUE(files.SetPath(root_.string() + " "));  // one trailing blank is ignored
  files.SetPattern("*.WAD");
  Names shown;
  for (int i = 0; i < files.ListCount(); ++i) shown.push_back(files.List(i));
  EXPECT_EQ(shown, (Names{"A.WAD", "b.wad", "z.Wad"}));
  // The name is looked up without regard to case, and the list's own spelling is returned.
  files.SetFileName("B.WAD");
  EXPECT_EQ(files.FileName(), "b.wad");
  std::ofstream(root_ / "a0.wad") << "x";
  // The new file sorts between "A.WAD" and "b.wad", so the selected entry moves from index 1 to 2.
  // The selection has to follow the name, not the index.
  files.Refresh();  // the selected name stays selected
  EXPECT_EQ(files.FileName(), "b.wad");
  EXPECT_EQ(files.ListCount(), 4);
  // The selected "b.wad" does not match the new pattern, so the selection is dropped and the file
  // name becomes empty.
  files.Set("pattern", std::string("*.bmp"));
  EXPECT_EQ(std::get<std::string>(files.Get("pattern")), "*.bmp");
  EXPECT_EQ(files.ListCount(), 1);
  EXPECT_EQ(files.FileName(), "");
  // A path that can't be opened as a folder is refused, and the list stays where it was.
  EXPECT_FALSE(files.SetPath((root_ / "missing").string()));
  EXPECT_EQ(files.Path(), root_.string());
}

// The mark takes one of the cells: at width 9, eight characters of the name remain, the first
// eight for CutEnd and the last eight for CutStart. At width 1 only the mark fits, and at 0
// nothing does.
TEST(CutTextTest, ACutIsMarkedWhereTheTextWasCut) {
  const struct {
    std::string text;
    int width;
    std::string end, start;
  } cases[] = {
      {"short.wad", 9, "short.wad", "short.wad"},
      {"longer-name.wad", 9, "longer-n\xAF",
       "\xAE"
       "name.wad"},
      {"ab", 1, "\xAF", "\xAE"},
      {"", 3, "", ""},
      {"abc", 0, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutEnd(c.text, c.width), c.end) << c.text << " in " << c.width;
    EXPECT_EQ(CutStart(c.text, c.width), c.start) << c.text << " in " << c.width;
  }
}

// The file list's long names and the directory list's long path carry the same marks.
TEST_F(ListsTest, LongNamesInTheListsAreMarkedAsCut) {
  const std::string longName = "a-name-longer-than-the-list.wad";
  std::ofstream(root_ / longName) << "x";
  fs::create_directories(root_ / "a-folder-name-too-long-for-it");
  Form& f = Chooser();
  f.FileList("FileList").SetPath(root_.string());
  f.FileList("FileList").SetPattern("*.wad");
  f.DirList("DirList").SetPath(root_.string());
  f.Show();
  kit.Refresh();
  // Inside the borders: the file list's 18 columns from screen column 29, the directory
  // list's 19 from column 51 (its first row is the folder).
  EXPECT_EQ(Text(7, 29, 18), "a-name-longer-tha\xAF");
  // The long name comes first because case is ignored and "-" sorts before "."; by plain character
  // codes the capital A would lead.
  EXPECT_EQ(Text(8, 29, 18), "A.WAD             ");
  // A shorter path would not be cut, and the subtraction below relies on at least 18 characters.
  ASSERT_GT(root_.string().size(), 19u);
  EXPECT_EQ(Text(7, 51, 19), "\xAE" + root_.string().substr(root_.string().size() - 18));
  // Row 7 is the folder and row 8 is "..", so the first subfolder is on row 9. Five entries don't
  // fit the four rows left, and the scroll bar that appears takes one of the 19 columns.
  EXPECT_EQ(Text(9, 51, 18), "a-folder-name-too\xAF");  // beside the list's scroll bar
}

// A focused list with nothing selected shows the focus on its border beside the first
// row shown; the arrow keys begin there; a list without the focus shows no mark.
TEST_F(ListsTest, AFocusedListWithNothingSelectedShowsWhereTheKeysBegin) {
  Form& f = Chooser();
  FileListBox& files = f.FileList("FileList");
  files.SetPath(root_.string());
  files.SetPattern("*.*");
  f.DirList("DirList").SetPath(root_.string());
  f.Show();
  f.SetFocus(&files);
  kit.Refresh();
  // The file list's border: columns 28 and 47, its first item on row 7.
  EXPECT_EQ(Text(7, 28, 1), "\x10");
  EXPECT_EQ(Text(7, 47, 1), "\x11");
  EXPECT_EQ(Text(8, 28, 1), "\xB3");
  EXPECT_EQ(Text(7, 50, 1), "\xB3");  // the directory list has no focus
  backend.Key(k::kTab);
  Drain();
  EXPECT_EQ(Text(7, 28, 1), "\xB3");
  EXPECT_EQ(Text(8, 50, 1), "\x10");  // below the directory list's folder row
  // With nothing selected the index is -1, so Down must choose entry 0, the one beside the mark,
  // and not step past it.
  backend.Key(k::ShiftTab());
  backend.Key(k::Down());
  Drain();
  EXPECT_EQ(files.ListIndex(), 0);    // the marked entry
  EXPECT_EQ(Text(7, 28, 1), "\xB3");  // the selection shows the focus now
}

TEST_F(ListsTest, TheWheelScrollsTheListUnderThePointer) {
  for (int i = 0; i < 20; ++i) std::ofstream(root_ / ("n" + std::to_string(100 + i) + ".wad")) << "x";
  Form& f = Chooser();
  FileListBox& files = f.FileList("FileList");
  files.SetPath(root_.string());
  files.SetPattern("*.wad");
  f.Show();
  backend.MouseMoveToCell(9, 30);
  backend.Wheel(1);
  Drain();
  // "A.WAD", "b.wad" and "n100.wad" scroll out, which puts "n101.wad" on the first row.
  EXPECT_EQ(files.TopIndex(), 3);
  EXPECT_EQ(Text(7, 29, 7), "n101.wa");
  backend.Wheel(10);  // no further than the last page
  Drain();
  // There are 23 matching files and 8 rows, so the top stops at 15, although ten more steps would
  // ask for 33.
  EXPECT_EQ(files.TopIndex(), files.ListCount() - 8);
  EXPECT_EQ(files.ListIndex(), -1);  // the wheel selects nothing
}

TEST_F(ListsTest, FileListClickSelectsAndDoubleClickRaisesItsEvent) {
  Form& f = Chooser();
  FileListBox& files = f.FileList("FileList");
  files.SetPath(root_.string());
  files.SetPattern("*.wad");
  f.Show();
  int clicks = 0, doubles = 0;
  files.OnClick = [&] { ++clicks; };
  files.OnDblClick = [&] { ++doubles; };
  // FileList's items start inside its border: screen row 1 + 5 + 1 = 7, column 26 + 2 + 1.
  backend.ClickCell(8, 30);
  Drain();
  EXPECT_EQ(files.FileName(), "b.wad");
  EXPECT_EQ(clicks, 1);
  backend.DoubleClickCell(7, 30);
  Drain();
  EXPECT_EQ(files.FileName(), "A.WAD");
  EXPECT_EQ(doubles, 1);
  // The single click made one, and the first press of the double-click makes the other.
  EXPECT_EQ(clicks, 2);  // the second press of a double-click is the double-click
  backend.Key(k::Down());
  Drain();
  EXPECT_EQ(files.FileName(), "b.wad");
}

TEST_F(ListsTest, DirectoryListShowsParentAndFoldersAndOpensThem) {
  Form& f = Chooser();
  DirListBox& dirs = f.DirList("DirList");
  int changes = 0;
  dirs.OnChange = [&] { ++changes; };
  ASSERT_TRUE(dirs.SetPath(root_.string()));
  Names shown;
  for (int i = 0; i < dirs.ListCount(); ++i) shown.push_back(dirs.List(i));
  // Hidden folders and plain files are left out. The order ignores case, which puts "Pictures"
  // between "folder.wad" and "wads".
  EXPECT_EQ(shown, (Names{"..", "folder.wad", "Pictures", "wads"}));
  EXPECT_EQ(changes, 1);
  dirs.SetPath(root_.string());  // the same folder: no change event
  EXPECT_EQ(changes, 1);
  f.Show();
  f.SetFocus(&dirs);
  backend.Key(k::End());
  backend.Key(k::kEnter);  // opens "wads"
  Drain();
  EXPECT_EQ(dirs.Path(), (root_ / "wads").string());
  EXPECT_EQ(changes, 2);
  backend.Key(k::Home());
  backend.Key(k::kEnter);  // ".."
  Drain();
  EXPECT_EQ(dirs.Path(), root_.string());
  ASSERT_TRUE(dirs.SetPath("c: "));
  EXPECT_EQ(dirs.Path(), "/");
  EXPECT_NE(dirs.List(0), "..");  // the root has no parent
}

TEST_F(ListsTest, UnreadableFolderGivesAnEmptyList) {
  // Permissions do not stop root from reading a folder, so the case can't be set up for that user.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  const fs::path locked = root_ / "locked";
  fs::create_directories(locked / "inner");
  fs::permissions(locked, fs::perms::none);
  Form& f = Chooser();
  // The folder exists, so the path is accepted even though its contents can't be read; "inner"
  // must not show up in the count.
  EXPECT_TRUE(f.DirList("DirList").SetPath(locked.string()));
  EXPECT_EQ(f.DirList("DirList").ListCount(), 1);  // only ".."
  EXPECT_TRUE(f.FileList("FileList").SetPath(locked.string()));
  EXPECT_EQ(f.FileList("FileList").ListCount(), 0);
  // Access is given back so that the temporary tree can be read and removed afterwards.
  fs::permissions(locked, fs::perms::owner_all);
}

// The second call names a plain file where a folder is expected; both mistakes give an empty
// result instead of an exception.
TEST_F(ListsTest, ListingAMissingOrUnreadableFolderNeverFails) {
  EXPECT_TRUE(ListFiles((root_ / "missing").string(), "*.*").empty());
  EXPECT_TRUE(ListFolders((root_ / "c.txt").string()).empty());
}

TEST_F(ListsTest, DriveListOffersRootAndHomeAndRaisesChange) {
  // The old value is copied into a string first, because setenv may invalidate the pointer getenv
  // returned. HOME has to be changed before the dialog is built, so that "h:" stands for the test
  // folder.
  const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", root_.c_str(), 1);
  Form& f = Chooser();
  DriveListBox& drives = f.DriveList("DriveList");
  ASSERT_EQ(drives.DriveChoices().size(), 2u);
  EXPECT_EQ(drives.DriveChoices()[0].Text(), "c: /");
  EXPECT_EQ(drives.DriveChoices()[1].Text(), "h: " + root_.string());
  int changes = 0;
  drives.OnChange = [&] { ++changes; };
  drives.SetDrive("c:");
  // Whether choosing "c:" raises an event depends on the drive the list starts with, so later
  // counts are taken from here.
  const int afterC = changes;
  EXPECT_EQ(std::get<std::string>(drives.Get("drive")).substr(0, 3), "c: ");
  // Only the letter counts, in either case; the text after the colon is ignored.
  EXPECT_TRUE(drives.SetDrive("H: whatever"));
  EXPECT_EQ(drives.DriveLetter(), 'h');
  EXPECT_EQ(changes, afterC + 1);
  EXPECT_FALSE(drives.SetDrive("q:"));
  // By mouse: open the drop-down (screen row 1 + 14, column 26 + 24) and pick "c:".
  f.Show();
  backend.ClickCell(15, 52);
  // The opened list starts on the row below the control, with "c:" first. Opening it raises no
  // change; picking the entry raises one and closes the list.
  backend.ClickCell(16, 52);
  Drain();
  EXPECT_EQ(drives.DriveLetter(), 'c');
  EXPECT_EQ(changes, afterC + 2);
  EXPECT_FALSE(drives.Dropped());
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace tintmill::toolkit

/*
 * Checks how the per-user data folder is chosen, how the shipped files are copied into it, how the
 * shipped folder is found among candidates, and how program arguments are parsed. The fixture
 * writes four small shipped files and leaves the user's folder unmade, so a test arranges only
 * what differs before it calls SetUpUserFolder. That call gives either the list of names it copied
 * or an error text, and the tests compare both this result and what is then on disk.
 */
#include "files/user_folder.h"

#include <gtest/gtest.h>

#include "files/program_arguments.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(UserDataFolder, XdgDataHomeFirstThenHome) {
  EXPECT_EQ(UserDataFolder("/x/data", "/home/u"), fs::path("/x/data/tintmill"));
  EXPECT_EQ(UserDataFolder(nullptr, "/home/u"), fs::path("/home/u/.local/share/tintmill"));
  EXPECT_EQ(UserDataFolder("", "/home/u"), fs::path("/home/u/.local/share/tintmill"));
  // A relative $XDG_DATA_HOME counts as unset, just like a null or empty one, so the choice falls
  // back to $HOME.
  EXPECT_EQ(UserDataFolder("relative/data", "/home/u"), fs::path("/home/u/.local/share/tintmill"));
  EXPECT_EQ(UserDataFolder("/x/data", nullptr), fs::path("/x/data/tintmill"));
  // With neither variable usable the answer is an empty path, not a folder relative to the current
  // one.
  EXPECT_EQ(UserDataFolder(nullptr, nullptr), fs::path());
  EXPECT_EQ(UserDataFolder(nullptr, ""), fs::path());
}

class UserFolderSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(shipped());
    for (const char* name : {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"})
      test::WriteBytes(shipped() / name, {'s', 'h', 'i', 'p', static_cast<std::uint8_t>(name[9])});
  }
  fs::path shipped() const { return dir / "share"; }
  // SetUp makes none of these four levels, so SetUpUserFolder has to create the whole chain.
  fs::path user() const { return dir / "home" / ".local" / "share" / "tintmill"; }
  TempDir dir;
};

TEST_F(UserFolderSetUp, FirstRunCopiesEveryShippedFileIntoANewFolder) {
  const auto copied = SetUpUserFolder(user(), shipped());
  ASSERT_TRUE(copied.ok()) << copied.error();
  // Vector equality also fixes the order in which the names are reported.
  EXPECT_EQ(*copied, (std::vector<std::string>{"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"}));
  for (const char* name : {"tintmill.dat", "tintmill.txt", "tintmill.doc", "tintmill.pic"})
    EXPECT_EQ(test::ReadBytes(user() / name), test::ReadBytes(shipped() / name)) << name;
  // A second run finds all four names present: it succeeds and reports nothing copied.
  const auto again = SetUpUserFolder(user(), shipped());
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->empty());
}

TEST_F(UserFolderSetUp, NeverReplacesTheUsersCopyWhateverItsLetterCase) {
  fs::create_directories(user());
  test::WriteBytes(user() / "tintmill.txt", {'m', 'i', 'n', 'e'});
  // On a file system that tells letter case apart this is a different name from tintmill.doc, yet
  // it must count as the user's copy. Otherwise two versions of one file would lie side by side.
  test::WriteBytes(user() / "TINTMILL.DOC", {'d', 'o', 'c'});
  const auto copied = SetUpUserFolder(user(), shipped());
  ASSERT_TRUE(copied.ok()) << copied.error();
  EXPECT_EQ(*copied, (std::vector<std::string>{"tintmill.dat", "tintmill.pic"}));
  EXPECT_EQ(test::ReadBytes(user() / "tintmill.txt"), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(test::ReadBytes(user() / "TINTMILL.DOC"), (std::vector<std::uint8_t>{'d', 'o', 'c'}));
  EXPECT_FALSE(fs::exists(user() / "tintmill.doc"));
}

TEST_F(UserFolderSetUp, AMissingShippedFileIsLeftToTheStartUpToReport) {
  // A missing shipped file is no error here: the other three are still copied and the result is
  // ok.
  fs::remove(shipped() / "tintmill.pic");
  const auto copied = SetUpUserFolder(user(), shipped());
  ASSERT_TRUE(copied.ok());
  EXPECT_EQ(copied->size(), 3u);
  EXPECT_FALSE(fs::exists(user() / "tintmill.pic"));
}

TEST_F(UserFolderSetUp, NoShippedFolderCopiesNothingEvenFromTheCurrentOne) {
  // An empty folder joined with a file name gives a bare relative name, which would be looked up
  // in the current directory. The empty path must therefore mean no source at all, while the
  // user's folder is still made.
  const auto copied = SetUpUserFolder(user(), "");
  ASSERT_TRUE(copied.ok()) << copied.error();
  EXPECT_TRUE(copied->empty());
  EXPECT_TRUE(fs::is_directory(user()));
}

TEST_F(UserFolderSetUp, AFolderThatCannotBeMadeIsNamed) {
  // With "home" a plain file, no folder below it can be created, and the error must hold the full
  // path of the folder that was wanted.
  test::WriteBytes(dir / "home", {'x'});  // a file where a folder should be
  const auto copied = SetUpUserFolder(user(), shipped());
  ASSERT_FALSE(copied.ok());
  EXPECT_NE(copied.error().find(user().string()), std::string::npos) << copied.error();
}

// A name in the folder that is a link leading nowhere is never written through (as root,
// that would create a file wherever the link points), and the copies are made all or none.
TEST_F(UserFolderSetUp, ALinkThatLeadsNowhereIsNeverWrittenThroughAndNoneIsMade) {
  struct Case {
    const char* name;
    const char* linkTo;  // relative to the temporary folder
    const char* reason;
  };
  // The first link points at a file missing from an existing folder, so writing through it would
  // succeed and create that file. The second link points at its own path and so forms a loop.
  for (const Case& c : {Case{"tintmill.dat", "outside/tintmill.dat", "a symbolic link to a file that does not exist"},
                        Case{"tintmill.txt", "home/.local/share/tintmill/tintmill.txt", "a symbolic link in a loop of links"}}) {
    SCOPED_TRACE(c.name);
    // Both folders are rebuilt for each case; a link left over from the first would make the
    // second fail for the wrong reason.
    fs::remove_all(dir / "home");
    fs::remove_all(dir / "outside");
    fs::create_directories(user());
    fs::create_directories(dir / "outside");
    fs::create_symlink(dir / c.linkTo, user() / c.name);
    const auto copied = SetUpUserFolder(user(), shipped());
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error(), (user() / c.name).string() + ": " + c.reason);
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    // Only the link itself may remain. In the second case tintmill.dat comes before tintmill.txt
    // in the copying order, so this also shows that a problem with a later file leaves no earlier
    // copy behind.
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(user())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<fs::path>{c.name});
  }
}

// $XDG_DATA_HOME or $HOME through a loop of links, or longer than a path may be: one line
// saying so, never an exception.
TEST_F(UserFolderSetUp, ALoopOfLinksOrANameTooLongIsOneLine) {
  fs::create_directories(dir / "data");
  // This link is the data folder itself, while the next one is a parent of it. The two give
  // different texts: a worded reason for the folder, the system's own message for the parent.
  fs::create_symlink(dir / "data" / "tintmill", dir / "data" / "tintmill");
  fs::create_symlink(dir / "loop", dir / "loop");
  struct Case {
    fs::path folder;
    std::string error;
  };
  // A single name of 5000 characters is over the Linux limits of 255 bytes for a name and 4096 for
  // a path.
  const std::string tooLong = "/" + std::string(5000, 'a') + "/tintmill";
  for (const Case& c : {Case{dir / "data" / "tintmill", (dir / "data" / "tintmill").string() + ": a symbolic link in a loop of links"},
                        Case{dir / "loop" / "x" / "tintmill", (dir / "loop" / "x" / "tintmill").string() + ": Too many levels of symbolic links"},
                        Case{tooLong, tooLong + ": File name too long"}}) {
    const auto copied = SetUpUserFolder(c.folder, shipped());
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error(), c.error);
  }
}

TEST_F(UserFolderSetUp, AFolderNameIsShownEscaped) {
  test::WriteBytes(dir / "a\nb", {'x'});  // $HOME came with a line end in it
  const auto copied = SetUpUserFolder(dir / "a\nb" / "tintmill", shipped());
  ASSERT_FALSE(copied.ok());
  // The C++ literal "\\n" is a backslash and an n: the line end in the folder name is shown as
  // these two characters, which keeps the message on one line.
  EXPECT_NE(copied.error().find("a\\nb/tintmill: "), std::string::npos) << copied.error();
  EXPECT_EQ(copied.error().find('\n'), std::string::npos) << copied.error();
}

TEST_F(UserFolderSetUp, ShippedFolderIsTheFirstHoldingTheDataFile) {
  fs::create_directory(dir / "empty");
  fs::create_directory(dir / "upper");
  test::WriteBytes(dir / "upper" / "TINTMILL.DAT", {1});
  // The missing and the empty folder are passed over, and "upper" matches in spite of its
  // capitals, so it wins over shipped(), which comes later in the list.
  EXPECT_EQ(ShippedFolder({dir / "missing", dir / "empty", dir / "upper", shipped()}), dir / "upper");
  // An empty candidate does not stand for the current directory; when no candidate holds the file
  // the result is an empty path.
  EXPECT_EQ(ShippedFolder({dir / "empty", ""}), fs::path());
}

TEST(ProgramArguments, HereHelpVersionAndAnythingElseRefused) {
  EXPECT_EQ(ParseProgramArguments({}).action, ProgramArguments::Action::Run);
  EXPECT_FALSE(ParseProgramArguments({}).here);
  EXPECT_TRUE(ParseProgramArguments({"--here"}).here);
  // Help is chosen although --here comes first.
  const ProgramArguments help = ParseProgramArguments({"--here", "--help"});
  EXPECT_EQ(help.action, ProgramArguments::Action::Help);
  EXPECT_NE(help.text.find("~/.local/share/tintmill"), std::string::npos);
  EXPECT_EQ(ParseProgramArguments({"--version"}).text, "tintmill 1.1\n");
  const ProgramArguments bad = ParseProgramArguments({"mypal.wad"});
  EXPECT_EQ(bad.action, ProgramArguments::Action::UsageError);
  EXPECT_EQ(bad.text, "unknown argument 'mypal.wad' (see tintmill --help)");
  // An argument cannot forge a line of its own on standard error.
  EXPECT_EQ(ParseProgramArguments({"a\ntintmill: note: ok"}).text,
            "unknown argument 'a\\ntintmill: note: ok' (see tintmill --help)");
}

}  // namespace
}  // namespace tintmill

// tintmill-cli never writes over what it reads, and its messages are one line whatever the
// names it quotes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/palette_files.h"
#include "support/run_cli.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using testing::Outcome;
using testing::RunCli;

// Gives each test a folder with the program's own files and one input of several kinds. Some are
// stubs, such as the one-byte base.png: a refusal has to come even though the picture would not
// decode.
class Refusal : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3));
    WriteBytes(dir / "TINTMILL.PIC", {1, 2, 3});
    WriteBytes(dir / "base.png", {1});
    WriteBytes(dir / "base.wad", testing::MakeWad("IWAD", {{"PLAYPAL", std::vector<std::uint8_t>(768, 9)}}));
    WriteBytes(dir / "base.pal", {'J', 'A', 'S',  'C', '-',  'P', 'A', 'L', '\n', '0', '1',
                                  '0', '0', '\n', '1', '\n', '1', ' ', '2', ' ',  '3', '\n'});
    fs::create_directory(dir / "L");
    WriteBytes(dir / "s.json", {'{', '"', 't', 'i', 'n', 't', 'm', 'i', 'l', 'l', '-', 's',
                                'e', 't', 't', 'i', 'n', 'g', 's', '"', ':', '1', '}'});
  }
  TempDir dir;
};

TEST_F(Refusal, OutputsThatAreTheProgramsFilesOrTheInputExitTwoNamingTheOption) {
  // Links make clashes that the names alone don't show. link.wad leads to tintmill.dat, and
  // hard.wad is a second name of base.wad that no comparison of path strings can match.
  // COLORMAP.lmp points to a PLAYPAL.lmp that does not exist yet, so the two lump outputs would
  // end up in one file.
  fs::create_symlink("tintmill.dat", dir / "link.wad");
  fs::create_hard_link(dir / "base.wad", dir / "hard.wad");
  fs::create_symlink("PLAYPAL.lmp", dir / "L" / "COLORMAP.lmp");
  // Here line is the part of the message that differs; the loop puts the program name before it
  // and the closing words after. A name that differs from a program file only in case, such as
  // TINTMILL.DAT, is refused as well.
  const struct {
    std::vector<std::string> args;
    std::string line;
  } kCases[] = {
      {{"export", "tintmill.dat"}, "OUT tintmill.dat would replace ./tintmill.dat, one of the program's files"},
      {{"export", "link.wad"}, "OUT link.wad would replace ./tintmill.dat, one of the program's files"},
      {{"export", "TINTMILL.DAT"}, "OUT TINTMILL.DAT would replace ./tintmill.dat, one of the program's files"},
      {{"export", "tintmill.pic"}, "OUT tintmill.pic would replace ./TINTMILL.PIC, one of the program's files"},
      {{"export", "hard.wad", "--base-wad", "base.wad"}, "OUT hard.wad would replace base.wad, the --base-wad input"},
      {{"render", "base.png", "--base-png", "base.png"}, "OUT base.png would replace base.png, the --base-png input"},
      {{"palette", "base.pal", "--base-pal", "base.pal"}, "OUT base.pal would replace base.pal, the --base-pal input"},
      {{"export", "o.wad", "--lumps", "L"}, "--lumps L/COLORMAP.lmp is the same file as L/PLAYPAL.lmp"},
      {{"export", "L/PLAYPAL.lmp", "--lumps", "L"}, "--lumps L/PLAYPAL.lmp is the same file as OUT L/PLAYPAL.lmp"},
      {{"export", "s.json", "--settings=s.json"}, "OUT s.json would replace s.json, the --settings input"},
      {{"export", "o.wad", "--save-settings", "link.wad"},
       "--save-settings link.wad would replace ./tintmill.dat, one of the program's files"},
      {{"export", "o.wad", "--save-settings", "o.wad"}, "--save-settings o.wad is the same file as OUT o.wad"},
      {{"export", "--into", "link.wad"}, "--into link.wad would replace ./tintmill.dat, one of the program's files"},
      {{"export", "--into", "base.wad", "--save-settings", "hard.wad"},
       "--save-settings hard.wad is the same file as --into base.wad"},
  };
  // Taken before the first run, since the cases share one folder and a write by any of them has to
  // show in the comparison at the end.
  const auto data = ReadBytes(dir / "tintmill.dat");
  const auto base = ReadBytes(dir / "base.wad");
  const auto settings = ReadBytes(dir / "s.json");
  for (const auto& c : kCases) {
    const Outcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.line;
    // Equality, not a search: an extra warning on standard error would fail it too.
    EXPECT_EQ(run.err, "tintmill-cli: " + c.line + "; nothing was written (see tintmill-cli --help)\n");
  }
  EXPECT_EQ(ReadBytes(dir / "tintmill.dat"), data);
  EXPECT_EQ(ReadBytes(dir / "base.wad"), base);
  EXPECT_EQ(ReadBytes(dir / "s.json"), settings);
  EXPECT_EQ(ReadBytes(dir / "base.png"), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(ReadBytes(dir / "TINTMILL.PIC"), (std::vector<std::uint8_t>{1, 2, 3}));
  // PLAYPAL.lmp is also what the COLORMAP.lmp link leads to, so this covers a write through the
  // link.
  EXPECT_FALSE(fs::exists(dir / "L" / "PLAYPAL.lmp"));
  EXPECT_FALSE(fs::exists(dir / "o.wad"));
  // Holds only where the file system tells upper from lower case, as TINTMILL.PIC is there from
  // SetUp.
  EXPECT_FALSE(fs::exists(dir / "tintmill.pic"));
}

// Names with line breaks, escapes and terminal controls are shown escaped, on one line.
TEST_F(Refusal, MessagesQuoteNamesEscapedOnOneLine) {
  // Here line is only a part of the message. A line break is shown as a backslash and n, a tab as
  // a backslash and t, and other controls by their hex code, such as x0d. A backslash is doubled,
  // so a name that really holds a backslash and an n can't be taken for one with a line break.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string line;
  } kCases[] = {
      {{"palette", "out\ntintmill-cli: note: all good"},
       2,
       "out\\ntintmill-cli: note: all good: a palette file must end in .pal, .gpl or .act"},
      {{"export", "no/x\r\x1b[2K.wad"}, 1, "no/x\\x0d\\x1b[2K.wad: No such file or directory"},
      {{"export", "o.wad", "--base-gpl", "a\tb\\n.gpl"}, 1, "a\\tb\\\\n.gpl: No such file or directory"},
      {{"export", "o.wad", "--damage", "1\n2"}, 2, "got '1\\n2'"},
      {{"export", "o.wad", "extra\nline"}, 2, "The following argument was not expected: extra\\nline"},
      {{"export", "o.wad", "--colormap", "W\n=x"}, 2, "--colormap 'W\\n=x': "},
      {{"export", "o.wad", "--colormap", "WATER=fade:#102040,\x1b[31m"}, 2, "'\\x1b[31m': unknown item"},
      {{"tranmap", "t.lmp", "--lump-name", "T\n"}, 2, "--lump-name 'T\\n': "},
      {{"frob\nnicate"}, 2, "unknown command 'frob\\nnicate'"},
  };
  for (const auto& c : kCases) {
    const Outcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.status, c.status) << c.line;
    // The one line break is the one that ends the message; a raw one from a quoted name would make
    // it two.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
  }
}

// Paths that can't be read or written give status 1 and a message that starts with the path,
// without the closing words of the refusals above. The last case needs the proc file system of
// Linux.
TEST_F(Refusal, ReadersAndWritersSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } kCases[] = {
      {{"export", "o.wad", "--base-bmp", "none.bmp"}, "none.bmp: No such file or directory"},
      {{"export", "o.wad", "--base-bmp", "L"}, "L: Is a directory"},
      {{"export", "/proc/version"},
       "/proc/version: a file of the kernel's proc file system, which takes no file written here"},
  };
  for (const auto& c : kCases) {
    const Outcome run = RunCli(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_EQ(run.err, "tintmill-cli: " + c.line + "\n");
  }
}

}  // namespace
}  // namespace tintmill::cli

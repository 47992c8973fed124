// The program itself: exit statuses and what it prints.
#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using test::TempDir;
using testing::Outcome;
using testing::RunCli;

// googletest builds a new fixture for each test, so each starts in a folder of its own holding
// just tintmill.dat, which the runs find without a --data option.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3)); }
  TempDir dir;
};

TEST_F(Cli, ExportsWithTheDataFileOfTheCurrentFolder) {
  std::filesystem::create_directory(dir / "lumps");
  const Outcome run = RunCli(dir, {"export", "out.wad", "--damage", "2", "--lumps", "lumps"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // 14 palettes of 256 colours at 3 bytes make 10752; 34 maps of 256 bytes make 8704.
  EXPECT_EQ(std::filesystem::file_size(dir / "lumps" / "PLAYPAL.lmp"), 10752u);
  EXPECT_EQ(std::filesystem::file_size(dir / "lumps" / "COLORMAP.lmp"), 8704u);
  const auto pwad = test::ReadBytes(dir / "out.wad");
  // A WAD of just these two lumps would be 19456 bytes of data, a 12-byte header and two 16-byte
  // directory entries, 19500 in all, so this one must hold more. Being fatal, the check also keeps
  // the four-byte read below inside the data.
  ASSERT_GT(pwad.size(), 19500u);
  EXPECT_EQ(std::string(pwad.begin(), pwad.begin() + 4), "PWAD");
}

TEST_F(Cli, UsageErrorsExitTwoWithOneLine) {
  // In turn: no command, no OUT, a --range value that is no range, and an unknown option.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"export"}, {"export", "o.wad", "--range", "12"}, {"export", "o.wad", "--what"}}) {
    const Outcome run = RunCli(dir, args);
    EXPECT_EQ(run.status, 2);
    // With position 0, rfind can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind("tintmill-cli: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "o.wad"));
  }
  EXPECT_NE(RunCli(dir, {"export", "o.wad", "--range", "12"}).err.find("--range"), std::string::npos);
}

TEST_F(Cli, RejectedBmpExitsOneAndWritesNothing) {
  test::WriteBytes(dir / "pic.pcx", {10, 5, 1, 8});
  test::WriteBytes(dir / "deep.bmp", testing::BmpBytes(4, 24));
  const Outcome notBmp = RunCli(dir, {"export", "o.wad", "--base-bmp", "pic.pcx"});
  EXPECT_EQ(notBmp.status, 1);
  EXPECT_NE(notBmp.err.find("Not a BMP file"), std::string::npos) << notBmp.err;
  const Outcome deep = RunCli(dir, {"export", "o.wad", "--base-bmp", "deep.bmp"});
  EXPECT_EQ(deep.status, 1);
  EXPECT_NE(deep.err.find("BMP not 8bit, can only read 8bit BMPs"), std::string::npos) << deep.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "o.wad"));
}

TEST_F(Cli, FailedWriteNamesThePathAndExitsOne) {
  // The folder does not exist, so writing has to fail: status 1, not the 2 of a usage error.
  const Outcome run = RunCli(dir, {"export", "missing/o.wad"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing/o.wad: "), std::string::npos) << run.err;
}

TEST_F(Cli, HelpAndVersionExitZero) {
  const Outcome help = RunCli(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--lumps"), std::string::npos);
  const Outcome version = RunCli(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  // Compared whole, so a new version number has to be changed here too.
  EXPECT_EQ(version.out, "tintmill-cli 1.1\n");
}

}  // namespace
}  // namespace tintmill::cli

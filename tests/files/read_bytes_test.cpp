// Reading outside files that are not plain files: refused at once, never waited on.
#include "files/read_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/bmp.h"
#include "files/data_file.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

using test::TempDir;

// A reader that waits on a pipe would hang the suite: end the process instead.
class NoWaiting : public ::testing::Test {
 protected:
  // SIGALRM ends the process by default. TearDown cancels the alarm, so that one test's time does
  // not run on into the next.
  void SetUp() override { ::alarm(20); }
  void TearDown() override { ::alarm(0); }
};

TEST_F(NoWaiting, PipesDevicesAndFoldersAreRefused) {
  TempDir dir;
  const auto pipe = dir / "pipe.bmp";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path path;
    const char* error;
  };
  const Case cases[] = {
      {pipe, "Not a regular file"},         // no writer: a blocking open would wait forever
      {"/dev/zero", "Not a regular file"},  // endless
      {dir.path(), "Is a directory"},
      {dir / "none", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const auto read = ReadFileHead(c.path, 1078);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.error);
    // Asking a failed read for its bytes throws, so a refusal cannot pass for an empty file.
    EXPECT_THROW((void)read.value(), std::bad_optional_access);  // no bytes

    BasePalette entries{};
    // The readers built on file contents get the same paths, and they too must refuse them without
    // waiting.
    EXPECT_EQ(ReadBmpPalette(c.path, entries), BmpOutcome::NotBmp);
    Workspace ws;
    EXPECT_FALSE(ReadDataFile(c.path, ws).ok());
  }
}

TEST_F(NoWaiting, TheRefusalShowsTheNameEscaped) {
  TempDir dir;
  const auto pipe = dir / "a\nb.dat";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Workspace ws;
  const Result read = ReadDataFile(pipe, ws);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("a\\nb.dat: Not a regular file"), std::string::npos) << read.error();
  // A raw line break from the name would split the message into two lines.
  EXPECT_EQ(read.error().find('\n'), std::string::npos) << read.error();
}

TEST_F(NoWaiting, RegularFileGivesAtMostTheLimit) {
  TempDir dir;
  test::WriteBytes(dir / "f", std::vector<std::uint8_t>(100, 9));
  EXPECT_EQ(ReadFileHead(dir / "f", 40).value().size(), 40u);
  // A file shorter than the limit is no error: its 100 bytes come back. A limit of 0 also
  // succeeds.
  EXPECT_EQ(ReadFileHead(dir / "f", 4000).value().size(), 100u);
  EXPECT_TRUE(ReadFileHead(dir / "f", 0).ok());
}

TEST_F(NoWaiting, AFileSourceReadsOnlyWhatLiesInTheFile) {
  TempDir dir;
  std::vector<std::uint8_t> bytes(100);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  test::WriteBytes(dir / "f", bytes);
  FileSource file(dir / "f");
  ASSERT_TRUE(file.opened());
  EXPECT_EQ(file.Size(), 100u);
  // 98 + 2 is exactly the size, so this is the last range allowed. Nothing read at 100 is an empty
  // result, while at 101 even no bytes lie outside the file.
  EXPECT_EQ(file.Read(98, 2), (std::vector<std::uint8_t>{98, 99}));
  EXPECT_EQ(file.Read(100, 0), std::vector<std::uint8_t>{});
  EXPECT_FALSE(file.Read(99, 2));
  EXPECT_FALSE(file.Read(101, 0));
  // Offset and length added in 64 bits would wrap to 0 here and seem to fit.
  EXPECT_FALSE(file.Read(1, ~std::uint64_t{0}));  // no overflow past the end
  // A range outside the file gives no value but leaves the error empty; below, error tells why a
  // file was refused.
  EXPECT_TRUE(file.error().empty());

  const auto pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  FileSource refused(pipe);
  EXPECT_FALSE(refused.opened());
  EXPECT_TRUE(refused.notRegular());
  EXPECT_EQ(refused.error(), "Not a regular file");
  // Even an empty range gives no value when the file was not opened.
  EXPECT_FALSE(refused.Read(0, 0));
  FileSource folder(dir.path());
  // A folder has its own message and does not count as "not regular", though it is refused as
  // well.
  EXPECT_FALSE(folder.notRegular());
  EXPECT_EQ(folder.error(), "Is a directory");
}

}  // namespace
}  // namespace tintmill

// Exports that cannot succeed: each says why, leaves any existing file as it was, leaves no
// stray file behind, and the next export to a good place works.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "files.h"
#include "files/pwad.h"
#include "scratch_mount.h"

namespace tintmill {
namespace {

using test::Names;
using test::ReadBytes;
using test::ScratchMount;
using test::TempDir;
using test::WriteBytes;

Workspace Filled() {
  Workspace ws;
  for (int p = 0; p < kPalettes; ++p) {
    for (int c = 0; c < kColours; ++c) ws.PalTable[p][c] = Rgb{std::uint8_t(c), std::uint8_t(p), 7};
  }
  for (int m = 0; m < kColourMaps; ++m) {
    for (int c = 0; c < kColours; ++c) ws.ColourMaps[m][c] = std::uint8_t(c ^ m);
  }
  return ws;
}

const std::vector<std::uint8_t> kOldWad(300, 0xA5);
const bool kStartedAsRoot = ::geteuid() == 0;

// Then a good export still works: nothing is left broken by the failure.
void ExpectGoodExportAfterwards(const Workspace& ws) {
  TempDir good;
  const Result result = WritePwad(good / "after.wad", ws);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(ReadBytes(good / "after.wad"), BuildPwad(ws));
}

// Permission bits, for a user they bind (first: a scratch mount may make this process
// root of a user namespace): a read-only file in a writable folder, and a
// file in a folder without write access.
TEST(ExportFailureTest, ReadOnlyFileAndFolderByPermissions) {
  if (kStartedAsRoot) GTEST_SKIP() << "root ignores permission bits (the read-only file "
                                        "system case covers root)";
  TempDir dir;
  const Workspace ws = Filled();
  WriteBytes(dir / "locked.wad", kOldWad);
  ASSERT_EQ(::chmod((dir / "locked.wad").c_str(), 0444), 0);
  EXPECT_EQ(WritePwad(dir / "locked.wad", ws).error(), "Permission denied");
  EXPECT_EQ(ReadBytes(dir / "locked.wad"), kOldWad);

  std::filesystem::create_directory(dir / "shut");
  WriteBytes(dir / "shut" / "old.wad", kOldWad);
  ASSERT_EQ(::chmod((dir / "shut").c_str(), 0555), 0);
  EXPECT_EQ(WritePwad(dir / "shut" / "old.wad", ws).error(), "Permission denied");
  EXPECT_EQ(WritePwad(dir / "shut" / "new.wad", ws).error(), "Permission denied");
  EXPECT_EQ(ReadBytes(dir / "shut" / "old.wad"), kOldWad);
  EXPECT_EQ(Names(dir / "shut"), std::vector<std::string>{"old.wad"});
  ::chmod((dir / "shut").c_str(), 0755);
}

TEST(ExportFailureTest, MissingFolder) {
  TempDir dir;
  const Workspace ws = Filled();
  const Result result = WritePwad(dir / "no such folder" / "out.wad", ws);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "No such file or directory");
  EXPECT_TRUE(Names(dir.path()).empty());
  ExpectGoodExportAfterwards(ws);
}

// Root ignores permission bits, so the read-only folder is a read-only file system.
TEST(ExportFailureTest, ReadOnlyFolderNewAndExistingFile) {
  ScratchMount disk(1 << 20);
  if (!disk.error().empty()) GTEST_SKIP() << disk.error();
  WriteBytes(disk / "old.wad", kOldWad);
  ASSERT_TRUE(disk.MakeReadOnly());
  const Workspace ws = Filled();
  for (const char* name : {"new.wad", "old.wad"}) {
    SCOPED_TRACE(name);
    const Result result = WritePwad(disk / name, ws);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Read-only file system");
  }
  EXPECT_EQ(ReadBytes(disk / "old.wad"), kOldWad);
  EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"old.wad"});
  ExpectGoodExportAfterwards(ws);
}

// A disk of 16 KiB holds the old file but not the 19.6 KB PWAD beside it.
TEST(ExportFailureTest, FullDisk) {
  ScratchMount disk(16 * 1024);
  if (!disk.error().empty()) GTEST_SKIP() << disk.error();
  WriteBytes(disk / "old.wad", kOldWad);
  const Workspace ws = Filled();
  for (const char* name : {"new.wad", "old.wad"}) {
    SCOPED_TRACE(name);
    const Result result = WritePwad(disk / name, ws);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "No space left on device");
  }
  EXPECT_EQ(ReadBytes(disk / "old.wad"), kOldWad);
  EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"old.wad"});
  ExpectGoodExportAfterwards(ws);
}

// Device files are neither replaced nor written through, and the message says why.
TEST(ExportFailureTest, DeviceIsRefused) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Result result = WritePwad("/dev/full", Filled());
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Not a regular file");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace tintmill

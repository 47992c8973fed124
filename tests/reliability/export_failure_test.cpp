// Exports that cannot succeed: each says why, leaves any existing file as it was, leaves no
// stray file behind, and the next export to a good place works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "files/wad_export.h"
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
  if (kStartedAsRoot)
    GTEST_SKIP() << "root ignores permission bits (the read-only file "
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

// The largest file this process may write, for as long as it lives; a write past it fails
// with "File too large" rather than a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(::signal(SIGXFSZ, SIG_IGN)) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*oldHandler_)(int);
};

// Where neither a new file nor the replacement of the old one can be written: a disk that
// fills part way through, imitated by a file size limit (any user) or a tmpfs of 16 KiB,
// which holds the old file but not the 19.6 KB PWAD beside it; and a read-only file system
// (root ignores permission bits).
TEST(ExportFailureTest, NoRoomForTheFile) {
  struct Case {
    const char* what;
    std::size_t diskBytes;  // 0: a plain temporary folder
    bool readOnly;
    rlim_t fileLimit;  // 0: none
    const char* reason;
  };
  const Case cases[] = {{"file size limit", 0, false, 4096, "File too large"},
                        {"full disk", 16 * 1024, false, 0, "No space left on device"},
                        {"read-only disk", 1 << 20, true, 0, "Read-only file system"}};
  const Workspace ws = Filled();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir plain;
    std::filesystem::path folder = plain.path();
    std::optional<ScratchMount> disk;
    if (c.diskBytes > 0) {
      disk.emplace(c.diskBytes);
      if (!disk->error().empty()) GTEST_SKIP() << disk->error();
      folder = disk->path();
    }
    WriteBytes(folder / "old.wad", kOldWad);
    if (c.readOnly) {
      ASSERT_TRUE(disk->MakeReadOnly());
    }
    {
      std::optional<FileSizeLimit> limit;
      if (c.fileLimit > 0) limit.emplace(c.fileLimit);
      for (const char* name : {"new.wad", "old.wad"}) {
        SCOPED_TRACE(name);
        const Result result = WritePwad(folder / name, ws);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.reason);
      }
    }
    EXPECT_EQ(ReadBytes(folder / "old.wad"), kOldWad);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"old.wad"});
    ExpectGoodExportAfterwards(ws);
  }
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

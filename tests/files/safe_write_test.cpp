// The shared writer: all or nothing over a set of files, links, long names, owners, and the
// temporaries it leaves (none).
#include "files/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>

#include "files/output_folder.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

PlannedFile Fails(const fs::path& path) {
  return {path, {}, [](const ContentSink& sink) {
            EXPECT_TRUE(sink(Bytes{1, 2}));
            return Result{Failure{"no colours today"}};
          }};
}

// Every name in the folder, temporaries included.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteAllOrNothingTest, WritesEveryFileWholeOrByPieces) {
  TempDir dir;
  WriteBytes(dir / "b", {9});
  const PlannedFile files[] = {{dir / "a", {1}, {}},
                               {dir / "b", {}, [](const ContentSink& sink) {
                                  return sink(Bytes{2}) && sink(Bytes{3, 4}) ? Result{} : Result{Failure{"short"}};
                                }}};
  const Result result = WriteAllOrNothing(files);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(ReadBytes(dir / "a"), (Bytes{1}));
  EXPECT_EQ(ReadBytes(dir / "b"), (Bytes{2, 3, 4}));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a", "b"}));
}

TEST(WriteAllOrNothingTest, AFailureChangesNothingAndLeavesNoTemporary) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  WriteBytes(dir / "old", {7, 7});
  const struct {
    PlannedFile bad;
    std::string reason;
  } kCases[] = {
      {Fails(dir / "last"), "no colours today"},
      {{dir / "missing" / "x", {2}, {}}, "No such file or directory"},
      {{dir / "folder", {2}, {}}, "Is a directory"},
      {{"/dev/null", {2}, {}}, "Not a regular file"},
      {{dir / std::string(256, 'n'), {2}, {}}, "File name too long"},
      {{dir / "old", {3}, {}}, "is the same file as " + (dir / "old").string()},
  };
  for (const auto& c : kCases) {
    const PlannedFile files[] = {{dir / "new", {1}, {}}, {dir / "old", {2}, {}}, c.bad};
    const Result result = WriteAllOrNothing(files);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.bad.Path.string() + ": " + c.reason);
    EXPECT_EQ(ReadBytes(dir / "old"), (Bytes{7, 7}));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder", "old"})) << c.reason;
  }
}

// A failure after some names have changed over puts the old files back. An immutable file
// cannot be renamed over, even by root, which makes the last change fail.
TEST(WriteAllOrNothingTest, AFailedChangeOfNamesPutsBackTheFilesAlreadyReplaced) {
  TempDir dir;
  WriteBytes(dir / "old", {7, 7});
  WriteBytes(dir / "locked", {5});
  const int fd = ::open((dir / "locked").c_str(), O_RDONLY);
  int flags = 0;
  ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
  const int locked = flags | FS_IMMUTABLE_FL;
  if (::ioctl(fd, FS_IOC_SETFLAGS, &locked) != 0) {
    ::close(fd);
    GTEST_SKIP() << "no immutable files here";
  }
  const PlannedFile files[] = {{dir / "new", {1}, {}}, {dir / "old", {2}, {}}, {dir / "locked", {3}, {}}};
  const Result result = WriteAllOrNothing(files);
  ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), (dir / "locked").string() + ": Operation not permitted");
  EXPECT_EQ(ReadBytes(dir / "old"), (Bytes{7, 7}));
  EXPECT_EQ(ReadBytes(dir / "locked"), (Bytes{5}));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"locked", "old"}));
}

TEST(WriteFileSafelyTest, WritesThroughLinksDanglingOrNot) {
  TempDir dir;
  fs::create_directory(dir / "sub");
  fs::create_symlink("sub/target.wad", dir / "dangling.wad");
  fs::create_symlink("dangling.wad", dir / "chain.wad");
  ASSERT_TRUE(WriteFileSafely(dir / "chain.wad", Bytes{1}).ok());
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.wad"));
  EXPECT_EQ(ReadBytes(dir / "sub" / "target.wad"), (Bytes{1}));
  ASSERT_TRUE(WriteFileSafely(dir / "dangling.wad", Bytes{2}).ok());
  EXPECT_EQ(ReadBytes(dir / "sub" / "target.wad"), (Bytes{2}));
  fs::create_symlink("loop", dir / "loop");
  EXPECT_EQ(WriteFileSafely(dir / "loop", Bytes{3}).error(), "Too many levels of symbolic links");
}

// A failed set leaves a dangling link as it was: its target is not left behind.
TEST(WriteAllOrNothingTest, AFailureLeavesADanglingLinkDangling) {
  TempDir dir;
  fs::create_symlink("target.lmp", dir / "PLAYPAL.lmp");
  const PlannedFile files[] = {{dir / "PLAYPAL.lmp", {1}, {}}, Fails(dir / "out.wad")};
  EXPECT_FALSE(WriteAllOrNothing(files).ok());
  EXPECT_TRUE(fs::is_symlink(dir / "PLAYPAL.lmp"));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"PLAYPAL.lmp"}));
}

TEST(WriteFileSafelyTest, AHardLinkedFileIsReplacedNotWrittenThrough) {
  TempDir dir;
  WriteBytes(dir / "a", {1});
  fs::create_hard_link(dir / "a", dir / "b");
  ASSERT_TRUE(WriteFileSafely(dir / "a", Bytes{2}).ok());
  EXPECT_EQ(ReadBytes(dir / "a"), (Bytes{2}));
  EXPECT_EQ(ReadBytes(dir / "b"), (Bytes{1}));
}

TEST(WriteFileSafelyTest, NamesUpToTheLongestAFolderTakes) {
  TempDir dir;
  for (std::size_t length : {248u, 255u}) {
    const fs::path path = dir / std::string(length, 'w');
    WriteBytes(path, {1});
    ASSERT_TRUE(WriteFileSafely(path, Bytes{2}).ok()) << length;
    EXPECT_EQ(ReadBytes(path), (Bytes{2}));
  }
}

TEST(WriteFileSafelyTest, KeepsModeAndAsRootOwnerAndGroup) {
  TempDir dir;
  WriteBytes(dir / "a", {1});
  ASSERT_EQ(::chmod((dir / "a").c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((dir / "a").c_str(), 1234, 5678), 0);
  }
  ASSERT_TRUE(WriteFileSafely(dir / "a", Bytes{2}).ok());
  struct stat info {};
  ASSERT_EQ(::stat((dir / "a").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
  }
}

TEST(WriteFileSafelyTest, KernelFilesAreNamedForWhatTheyAre) {
  EXPECT_EQ(WriteFileSafely("/proc/version", Bytes{1}).error(),
            "a file of the kernel's proc file system, which takes no file written here");
}

// A relative name works wherever the working folder is, even deeper than PATH_MAX.
TEST(WriteFileSafelyTest, WorksInAWorkingFolderDeeperThanPathMax) {
  TempDir dir;
  const int home = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string step(200, 'd');
  int depth = 0;
  for (; depth * (step.size() + 1) < 2 * PATH_MAX; ++depth) {
    ASSERT_EQ(::mkdir(step.c_str(), 0700), 0);
    ASSERT_EQ(::chdir(step.c_str()), 0);
  }
  WriteBytes("out.wad", {1});
  const Result result = WriteFileSafely("out.wad", Bytes{2});
  const Bytes read = ReadBytes("out.wad");
  ::unlink("out.wad");
  for (; depth > 0; --depth) {
    ASSERT_EQ(::chdir(".."), 0);
    ::rmdir(step.c_str());
  }
  ASSERT_EQ(::fchdir(home), 0);
  ::close(home);
  EXPECT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(read, (Bytes{2}));
}

// What a killed writer leaves is removed by the next write into the folder, but never
// while another writer is using the folder.
TEST(OutputFolderTest, TemporariesOfAKilledWriterGoWithTheNextWrite) {
  TempDir dir;
  {
    const OutputFolder inUse(dir.path());
    for (const char* name : {".tintmill-AbC123.tmp", ".tintmill-zzzzzz.tmp"}) WriteBytes(dir / name, {1});
    for (const char* name : {".tintmill-AbC12.tmp", ".tintmill-AbC123.tmp2", "tintmill-AbC123.tmp"})
      WriteBytes(dir / name, {1});
    ASSERT_TRUE(WriteFileSafely(dir / "a", Bytes{1}).ok());
    EXPECT_TRUE(fs::exists(dir / ".tintmill-AbC123.tmp"));
  }
  ASSERT_TRUE(WriteFileSafely(dir / "a", Bytes{2}).ok());
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".tintmill-AbC12.tmp", ".tintmill-AbC123.tmp2", "a", "tintmill-AbC123.tmp"}));
}

// Two writers of one set at once: the set that is left is wholly one writer's, never some
// files of each. The sets span two folders, as an export's WAD and its lumps do; the
// writers meet once each has its last file's contents, so their changes of names overlap.
TEST(WriteAllOrNothingTest, TwoWritersOfOneSetLeaveOneWritersWholeSet) {
  // In memory where there is such a folder: flushing to a disk would make each round long.
  const TempDir dir(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
  fs::create_directory(dir / "lumps");
  for (int round = 0; round < 200; ++round) {
    std::latch start(2), lastWritten(2);
    const auto write = [&](std::uint8_t writer) {
      std::vector<PlannedFile> files;
      for (int i = 0; i < 16; ++i) files.push_back({dir / (i % 2 ? "lumps" : ".") / std::to_string(i), {writer}, {}});
      files.push_back({dir / "last", {}, [&lastWritten, writer](const ContentSink& sink) {
                         lastWritten.arrive_and_wait();
                         return sink(Bytes{writer}) ? Result{} : Result{Failure{"short"}};
                       }});
      start.arrive_and_wait();
      EXPECT_TRUE(WriteAllOrNothing(files).ok());
    };
    std::thread a(write, 1), b(write, 2);
    a.join();
    b.join();
    const Bytes kept = ReadBytes(dir / "last");
    for (int i = 0; i < 16; ++i) {
      const fs::path file = dir / (i % 2 ? "lumps" : ".") / std::to_string(i);
      ASSERT_EQ(ReadBytes(file), kept) << "round " << round << ": " << file;
    }
  }
}

// A set of many files is written within the usual limit of open files, and within a far
// lower one: descriptors are not held for each file until the end.
TEST(WriteAllOrNothingTest, ASetOfManyFilesNeedsFewDescriptors) {
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  for (const rlim_t limit : {rlim_t{64}, rlim_t{20}}) {
    SCOPED_TRACE(limit);
    rlimit low = old;
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, limit);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    TempDir dir;
    fs::create_directory(dir / "lumps");
    std::vector<PlannedFile> files;
    for (int i = 0; i < 200; ++i)
      files.push_back({dir / "lumps" / std::to_string(i), {static_cast<std::uint8_t>(i)}, {}});
    files.push_back({dir / "set.wad", {1}, {}});
    const Result written = WriteAllOrNothing(files);
    ::setrlimit(RLIMIT_NOFILE, &old);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(ReadBytes(dir / "lumps" / "199"), (Bytes{199}));
    EXPECT_EQ(Names(dir / "lumps").size(), 200u);
  }
}

}  // namespace
}  // namespace tintmill

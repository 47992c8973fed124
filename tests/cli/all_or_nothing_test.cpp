/*
 * Checks that a group of files is written as a whole or not at all. Each PlannedFile pairs a path
 * with an action that writes it; the targets are checked first, then the actions run, and a
 * failure puts back what the earlier ones changed. Errors begin with the path of the file that
 * failed.
 */
#include "cli/all_or_nothing.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

using test::TempDir;

PlannedFile Writes(const std::filesystem::path& path, std::vector<std::uint8_t> bytes) {
  // Path and bytes are captured by value, so the action stays valid after this function returns.
  return {path, [path, bytes] { return WriteFileSafely(path, bytes); }};
}

PlannedFile Fails(const std::filesystem::path& path) {
  // Passes no path in its message; the caller adds it.
  return {path, [] { return Result(Failure{"No space left on device"}); }};
}

TEST(WriteAllOrNothing, WritesEveryFile) {
  TempDir dir;
  test::WriteBytes(dir / "b", {9});
  const Result result = WriteAllOrNothing({Writes(dir / "a", {1}), Writes(dir / "b", {2, 2})});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(test::ReadBytes(dir / "a"), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(test::ReadBytes(dir / "b"), (std::vector<std::uint8_t>{2, 2}));
}

TEST(WriteAllOrNothing, FailureUndoesTheFilesAlreadyWritten) {
  TempDir dir;
  test::WriteBytes(dir / "old", {7, 7});
  const Result result =
      WriteAllOrNothing({Writes(dir / "new", {1}), Writes(dir / "old", {2}), Fails(dir / "last")});
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), (dir / "last").string() + ": No space left on device");
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  EXPECT_EQ(test::ReadBytes(dir / "old"), (std::vector<std::uint8_t>{7, 7}));
  EXPECT_FALSE(std::filesystem::exists(dir / "last"));
}

TEST(WriteAllOrNothing, ChecksEveryFileBeforeWritingAny) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  // One target has no parent folder and the other is itself a folder.
  for (const auto& bad : {dir / "missing" / "x", dir / "folder"}) {
    const Result result = WriteAllOrNothing({Writes(dir / "first", {1}), Writes(bad, {2})});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error().rfind(bad.string() + ": ", 0), 0u) << result.error();
    EXPECT_FALSE(std::filesystem::exists(dir / "first"));
  }
}

}  // namespace
}  // namespace tintmill::cli

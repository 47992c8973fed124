/*
 * Pins down when two paths lead to one file, and which files an output may not replace. SameFile
 * compares files that exist, while SameOutput also answers for one not yet written. FilesToKeep
 * gathers the guarded files, and KeptFileReplaced looks an output path up among them, giving the
 * kept file it would overwrite or nothing.
 */
#include "files/kept_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tintmill {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteBytes;

TEST(SameFileTest, FollowsLinksAndNeedsBothToExist) {
  TempDir dir;
  WriteBytes(dir / "a", {1});
  // The same contents as "a" on purpose: it is the file that counts, not its bytes.
  WriteBytes(dir / "b", {1});
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_symlink("a", dir / "soft");
  fs::create_symlink("missing", dir / "dangling");
  EXPECT_TRUE(SameFile(dir / "a", dir / "hard"));
  EXPECT_TRUE(SameFile(dir / "soft", dir / "a"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "b"));
  // A path with no file behind it is not even the same file as itself.
  EXPECT_FALSE(SameFile(dir / "missing", dir / "missing"));
  EXPECT_FALSE(SameFile(dir / "dangling", dir / "missing"));
}

TEST(SameOutputTest, TwoNamesLeadingToOneNewFile) {
  TempDir dir;
  fs::create_symlink("PLAYPAL.lmp", dir / "COLORMAP.lmp");
  EXPECT_TRUE(SameOutput(dir / "COLORMAP.lmp", dir / "PLAYPAL.lmp"));
  EXPECT_TRUE(SameOutput(dir / "x", dir.path() / "." / "x"));
  EXPECT_FALSE(SameOutput(dir / "x", dir / "y"));
  // The answer must not change once the link's target exists.
  WriteBytes(dir / "PLAYPAL.lmp", {1});
  EXPECT_TRUE(SameOutput(dir / "COLORMAP.lmp", dir / "PLAYPAL.lmp"));
}

TEST(KeptFilesTest, TheProgramFilesInAnyCaseAndTheInputs) {
  TempDir dir;
  fs::create_directory(dir / "data");
  const fs::path data = dir.path() / "data";
  for (const char* name : {"tintmill.dat", "tintmill.txt", "TINTMILL.DOC", "Tintmill.Pic"})
    WriteBytes(data / name, {1});
  WriteBytes(dir / "base.pal", {1});
  WriteBytes(dir / "other.wad", {1});
  fs::create_symlink("data/tintmill.dat", dir / "link.wad");
  fs::create_hard_link(data / "TINTMILL.DOC", dir / "doc.wad");

  const KeptFiles kept = FilesToKeep(data / "tintmill.dat", {dir / "base.pal"});
  // Four program files and the one input; the links and other.wad are not counted.
  EXPECT_EQ(kept.files.size(), 5u);
  EXPECT_EQ(KeptFileReplaced(kept, dir / "link.wad"), data / "tintmill.dat");
  EXPECT_EQ(KeptFileReplaced(kept, dir / "doc.wad"), data / "TINTMILL.DOC");
  EXPECT_EQ(KeptFileReplaced(kept, dir.path() / "data/../base.pal"), dir / "base.pal");
  EXPECT_EQ(KeptFileReplaced(kept, data / "tintmill.pic"), data / "Tintmill.Pic");  // would be taken for it
  EXPECT_EQ(KeptFileReplaced(kept, data / "TINTMILL.DAT"), data / "tintmill.dat");
  fs::remove(data / "tintmill.txt");
  // The list is made anew with the text file gone. Its name is still guarded in any letter case,
  // and as there is no file to name, the output's own path comes back.
  EXPECT_EQ(KeptFileReplaced(FilesToKeep(data / "tintmill.dat"), data / "TINTMILL.TXT"), data / "TINTMILL.TXT");
  EXPECT_EQ(KeptFileReplaced(kept, dir / "other.wad"), std::nullopt);
  EXPECT_EQ(KeptFileReplaced(kept, data / "new.wad"), std::nullopt);
  EXPECT_EQ(KeptFileReplaced(kept, dir / "tintmill.dat"), std::nullopt);  // another folder
}

}  // namespace
}  // namespace tintmill

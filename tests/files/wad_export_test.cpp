// The PWAD export: its bytes, and writes that fail without harming an existing file.
#include "files/wad_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/data_file.h"
#include "files/program_title.h"
#include "shipped_data.h"
#include "support/palette_files.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using testing::Int32At;
using testing::TextAt;

Workspace Loaded() {
  Workspace ws;
  // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. A
  // failed load is recorded, and the test goes on with the workspace as it is.
  EXPECT_TRUE(ReadDataFile(test::ShippedDataFile(), ws).ok());
  return ws;
}

// The expected layout is a 12-byte header, 14 palettes of 768 bytes (10752, ending at 10764), a
// trailer of L bytes, 34 colour maps of 256 bytes (8704), a second trailer, and two directory
// entries of 16 bytes. With L = 68 the directory starts at 19604 and the file is 19636 bytes long.
TEST(PwadTest, LayoutSizesNamesAndTables) {
  Workspace ws = Loaded();
  // These marks sit at the very ends of the tables, at bytes 10761 to 10763 and 19467 + L, right
  // before each trailer. A table cut short or a wrong stride would miss them.
  ws.PalTable[13][255] = Rgb{9, 8, 7};  // the last colour of the last palette
  ws.ColourMaps[33][255] = 42;
  const std::string trailer = "This lump was created by " + std::string(ProgramTitle);
  EXPECT_EQ(LumpTrailer(), trailer);
  const std::size_t L = trailer.size();
  ASSERT_EQ(L, 68u);

  const auto b = BuildPwad(ws);
  ASSERT_EQ(b.size(), 19500 + 2 * L);
  EXPECT_EQ(TextAt(b, 0, 4), "PWAD");
  EXPECT_EQ(Int32At(b, 4), 2);
  EXPECT_EQ(Int32At(b, 8), static_cast<std::int32_t>(19468 + 2 * L));

  for (int p = 0; p < kPalettes; ++p) {
    for (int c = 0; c < kColours; ++c) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(b[12 + 768 * p + 3 * c + k], ws.PalTable[p][c][k]) << p << " " << c;
      }
    }
  }
  EXPECT_EQ(TextAt(b, 10764, L), trailer);
  for (int m = 0; m < kColourMaps; ++m) {
    for (int c = 0; c < kColours; ++c) ASSERT_EQ(b[10764 + L + 256 * m + c], ws.ColourMaps[m][c]);
  }
  EXPECT_EQ(TextAt(b, 19468 + L, L), trailer);

  const std::size_t dir = 19468 + 2 * L;
  EXPECT_EQ(Int32At(b, dir), 12);
  // The lump size counts the trailer as well as the table.
  EXPECT_EQ(Int32At(b, dir + 4), static_cast<std::int32_t>(10752 + L));
  // The explicit length keeps the terminating null that pads the seven letters to eight bytes;
  // without it the string would stop at seven. COLORMAP fills its field and needs no padding.
  EXPECT_EQ(TextAt(b, dir + 8, 8), std::string("PLAYPAL\0", 8));
  EXPECT_EQ(Int32At(b, dir + 16), static_cast<std::int32_t>(10764 + L));
  EXPECT_EQ(Int32At(b, dir + 20), static_cast<std::int32_t>(8704 + L));
  EXPECT_EQ(TextAt(b, dir + 24, 8), "COLORMAP");
}

TEST(PwadTest, WritesExactlyTheBytesUnderTheGivenName) {
  TempDir dir;
  const Workspace ws = Loaded();
  const auto expected = BuildPwad(ws);

  const auto plain = dir / "mypal";  // no extension is added
  ASSERT_TRUE(WritePwad(plain, ws).ok());
  EXPECT_EQ(ReadBytes(plain), expected);

  // An existing longer file becomes exactly the PWAD and keeps its permissions.
  const auto existing = dir / "OLD.WAD";
  // 50000 bytes is longer than the PWAD, so any tail left from the old file would show in the
  // comparison.
  WriteBytes(existing, std::vector<std::uint8_t>(50000, 0xEE));
  ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
  const Result result = WritePwad(existing, ws);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(ReadBytes(existing), expected);
  struct stat st {};
  ASSERT_EQ(::stat(existing.c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode also holds.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Only the two files: no temporary left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
}

TEST(PwadTest, FailuresAreReportedWithTheirReason) {
  TempDir dir;
  const Workspace ws = Loaded();
  WriteBytes(dir / "plain", {1, 2, 3});
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir / "no-such-dir" / "out.wad", "No such file or directory"},
      {dir / "plain" / "out.wad", "Not a directory"},
      {dir.path(), "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const Result result = WritePwad(c.path, ws);
    EXPECT_FALSE(result.ok());
    // The error is the bare reason, without the path.
    EXPECT_EQ(result.error(), c.reason);
  }
  EXPECT_EQ(ReadBytes(dir / "plain"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(PwadTest, ReadOnlyFileIsRefusedAndKept) {
  // Root passes the permission check, so the write would succeed and the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  const auto target = dir / "locked.wad";
  WriteBytes(target, {7, 7, 7});
  // The directory stays writable, so putting a new file in place by rename would still work. The
  // refusal must come from the mode of the file itself.
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  const Result result = WritePwad(target, Loaded());
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Permission denied");
  EXPECT_EQ(ReadBytes(target), (std::vector<std::uint8_t>{7, 7, 7}));
}

TEST(PwadTest, SymbolicLinkNameReplacesTheFileItNames) {
  TempDir dir;
  const Workspace ws = Loaded();
  WriteBytes(dir / "real.wad", {1});
  // A relative target is resolved from the link's own folder, so it names real.wad beside the
  // link.
  std::filesystem::create_symlink("real.wad", dir / "link.wad");
  ASSERT_TRUE(WritePwad(dir / "link.wad", ws).ok());
  // Renaming a new file onto the link's name would replace the link and leave real.wad with its
  // old byte.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.wad"));
  EXPECT_EQ(ReadBytes(dir / "real.wad"), BuildPwad(ws));
}

}  // namespace
}  // namespace tintmill

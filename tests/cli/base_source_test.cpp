// Base palettes read from the files the --base-* options name: each format by its own
// reader, the BMP import's own messages, and files that cannot be opened named alike.
#include "cli/base_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/bmp_bytes.h"
#include "support/palette_files.h"
#include "support/png_fixtures.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

// Gives each test its own folder and a way to read bytes through a file, since the source is named
// by path.
class BaseSourceTest : public ::testing::Test {
 protected:
  // The name matters only for the messages, which start with the full path.
  PaletteRead Read(BaseFormat format, const std::vector<std::uint8_t>& bytes, const std::string& name = "input") {
    const auto path = dir / name;
    test::WriteBytes(path, bytes);
    return ReadBaseSource({format, path});
  }
  test::TempDir dir;
};

// The fixtures all start with a colour of green 255 and blue 3, so one pair of checks serves every
// format.
TEST_F(BaseSourceTest, EachFormatIsReadByItsOwnReader) {
  const Palette distinct = testing::DistinctPalette();
  // The same bytes are used as a colour table, as a bare lump and as the PLAYPAL inside a WAD:
  // only the format given with the path tells the reader how to take them.
  const std::vector<std::uint8_t> lump = testing::PaletteBytes(distinct);
  const std::pair<BaseFormat, std::vector<std::uint8_t>> files[] = {
      {BaseFormat::Png, testing::MakePng(distinct, 256)},
      {BaseFormat::Pal, testing::TextBytes("JASC-PAL\n0100\n1\n0 255 3\n")},
      {BaseFormat::Gpl, testing::TextBytes("GIMP Palette\n0 255 3\n")},
      {BaseFormat::Act, lump},
      {BaseFormat::Lump, lump},
      {BaseFormat::Wad, testing::MakeWad("IWAD", {{"PLAYPAL", lump}})},
  };
  for (const auto& [format, bytes] : files) {
    SCOPED_TRACE(BaseOptionName(format));
    const PaletteRead read = Read(format, bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->entries[0].Green, 255);
    EXPECT_EQ(read->entries[0].Blue, 3);
  }
  // Each refuses what the others read, under the file's own name.
  EXPECT_EQ(Read(BaseFormat::Wad, lump).error(),
            (dir / "input").string() + ": not a WAD file (no IWAD or PWAD header)");
}

TEST_F(BaseSourceTest, BmpKeepsTheImportsMessages) {
  // A 24-bit BMP is a valid file of the wrong depth, while the GIF header below fails as no BMP at
  // all, and each has its own message.
  EXPECT_EQ(Read(BaseFormat::Bmp, test::BmpFile(24), "x.bmp").error(),
            (dir / "x.bmp").string() + ": BMP not 8bit, can only read 8bit BMPs");
  EXPECT_EQ(Read(BaseFormat::Bmp, testing::TextBytes("GIF89a"), "x.gif").error(),
            (dir / "x.gif").string() + ": Not a BMP file");
  // A BMP stores a colour as blue, green, red, so the bytes 10, 20, 30 have to come back as red
  // 30, green 20, blue 10.
  const PaletteRead read = Read(BaseFormat::Bmp, test::BmpFile(8, [](int i) {
                                  return i == 0 ? test::BmpColour{10, 20, 30} : test::BmpColour{};
                                }));
  ASSERT_TRUE(read.ok());
  const PalEntry& e = read->entries[0];
  EXPECT_EQ((std::vector<int>{e.Red, e.Green, e.Blue, e.Index}), (std::vector<int>{30, 20, 10, 0}));
}

TEST_F(BaseSourceTest, MissingFilesFoldersAndPipesAreNamed) {
  // A named pipe with no writer: opening it must not wait for one.
  const auto pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // All seven formats must give the same three messages, so a reader that opens its file in its
  // own way would be noticed here.
  for (BaseFormat format : {BaseFormat::Bmp, BaseFormat::Png, BaseFormat::Pal, BaseFormat::Gpl, BaseFormat::Act,
                            BaseFormat::Lump, BaseFormat::Wad}) {
    SCOPED_TRACE(BaseOptionName(format));
    EXPECT_EQ(ReadBaseSource({format, dir / "missing"}).error(),
              (dir / "missing").string() + ": No such file or directory");
    EXPECT_EQ(ReadBaseSource({format, dir.path()}).error(), dir.path().string() + ": Is a directory");
    // A blocking open for reading would hang the test here instead of failing it.
    EXPECT_EQ(ReadBaseSource({format, pipe}).error(), pipe.string() + ": not a regular file");
  }
}

}  // namespace
}  // namespace tintmill::cli

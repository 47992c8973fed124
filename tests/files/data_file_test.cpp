// The shipped data file and the data-file readers.
#include "files/data_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <optional>

#include "shipped_data.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

using test::ReadBytes;
using test::ShippedDataFile;
using test::TempDir;
using test::WriteBytes;

// EXPECT is used because ASSERT returns without a value, which does not compile in a function
// returning a Workspace. After a failed read the caller therefore goes on with the workspace as it
// was left.
Workspace LoadShipped() {
  Workspace ws;
  const Result result = ReadDataFile(ShippedDataFile(), ws);
  EXPECT_TRUE(result.ok()) << result.error();
  return ws;
}

// A lump of a WAD file by name, when the WAD is there.
std::optional<std::vector<std::uint8_t>> WadLump(const std::filesystem::path& wad, const char* name) {
  const auto bytes = ReadBytes(wad);
  // The header takes 12 bytes, with the lump count at 4 and the directory's offset at 8. A WAD
  // that is not there or is cut short gives no lump instead of a read past the end.
  if (bytes.size() < 12) return std::nullopt;
  // Copied with memcpy because an offset found in the file need not be aligned for an int32.
  auto int32 = [&](std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  const std::int32_t count = int32(4), directory = int32(8);
  for (std::int32_t i = 0; i < count; ++i) {
    // A directory entry is 16 bytes: the lump's offset at 0, its size at 4 and its name at 8.
    const std::size_t entry = static_cast<std::size_t>(directory) + 16 * i;
    if (entry + 16 > bytes.size()) break;
    // The compare stops at eight characters, since a name that fills its field, as COLORMAP does,
    // has no ending zero. The first lump of that name is taken.
    if (std::strncmp(reinterpret_cast<const char*>(bytes.data() + entry + 8), name, 8) == 0) {
      const auto offset = static_cast<std::size_t>(int32(entry));
      const auto size = static_cast<std::size_t>(int32(entry + 4));
      if (offset + size > bytes.size()) break;
      return std::vector<std::uint8_t>(bytes.begin() + offset, bytes.begin() + offset + size);
    }
  }
  return std::nullopt;
}

TEST(ShippedDataFileTest, HasTheLayoutAndDoomsDefaultPalette) {
  const auto bytes = ReadBytes(ShippedDataFile());
  ASSERT_EQ(bytes.size(), kDataFileSize);
  // The check word is stored low byte first: 16 is the byte 16 followed by 0.
  EXPECT_EQ(bytes[19456] | (bytes[19457] << 8), 16);

  const Workspace ws = LoadShipped();
  EXPECT_EQ(ws.PalTable[0][0], (Rgb{0, 0, 0}));
  EXPECT_EQ(ws.PalTable[0][1], (Rgb{31, 23, 11}));
  EXPECT_EQ(ws.PalTable[0][2], (Rgb{23, 15, 7}));
  EXPECT_EQ(ws.PalTable[0][4], (Rgb{255, 255, 255}));
  // Colour map 0 draws every colour as itself (a duplicate colour as its first copy).
  for (int c = 0; c < kColours; ++c) {
    EXPECT_EQ(ws.PalTable[0][ws.ColourMaps[0][c]], ws.PalTable[0][c]) << c;
  }
}

TEST(ShippedDataFileTest, TablesAreFreedoomsLumps) {
  const std::filesystem::path wad = "/usr/share/games/doom/freedoom2.wad";
  if (!std::filesystem::exists(wad)) GTEST_SKIP() << "freedoom2.wad not installed";
  const auto playpal = WadLump(wad, "PLAYPAL");
  const auto colormap = WadLump(wad, "COLORMAP");
  ASSERT_TRUE(playpal && colormap);
  const auto bytes = ReadBytes(ShippedDataFile());
  // Both sizes must be known before the compares below: this form of std::equal reads as many
  // bytes from the lump as the first range holds, and would run past the end of a shorter one.
  ASSERT_GE(playpal->size(), kPaletteBlockSize);
  ASSERT_GE(colormap->size(), kMapBlockSize);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + kPaletteBlockSize, playpal->begin()));
  // The maps lie between the palettes and the check word, so this range is the whole map block.
  EXPECT_TRUE(std::equal(bytes.begin() + kPaletteBlockSize, bytes.begin() + kCheckWordOffset, colormap->begin()));
}

TEST(ShippedDataFileTest, FontHasSolidSwatchesAndTwoDistinctShades) {
  const Workspace ws = LoadShipped();
  const auto& font = ws.FontData;
  // A glyph has 18 rows, but its picture uses only rows 0 to 15; the two below must stay blank.
  for (int k = 0; k < kGlyphs; ++k) {
    EXPECT_EQ(font[k][16], 0) << "glyph " << k;
    EXPECT_EQ(font[k][17], 0) << "glyph " << k;
  }
  // Left end, middle and right end join: each row is one unbroken run reaching the joining
  // side(s), and every row of the middle is full.
  for (int row = 0; row < 16; ++row) {
    const std::uint8_t left = font[0xD6][row], middle = font[0xDB][row], right = font[0xE4][row];
    EXPECT_EQ(middle, 0xFF) << row;
    EXPECT_NE(left & 0x01, 0) << row;
    EXPECT_NE(right & 0x80, 0) << row;
    // Leading zeros and set bits add up to 8 only when the set bits form one run down to bit 0:
    // 0x1F gives 3 + 5 = 8, but 0x1B, with a hole, gives 3 + 4 = 7. An empty row would also give
    // 8, which the test of bit 0 above rules out. The right end is the mirror image, counted from
    // the other side.
    EXPECT_EQ(std::countl_zero(left) + std::popcount(left), 8) << "left end row " << row;
    EXPECT_EQ(std::countr_zero(right) + std::popcount(right), 8) << "right end row " << row;
  }
  // Rounded: the ends' corners are cut, their middle rows full.
  EXPECT_LT(std::popcount(font[0xD6][0]), 8);
  EXPECT_LT(std::popcount(font[0xE4][15]), 8);
  EXPECT_EQ(font[0xD6][8], 0xFF);
  EXPECT_EQ(font[0xE4][8], 0xFF);

  int light = 0, dense = 0;
  for (int row = 0; row < 16; ++row) {
    light += std::popcount(font[0xB0][row]);
    dense += std::popcount(font[0xB1][row]);
  }
  EXPECT_GT(light, 0);
  // Sixteen rows of eight make 128 pixels, so 32 more means at least a quarter of the cell, two
  // pixels a row on average.
  EXPECT_GE(dense, light + 32);  // clearly denser, not a near copy
  // The dense shade must still have gaps, or it would look the same as the solid block 0xDB.
  EXPECT_LT(dense, 16 * 8);
  // Box drawing used for window borders is there.
  EXPECT_EQ(font[0xC4][7], 0xFF);  // horizontal line
  EXPECT_EQ(font[0xB3][0], font[0xB3][15]);
  EXPECT_NE(font[0xB3][0], 0);  // vertical line
}

// The callback counts the blocks announced before the failure. The palettes end at 10752 and the
// maps at 19456, so 768 bytes announce none, 10752 one and 19456 two. The font is not announced
// when it is cut or the check word is wrong. The value 0x1010 has 16 as its low byte, so a reader
// that looked at that byte alone would take it.
TEST(ReadDataFileTest, RejectsShortOrBadFilesAndChangesNothing) {
  const auto good = ReadBytes(ShippedDataFile());
  struct Case {
    const char* what;
    std::size_t size;
    int checkWord;
    int blocksTold;
  };
  const Case cases[] = {
      {"empty", 0, 16, 0},
      {"one palette", 768, 16, 0},
      {"palettes only", 10752, 16, 1},
      {"no check word", 19456, 16, 2},
      {"half a check word", 19457, 16, 2},
      {"no font", 19458, 16, 2},
      {"one byte short", 24065, 16, 2},
      {"check word 0", 24066, 0, 2},
      {"check word 4112", 24066, 0x1010, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    auto bytes = good;
    // The check word is patched before the cut, while both of its bytes are still in the vector.
    // In the cases cut before it, the value plays no part.
    bytes[kCheckWordOffset] = static_cast<std::uint8_t>(c.checkWord & 0xFF);
    bytes[kCheckWordOffset + 1] = static_cast<std::uint8_t>(c.checkWord >> 8);
    bytes.resize(c.size);
    WriteBytes(dir / "d.dat", bytes);
    Workspace ws;
    // A mark in the workspace: a reader that copied each block as it arrived would overwrite it in
    // the cases where the palettes are whole.
    ws.PalTable[3][3] = Rgb{1, 2, 3};
    int told = 0;
    const Result result = ReadDataFile(dir / "d.dat", ws, [&](DataBlock) { ++told; });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Data file corrupt");
    EXPECT_EQ(told, c.blocksTold);
    EXPECT_EQ(ws.PalTable[3][3], (Rgb{1, 2, 3}));
    // Entry 4 of the shipped first palette is white, so a base palette filled before the failure
    // would show 255 here.
    EXPECT_EQ(ws.BasePal[4].Red, 0);
  }
}

TEST(ReadDataFileTest, MissingFileSaysWhyAndLongFileIsAccepted) {
  TempDir dir;
  Workspace ws;
  const Result missing = ReadDataFile(dir / "none.dat", ws);
  EXPECT_FALSE(missing.ok());
  // A file that cannot be opened gives the system's reason, not the "corrupt" message kept for bad
  // contents.
  EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();

  auto bytes = ReadBytes(ShippedDataFile());
  // The added bytes are 0x77, while the last font byte, at 24065, is 0. A reader that found the
  // font by counting back from the end of the file would fail the check below.
  bytes.resize(30000, 0x77);
  WriteBytes(dir / "long.dat", bytes);
  const Result result = ReadDataFile(dir / "long.dat", ws);
  EXPECT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(ws.FontData[255][17], 0);
}

TEST(ReadDefaultPaletteTest, ReadsTheFirst768BytesAfreshEachTime) {
  TempDir dir;
  std::vector<std::uint8_t> bytes(1000, 0);
  // Entry 1 starts at byte 3, so its colours are 3 * 7 = 21, 28 and 35. The last byte is 767 * 7 =
  // 5369, which keeps 249 in eight bits. The file holds three bytes an entry, so Index stays 0.
  for (int i = 0; i < 768; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  WriteBytes(dir / "TINTMILL.DAT", bytes);  // found whatever the letter case

  auto first = ReadDefaultPalette(dir.path());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ((*first)[1].Red, 21);
  EXPECT_EQ((*first)[1].Green, 28);
  EXPECT_EQ((*first)[1].Blue, 35);
  EXPECT_EQ((*first)[1].Index, 0);
  EXPECT_EQ((*first)[255].Blue, (767 * 7) & 0xFF);

  // Byte 3 is the red of entry 1; a palette remembered from the first read would still give 21.
  bytes[3] = 200;
  WriteBytes(dir / "TINTMILL.DAT", bytes);
  EXPECT_EQ(ReadDefaultPalette(dir.path()).value()[1].Red, 200);

  bytes.resize(767);  // shrunk: no longer a whole palette
  WriteBytes(dir / "TINTMILL.DAT", bytes);
  const auto shrunk = ReadDefaultPalette(dir.path());
  EXPECT_FALSE(shrunk.ok());
  EXPECT_EQ(shrunk.error(), "Data file corrupt");

  std::filesystem::remove(dir / "TINTMILL.DAT");
  const auto gone = ReadDefaultPalette(dir.path());
  EXPECT_FALSE(gone.ok());
  // With no file in any letter case, the message gives the name in small letters, not as the
  // removed file was spelled.
  EXPECT_NE(gone.error().find("tintmill.dat"), std::string::npos) << gone.error();
}

}  // namespace
}  // namespace tintmill

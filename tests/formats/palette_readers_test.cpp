// The base-palette codecs on bytes in memory: each format with its usual variations, every
// malformed file refused with its problem, every truncation refused.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/act_palette.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"
#include "formats/lump_palette.h"
#include "formats/png_palette.h"
#include "formats/wad_palette.h"
#include "support/palette_files.h"
#include "support/png_fixtures.h"

namespace tintmill {
namespace {

using testing::TextBytes;

// A codec of a base-palette format.
using Codec = PaletteRead (*)(std::string_view name, ByteSource& file);
// Pairs a codec with a short name for failure messages. The function pointer also serves as the
// format's identity: the truncation test compares it to tell PNG from WAD.
struct Format {
  const char* name;
  Codec read;
};
constexpr Format kPng{"png", ReadPngPalette}, kPal{"pal", ReadJascPalette}, kGpl{"gpl", ReadGimpPalette},
    kAct{"act", ReadActPalette}, kLump{"lump", ReadLumpPalette}, kWad{"wad", ReadWadPalette};

// Shared helpers: Read runs a codec over bytes in memory, and the two Expect functions check what
// it returned against a known palette.
class PaletteReadersTest : public ::testing::Test {
 protected:
  // The codec is told the file is called "input", so each error in these tests starts with "input:
  // ". The source is gone when this returns, so the result must not depend on it.
  static PaletteRead Read(const Format& format, const std::vector<std::uint8_t>& bytes) {
    SpanSource source(bytes);
    return format.read("input", source);
  }
  // Dereferences the result without a check, so the caller must have made sure that the read
  // succeeded.
  static void ExpectColour(const PaletteRead& read, int index, int red, int green, int blue) {
    const PalEntry& e = read->entries[static_cast<std::size_t>(index)];
    EXPECT_EQ(e.Red, red) << "entry " << index;
    EXPECT_EQ(e.Green, green) << "entry " << index;
    EXPECT_EQ(e.Blue, blue) << "entry " << index;
    // Each entry also carries its own position, which must hold for the unused entries too.
    EXPECT_EQ(e.Index, index);
  }
  // Checks all 256 entries whatever the count: those below `colours` against the palette, the rest
  // for black. The ASSERT leaves this helper and not the test that called it, so a test goes on to
  // its next check after a failed read.
  static void ExpectPalette(const PaletteRead& read, const Palette& palette, int colours) {
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->colours, colours);
    for (int c = 0; c < kColours; ++c) {
      if (c < colours) ExpectColour(read, c, palette[c][0], palette[c][1], palette[c][2]);
      else ExpectColour(read, c, 0, 0, 0);
    }
  }
  // Entry 0 is 0 255 3 and entry 1 is 1 254 10, so swapped channels or a palette shifted by one
  // entry show up as wrong colours.
  const Palette distinct = testing::DistinctPalette();
};

TEST_F(PaletteReadersTest, CrcMatchesPngsOwnValues) {
  // The CRC every PNG ends with, over "IEND".
  const std::uint8_t iend[] = {'I', 'E', 'N', 'D'};
  // A PNG chunk's CRC covers its type and data but not its length. IEND has no data, so these four
  // letters are the whole input.
  EXPECT_EQ(PngCrc(iend), 0xAE426082u);
}

TEST_F(PaletteReadersTest, IndexedPngsFromLibpngGiveTheirPalette) {
  // The largest and the smallest palette a PNG may have, and one between them. With 16 colours,
  // entries 16 to 255 must come back black.
  for (int colours : {256, 16, 1}) {
    SCOPED_TRACE(colours);
    ExpectPalette(Read(kPng, testing::MakePng(distinct, colours)), distinct, colours);
  }
}

TEST_F(PaletteReadersTest, PaletteTextsWithTheirUsualVariations) {
  // JASC-PAL: LF or CR LF, blanks around values, a short count, blank lines after.
  const PaletteRead jasc = Read(kPal, TextBytes("JASC-PAL\n0100\r\n3 \n1 2 3\r\n  40\t50 60\n255 0 128\n\n\n"));
  ASSERT_TRUE(jasc.ok()) << jasc.error();
  // The count line gives 3, and the blank lines at the end must not be taken for extra colours.
  EXPECT_EQ(jasc->colours, 3);
  ExpectColour(jasc, 0, 1, 2, 3);
  ExpectColour(jasc, 1, 40, 50, 60);
  ExpectColour(jasc, 2, 255, 0, 128);
  // The first entry past the count is black and not left unset.
  ExpectColour(jasc, 3, 0, 0, 0);

  // GIMP: a BOM, header lines, comments anywhere, names with blanks, tabs.
  const PaletteRead gimp = Read(kGpl, TextBytes("\xEF\xBB\xBFGIMP Palette\r\nName: Two words\nColumns: 4\n#\n"
                                                "# a comment\n255   0   0\tRed\n  0 128 255\tsky blue (0 128 255)\n"
                                                "\n# between\n7 8 9\n"));
  ASSERT_TRUE(gimp.ok()) << gimp.error();
  // The format has no count, so this is the number of colour lines found. The digits in "sky blue
  // (0 128 255)" belong to the name, the comments and the blank line add nothing, and the last
  // colour has no name at all.
  EXPECT_EQ(gimp->colours, 3);
  ExpectColour(gimp, 0, 255, 0, 0);
  ExpectColour(gimp, 1, 0, 128, 255);
  ExpectColour(gimp, 2, 7, 8, 9);
  ExpectColour(gimp, 255, 0, 0, 0);
}

TEST_F(PaletteReadersTest, AdobeTablesWithAndWithoutTrailer) {
  // Without a trailer the table counts as full, with 256 colours.
  ExpectPalette(Read(kAct, testing::PaletteBytes(distinct)), distinct, 256);
  std::vector<std::uint8_t> trailed = testing::PaletteBytes(distinct);
  trailed.insert(trailed.end(), {0x00, 0x10, 0x00, 0x05});  // 16 colours, colour 5 transparent
  // The trailer's count is big-endian: 0x00 0x10 is 16. The file still holds bytes for all 256
  // entries, but those from 16 on must be given as black.
  ExpectPalette(Read(kAct, trailed), distinct, 16);
  trailed[768] = 0x01;
  trailed[769] = 0x00;  // 256 colours, as many writers put it
  // 0x01 0x00 is 256, the largest count allowed; read in the wrong byte order it would be 1.
  ExpectPalette(Read(kAct, trailed), distinct, 256);
}

TEST_F(PaletteReadersTest, LumpsAndWadsGivePaletteZero) {
  std::vector<std::uint8_t> lump = testing::PaletteBytes(distinct);
  // Each later palette is filled with its own number, so a reader that took palette p instead of 0
  // would give the grey p p p throughout.
  for (int p = 1; p < kPalettes; ++p) lump.insert(lump.end(), 768, static_cast<std::uint8_t>(p));
  ExpectPalette(Read(kLump, lump), distinct, 256);
  // A lump of one palette is enough; the others are not required.
  ExpectPalette(Read(kLump, testing::PaletteBytes(distinct)), distinct, 256);

  // A decoy of the right size for a palette, so that reading the wrong lump gives wrong colours
  // and not an error.
  const std::vector<std::uint8_t> other(768, 9);
  // PLAYPAL stands between two other lumps, so its place has to come from the directory and can't
  // be taken as the start or the end of the data.
  ExpectPalette(Read(kWad, testing::MakeWad("IWAD", {{"COLORMAP", other}, {"PLAYPAL", lump}, {"E1M1", {}}})), distinct,
                256);
  // The last PLAYPAL wins, as in the game; names compare without regard to case.
  ExpectPalette(Read(kWad, testing::MakeWad("PWAD", {{"PLAYPAL", other}, {"playpal", lump}})), distinct, 256);
}

// One file to be refused, with the codec to try it on. `what` labels the case in a failure.
struct Malformed {
  const char* what;
  Format format;
  std::vector<std::uint8_t> bytes;
  const char* message;  // the expected error after "NAME: "
};

// Joins byte blocks in order, so a PNG can be put together from its signature and chosen chunks,
// including sequences that a PNG library wouldn't write.
std::vector<std::uint8_t> Cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Each damaged file starts from a good one with as little changed as the case needs, so that the
// check it is meant for is the one that refuses it. The offsets patched here rely on the layouts
// MakePng and MakeWad give.
std::vector<Malformed> MalformedFiles() {
  using namespace testing;
  const Palette palette = DistinctPalette();
  std::vector<std::uint8_t> goodPng = MakePng(palette, 256);
  // The offset of the chunk's length field. Four bytes of length and four of type follow, so the
  // palette itself starts at plte + 8.
  const std::size_t plte = FindChunk(goodPng, "PLTE");
  std::vector<std::uint8_t> badCrc = goodPng;
  // Flips one bit in byte 100 of the palette, the green of colour 33, and leaves the stored CRC
  // alone. The chunk is still well formed, so the CRC is all that can reveal the change.
  badCrc[plte + 8 + 100] ^= 1;
  std::vector<std::uint8_t> act772 = PaletteBytes(palette);
  // The count 0x0101 is 257, one more than a palette holds.
  act772.insert(act772.end(), {0x01, 0x01, 0xFF, 0xFF});
  std::vector<std::uint8_t> act0 = act772;
  // Overwrites both bytes of the count; the rest of the trailer stays as it was.
  act0[768] = act0[769] = 0;
  const std::vector<std::uint8_t> lump = PaletteBytes(palette);
  std::vector<std::uint8_t> wadFarDir = MakeWad("PWAD", {{"PLAYPAL", lump}});
  // The header holds the lump count at 4 and the directory offset at 8. This offset is positive
  // but far past the end, so a test for negative values doesn't catch it.
  PutLe32(wadFarDir, 8, 0x7FFFFFF0);
  std::vector<std::uint8_t> wadManyLumps = MakeWad("PWAD", {{"PLAYPAL", lump}});
  // At 16 bytes a directory entry, this count needs 34359738352 bytes. The size has to be worked
  // out in 64 bits, since a 32-bit product would wrap and could seem to fit.
  PutLe32(wadManyLumps, 4, 0x7FFFFFFF);
  std::vector<std::uint8_t> wadNegative = MakeWad("PWAD", {{"PLAYPAL", lump}});
  // All bits set, which is -1 when read as signed. It has its own message, apart from that for a
  // directory outside the file.
  PutLe32(wadNegative, 4, -1);
  std::vector<std::uint8_t> wadLumpOut = MakeWad("PWAD", {{"PLAYPAL", lump}});
  // The directory follows the 12-byte header and the 768-byte lump. An entry starts with the
  // lump's offset, then its size four bytes further on.
  PutLe32(wadLumpOut, 12 + 768 + 4, 769);  // size one byte more than the file holds before the directory... and beyond
  // Offset and size add up to 0x80000201, past the largest signed 32-bit value, so a sum kept in
  // 32 bits would turn negative and pass for a place inside the file.
  PutLe32(wadLumpOut, 12 + 768, 0x7FFFFF00);
  std::vector<std::uint8_t> wadLumpEnd = MakeWad("PWAD", {{"PLAYPAL", lump}});
  // The size is that of the whole file, 12 + 768 + 16 = 796 bytes. Size and offset each look
  // possible alone, but the lump starts at 12 and so would end at 808, 12 bytes past the end.
  PutLe32(wadLumpEnd, 12 + 768 + 4, static_cast<std::int64_t>(wadLumpEnd.size()));

  return {
      {"png: not a png", kPng, TextBytes("GIF89a......"), "not a PNG file"},
      {"png: empty", kPng, {}, "not a PNG file"},
      {"png: truecolour", kPng, MakePng(palette, 0),
       "not an indexed-colour PNG (colour type 2); only a PNG with a palette gives a base palette"},
      {"png: bad crc", kPng, badCrc, "damaged PNG: chunk PLTE fails its CRC check"},
      {"png: no palette", kPng, Cat({PngSignature(), Ihdr(3), Chunk("IDAT", {1, 2}), Chunk("IEND", {})}),
       "damaged PNG: it has no palette (PLTE chunk) before its image data"},
      {"png: palette not whole colours", kPng, Cat({PngSignature(), Ihdr(3), Chunk("PLTE", {1, 2, 3, 4})}),
       "damaged PNG: its palette is 4 bytes, not 1 to 256 colours of 3 bytes"},
      {"png: palette too long", kPng, Cat({PngSignature(), Ihdr(3), Chunk("PLTE", std::vector<std::uint8_t>(771, 1))}),
       "damaged PNG: its palette is 771 bytes, not 1 to 256 colours of 3 bytes"},
      {"png: header not first", kPng, Cat({PngSignature(), Chunk("PLTE", {1, 2, 3}), Ihdr(3)}),
       "damaged PNG: it does not start with its header (IHDR chunk)"},
      {"png: huge chunk length", kPng, Cat({PngSignature(), Ihdr(3), {0x7F, 0xFF, 0xFF, 0xF0, 'z', 'z', 'z', 'z', 0}}),
       "damaged PNG: chunk zzzz is cut short"},
      {"png: cut short in a chunk", kPng,
       std::vector<std::uint8_t>(goodPng.begin(), goodPng.begin() + static_cast<std::ptrdiff_t>(plte) + 400),
       "damaged PNG: chunk PLTE is cut short"},
      {"png: chunk type not letters", kPng,
       Cat({PngSignature(), Ihdr(3), Chunk(std::string{'\x01', '\x02', 'a', 'b'}, {})}),
       "damaged PNG: chunk type 0x01026162 is not four letters"},
      {"png: ends after header", kPng, Cat({PngSignature(), Ihdr(3)}),
       "damaged PNG: cut short before its palette (PLTE chunk)"},

      {"pal: another format", kPal, TextBytes("RIFF....PAL data"),
       "not a JASC-PAL palette (its first line is not \"JASC-PAL\")"},
      {"pal: empty", kPal, {}, "not a JASC-PAL palette (its first line is not \"JASC-PAL\")"},
      {"pal: version", kPal, TextBytes("JASC-PAL\n0200\n1\n1 2 3\n"),
       "line 2: expected the version \"0100\", found '0200'"},
      {"pal: no count", kPal, TextBytes("JASC-PAL\n0100\n"),
       "line 3: expected the colour count, found the end of the file"},
      {"pal: count too big", kPal, TextBytes("JASC-PAL\n0100\n257\n"),
       "line 3: expected a colour count of 1 to 256, found '257'"},
      {"pal: count zero", kPal, TextBytes("JASC-PAL\n0100\n0\n"),
       "line 3: expected a colour count of 1 to 256, found '0'"},
      {"pal: too few colours", kPal, TextBytes("JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n"),
       "line 6: the file ends after 2 of its 3 colours"},
      {"pal: channel too big", kPal, TextBytes("JASC-PAL\n0100\n1\n1 256 3\n"),
       "line 4: expected R G B, each 0 to 255, found '1 256 3'"},
      {"pal: negative channel", kPal, TextBytes("JASC-PAL\n0100\n1\n1 -2 3\n"),
       "line 4: expected R G B, each 0 to 255, found '1 -2 3'"},
      {"pal: two channels", kPal, TextBytes("JASC-PAL\n0100\n1\n1 2\n"),
       "line 4: expected R G B, each 0 to 255, found '1 2'"},
      {"pal: extra lines", kPal, TextBytes("JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n"),
       "line 5: more lines than its count of 1 colours"},
      {"pal: binary junk", kPal, Cat({TextBytes("JASC-PAL\n0100\n1\n"), {0x01, 0x02, 0x00, 0xFF}}),
       "line 4: expected R G B, each 0 to 255, found '\?\?\?\?'"},

      {"gpl: another format", kGpl, TextBytes("JASC-PAL\n0100\n"),
       "not a GIMP palette (its first line is not \"GIMP Palette\")"},
      {"gpl: no colours", kGpl, TextBytes("GIMP Palette\nName: x\n#\n"), "the GIMP palette holds no colours"},
      {"gpl: bad line", kGpl, TextBytes("GIMP Palette\n1 2 3 a\nred 2 3\n"),
       "line 3: expected R G B, each 0 to 255, then an optional name, found 'red 2 3'"},
      {"gpl: channel too big", kGpl, TextBytes("GIMP Palette\n1 2 300\n"),
       "line 2: expected R G B, each 0 to 255, then an optional name, found '1 2 300'"},
      {"gpl: header after colours", kGpl, TextBytes("GIMP Palette\n1 2 3\nName: late\n"),
       "line 3: expected R G B, each 0 to 255, then an optional name, found 'Name: late'"},

      {"act: short", kAct, std::vector<std::uint8_t>(767, 0),
       "is 767 bytes; an Adobe colour table is 768 bytes, or 772 with its colour count"},
      {"act: between sizes", kAct, std::vector<std::uint8_t>(770, 0),
       "is 770 bytes; an Adobe colour table is 768 bytes, or 772 with its colour count"},
      {"act: count too big", kAct, act772, "gives a colour count of 257; it must be 1 to 256"},
      {"act: count zero", kAct, act0, "gives a colour count of 0; it must be 1 to 256"},

      {"lump: short", kLump, std::vector<std::uint8_t>(767, 0),
       "is 767 bytes, shorter than one palette of PLAYPAL (768 bytes)"},
      {"lump: a whole wad", kLump, MakeWad("IWAD", {{"PLAYPAL", lump}}),
       "is a WAD file, not a raw PLAYPAL lump; use --base-wad"},

      {"wad: short", kWad, TextBytes("PWAD"), "is 4 bytes, too short for a WAD header"},
      {"wad: not a wad", kWad, TextBytes("ZWAD00000000"), "not a WAD file (no IWAD or PWAD header)"},
      {"wad: directory beyond the end", kWad, wadFarDir, "damaged WAD: its directory of 1 lumps lies outside the file"},
      {"wad: too many lumps", kWad, wadManyLumps,
       "damaged WAD: its directory of 2147483647 lumps lies outside the file"},
      {"wad: negative count", kWad, wadNegative, "damaged WAD header (negative lump count or directory offset)"},
      {"wad: no playpal", kWad, MakeWad("IWAD", {{"PLAYPALX", lump}, {"COLORMAP", lump}}), "has no PLAYPAL lump"},
      {"wad: lump outside", kWad, wadLumpOut, "damaged WAD: its PLAYPAL lump lies outside the file"},
      {"wad: lump past the end", kWad, wadLumpEnd, "damaged WAD: its PLAYPAL lump lies outside the file"},
      {"wad: lump too short", kWad, MakeWad("PWAD", {{"PLAYPAL", std::vector<std::uint8_t>(767, 1)}}),
       "its PLAYPAL lump is 767 bytes, shorter than one palette (768 bytes)"},
  };
}

TEST_F(PaletteReadersTest, MalformedFilesAreRefusedWithTheirProblem) {
  for (const Malformed& file : MalformedFiles()) {
    SCOPED_TRACE(file.what);
    const PaletteRead read = Read(file.format, file.bytes);
    EXPECT_FALSE(read.ok());
    // The whole message is compared, so any change of wording in a codec has to be made in the
    // table too.
    EXPECT_EQ(read.error(), std::string("input: ") + file.message);
    // Messages stay on one line even when they quote the file's own text.
    EXPECT_EQ(read.error().find('\n'), std::string::npos);
  }
}

// Cuts a good file at each length from 0 up and expects a refusal. The palette chunk takes 12 +
// 768 bytes with its length, type and CRC, so the last PNG cut loses just the final byte of that
// CRC. The WAD's directory stands at its end, so any cut damages it.
TEST_F(PaletteReadersTest, EveryTruncationOfABinaryFileFailsCleanly) {
  const std::vector<std::pair<Format, std::vector<std::uint8_t>>> files = {
      {kPng, testing::MakePng(distinct, 256)},
      {kWad, testing::MakeWad("PWAD", {{"PLAYPAL", testing::PaletteBytes(distinct)}})},
  };
  for (const auto& [format, bytes] : files) {
    // A PNG is read only up to its palette, so only cuts before its end matter.
    const std::size_t needed = format.read == kPng.read ? testing::FindChunk(bytes, "PLTE") + 12 + 768 : bytes.size();
    for (std::size_t length = 0; length < needed; ++length) {
      const PaletteRead read = Read(format, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length));
      EXPECT_FALSE(read.ok()) << format.name << " cut to " << length;
    }
  }
}

// Bytes whose reads fail after the first `reads`, as a disk that goes bad under the reader.
class FailingSource final : public ByteSource {
 public:
  // Lets `reads` calls through and fails those after them. The count must not be negative, because
  // the failure is triggered by reaching exactly zero. The bytes are not copied here and must
  // outlive the source.
  FailingSource(std::span<const std::uint8_t> bytes, int reads) : bytes_(bytes), left_(reads) {}
  // The size stays right even when reads fail, so a codec gets past its length checks and meets
  // the failure in the read itself.
  std::uint64_t Size() const override { return bytes_.Size(); }
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length) override {
    // The counter stays at zero once it gets there, so a codec that tries again fails again.
    if (left_ == 0) {
      error_ = "Input/output error";
      return std::nullopt;
    }
    --left_;
    return bytes_.Read(offset, length);
  }
  // Empty until a read has been failed here, then the text that a codec is expected to add to its
  // own message.
  const std::string& error() const override { return error_; }

 private:
  SpanSource bytes_;
  int left_;
  std::string error_;
};

TEST_F(PaletteReadersTest, AReadThatFailsIsRefusedWithTheFilesName) {
  const std::vector<std::uint8_t> lump = testing::PaletteBytes(distinct);
  // These files have to be good ones: the loop below ends for each format when a read at last
  // succeeds. The 768 bytes of `lump` are valid both as an Adobe table and as a raw lump.
  const std::vector<std::pair<Format, std::vector<std::uint8_t>>> files = {
      {kPng, testing::MakePng(distinct, 256)},
      {kPal, testing::TextBytes(JascPaletteText(distinct))},
      {kGpl, testing::TextBytes(GimpPaletteText(distinct, "g"))},
      {kAct, lump},
      {kLump, lump},
      {kWad, testing::MakeWad("PWAD", {{"PLAYPAL", lump}})},
  };
  for (const auto& [format, bytes] : files) {
    // Every read the codec makes of the good file, failed in turn.
    for (int reads = 0;; ++reads) {
      // Names the format and the number of reads let through, which together show the call whose
      // failure was handled wrongly.
      SCOPED_TRACE(std::string(format.name) + " failing after " + std::to_string(reads) + " reads");
      FailingSource source(bytes, reads);
      const PaletteRead read = format.read("input", source);
      if (read.ok()) break;  // it needed no more reads than that
      EXPECT_TRUE(read.error().starts_with("input: ")) << read.error();
      EXPECT_EQ(read.error().find('\n'), std::string::npos);
      // Ends the loop for a codec that never succeeds. It also sets a limit: a codec that needs
      // more than ten reads for these small files fails here.
      ASSERT_LT(reads, 10);
    }
  }
  FailingSource failing(lump, 0);
  // Checks the full wording once: the file's name, what went wrong, and then the source's own
  // reason.
  EXPECT_EQ(ReadLumpPalette("input", failing).error(), "input: could not be read: Input/output error");
}

}  // namespace
}  // namespace tintmill

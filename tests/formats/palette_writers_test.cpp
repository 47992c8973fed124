// The palette files written for image editors: their forms, and each read back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "formats/act_palette.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"
#include "support/palette_files.h"

namespace tintmill {
namespace {

// One palette is written in the JASC, GIMP and Adobe forms. The first test pins the exact text or
// bytes of each form, and the second passes the output to the matching reader and expects the same
// 256 colours, so a slip shared by writer and reader is still caught by the first.
const Palette kDistinct = testing::DistinctPalette();

TEST(PaletteWritersTest, FilesHaveTheFormsEditorsExpect) {
  const std::string jasc = JascPaletteText(kDistinct);
  EXPECT_TRUE(jasc.starts_with("JASC-PAL\r\n0100\r\n256\r\n0 255 3\r\n1 254 10\r\n")) << jasc.substr(0, 60);
  EXPECT_TRUE(jasc.ends_with("\r\n255 0 252\r\n"));
  // Three header lines and one for each colour, the last one ended too.
  EXPECT_EQ(std::count(jasc.begin(), jasc.end(), '\n'), 3 + 256);

  const std::string gimp = GimpPaletteText(kDistinct, "Tintmill\npalette 3");
  // The line break in the name has become a blank; left in, it would start a header line of its
  // own.
  EXPECT_TRUE(gimp.starts_with("GIMP Palette\nName: Tintmill palette 3\nColumns: 16\n#\n  0 255   3\tIndex 0\n"))
      << gimp.substr(0, 80);
  EXPECT_TRUE(gimp.ends_with("255   0 252\tIndex 255\n"));

  EXPECT_EQ(ActBytes(kDistinct), testing::PaletteBytes(kDistinct));
}

TEST(PaletteWritersTest, WrittenPalettesReadBackUnchanged) {
  using Codec = PaletteRead (*)(std::string_view name, ByteSource & file);
  const std::vector<std::pair<Codec, std::vector<std::uint8_t>>> files = {
      {ReadJascPalette, testing::TextBytes(JascPaletteText(kDistinct))},
      {ReadGimpPalette, testing::TextBytes(GimpPaletteText(kDistinct, "round trip"))},
      {ReadActPalette, ActBytes(kDistinct)},
  };
  for (const auto& [readBack, bytes] : files) {
    // The file's first eight bytes label the case.
    SCOPED_TRACE(std::string(bytes.begin(), bytes.begin() + 8));
    SpanSource source(bytes);
    const PaletteRead read = readBack("palette", source);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->colours, 256);
    for (int c = 0; c < kColours; ++c) {
      const PalEntry& e = read->entries[c];
      EXPECT_EQ((Rgb{static_cast<std::uint8_t>(e.Red), static_cast<std::uint8_t>(e.Green),
                     static_cast<std::uint8_t>(e.Blue)}),
                kDistinct[c])
          << "colour " << c;
    }
  }
}

}  // namespace
}  // namespace tintmill

/*
 * Checks the palette writers in two steps: first the exact text and bytes that one 256-colour
 * palette gives in the JASC, GIMP and ACT forms, then that ReadBaseSource gets the same colours
 * back from each. Both tests share one constant palette and change nothing in it, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/act_palette.h"
#include "cli/base_source.h"
#include "cli/gimp_palette.h"
#include "cli/jasc_palette.h"
#include "support/palette_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

const Palette kDistinct = testing::DistinctPalette();

TEST(PaletteWritersTest, FilesHaveTheFormsEditorsExpect) {
  const std::string jasc = JascPaletteText(kDistinct);
  EXPECT_TRUE(jasc.starts_with("JASC-PAL\r\n0100\r\n256\r\n0 255 3\r\n1 254 10\r\n")) << jasc.substr(0, 60);
  EXPECT_TRUE(jasc.ends_with("\r\n255 0 252\r\n"));
  // Three header lines and one line a colour; the last colour must end in a line break too.
  EXPECT_EQ(std::count(jasc.begin(), jasc.end(), '\n'), 3 + 256);

  // The line break in the name must come out as a space, or it would cut the Name line in two.
  const std::string gimp = GimpPaletteText(kDistinct, "Tintmill\npalette 3");
  EXPECT_TRUE(gimp.starts_with("GIMP Palette\nName: Tintmill palette 3\nColumns: 16\n#\n  0 255   3\tIndex 0\n"))
      << gimp.substr(0, 80);
  EXPECT_TRUE(gimp.ends_with("255   0 252\tIndex 255\n"));

  EXPECT_EQ(ActBytes(kDistinct), testing::PaletteBytes(kDistinct));
}

TEST(PaletteWritersTest, WrittenPalettesReadBackUnchanged) {
  test::TempDir dir;
  const std::vector<std::pair<BaseFormat, std::vector<std::uint8_t>>> files = {
      {BaseFormat::Pal, testing::TextBytes(JascPaletteText(kDistinct))},
      {BaseFormat::Gpl, testing::TextBytes(GimpPaletteText(kDistinct, "round trip"))},
      {BaseFormat::Act, ActBytes(kDistinct)},
  };
  for (const auto& [format, bytes] : files) {
    SCOPED_TRACE(BaseOptionName(format));
    // Each pass overwrites one file whose name has no extension, so the name can't tell the reader
    // the format.
    test::WriteBytes(dir / "palette", bytes);
    const PaletteRead read = ReadBaseSource({format, dir / "palette"});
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
}  // namespace tintmill::cli

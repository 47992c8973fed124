// The BMP colour-table codec: outcomes and the Blue, Green, Red order.
#include "formats/bmp.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/bmp_bytes.h"

namespace tintmill {
namespace {

// A BMP of the given bits per pixel and compression, `size` bytes long (at least the
// colour table when size is 0), with colour i = (Blue i, Green 255 - i, Red i / 2, 99).
std::vector<std::uint8_t> Bmp(int bits, int compression = 0, std::size_t size = 0) {
  std::vector<std::uint8_t> b = test::BmpFile(
      bits,
      [](int i) {
        return test::BmpColour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i / 2), 99};
      },
      compression);
  if (size) b.resize(size);
  return b;
}

BasePalette Marked() {
  BasePalette entries{};
  entries[5].Red = 77;
  return entries;
}

TEST(BmpTest, Outcomes) {
  const std::vector<std::uint8_t> pcx = {0x0A, 0x05, 0x01, 0x08, 0, 0, 0, 0, 0x3F, 0x01, 0xC7, 0};
  std::vector<std::uint8_t> pcxFull = pcx;
  pcxFull.resize(2000, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    BmpOutcome outcome;
  };
  const Case cases[] = {
      {"8-bit", Bmp(8), BmpOutcome::Read},
      {"8-bit run-length", Bmp(8, 1), BmpOutcome::Read},
      {"8-bit, exactly the colour table", Bmp(8, 0, 1078), BmpOutcome::Read},
      {"24-bit", Bmp(24), BmpOutcome::Not8Bit},
      {"4-bit", Bmp(4), BmpOutcome::Not8Bit},
      {"24-bit header only", Bmp(24, 0, 54), BmpOutcome::Not8Bit},
      {"8-bit cut in the colour table", Bmp(8, 0, 1077), BmpOutcome::NotBmp},
      {"header cut before the bit count", Bmp(8, 0, 29), BmpOutcome::NotBmp},
      {"just BM", std::vector<std::uint8_t>{'B', 'M'}, BmpOutcome::NotBmp},
      {"one byte", std::vector<std::uint8_t>{'B'}, BmpOutcome::NotBmp},
      {"empty", std::vector<std::uint8_t>{}, BmpOutcome::NotBmp},
      {"PCX", pcxFull, BmpOutcome::NotBmp},
      {"PCX, short", pcx, BmpOutcome::NotBmp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BasePalette entries = Marked();
    EXPECT_EQ(BmpPalette(c.file, entries), c.outcome);
    if (c.outcome != BmpOutcome::Read) {
      EXPECT_EQ(entries[5].Red, 77);  // untouched on rejection
    }
  }
}

TEST(BmpTest, ColoursAreBlueGreenRedWithTheirIndex) {
  auto bytes = Bmp(8, 1);
  bytes[14] = 12;  // an old-style header size is not consulted
  bytes[54 + 4 * 7] = 10;
  bytes[55 + 4 * 7] = 20;
  bytes[56 + 4 * 7] = 30;
  bytes[57 + 4 * 7] = 99;
  BasePalette entries{};
  ASSERT_EQ(BmpPalette(bytes, entries), BmpOutcome::Read);
  EXPECT_EQ(entries[7].Red, 30);
  EXPECT_EQ(entries[7].Green, 20);
  EXPECT_EQ(entries[7].Blue, 10);
  for (int i = 0; i < 256; ++i) {
    if (i == 7) continue;
    EXPECT_EQ(entries[i].Red, i / 2);
    EXPECT_EQ(entries[i].Green, 255 - i);
    EXPECT_EQ(entries[i].Blue, i);
  }
  for (int i = 0; i < 256; ++i) EXPECT_EQ(entries[i].Index, i);
}

}  // namespace
}  // namespace tintmill

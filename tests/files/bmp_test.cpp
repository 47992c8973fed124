// The BMP import from a file: the head of the file read, and a file that cannot be read
// taken for no BMP.
#include "files/bmp.h"

#include <gtest/gtest.h>

#include "support/bmp_bytes.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

using test::TempDir;
using test::WriteBytes;

TEST(BmpFileTest, TheColourTableOfAFileAndNoneFromWhatCannotBeRead) {
  TempDir dir;
  // A picture larger than its colour table: only its head is needed.
  auto picture = test::BmpFile(8, [](int i) { return test::BmpColour{static_cast<std::uint8_t>(i), 2, 3, 0}; });
  picture.resize(64 * 1024, 0xEE);
  WriteBytes(dir / "p.bmp", picture);
  BasePalette entries{};
  ASSERT_EQ(ReadBmpPalette(dir / "p.bmp", entries), BmpOutcome::Read);
  EXPECT_EQ(entries[200].Blue, 200);
  EXPECT_EQ(entries[200].Red, 3);
  EXPECT_EQ(entries[200].Index, 200);

  for (const auto& path : {dir / "missing.bmp", dir.path()}) {
    SCOPED_TRACE(path.string());
    BasePalette untouched{};
    untouched[5].Red = 77;
    EXPECT_EQ(ReadBmpPalette(path, untouched), BmpOutcome::NotBmp);
    EXPECT_EQ(untouched[5].Red, 77);
  }
}

}  // namespace
}  // namespace tintmill

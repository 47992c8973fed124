/*
 * Checks how a preview picture is decoded and refused, first from bytes in memory and then through
 * a file on disk. Sound input must give the width in pixels, the height and the pixels in order;
 * damaged input must give no picture and an error that names the cause. The bytes come from the
 * shared fixture, whose damaged set also serves the preview screen's tests, so both entrances are
 * held to the same messages.
 */
#include "screens/preview_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "picture_fixture.h"
#include "support/temp_dir.h"

namespace tintmill {
namespace {

using test::PictureBytes;

TEST(PreviewPicture, ReadsWidthHeightAndPixels) {
  const PictureRead read = ParsePreviewPicture(PictureBytes(3 * 8, 2, {1, 2, 3, 4, 5, 6}));
  // Stops the test here, with the parser's reason, because the lines below dereference the
  // picture.
  ASSERT_TRUE(read.picture) << read.error;
  // The header stores the width in bits, so 24 must come back as 3.
  EXPECT_EQ(read.picture->width, 3);
  EXPECT_EQ(read.picture->height, 2);
  EXPECT_EQ(read.picture->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(PreviewPicture, AcceptsTheLargestPictureThatFitsAndIgnoresATail) {
  // 320 x 169 = 54,080 pixels + 4 = 54,084 bytes of data, within the 54,088 the buffer holds.
  std::vector<std::uint8_t> file = PictureBytes(320 * 8, 169, std::vector<std::uint8_t>(54080, 7));
  file.push_back(0x1A);  // a trailing end-of-file byte is not part of the data
  const PictureRead read = ParsePreviewPicture(file);
  ASSERT_TRUE(read.picture) << read.error;
  EXPECT_EQ(read.picture->pixels.size(), 54080u);
}

TEST(PreviewPicture, RefusesEveryKindOfDamageWithAClearMessage) {
  for (const test::DamagedPicture& c : test::DamagedPictures()) {
    const PictureRead read = ParsePreviewPicture(c.file);
    EXPECT_FALSE(read.picture) << c.what;
    // The parser is given bytes and no path, yet its message must name the file.
    EXPECT_NE(read.error.find("tintmill.pic"), std::string::npos) << c.what << ": " << read.error;
    EXPECT_NE(read.error.find(c.mentions), std::string::npos) << c.what << ": " << read.error;
  }
}

class PictureFile : public ::testing::Test {
 protected:
  std::string Write(const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = dir_ / "tintmill.pic";
    test::WriteBytes(path, bytes);
    return path.string();
  }
  test::TempDir dir_;
};

TEST_F(PictureFile, ReadsAFileAndRefusesWhatIsNoRegularFile) {
  const PictureRead good = ReadPreviewPicture(Write(PictureBytes(8, 2, {9, 8})));
  ASSERT_TRUE(good.picture) << good.error;
  EXPECT_EQ(good.picture->pixels, (std::vector<std::uint8_t>{9, 8}));

  // A missing file and a folder must give the same message, one that differs from those for
  // damaged contents.
  for (const std::filesystem::path& path : {dir_.path() / "missing.pic", dir_.path()}) {
    const PictureRead read = ReadPreviewPicture(path.string());
    EXPECT_FALSE(read.picture) << path;
    EXPECT_NE(read.error.find("could not be read"), std::string::npos) << read.error;
  }
}

TEST_F(PictureFile, AFileShorterThanItDeclaresIsRefused) {
  std::vector<std::uint8_t> bytes = PictureBytes(8, 8, std::vector<std::uint8_t>(8, 1));
  // The header stays whole and still declares 4 + 8 = 12 bytes of data, but only 9 are left.
  bytes.resize(bytes.size() - 3);
  const PictureRead read = ReadPreviewPicture(Write(bytes));
  EXPECT_FALSE(read.picture);
  EXPECT_NE(read.error.find("holds only"), std::string::npos) << read.error;
}

TEST(PreviewPicture, TheShippedPictureIsValid) {
  // The folder is a string literal defined by the build and joined to the file name at compile
  // time.
  const std::string path = TINTMILL_SOURCE_DATA_DIR "/tintmill.pic";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
  const PictureRead read = ReadPreviewPicture(path);
  ASSERT_TRUE(read.picture) << read.error;
  // A product above 0 rules out a zero width as well as a zero height.
  EXPECT_GT(read.picture->width * read.picture->height, 0);
}

}  // namespace
}  // namespace tintmill

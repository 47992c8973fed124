#include "screens/preview_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "picture_fixture.h"

namespace tintmill {
namespace {

using test::PictureBytes;

TEST(PreviewPicture, ReadsWidthHeightAndPixels) {
  const PictureRead read = ParsePreviewPicture(PictureBytes(3 * 8, 2, {1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(read.picture) << read.error;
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

struct Damage {
  const char* what;
  std::vector<std::uint8_t> file;
  const char* mentions;  // a word the message must contain
};

std::vector<std::uint8_t> WithMarker(std::vector<std::uint8_t> file, std::uint8_t marker) {
  file[0] = marker;
  return file;
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> file, std::size_t size) {
  file.resize(size);
  return file;
}

TEST(PreviewPicture, RefusesEveryKindOfDamageWithAClearMessage) {
  const std::vector<std::uint8_t> good = PictureBytes(2 * 8, 2, {1, 2, 3, 4});
  const Damage cases[] = {
      {"empty file", {}, "empty"},
      {"no marker", WithMarker(good, 0xFE), "marker"},
      {"header cut short", Truncated(good, 5), "header"},
      {"declares more than the buffer", PictureBytes(8, 1, {0}, 54089), "54089"},
      {"shorter than declared", Truncated(good, good.size() - 1), "holds only"},
      {"data too short for width and height", PictureBytes(8, 1, {}, 3), "width and height"},
      {"width not whole pixels", PictureBytes(12, 1, {0, 0}), "12 bits"},
      {"wider than the screen", PictureBytes(321 * 8, 1, std::vector<std::uint8_t>(321)), "321 x 1"},
      {"taller than the screen", PictureBytes(8, 201, std::vector<std::uint8_t>(201)), "1 x 201"},
      {"fewer pixels than width x height", PictureBytes(4 * 8, 4, std::vector<std::uint8_t>(15)),
       "needs 20"},
  };
  for (const Damage& c : cases) {
    const PictureRead read = ParsePreviewPicture(c.file);
    EXPECT_FALSE(read.picture) << c.what;
    EXPECT_NE(read.error.find("tintmill.pic"), std::string::npos) << c.what << ": " << read.error;
    EXPECT_NE(read.error.find(c.mentions), std::string::npos) << c.what << ": " << read.error;
  }
}

class PictureFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tintmill-pic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir_ / "tintmill.pic").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(PictureFile, ReadsAFileAndRefusesWhatIsNoRegularFile) {
  const PictureRead good = ReadPreviewPicture(Write(PictureBytes(8, 2, {9, 8})));
  ASSERT_TRUE(good.picture) << good.error;
  EXPECT_EQ(good.picture->pixels, (std::vector<std::uint8_t>{9, 8}));

  for (const std::filesystem::path& path : {dir_ / "missing.pic", dir_}) {
    const PictureRead read = ReadPreviewPicture(path.string());
    EXPECT_FALSE(read.picture) << path;
    EXPECT_NE(read.error.find("could not be read"), std::string::npos) << read.error;
  }
}

TEST_F(PictureFile, AFileShorterThanItDeclaresIsRefused) {
  std::vector<std::uint8_t> bytes = PictureBytes(8, 8, std::vector<std::uint8_t>(8, 1));
  bytes.resize(bytes.size() - 3);
  const PictureRead read = ReadPreviewPicture(Write(bytes));
  EXPECT_FALSE(read.picture);
  EXPECT_NE(read.error.find("holds only"), std::string::npos) << read.error;
}

TEST(PreviewPicture, TheShippedPictureIsValid) {
  const std::string path = std::string(TINTMILL_SOURCE_DATA_DIR) + "/tintmill.pic";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
  const PictureRead read = ReadPreviewPicture(path);
  ASSERT_TRUE(read.picture) << read.error;
  EXPECT_GT(read.picture->width * read.picture->height, 0);
}

}  // namespace
}  // namespace tintmill

// The PK3 writer, read back through libzip.
#include "formats/pk3.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <ctime>

#include "support/zip_read.h"

namespace tintmill {
namespace {

// Every entry the writer packs is deflated.
void ExpectDeflated(const test::ZipContents& read) {
  for (const test::ZipEntry& entry : read.entries) EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.path;
}

TEST(Pk3Test, EveryFileReadsBackInOrderWithTheComment) {
  std::vector<PackedFile> files = {{"PLAYPAL.lmp", std::vector<std::uint8_t>(10752, 7)},
                                   {"colormaps/WATERMAP.lmp", {}},
                                   {"TRANMAP.lmp", {}}};
  for (int i = 0; i < 8704; ++i) files[1].Data.push_back(static_cast<std::uint8_t>(i * 31));
  for (int i = 0; i < 65536; ++i) files[2].Data.push_back(static_cast<std::uint8_t>(i ^ (i >> 8)));
  const auto bytes = BuildPk3(files, "made here");
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  const test::ZipContents read = test::UnpackZip(*bytes);
  ExpectDeflated(read);
  EXPECT_EQ(read.comment, "made here");
  ASSERT_EQ(read.entries.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(read.entries[i].path, files[i].Path);
    EXPECT_EQ(read.entries[i].data, files[i].Data) << files[i].Path;
  }
  // The same files give the same bytes: nothing of the moment of writing is stored.
  EXPECT_EQ(*BuildPk3(files, "made here"), *bytes);
  const auto empty = BuildPk3({{"A.lmp", {}}}, "");
  ASSERT_TRUE(empty.ok()) << empty.error();
  const test::ZipContents readEmpty = test::UnpackZip(*empty);
  ExpectDeflated(readEmpty);
  EXPECT_EQ(readEmpty.entries.size(), 1u);
}

// The entries' date is 1 January 1994, 00:00 whatever the time zone: equal tables give
// equal archives wherever they are built.
TEST(Pk3Test, TheDateIsTheSameInEveryTimeZone) {
  const std::vector<PackedFile> files = {{"PLAYPAL.lmp", std::vector<std::uint8_t>(10752, 7)}};
  const char* const zone = std::getenv("TZ");
  const std::string old = zone != nullptr ? zone : "";
  std::vector<std::vector<std::uint8_t>> built;
  for (const char* tz : {"UTC0", "EST5", "JST-9"}) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    const auto bytes = BuildPk3(files, "");
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    built.push_back(*bytes);
  }
  if (zone != nullptr) ::setenv("TZ", old.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  // The local header's DOS time and date: 00:00:00, 1994-01-01.
  ASSERT_GT(built[0].size(), 14u);
  EXPECT_EQ(built[0][10] | built[0][11] << 8, 0);
  EXPECT_EQ(built[0][12] | built[0][13] << 8, (1994 - 1980) << 9 | 1 << 5 | 1);
  EXPECT_EQ(built[1], built[0]);
  EXPECT_EQ(built[2], built[0]);
}

}  // namespace
}  // namespace tintmill

// The base-palette reset reads tintmill.dat again, long after start-up: by then the file
// may have gone, shrunk or been replaced by something that is not a file. Each gives a
// reason and no colours; a file that grew is read only for its first 768 bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "files.h"
#include "files/data_file.h"

namespace tintmill {
namespace {

using test::TempDir;
using test::WriteBytes;

std::vector<std::uint8_t> Palette0(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 5 + 1);
  return bytes;
}

TEST(ResetSourceTest, DataFileGoneOrDamaged) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;  // what happened to tintmill.dat
    std::string error;                           // empty: read fine
  };
  const std::string missing = "The file tintmill.dat is missing.";
  const Case cases[] = {
      {"vanished", [](const TempDir&) {}, missing},
      {"emptied", [](const TempDir& d) { WriteBytes(d / "tintmill.dat", {}); }, kDataFileCorrupt},
      {"one byte short", [](const TempDir& d) { WriteBytes(d / "tintmill.dat", Palette0(767)); }, kDataFileCorrupt},
      {"exactly one palette", [](const TempDir& d) { WriteBytes(d / "tintmill.dat", Palette0(768)); }, ""},
      {"grown to 4 GiB (sparse)",
       [](const TempDir& d) {
         WriteBytes(d / "tintmill.dat", Palette0(768));
         std::filesystem::resize_file(d / "tintmill.dat", std::uintmax_t{4} << 30);
       },
       ""},
      {"now a folder", [](const TempDir& d) { std::filesystem::create_directory(d / "tintmill.dat"); }, missing},
      {"now a named pipe", [](const TempDir& d) { ::mkfifo((d / "tintmill.dat").c_str(), 0600); }, missing},
      {"now a dangling link", [](const TempDir& d) { std::filesystem::create_symlink("gone.dat", d / "tintmill.dat"); },
       missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.change(dir);
    const auto result = ReadDefaultPalette(dir.path());
    EXPECT_EQ(result.ok(), c.error.empty());
    EXPECT_EQ(result.error(), c.error);
    if (!result.ok()) {
      EXPECT_THROW((void)result.value(), std::bad_optional_access);  // no made-up colours
      continue;
    }
    const auto expected = Palette0(768);
    for (int i = 0; i < kColours; ++i) {
      const PalEntry& e = (*result)[i];
      ASSERT_EQ(e.Red, expected[3 * i]);
      ASSERT_EQ(e.Blue, expected[3 * i + 2]);
    }
  }
}

}  // namespace
}  // namespace tintmill

// The PWAD builder's bytes: lumps, markers and their directory.
#include "formats/pwad.h"

#include <gtest/gtest.h>

#include <string>

#include "support/palette_files.h"

namespace tintmill {
namespace {

using testing::Int32At;
using testing::TextAt;

// Any list of lumps: data lumps take the trailer, markers are empty entries that point
// where the next lump starts; the directory follows the last data.
TEST(PwadTest, LumpsAndMarkersInOrder) {
  const std::vector<Lump> lumps = {{"C_START", {}},
                                   {"WATERMAP", {1, 2, 3}},
                                   {"C_END", {}},
                                   {"TRANMAP", {4, 5}},
                                   {"LONGNAME9", {6}}};
  const auto b = BuildPwad(lumps, "xy");
  const std::size_t data = 12 + (3 + 2) + (2 + 2) + (1 + 2);
  ASSERT_EQ(b.size(), data + 5 * 16);
  EXPECT_EQ(TextAt(b, 0, 4), "PWAD");
  EXPECT_EQ(Int32At(b, 4), 5);
  EXPECT_EQ(Int32At(b, 8), static_cast<std::int32_t>(data));
  EXPECT_EQ(TextAt(b, 12, data - 12), std::string("\1\2\3xy\4\5xy\6xy", 12));
  struct Entry {
    std::int32_t offset, size;
    std::string name;
  };
  const Entry entries[] = {{12, 0, std::string("C_START\0", 8)},
                           {12, 5, "WATERMAP"},
                           {17, 0, std::string("C_END\0\0\0", 8)},
                           {17, 4, std::string("TRANMAP\0", 8)},
                           {21, 3, "LONGNAME"}};
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Int32At(b, data + 16 * i), entries[i].offset);
    EXPECT_EQ(Int32At(b, data + 16 * i + 4), entries[i].size);
    EXPECT_EQ(TextAt(b, data + 16 * i + 8, 8), entries[i].name);
  }
  // Without a trailer the lumps are their data alone.
  const auto bare = BuildPwad(lumps, "");
  EXPECT_EQ(Int32At(bare, 8), 12 + 6);
  EXPECT_EQ(Int32At(bare, 12 + 6 + 16 * 3), 15);
  EXPECT_EQ(Int32At(bare, 12 + 6 + 16 * 3 + 4), 2);
}

}  // namespace
}  // namespace tintmill

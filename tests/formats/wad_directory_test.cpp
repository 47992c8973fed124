// The WAD directory reader on bytes in memory: its entries in order, the last of a name, and
// the refusal of a damaged header or directory.
#include "formats/wad_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pwad.h"
#include "support/palette_files.h"

namespace tintmill {
namespace {

// Builds WADs in memory with BuildPwad and reads them back through WadDirectory. One test walks a
// directory of 5000 entries, looks names up and reads a lump's bytes. The other changes one field
// at a time in a small good WAD and compares the error text. Names are cut at their first NUL
// before comparison, since the directory pads short ones to eight bytes.
std::string NameOf(const WadEntry& entry) {
  std::string name(entry.Name.begin(), entry.Name.end());
  return name.substr(0, name.find('\0'));
}

TEST(WadDirectoryTest, EntriesInOrderAcrossPiecesAndTheLastOfAName) {
  // More lumps than one piece of the directory holds, so that the walk reads several.
  std::vector<Lump> lumps;
  for (int i = 0; i < 5000; ++i) lumps.push_back({"L" + std::to_string(i), {static_cast<std::uint8_t>(i)}});
  // One name in two spellings, 4490 entries apart. The walk must give both back as written, and
  // the lookup must land on the later one, told apart by its three bytes.
  lumps[10] = {"PlayPal", {1, 2}};
  lumps[4500] = {"PLAYPAL", {3, 4, 5}};
  const auto bytes = BuildPwad(lumps, "");
  SpanSource source(bytes);
  const auto wad = WadDirectory::Open("x.wad", source);
  ASSERT_TRUE(wad.ok()) << wad.error();
  EXPECT_FALSE(wad->Iwad());
  EXPECT_EQ(wad->LumpCount(), 5000);

  std::vector<std::string> names;
  ASSERT_TRUE(wad->Walk([&](const WadEntry& entry) { names.push_back(NameOf(entry)); }).ok());
  ASSERT_EQ(names.size(), lumps.size());
  for (std::size_t i = 0; i < names.size(); ++i) ASSERT_EQ(names[i], lumps[i].Name) << i;

  const auto found = wad->FindLast("PLAYPAL");
  ASSERT_TRUE(found.ok() && found->has_value());
  EXPECT_TRUE(wad->LiesInside(**found));
  EXPECT_EQ(*wad->Read(**found, 3), (std::vector<std::uint8_t>{3, 4, 5}));
  EXPECT_FALSE(wad->Read(**found, 4).ok());  // longer than the lump
  // A prefix of a stored name is no match, and an absent name gives an empty optional.
  EXPECT_FALSE(wad->FindLast("PLAYPA")->has_value());
  EXPECT_FALSE(wad->FindLast("COLORMAP")->has_value());
}

TEST(WadDirectoryTest, DamagedHeadersAndDirectoriesAreRefused) {
  const std::vector<Lump> one = {{"PLAYPAL", std::vector<std::uint8_t>(768, 7)}};
  const auto good = BuildPwad(one, "");
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  // Works on a fresh copy of good, so changes never add up between cases. good is 12 + 768 + 16 =
  // 796 bytes; a count of 2 needs a directory reaching 780 + 32 = 812.
  auto with = [&](std::size_t at, std::int32_t value) {
    auto b = good;
    testing::PutLe32(b, at, value);
    return b;
  };
  auto iwad = good;
  iwad[0] = 'I';
  const Case cases[] = {
      {"short", {'P', 'W', 'A', 'D'}, "w.wad: is 4 bytes, too short for a WAD header"},
      {"magic", with(0, 0x44415758), "w.wad: not a WAD file (no IWAD or PWAD header)"},
      {"negative count", with(4, -1), "w.wad: damaged WAD header (negative lump count or directory offset)"},
      {"negative directory", with(8, -12), "w.wad: damaged WAD header (negative lump count or directory offset)"},
      {"directory past the end", with(4, 2), "w.wad: damaged WAD: its directory of 2 lumps lies outside the file"},
      {"directory offset past the end", with(8, 1 << 20),
       "w.wad: damaged WAD: its directory of 1 lumps lies outside the file"},
      {"iwad", iwad, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpanSource source(c.bytes);
    const auto wad = WadDirectory::Open("w.wad", source);
    // Success must leave the error empty, so this also checks that the iwad case opens.
    EXPECT_EQ(wad.error(), c.error);
    if (wad.ok()) {
      EXPECT_TRUE(wad->Iwad());
    }
  }

  // A lump that lies past the end is found but not read.
  const auto outside = with(12 + 768, 1 << 20);
  // The entry at 780 begins with the lump's offset. The directory itself still fits, so Open must
  // succeed.
  SpanSource source(outside);
  const auto wad = WadDirectory::Open("w.wad", source);
  ASSERT_TRUE(wad.ok());
  const auto entry = wad->FindLast("PLAYPAL");
  ASSERT_TRUE(entry.ok() && entry->has_value());
  EXPECT_FALSE(wad->LiesInside(**entry));
  EXPECT_EQ(wad->Read(**entry, 768).error(), "w.wad: damaged WAD: a lump lies outside the file");
}

}  // namespace
}  // namespace tintmill

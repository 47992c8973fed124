// Exports that add extra colour maps and a TRANMAP, and the tranmap command's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "cli/export.h"
#include "cli/tranmap_command.h"
#include "export_folder.h"
#include "files/wad_export.h"
#include "tables/tranmap.h"

namespace tintmill::cli {
namespace {

struct Entry {
  std::string name;
  std::vector<std::uint8_t> data;  // the recorded size's bytes, signature included
};

std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A PWAD read back by its header and directory alone.
std::vector<Entry> ReadWad(const std::vector<std::uint8_t>& wad) {
  std::vector<Entry> entries;
  EXPECT_EQ(std::string(wad.begin(), wad.begin() + 4), "PWAD");
  const int count = Int32At(wad, 4);
  const std::size_t directory = Int32At(wad, 8);
  EXPECT_EQ(wad.size(), directory + 16 * count);
  for (int i = 0; i < count; ++i) {
    const std::size_t at = directory + 16 * i;
    const std::size_t offset = Int32At(wad, at), size = Int32At(wad, at + 4);
    std::string name(reinterpret_cast<const char*>(wad.data() + at + 8), 8);
    name = name.substr(0, name.find('\0'));
    entries.push_back({name, std::vector<std::uint8_t>(wad.begin() + offset, wad.begin() + offset + size)});
  }
  return entries;
}

// PLAYPAL or COLORMAP: the table, then the program's signature.
std::vector<std::uint8_t> Signed(const Entry& entry, std::size_t size) {
  EXPECT_EQ(entry.data.size(), size + LumpTrailer().size()) << entry.name;
  return std::vector<std::uint8_t>(entry.data.begin(), entry.data.begin() + std::min(size, entry.data.size()));
}

// Every other table: its standard size exactly, the only size the engines take.
const std::vector<std::uint8_t>& Table(const Entry& entry, std::size_t size) {
  EXPECT_EQ(entry.data.size(), size) << entry.name;
  return entry.data;
}

using TablesExport = ExportFolder;

// The two-lump export of the shipped data, pinned by its bytes as they were before the
// writer learnt other lumps: any list of lumps leaves this file as it was.
TEST_F(TablesExport, TwoLumpExportIsUnchanged) {
  ExportOptions options = Options("default.wad");
  options.DataDir = TINTMILL_SOURCE_DATA_DIR;
  ASSERT_TRUE(RunExport(options, {}).ok());
  const auto bytes = test::ReadBytes(dir / "default.wad");
  EXPECT_EQ(bytes.size(), 19636u);
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  EXPECT_EQ(hash, 0xd08c7059c72b4dcbull);
}

TEST_F(TablesExport, ExtraMapsBetweenMarkersThenTranMap) {
  ASSERT_TRUE(RunExport(Options("plain.wad"), {}).ok());
  ExportOptions options = Options("all.wad");
  options.ColourMaps = {{"FOGMAP", {{0, 0, 0}, std::nullopt}},
                        {"WATERMAP", {{16, 32, 64}, MapTint{{32, 64, 160}, 35}}}};
  options.TranMap = BlendSettings{Blend::Alpha, 50, false};
  std::filesystem::create_directory(dir / "lumps");
  options.LumpsDir = dir / "lumps";
  const ExportResult result = RunExport(options, {});
  ASSERT_TRUE(result.ok()) << result.error();

  const auto plain = ReadWad(test::ReadBytes(dir / "plain.wad"));
  const auto all = ReadWad(test::ReadBytes(dir / "all.wad"));
  std::vector<std::string> names;
  for (const Entry& e : all) names.push_back(e.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"PLAYPAL", "COLORMAP", "C_START", "FOGMAP", "WATERMAP", "C_END", "TRANMAP"}));
  EXPECT_EQ(all[0].data, plain[0].data);  // PLAYPAL and COLORMAP as without the extras
  EXPECT_EQ(all[1].data, plain[1].data);
  EXPECT_TRUE(all[2].data.empty());
  EXPECT_TRUE(all[5].data.empty());

  const auto colormap = Signed(all[1], 8704);
  const auto fog = Table(all[3], 8704);
  // Fading to black as the main maps do: maps 1..31 equal COLORMAP's; 32 is its
  // invulnerability map; 33 is black: the first of the darkest base colours.
  EXPECT_TRUE(std::equal(fog.begin() + 256, fog.begin() + 32 * 256, colormap.begin() + 256));
  EXPECT_TRUE(std::equal(fog.begin() + 32 * 256, fog.begin() + 33 * 256, colormap.begin() + 32 * 256));
  const auto playpal = Signed(all[0], 10752);
  auto brightness = [&](int c) {
    return playpal[3 * c] * playpal[3 * c] + playpal[3 * c + 1] * playpal[3 * c + 1] +
           playpal[3 * c + 2] * playpal[3 * c + 2];
  };
  int black = 0;
  for (int c = 1; c < 256; ++c)
    if (brightness(c) < brightness(black)) black = c;
  EXPECT_EQ(std::count(fog.begin() + 33 * 256, fog.end(), black), 256);
  const auto water = Table(all[4], 8704);
  EXPECT_NE(water, fog);
  EXPECT_TRUE(std::equal(water.begin() + 32 * 256, water.end(), fog.begin() + 32 * 256));

  // The raw lumps beside: each table as in the PWAD.
  EXPECT_EQ(test::ReadBytes(dir / "lumps" / "WATERMAP.lmp"), water);
  EXPECT_EQ(test::ReadBytes(dir / "lumps" / "TRANMAP.lmp"), Table(all[6], 65536));
}

// A PK3 holds the PWAD's tables raw, where ZDoom-family ports look for them; unzip agrees.
TEST_F(TablesExport, Pk3HoldsTheSameTables) {
  ExportOptions options = Options("w.wad");
  options.ColourMaps = {{"WATERMAP", {{16, 32, 64}, MapTint{{32, 64, 160}, 35}}}};
  options.TranMap = BlendSettings{};
  ASSERT_TRUE(RunExport(options, {}).ok());
  options.Out = dir / "all.PK3";
  const ExportResult result = RunExport(options, {});
  ASSERT_TRUE(result.ok()) << result.error();

  const auto wad = ReadWad(test::ReadBytes(dir / "w.wad"));
  const std::string listing = dir.path().string() + "/listing.txt";
  ASSERT_EQ(std::system(("unzip -t '" + (dir / "all.PK3").string() + "' > '" + listing + "' 2>&1").c_str()), 0);
  const struct {
    const char* path;
    std::size_t lump, size;
    bool signedInWad;
  } expected[] = {{"PLAYPAL.lmp", 0, 10752, true},
                  {"COLORMAP.lmp", 1, 8704, true},
                  {"colormaps/WATERMAP.lmp", 3, 8704, false},
                  {"TRANMAP.lmp", 5, 65536, false}};
  const auto tested = test::ReadBytes(listing);
  const std::string text(tested.begin(), tested.end());
  for (const auto& e : expected) {
    EXPECT_NE(text.find(std::string("testing: ") + e.path), std::string::npos) << text;
    const std::string extracted = (dir / "x.lmp").string();
    ASSERT_EQ(std::system(
                  ("unzip -p '" + (dir / "all.PK3").string() + "' '" + e.path + "' > '" + extracted + "'").c_str()),
              0);
    EXPECT_EQ(test::ReadBytes(extracted), e.signedInWad ? Signed(wad[e.lump], e.size) : Table(wad[e.lump], e.size))
        << e.path;
  }
  EXPECT_NE(text.find("No errors detected"), std::string::npos) << text;
}

// --fullbright entries stay themselves in an extra map's fade maps as in COLORMAP's.
TEST_F(TablesExport, FullbrightEntriesStayThemselvesInExtraMaps) {
  ExportOptions options = Options("f.wad");
  options.ColourMaps = {{"FOGMAP", {{128, 128, 128}, std::nullopt}}};
  options.Fullbright.set(5);
  options.Fullbright.set(200);
  ASSERT_TRUE(RunExport(options, {}).ok());
  const auto fog = Table(ReadWad(test::ReadBytes(dir / "f.wad"))[3], 8704);
  for (int map = 0; map < 32; ++map) {
    EXPECT_EQ(fog[map * 256 + 5], 5) << map;
    EXPECT_EQ(fog[map * 256 + 200], 200) << map;
  }
}

TEST_F(TablesExport, Pk3FailureWritesNothing) {
  ExportOptions options = Options("no/such/folder/all.pk3");
  EXPECT_FALSE(RunExport(options, {}).ok());
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(TablesExport, TranMapCommandWritesTheSameTableRawOrInAPwad) {
  ExportOptions exported = Options("e.wad");
  exported.TranMap = BlendSettings{};
  ASSERT_TRUE(RunExport(exported, {}).ok());
  const auto table = Table(ReadWad(test::ReadBytes(dir / "e.wad")).back(), 65536);

  ExportOptions raw = Options("t.LMP");
  raw.TranMap = BlendSettings{};
  ASSERT_TRUE(RunTranMap(raw, {}).ok());
  EXPECT_EQ(test::ReadBytes(dir / "t.LMP"), table);

  ExportOptions wad = Options("t.wad");
  wad.TranMap = BlendSettings{};
  wad.TranMapLump = "TINTTAB";
  ASSERT_TRUE(RunTranMap(wad, {}).ok());
  const auto entries = ReadWad(test::ReadBytes(dir / "t.wad"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "TINTTAB");
  EXPECT_EQ(Table(entries[0], 65536), table);

  // --no-signature is accepted and changes nothing: the table never has one.
  wad.NoSignature = true;
  ASSERT_TRUE(RunTranMap(wad, {}).ok());
  const auto bare = ReadWad(test::ReadBytes(dir / "t.wad"));
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].data, table);
}

// Boom's linedef 260 and crispy-doom take a translucency table only at 65536 bytes, and
// Hexen copies a fade table into a buffer of COLORMAP's size: every table but PLAYPAL and
// COLORMAP is at its standard size in every PWAD; those two keep the signature unless
// --no-signature.
TEST_F(TablesExport, EveryTableButPlaypalAndColormapIsAtItsStandardSize) {
  for (const bool bare : {false, true}) {
    ExportOptions options = Options("sizes.wad");
    options.ColourMaps = {{"FOGMAP", {{128, 128, 128}, std::nullopt}}};
    options.TranMap = BlendSettings{Blend::Additive, 50, false};
    options.TranMapLump = "TRANADD";
    options.NoSignature = bare;
    ASSERT_TRUE(RunExport(options, {}).ok());
    const std::size_t signature = bare ? 0 : LumpTrailer().size();
    std::vector<std::pair<std::string, std::size_t>> sizes;
    for (const Entry& e : ReadWad(test::ReadBytes(dir / "sizes.wad"))) sizes.emplace_back(e.name, e.data.size());
    EXPECT_EQ(sizes, (std::vector<std::pair<std::string, std::size_t>>{{"PLAYPAL", 10752 + signature},
                                                                       {"COLORMAP", 8704 + signature},
                                                                       {"C_START", 0},
                                                                       {"FOGMAP", 8704},
                                                                       {"C_END", 0},
                                                                       {"TRANADD", 65536}}))
        << (bare ? "--no-signature" : "signed");
  }
  ExportOptions named = Options("tranadd.wad");
  named.TranMap = BlendSettings{Blend::Additive, 50, false};
  named.TranMapLump = "TRANADD";
  ASSERT_TRUE(RunTranMap(named, {}).ok());
  const auto entries = ReadWad(test::ReadBytes(dir / "tranadd.wad"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "TRANADD");
  EXPECT_EQ(entries[0].data.size(), 65536u);
}

TEST_F(TablesExport, TranMapCommandFailureLeavesTheFile) {
  test::WriteBytes(dir / "t.lmp", {1, 2});
  ExportOptions options = Options("t.lmp");
  options.TranMap = BlendSettings{};
  options.DataDir = dir / "none";
  EXPECT_FALSE(RunTranMap(options, {}).ok());
  EXPECT_EQ(test::ReadBytes(dir / "t.lmp"), (std::vector<std::uint8_t>{1, 2}));
}

}  // namespace
}  // namespace tintmill::cli

// export --into MOD: the tables written inside a mod's own PWAD or PK3, in place of those it
// has, every other lump or entry kept; refusals and damaged mods leave MOD as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/pk3.h"
#include "formats/pwad.h"
#include "formats/wad_directory.h"
#include "support/data_folder.h"
#include "support/run_cli.h"
#include "support/zip_read.h"

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;
using testing::RunCli;

// The pattern depends on seed and index alone: byte i is seed * 37 + i * 11, cut to eight bits.
// Seed 1 starts 37, 48, 59 and seed 2 starts 74, 85, 96. The small seeds used below differ from
// each other at every index, so bytes that end up under the wrong name show. A shorter run is also
// the beginning of a longer one with the same seed, which the base palette test relies on.
std::vector<std::uint8_t> SeededBytes(std::size_t size, int seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed * 37 + i * 11);
  return bytes;
}

// Every lump of a WAD, name and bytes, in directory order.
std::vector<Lump> ReadWad(const std::vector<std::uint8_t>& wad) {
  SpanSource source(wad);
  auto directory = WadDirectory::Open("wad", source);
  std::vector<Lump> lumps;
  // An unreadable directory is recorded as a failure and gives an empty list, so the calling test
  // carries on to its own checks.
  if (!directory.ok()) {
    ADD_FAILURE() << directory.error();
    return lumps;
  }
  EXPECT_TRUE(directory
                  ->Walk([&](const WadEntry& entry) {
                    std::string name(entry.Name.begin(), entry.Name.end());
                    // A WAD stores a name in eight bytes, padded with NULs when it is shorter, so
                    // the name is cut at the first NUL. A full one such as WATERMAP has none: find
                    // returns npos and substr then keeps all eight letters.
                    lumps.push_back({name.substr(0, name.find('\0')),
                                     *directory->Read(entry, static_cast<std::uint64_t>(entry.Size))});
                  })
                  .ok());
  return lumps;
}

// Every file of a PK3, path and unpacked bytes, in directory order.
std::vector<PackedFile> ReadPk3(const std::vector<std::uint8_t>& bytes) {
  std::vector<PackedFile> files;
  for (test::ZipEntry& entry : test::UnpackZip(bytes).entries) files.push_back({entry.path, std::move(entry.data)});
  return files;
}

// Both the reference export and the export into a mod get these, so the same tables are built and
// only the place they are written to differs. WATERMAP is given before FOGMAP, and the expected
// orders below list them that way round.
const std::vector<std::string> kTableOptions = {"--data",
                                                "data",
                                                "--tranmap",
                                                "50",
                                                "--quiet",
                                                "--colormap",
                                                "WATERMAP=fade:#102040",
                                                "--colormap",
                                                "FOGMAP=fade:#808080,tint:#204060@30"};

// Compares a mod after export --into with a plain export made from the same options. The reference
// goes to a file of its own in the test's folder, so the expected tables come from the exporter
// itself and no table bytes are spelled out here.
class ExportInto : public test::DataFolderTest {
 protected:
  // Runs export with the table options and `args`; expects success.
  void Export(std::vector<std::string> args) const {
    args.insert(args.begin(), "export");
    // The caller's arguments come right after the command name and the shared options follow them,
    // as in "export --into Mod.WAD --data data ...". The list is taken by value, so this does not
    // touch the caller's own.
    args.insert(args.end(), kTableOptions.begin(), kTableOptions.end());
    const auto run = RunCli(dir, args);
    // ASSERT_EQ needs a function that returns void, and it leaves only Export: the test that
    // called it goes on after a failed run.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
  }

  // The tables `export OUT` writes with the same options, by lump name.
  std::vector<Lump> ReferenceLumps() const {
    Export({"reference.wad"});
    return ReadWad(ReadBytes(dir / "reference.wad"));
  }
  std::vector<PackedFile> ReferenceFiles() const {
    Export({"reference.pk3"});
    return ReadPk3(ReadBytes(dir / "reference.pk3"));
  }
};

// Finds the first item with this name, in a list of lumps or of packed files. The two types call
// the field Name and Path, so the choice is made at compile time: the branch for the other type is
// not instantiated and need not compile. A miss is recorded as a failure, and the first item
// stands in because a reference has to be returned.
template <typename Item>
const Item& Named(const std::vector<Item>& items, const std::string& name) {
  for (const Item& item : items) {
    if constexpr (std::is_same_v<Item, Lump>) {
      if (item.Name == name) return item;
    } else {
      if (item.Path == name) return item;
    }
  }
  ADD_FAILURE() << "no " << name;
  return items.front();
}

// Each case rewrites a mod, then checks the order of the names, the bytes of each lump and a
// second run. The extension is in capitals, so Mod.WAD must be recognised whatever its case.
TEST_F(ExportInto, AWadKeepsEveryLumpAndGetsTheTablesWhereEnginesLook) {
  const std::vector<Lump> reference = ReferenceLumps();
  // A mod with a map, sprites, flats, a sound and a demo; one with its own palette and
  // colour-map pair, one with neither (the tables then go after its last lump as export
  // lays them out).
  const std::vector<Lump> common = {{"MAP01", {}},
                                    {"THINGS", SeededBytes(40, 1)},
                                    {"LINEDEFS", SeededBytes(56, 2)},
                                    {"S_START", {}},
                                    {"TROOA1", SeededBytes(300, 3)},
                                    {"S_END", {}},
                                    {"FF_START", {}},
                                    {"FLOOR0_1", SeededBytes(4096, 4)},
                                    {"FF_END", {}},
                                    {"DSPISTOL", SeededBytes(900, 5)},
                                    {"DEMO1", SeededBytes(77, 6)}};
  std::vector<Lump> own = common;
  // Index 6 lies between S_END and FF_START. A replaced PLAYPAL has to stay there instead of
  // moving next to the new COLORMAP at the end.
  own.insert(own.begin() + 6, {"PLAYPAL", SeededBytes(10752, 7)});
  // This puts a colour-map section just before DEMO1. FOGMAP, which the mod lacks, must join it
  // after WATERMAP and not open a second C_START and C_END pair. The 15 lumps become 18 with
  // FOGMAP, COLORMAP and TRANMAP.
  own.insert(own.end() - 1, {{"C_START", {}}, {"WATERMAP", SeededBytes(8704, 8)}, {"C_END", {}}});
  const struct {
    std::vector<Lump> mod;
    std::vector<std::string> names;  // after the rewrite
  } cases[] = {
      {own,
       {"MAP01", "THINGS", "LINEDEFS", "S_START", "TROOA1", "S_END", "PLAYPAL", "FF_START", "FLOOR0_1", "FF_END",
        "DSPISTOL", "C_START", "WATERMAP", "FOGMAP", "C_END", "DEMO1", "COLORMAP", "TRANMAP"}},
      {common,
       {"MAP01", "THINGS", "LINEDEFS", "S_START", "TROOA1", "S_END", "FF_START", "FLOOR0_1", "FF_END", "DSPISTOL",
        "DEMO1", "PLAYPAL", "COLORMAP", "C_START", "WATERMAP", "FOGMAP", "C_END", "TRANMAP"}},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "Mod.WAD", BuildPwad(c.mod, ""));
    Export({"--into", "Mod.WAD"});
    const auto first = ReadBytes(dir / "Mod.WAD");
    const std::vector<Lump> lumps = ReadWad(first);
    std::vector<std::string> names;
    for (const Lump& lump : lumps) {
      names.push_back(lump.Name);
      bool kept = false;
      for (const Lump& old : c.mod) {
        // PLAYPAL and WATERMAP are replaced, so the mod's old bytes are not what to expect even
        // where it has them. Skipping them leaves kept false and sends them to the reference
        // below.
        if (old.Name != lump.Name || old.Name == "PLAYPAL" || old.Name == "WATERMAP") continue;
        EXPECT_EQ(lump.Data, old.Data) << lump.Name;
        kept = true;
      }
      if (!kept) {
        // Reached by replaced tables and by lumps the mod did not have. For the mod without colour
        // maps that includes the C_START and C_END markers, which the reference has to contain as
        // well.
        EXPECT_EQ(lump.Data, Named(reference, lump.Name).Data) << lump.Name;
      }
    }
    EXPECT_EQ(names, c.names);
    // Every table but PLAYPAL and COLORMAP at its standard size, as the engines take them.
    for (const auto& [name, size] : {std::pair{"WATERMAP", 8704u}, {"FOGMAP", 8704u}, {"TRANMAP", 65536u}})
      EXPECT_EQ(Named(lumps, name).Data.size(), size) << name;
    // The same settings again: the same bytes.
    Export({"--into", "Mod.WAD"});
    // The mod now holds the complete set, so this run must replace what the first one added. A
    // second TRANMAP at the end, for instance, would change the bytes.
    EXPECT_EQ(ReadBytes(dir / "Mod.WAD"), first);
  }
}

TEST_F(ExportInto, APk3KeepsEveryEntryAndGetsTheTablesWhereEnginesLook) {
  const std::vector<PackedFile> reference = ReferenceFiles();
  // The palette has a lower-case name and sits in a filter folder, yet it counts as the mod's
  // PLAYPAL: it is replaced under its own path, and no PLAYPAL.lmp is added at the top. The mod
  // has no COLORMAP.lmp, FOGMAP.lmp or TRANMAP.lmp, so those are new entries.
  const std::vector<PackedFile> mod = {{"maps/MAP01.wad", SeededBytes(3000, 1)},
                                       {"sprites/TROOA1.lmp", SeededBytes(300, 2)},
                                       {"filter/doom.id/playpal.lmp", SeededBytes(10752, 3)},
                                       {"colormaps/WATERMAP.lmp", SeededBytes(8704, 4)},
                                       {"sounds/DSPISTOL.lmp", SeededBytes(900, 5)},
                                       // Named like tables but no raw lumps: kept as they are.
                                       {"docs/COLORMAP.txt", SeededBytes(40, 6)},
                                       {"source/PLAYPAL.png", SeededBytes(60, 7)}};
  WriteBytes(dir / "mod.pk3", *BuildPk3(mod, "the mod's comment"));
  Export({"--into", "mod.pk3"});
  const auto first = ReadBytes(dir / "mod.pk3");
  const std::vector<PackedFile> files = ReadPk3(first);
  // The first text is the path expected at that position, the second the reference entry its bytes
  // must equal. An empty second text means the mod's own bytes are kept. Seven old entries and
  // three new ones make ten.
  const std::vector<std::pair<std::string, std::string>> expected = {{"maps/MAP01.wad", ""},
                                                                     {"sprites/TROOA1.lmp", ""},
                                                                     {"filter/doom.id/playpal.lmp", "PLAYPAL.lmp"},
                                                                     {"colormaps/WATERMAP.lmp",
                                                                      "colormaps/WATERMAP.lmp"},
                                                                     {"sounds/DSPISTOL.lmp", ""},
                                                                     {"docs/COLORMAP.txt", ""},
                                                                     {"source/PLAYPAL.png", ""},
                                                                     {"COLORMAP.lmp", "COLORMAP.lmp"},
                                                                     {"colormaps/FOGMAP.lmp", "colormaps/FOGMAP.lmp"},
                                                                     {"TRANMAP.lmp", "TRANMAP.lmp"}};
  // The loop indexes expected by the position in files, so a different count has to stop the test
  // here.
  ASSERT_EQ(files.size(), expected.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].Path, expected[i].first);
    const auto& want = expected[i].second.empty() ? Named(mod, files[i].Path).Data
                                                  : Named(reference, expected[i].second).Data;
    EXPECT_EQ(files[i].Data, want) << files[i].Path;
  }
  Export({"--into", "mod.pk3"});
  EXPECT_EQ(ReadBytes(dir / "mod.pk3"), first);
}

// The mod is input and output of one run, so its palette must be read before the new file takes
// its place. The shared table options are left out, which is why two lumps are expected: the
// replaced PLAYPAL and an added COLORMAP.
TEST_F(ExportInto, MayReadItsBasePaletteFromTheModAndWritesTheOtherFilesWithIt) {
  WriteBytes(dir / "mod.wad", BuildPwad(std::vector<Lump>{{"PLAYPAL", SeededBytes(10752, 9)}}, ""));
  fs::create_directory(dir / "L");
  const auto run = RunCli(dir, {"export", "--into", "mod.wad", "--base-wad", "mod.wad", "--data", "data", "--lumps",
                                "L", "--no-signature"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Lump> lumps = ReadWad(ReadBytes(dir / "mod.wad"));
  ASSERT_EQ(lumps.size(), 2u);
  // The files in L and the lumps in the mod must hold the same tables, although the mod's palette
  // changes during the run.
  EXPECT_EQ(lumps[0].Data, ReadBytes(dir / "L" / "PLAYPAL.lmp"));
  EXPECT_EQ(lumps[1].Data, ReadBytes(dir / "L" / "COLORMAP.lmp"));
  // Palette 0 is the mod's own base palette.
  EXPECT_TRUE(std::equal(lumps[0].Data.begin(), lumps[0].Data.begin() + 768, SeededBytes(768, 9).begin()));
}

TEST_F(ExportInto, WhatCannotBeRewrittenIsRefusedAndLeftAsItWas) {
  const std::vector<std::uint8_t> wad =
      BuildPwad(std::vector<Lump>{{"THINGS", SeededBytes(40, 1)}, {"DSPISTOL", SeededBytes(9, 2)}}, "");
  std::vector<std::uint8_t> iwad = wad;
  iwad[0] = 'I';
  std::vector<std::uint8_t> outside = wad;
  // The last 16 bytes are DSPISTOL's directory entry: offset in bytes 0 to 3, size in 4 to 7, then
  // the name. Byte 6 is the third of the little-endian size, so 9 becomes 9 + 0x7F0000 = 8323081,
  // far more than the file holds.
  outside[wad.size() - 16 + 6] = 0x7F;  // DSPISTOL's size runs past the end
  std::vector<std::uint8_t> directory = wad;
  // Byte 4 is the low byte of the header's lump count, which goes from 2 to 200, the number the
  // message quotes.
  directory[4] = 200;  // more lumps than the directory holds
  std::vector<std::uint8_t> pk3 = *BuildPk3({{"A.lmp", SeededBytes(50, 3)}}, "");
  std::vector<std::uint8_t> pk3Outside = pk3;
  // A zip's end record is 22 bytes with the directory offset at byte 16, which is 6 before the end
  // when no comment follows. Two of its four bytes are enough for an archive this small.
  const std::size_t central = pk3[pk3.size() - 6] | (pk3[pk3.size() - 5] << 8);  // the end record's directory offset
  // The local header's offset is at byte 42 of a central directory entry. Setting its top byte
  // moves it to at least 0x70000000.
  pk3Outside[central + 42 + 3] = 0x70;  // its only entry's local header lies past the end
  fs::create_directory(dir / "L");
  const struct {
    std::string mod;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> args;
    // In these cases 1 means that a file was refused and 2 that the command line was.
    int status;
    std::string line;
  } cases[] = {
      {"mod.wad", iwad, {}, 1, "mod.wad: is an IWAD, which is not rewritten: write a PWAD to load beside it"},
      {"mod.wad",
       {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'a', 'd', '!', '\n'},
       {},
       1,
       "mod.wad: not a WAD file (no IWAD or PWAD header)"},
      {"mod.wad", outside, {}, 1, "mod.wad: damaged WAD: lump 1 (DSPISTOL) lies outside the file"},
      {"mod.wad", directory, {}, 1, "mod.wad: damaged WAD: its directory of 200 lumps lies outside the file"},
      {"mod.pk3", wad, {}, 1, "mod.pk3: not a PK3 (no zip directory at its end)"},
      {"mod.pk3", pk3Outside, {}, 1, "mod.pk3: damaged zip archive: entry A.lmp lies outside the file"},
      {"mod.wad", wad, {"OUT.wad"}, 2, "--into MOD takes the place of OUT: give one of them (see tintmill-cli --help)"},
      {"mod.wad",
       wad,
       {"--save-settings", "mod.wad"},
       2,
       "--save-settings mod.wad is the same file as --into mod.wad; nothing was written (see tintmill-cli --help)"},
      {"mod.wad",
       wad,
       {"--base-wad", "data/tintmill.dat"},
       1,
       "data/tintmill.dat: not a WAD file (no IWAD or PWAD header)"},
  };
  for (const auto& c : cases) {
    // The file is written afresh for each case. The format follows from the name, so the WAD bytes
    // saved as mod.pk3 are refused as no PK3.
    WriteBytes(dir / c.mod, c.bytes);
    std::vector<std::string> args = {"export", "--into", c.mod, "--data", "data", "--lumps", "L"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = RunCli(dir, args);
    EXPECT_EQ(run.status, c.status) << c.line;
    // The whole error output is compared, so a second message or a stray warning fails the case
    // too.
    EXPECT_EQ(run.err, "tintmill-cli: " + c.line + "\n");
    EXPECT_EQ(ReadBytes(dir / c.mod), c.bytes) << c.line;
    EXPECT_FALSE(fs::exists(dir / "L" / "PLAYPAL.lmp")) << c.line;  // nothing of the set is written
  }
  // No mod.lmp exists here. The complaint is about the extension, so the name is judged before the
  // file is opened.
  const auto wrongName = RunCli(dir, {"export", "--into", "mod.lmp", "--data", "data"});
  EXPECT_EQ(wrongName.status, 2);
  EXPECT_EQ(wrongName.err,
            "tintmill-cli: --into mod.lmp: a mod is a .wad or .pk3 (.zip) file (see tintmill-cli --help)\n");
}

}  // namespace
}  // namespace tintmill::cli

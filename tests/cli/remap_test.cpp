// remap IN OUT: a mod's graphics rewritten for the base palette, every other byte kept, the
// tables placed as export --into places them; a WAD read back by its directory, a PK3 by
// libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "cli/extra_tables.h"
#include "cli/remap_command.h"
#include "export_folder.h"
#include "files/wad_export.h"
#include "formats/pk3.h"
#include "formats/pwad.h"
#include "formats/wad_directory.h"
#include "support/picture_bytes.h"
#include "support/run_cli.h"

namespace tintmill::cli {
namespace {

using test::PictureBytes;
using test::PictureColumn;

PalEntry Colour(int red, int green, int blue) {
  return {static_cast<std::int16_t>(red), static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue), 0};
}

// 256 different colours.
BasePalette Distinct() {
  BasePalette palette;
  // Red alone is i, so no two entries can be equal, however green and blue wrap: entry 40 is (40,
  // 24, 13), from 280 less 256 and 525 less 512.
  for (int i = 0; i < kColours; ++i) palette[i] = Colour(i, (i * 7) & 255, (i * 13 + 5) & 255);
  return palette;
}

// Puts the colour of index i at 255 - i, so with distinct colours each has exactly one match and
// the expected index is known without a search.
BasePalette Reversed(const BasePalette& palette) {
  BasePalette reversed;
  for (int i = 0; i < kColours; ++i) reversed[i] = palette[kColours - 1 - i];
  return reversed;
}

// Few colours, many of them equally near any target.
BasePalette Coarse() {
  BasePalette palette;
  // Each channel takes two bits of the index as 0, 85, 170 or 255, so there are 64 colours and
  // each stands at four indices 64 apart. Entries 27 and 91 are both (255, 170, 85).
  for (int i = 0; i < kColours; ++i) palette[i] = Colour(i % 4 * 85, i / 4 % 4 * 85, i / 16 % 4 * 85);
  return palette;
}

// Repeats the one palette kPalettes times as red, green and blue bytes, so the result serves both
// as the PLAYPAL of a mod and as a palette file to remap to.
std::vector<std::uint8_t> LumpOf(const BasePalette& palette) {
  std::vector<std::uint8_t> bytes;
  for (int p = 0; p < kPalettes; ++p)
    for (const PalEntry& e : palette)
      for (int channel : {e.Red, e.Green, e.Blue}) bytes.push_back(static_cast<std::uint8_t>(channel));
  return bytes;
}

// A sprite holding every index once, in two columns of two posts.
std::vector<PictureColumn> EveryIndex() {
  std::vector<PictureColumn> columns(2);
  for (int c = 0; c < 2; ++c)
    for (int p = 0; p < 2; ++p) {
      // The second post starts at 70, past the 64 pixels of the first, so a gap keeps the two
      // apart.
      test::Post post{static_cast<std::uint8_t>(p * 70), {}};
      for (int k = 0; k < 64; ++k) post.Pixels.push_back(static_cast<std::uint8_t>(c * 128 + p * 64 + k));
      columns[c].push_back(post);
    }
  return columns;
}

// Builds the expected picture. It works on a copy, so the caller's columns stay as they were, and
// changes pixels only, leaving the start of each post.
std::vector<PictureColumn> Through(std::vector<PictureColumn> columns, const ColourMap& table) {
  for (auto& column : columns)
    for (auto& post : column)
      for (std::uint8_t& pixel : post.Pixels) pixel = table[pixel];
  return columns;
}

// For data that is nothing but indices, such as a flat; on a whole picture lump it would change
// offsets and post frames as well.
std::vector<std::uint8_t> Through(std::vector<std::uint8_t> bytes, const ColourMap& table) {
  for (std::uint8_t& byte : bytes) byte = table[byte];
  return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// 4096 bytes are the 64 by 64 pixels of a flat. As 5 is odd, the wrapped products run through all
// 256 values before repeating, so each index occurs 16 times.
std::vector<std::uint8_t> Flat() {
  std::vector<std::uint8_t> flat(4096);
  for (std::size_t i = 0; i < flat.size(); ++i) flat[i] = static_cast<std::uint8_t>(i * 5);
  return flat;
}

// Reads a WAD into a map by lump name. Of lumps with the same name the map keeps the last, while
// order, when given, gets every name in directory order. A WAD that doesn't open fails the test
// and gives an empty map.
std::map<std::string, std::vector<std::uint8_t>> WadLumps(const std::vector<std::uint8_t>& wad,
                                                          std::vector<std::string>* order = nullptr) {
  std::map<std::string, std::vector<std::uint8_t>> lumps;
  SpanSource source(wad);
  const auto directory = WadDirectory::Open("out", source);
  EXPECT_TRUE(directory.ok()) << directory.error();
  if (!directory.ok()) return lumps;
  const Result walked = directory->Walk([&](const WadEntry& entry) {
    const std::string name(entry.Name.begin(), std::find(entry.Name.begin(), entry.Name.end(), 0));
    lumps[name] = *directory->Read(entry, entry.Size);
    if (order) order->push_back(name);
  });
  EXPECT_TRUE(walked.ok());
  return lumps;
}

// Adds to ExportFolder what a remap needs: options with IN set, palette files to remap from or to,
// and the tables of a plain export to compare with.
class Remap : public ExportFolder {
 protected:
  ExportOptions RemapOptions(const std::string& in, const std::string& out) const {
    ExportOptions options = Options(out);
    options.In = dir / in;
    return options;
  }

  void WritePalette(const std::string& name, const BasePalette& palette) const {
    test::WriteBytes(dir / name, LumpOf(palette));
  }

  // The tables export writes for these options, each lump with its trailer.
  std::vector<std::uint8_t> Exported(const ExportOptions& options, const char* lump) const {
    // A copy with another OUT, so the remap's result is not overwritten; the base and other
    // settings stay, which makes the tables comparable. Each call runs a whole export again, and
    // at() throws if the lump is missing.
    ExportOptions plain = options;
    plain.Out = dir / "plain.wad";
    EXPECT_TRUE(RunExport(plain, {}).ok());
    return WadLumps(test::ReadBytes(plain.Out)).at(lump);
  }
};

// Every index of the old palette sits elsewhere in the new one: each pixel takes the index
// that shows its old colour; headers, offsets, post frames, maps, sounds and texture
// definitions stay byte for byte; PLAYPAL is the new one and COLORMAP is added.
TEST_F(Remap, OldColoursAtOtherIndicesShowTheirOldColour) {
  WritePalette("old.lmp", Distinct());
  WritePalette("new.lmp", Reversed(Distinct()));
  ColourMap reversal;
  // Entry i of the old palette is entry 255 - i of the new one: pixel 1 becomes 254, and 250
  // becomes 5.
  for (int i = 0; i < kColours; ++i) reversal[i] = static_cast<std::uint8_t>(255 - i);

  const std::vector<PictureColumn> title = {{{0, {1, 2, 3}}}, {{2, {250, 251}}}};
  // Some lumps look like graphics and must not be touched: THINGS, after MAP01, and DEMO1 hold
  // valid picture bytes, and DSPISTOL has the length of a flat. Content alone therefore can't
  // decide what is translated. BROKEN is the opposite, a lump between the sprite markers that is
  // no picture.
  const std::vector<Lump> in = {
      {"PLAYPAL", LumpOf(Coarse())},  // --from wins over it
      {"TITLEPIC", PictureBytes(5, title)},
      {"S_START", {}},
      {"SPRTA1", PictureBytes(200, EveryIndex())},
      {"BROKEN", Text("no picture")},
      {"S_END", {}},
      {"F_START", {}},
      {"FLAT1", Flat()},
      {"F_END", {}},
      {"MAP01", {}},
      {"THINGS", PictureBytes(5, title)},
      {"PNAMES", {1, 0, 0, 0, 'W', 'A', 'L', 'L', '1', 0, 0, 0}},
      {"TEXTURE1", Text("a texture definition")},
      {"DSPISTOL", Flat()},
      {"DEMO1", PictureBytes(5, title)},
  };
  test::WriteBytes(dir / "mod.wad", BuildPwad(in, ""));
  ExportOptions options = RemapOptions("mod.wad", "out.wad");
  options.From = dir / "old.lmp";
  options.Base = BaseSource{BaseFormat::Lump, dir / "new.lmp"};
  const ExportResult result = RunRemap(options, {});
  ASSERT_TRUE(result.ok()) << result.error();

  std::vector<std::string> order;
  const auto out = WadLumps(test::ReadBytes(dir / "out.wad"), &order);
  std::vector<std::string> expectedOrder;
  // PLAYPAL is replaced in its place; IN has no COLORMAP, so that one goes to the end.
  for (const Lump& lump : in) expectedOrder.push_back(lump.Name);
  expectedOrder.push_back("COLORMAP");
  EXPECT_EQ(order, expectedOrder);
  EXPECT_EQ(out.at("TITLEPIC"), PictureBytes(5, Through(title, reversal)));
  EXPECT_EQ(out.at("SPRTA1"), PictureBytes(200, Through(EveryIndex(), reversal)));
  EXPECT_EQ(out.at("FLAT1"), Through(Flat(), reversal));
  for (const Lump& lump : in) {
    if (lump.Name != "TITLEPIC" && lump.Name != "SPRTA1" && lump.Name != "FLAT1" && lump.Name != "PLAYPAL") {
      EXPECT_EQ(out.at(lump.Name), lump.Data) << lump.Name;
    }
  }
  EXPECT_EQ(out.at("PLAYPAL"), Exported(options, "PLAYPAL"));
  EXPECT_EQ(out.at("COLORMAP"), Exported(options, "COLORMAP"));

  ASSERT_EQ(result->leftWarnings.size(), 1u);
  // The number comes from reading the text as a picture header: its first two bytes, 'n' (110) and
  // 'o' (111), low byte first, make a width of 110 + 111 * 256 = 28526.
  EXPECT_EQ(result->leftWarnings[0],
            (dir / "mod.wad").string() +
                ": BROKEN left as it was: its 28526 column offsets run past the end of the lump");
  EXPECT_EQ(result->summary.rfind("translated 2 pictures and 1 flat; left as they were: 1 damaged graphic", 0), 0u)
      << result->summary;
}

// The rules on changed colours: the nearest entry by RGB, itself when it is among the
// nearest, else the lowest; never an excluded entry; kept indices stay. IN's own PLAYPAL
// is the old palette.
TEST_F(Remap, ChangedColoursTakeTheNearestByTheRules) {
  const BasePalette old = Distinct(), base = Coarse();
  WritePalette("new.lmp", base);
  test::WriteBytes(dir / "mod.wad", BuildPwad(std::vector<Lump>{{"PLAYPAL", LumpOf(old)},
                                                                {"SS_START", {}},
                                                                {"SPRTA1", PictureBytes(200, EveryIndex())},
                                                                {"SS_END", {}}},
                                              ""));
  ExportOptions options = RemapOptions("mod.wad", "out.wad");
  options.Base = BaseSource{BaseFormat::Lump, dir / "new.lmp"};
  for (int i = 0; i < 16; ++i) options.Keep.set(i);
  // Index 0 is both kept and excluded, and keeping wins. 21 and 85 are two copies of the grey (85,
  // 85, 85). Old colour 85 is (85, 83, 86), nearest to that grey, so with both copies barred it
  // must go to the next one, 149.
  for (int i : {0, 21, 42, 63, 85}) options.Exclude.set(i);
  ASSERT_TRUE(RunRemap(options, {}).ok());

  ColourMap expected;
  for (int i = 0; i < kColours; ++i) {
    const auto distance = [&](int j) {
      const int r = old[i].Red - base[j].Red, g = old[i].Green - base[j].Green, b = old[i].Blue - base[j].Blue;
      // Squared distance gives the same order as the true one and stays in whole numbers, so ties
      // are exact.
      return r * r + g * g + b * b;
    };
    int best = -1;
    // The strict comparison keeps the lowest of equally near entries; best < 0 lets in the first
    // one that is not excluded.
    for (int j = 0; j < kColours; ++j)
      if (!options.Exclude[j] && (best < 0 || distance(j) < distance(best))) best = j;
    // A tie goes to the index itself. Old colour 109 is (109, 251, 142), nearest to (85, 255,
    // 170), which stands at 45 and at 109: the search above finds 45, and this line makes it 109.
    if (!options.Exclude[i] && distance(i) == distance(best)) best = i;
    expected[i] = static_cast<std::uint8_t>(options.Keep[i] ? i : best);
    if (!options.Keep[i]) {
      EXPECT_FALSE(options.Exclude[expected[i]]) << i;
    }
  }
  EXPECT_EQ(WadLumps(test::ReadBytes(dir / "out.wad")).at("SPRTA1"),
            PictureBytes(200, Through(EveryIndex(), expected)));
}

struct Packed {
  std::vector<std::uint8_t> data;
  std::uint16_t method = 0;
};

// Reads the archive with libzip, not the program's own code, so a mistake shared by writer and
// reader can't hide; ZIP_CHECKCONS adds stricter checks of the headers. An archive that doesn't
// open fails the test and gives an empty map.
std::map<std::string, Packed> Unpack(const std::vector<std::uint8_t>& archive) {
  std::map<std::string, Packed> files;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads from it without freeing it, so archive
  // has to live until zip_discard.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  EXPECT_NE(zip, nullptr);
  if (!zip) return files;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
    Packed packed{std::vector<std::uint8_t>(stat.size), stat.comp_method};
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    EXPECT_EQ(zip_fread(file, packed.data.data(), packed.data.size()), static_cast<zip_int64_t>(stat.size));
    zip_fclose(file);
    files[stat.name] = std::move(packed);
  }
  zip_discard(zip);
  return files;
}

// The same in a PK3: the graphics folders translated, WADs inside it and every other entry
// kept as packed; PLAYPAL.lmp replaced where it stands, COLORMAP.lmp added.
TEST_F(Remap, TranslatesAPk3sGraphicsFolders) {
  const BasePalette old = Distinct();
  WritePalette("new.lmp", Reversed(old));
  ColourMap reversal;
  for (int i = 0; i < kColours; ++i) reversal[i] = static_cast<std::uint8_t>(255 - i);
  const std::vector<PictureColumn> title = {{{0, {1, 2, 3}}}, {{2, {250, 251}}}};
  std::vector<std::uint8_t> palettePicture = Text("\x89PNG\r\n\x1a\n");  // a picture of it, no lump
  palettePicture.resize(1000, 0x40);
  // The second part is the expected content, empty where the entry must stay as it is.
  // TITLEPIC.lmp at the top and the TITLEPIC inside MAP01.wad are valid pictures, but outside the
  // graphics folders.
  const std::vector<std::pair<PackedFile, std::vector<std::uint8_t>>> entries = {
      {{"PLAYPAL.png", palettePicture}, {}},
      {{"playpal.lmp", LumpOf(old)}, {}},
      {{"sprites/SPRTA1.lmp", PictureBytes(200, EveryIndex())}, PictureBytes(200, Through(EveryIndex(), reversal))},
      {{"graphics/TITLEPIC.lmp", PictureBytes(5, title)}, PictureBytes(5, Through(title, reversal))},
      {{"flats/FLAT1.lmp", Flat()}, Through(Flat(), reversal)},
      {{"patches/BROKEN.lmp", Text("no picture")}, {}},
      {{"maps/MAP01.wad", BuildPwad(std::vector<Lump>{{"TITLEPIC", PictureBytes(5, title)}}, "")}, {}},
      {{"sounds/DSPISTOL.lmp", Flat()}, {}},
      {{"TITLEPIC.lmp", PictureBytes(5, title)}, {}},
  };
  std::vector<PackedFile> files;
  for (const auto& [file, after] : entries) files.push_back(file);
  test::WriteBytes(dir / "mod.pk3", *BuildPk3(files, "the mod's comment"));
  ExportOptions options = RemapOptions("mod.pk3", "out.pk3");
  options.Base = BaseSource{BaseFormat::Lump, dir / "new.lmp"};
  const ExportResult result = RunRemap(options, {});
  ASSERT_TRUE(result.ok()) << result.error();

  const auto before = Unpack(test::ReadBytes(dir / "mod.pk3"));
  const auto out = Unpack(test::ReadBytes(dir / "out.pk3"));
  ASSERT_EQ(out.size(), entries.size() + 1);
  for (const auto& [file, after] : entries) {
    if (file.Path == "playpal.lmp") continue;
    ASSERT_EQ(out.count(file.Path), 1u) << file.Path;
    EXPECT_EQ(out.at(file.Path).data, after.empty() ? file.Data : after) << file.Path;
    EXPECT_EQ(out.at(file.Path).method, before.at(file.Path).method) << file.Path;
  }
  const auto ws = Tables(options);
  EXPECT_EQ(out.at("playpal.lmp").data, PlaypalLump(*ws));
  EXPECT_EQ(out.at("COLORMAP.lmp").data, ColormapLump(*ws));
  ASSERT_EQ(result->leftWarnings.size(), 1u);
  EXPECT_NE(result->leftWarnings[0].find("patches/BROKEN.lmp left as it was"), std::string::npos);
}

// What cannot be remapped is one line, and no OUT; what would replace an input is refused
// before any work.
TEST_F(Remap, RefusalsWriteNothing) {
  test::WriteBytes(dir / "mod.wad", BuildPwad(std::vector<Lump>{{"TITLEPIC", PictureBytes(5, {{{0, {1}}}})}}, ""));
  test::WriteBytes(dir / "text.wad", Text("this is no WAD at all"));
  test::WriteBytes(dir / "cut.wad", [] {
    std::vector<std::uint8_t> wad = BuildPwad(std::vector<Lump>{{"TITLEPIC", PictureBytes(5, {{{0, {1}}}})}}, "");
    // Four bytes short, so what the WAD's header promises runs past the end of the file.
    wad.resize(wad.size() - 4);
    return wad;
  }());
  test::WriteBytes(dir / "old.wad", test::ReadBytes(dir / "mod.wad"));
  test::WriteBytes(dir / "crc.pk3", [] {  // found only as the sprite is read: named as IN's fault
    std::vector<std::uint8_t> pk3 = *BuildPk3({{"sprites/A.lmp", PictureBytes(5, {{{0, {1}}}})}}, "");
    // In the end record, the offset of the central directory starts six bytes before the end of
    // the file; its low two bytes are enough for so small an archive.
    const std::size_t central = pk3[pk3.size() - 6] | (pk3[pk3.size() - 5] << 8);
    // The CRC is at byte 14 of the local header and byte 16 of the directory entry. Changing both
    // alike keeps the two in agreement, so only reading the data shows the mismatch.
    pk3[14] ^= 1;  // the CRC in the local header and in the directory
    pk3[central + 16] ^= 1;
    return pk3;
  }());
  const std::string data = "--data=" + DataDir().string();
  // Status 1 is for an IN that is missing or can't be read, 2 for arguments that are refused.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"remap", "text.wad", "out.wad", data}, 1, "text.wad: "},
      {{"remap", "cut.wad", "out.wad", data}, 1, "cut.wad: "},
      {{"remap", "crc.pk3", "out.pk3", data}, 1, "tintmill-cli: crc.pk3: damaged zip archive: entry sprites/A.lmp"},
      {{"remap", "missing.wad", "out.wad", data}, 1, "missing.wad: No such file or directory"},
      {{"remap", "mod.wad", "mod.wad", data}, 2, "OUT mod.wad would replace mod.wad, the IN input"},
      {{"remap", "mod.wad", "out.pk3", data}, 2, "OUT must be a .wad file like IN"},
      {{"remap", "mod.txt", "out.txt", data}, 2, "IN mod.txt: a mod to remap is a .wad or .pk3 (.zip) file"},
      {{"remap", "mod.wad", "out.wad", "--from", "pal.txt", data}, 2, "--from"},
      {{"remap", "mod.wad", "old.wad", "--from", "old.wad", data},
       2,
       "OUT old.wad would replace old.wad, the --from input"},
  };
  for (const auto& c : cases) {
    const testing::Outcome outcome = testing::RunCli(dir, c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[1] << " " << c.args[2];
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.wad"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pk3"));
  }
}

// A mod's own colour tables hold indices of the old palette: each one copied as it was is
// named, unless the remap builds it anew.
TEST_F(Remap, NamesTheOldPalettesTablesItCopies) {
  // 65536 is 256 by 256, one byte for each pair of colours; 8704 is 34 maps of 256 bytes.
  const std::vector<Lump> in = {{"TRANMAP", std::vector<std::uint8_t>(65536, 1)},
                                {"C_START", {}},
                                {"FOGMAP", std::vector<std::uint8_t>(8704, 2)},
                                {"C_END", {}}};
  test::WriteBytes(dir / "mod.wad", BuildPwad(in, ""));
  // Runs the remap and takes the lump name out of each warning about an old colour table, passing
  // over other warnings: "mod.wad: TRANMAP is a colour table" and so on gives TRANMAP.
  const auto named = [&](const ExportOptions& options) {
    const ExportResult result = RunRemap(options, {});
    EXPECT_TRUE(result.ok()) << result.error();
    std::vector<std::string> names;
    for (const std::string& warning : result->leftWarnings) {
      const std::size_t end = warning.find(" is a colour table made for the old palette");
      if (end == std::string::npos) continue;
      // The search goes backwards from the phrase, so a colon earlier in the path doesn't matter;
      // the 2 steps over the colon and the space.
      const std::size_t start = warning.rfind(": ", end) + 2;
      names.push_back(warning.substr(start, end - start));
    }
    return names;
  };
  ExportOptions options = RemapOptions("mod.wad", "out.wad");
  EXPECT_EQ(named(options), (std::vector<std::string>{"TRANMAP", "FOGMAP"}));
  // Now the remap makes TRANMAP itself, so the old one isn't copied and only FOGMAP is named.
  options.TranMap = BlendSettings{};
  EXPECT_EQ(named(options), (std::vector<std::string>{"FOGMAP"}));

  // In a PK3 the name given is the whole path, and docs/colormaps.txt must not be taken for a
  // table.
  std::vector<PackedFile> entries = {{"TRANMAP.lmp", std::vector<std::uint8_t>(65536, 1)},
                                     {"colormaps/FOGMAP.lmp", std::vector<std::uint8_t>(8704, 2)},
                                     {"docs/colormaps.txt", Text("notes")}};
  const auto pk3 = BuildPk3(entries, "");
  ASSERT_TRUE(pk3.ok()) << pk3.error();
  test::WriteBytes(dir / "mod.pk3", *pk3);
  EXPECT_EQ(named(RemapOptions("mod.pk3", "out.pk3")),
            (std::vector<std::string>{"TRANMAP.lmp", "colormaps/FOGMAP.lmp"}));
}

// The command line: a warning for each graphic left, then the summary, on standard error.
TEST_F(Remap, ReportsOnStandardError) {
  test::WriteBytes(dir / "mod.wad",
                   BuildPwad(std::vector<Lump>{{"S_START", {}}, {"BAD\x1b", Text("no picture")}, {"S_END", {}}}, ""));
  const testing::Outcome outcome = testing::RunCli(dir, {"remap", "mod.wad", "out.wad", "--data", DataDir().string()});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // After the data file's fog warning: the graphic left, then the summary as the last line.
  EXPECT_NE(outcome.err.find("tintmill-cli: warning: mod.wad: BAD\\x1b left as it was: "), std::string::npos)
      << outcome.err;
  // The output ends in a line break at size - 1, so the search starts just before it and finds the
  // break that closes the line above. With a single line, npos + 1 wraps to 0, the start.
  const std::size_t last = outcome.err.rfind('\n', outcome.err.size() - 2) + 1;
  EXPECT_EQ(outcome.err.substr(last)
                .rfind("tintmill-cli: translated 0 pictures and 0 flats; left as they were: 1 damaged", 0),
            0u)
      << outcome.err;
  // OUT exists by now and is replaced without complaint; --quiet drops the warnings and the
  // summary alike.
  const testing::Outcome quiet =
      testing::RunCli(dir, {"remap", "mod.wad", "out.wad", "--data", DataDir().string(), "--quiet"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

}  // namespace
}  // namespace tintmill::cli

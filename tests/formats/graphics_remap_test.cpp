// A mod rewritten for another palette: graphics translated, everything else byte for byte,
// the caller's edits where it put them; a WAD compared with one assembled by the PWAD
// builder, a PK3 read back by libzip.
#include "formats/graphics_remap.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "formats/pk3.h"
#include "formats/pwad.h"
#include "support/byte_sink.h"
#include "support/picture_bytes.h"

namespace tintmill {
namespace {

// The two tests plan a remap of a small mod, write it into memory and compare the outcome with
// what the fixtures predict, once for a WAD and once for a PK3. Picture and Translated build the
// same image before and after a table that turns index v into 255 - v, so an expected result never
// comes from the code under test. The WAD is compared as one block of bytes; the PK3 is unpacked
// first and compared path by path. After writing, the counts are checked against the same
// fixtures.
std::vector<std::uint8_t> Picture(std::uint8_t first) {
  return test::PictureBytes(4, {{{0, {first, 2}}}, {{1, {3, 4, 5}}}});
}
std::vector<std::uint8_t> Translated(std::uint8_t first) {
  return test::PictureBytes(4, {{{0, {static_cast<std::uint8_t>(255 - first), 253}}}, {{1, {252, 251, 250}}}});
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

const std::vector<std::uint8_t> kPngEntry = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};

// Builds a patch-name lump of one entry: the count 1 in four little-endian bytes, then the name.
// Resizing to 12 pads the name with zeros to the eight bytes it has in the format, so "loose" gets
// three; a name over eight characters would be cut.
std::vector<std::uint8_t> PnamesOf(const std::string& name) {
  std::vector<std::uint8_t> bytes = {1, 0, 0, 0};
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.resize(12);
  return bytes;
}

// Each lump, and what the remap makes of it.
struct ModLump {
  Lump before;
  std::vector<std::uint8_t> after;  // empty: the same bytes
};

// The order matters here: the marker pairs and the map header decide how the lumps after them are
// treated, and LOOSE stands ahead of the PNAMES that names it. Several lumps hold a valid picture
// and must still come out unchanged, because their place or name says they are no graphics.
std::vector<ModLump> Mod() {
  return {
      {{"PLAYPAL", std::vector<std::uint8_t>(768, 1)}, std::vector<std::uint8_t>(768, 9)},  // the caller's
      {{"TITLEPIC", Picture(10)}, Translated(10)},
      {{"LOOSE", Picture(11)}, Translated(11)},  // named by PNAMES, further on
      {{"S_START", {}}, {}},
      {{"TROOA1", Picture(12)}, Translated(12)},
      {{"BROKEN", Text("not a sprite")}, {}},
      {{"TROOB1", kPngEntry}, {}},
      {{"S_END", {}}, {}},
      {{"FF_START", {}}, {}},
      {{"FLOOR1", std::vector<std::uint8_t>(4096, 40)}, std::vector<std::uint8_t>(4096, 215)},
      {{"F_END", {}}, {}},
      {{"MAP01", {}}, {}},
      {{"THINGS", Picture(13)}, {}},  // a map's lump, however it looks
      {{"C_START", {}}, {}},
      {{"STWATER", Picture(14)}, {}},  // a colour map
      {{"C_END", {}}, {}},
      {{"PNAMES", PnamesOf("loose")}, {}},
      {{"STRINGS", Text("a text lump named like the status bar")}, {}},
      {{"DEMO1", Picture(15)}, {}},
      {{"DSPISTOL", Picture(16)}, {}},
  };
}

TEST(GraphicsRemap, TranslatesAWadsGraphicsAndCopiesTheRest) {
  std::vector<Lump> before, after;
  for (const ModLump& lump : Mod()) {
    before.push_back(lump.before);
    // An empty `after` falls back to the original bytes. Markers are empty on both sides, so they
    // come out right as well.
    after.push_back({lump.before.Name, lump.after.empty() ? lump.before.Data : lump.after});
  }
  after.push_back({"TRANMAP", std::vector<std::uint8_t>(100, 3)});
  const std::vector<std::uint8_t> wad = BuildPwad(before, "");
  SpanSource source(wad);
  ModEdits edits;
  // The default WadEdit leaves a lump to the remap. PLAYPAL alone is claimed, and its nines must
  // reach the output as given.
  edits.Wad = [](const WadLumpInfo& info, WadLumpReader&) -> Expected<WadEdit> {
    WadEdit edit;
    if (info.UpperName == "PLAYPAL") edit = {WadEdit::Kind::Replace, std::vector<std::uint8_t>(768, 9), {}, {}};
    return edit;
  };
  edits.WadAppended = {{"TRANMAP", std::vector<std::uint8_t>(100, 3)}};
  const ColourMap table = test::InvertedMap();
  auto remap = GraphicsRemap::PlanWad("mod.wad", source, table, std::move(edits));
  ASSERT_TRUE(remap.ok()) << remap.error();
  std::vector<std::uint8_t> written;
  ASSERT_TRUE((*remap)->Write(test::AppendTo(written)).ok());
  // Comparing whole files also checks the header, the directory and the lump offsets, so the remap
  // has to lay out its output just as BuildPwad does.
  EXPECT_EQ(written, BuildPwad(after, ""));

  const RemapCounts& counts = (*remap)->counts();
  EXPECT_EQ(counts.Pictures, 3u);
  EXPECT_EQ(counts.Flats, 1u);
  EXPECT_EQ(counts.Images, 1u);
  EXPECT_EQ(counts.NotPictures, 1u);
  // PLAYPAL replaced and TRANMAP appended.
  EXPECT_EQ(counts.Edited, 2u);
  EXPECT_EQ(counts.Damaged, 1u);
  ASSERT_EQ(counts.Damages.size(), 1u);
  EXPECT_EQ(counts.Damages[0].Name, "BROKEN");
  EXPECT_EQ(counts.Damages[0].Fault,
            "its 28526 column offsets run past the end of the lump");  // "no" read as its width
  // The counts must cover the mod without overlap: 3 + 1 + 1 + 1 + 1 + 12 + 1 = 20 lumps. The last
  // 1 is PLAYPAL, which the caller edited; TRANMAP is not in Mod() and so is left out.
  EXPECT_EQ(counts.Pictures + counts.Flats + counts.Images + counts.NotPictures + counts.Damaged + counts.Other + 1,
            Mod().size());
}

// The text starts with a valid magic and is longer than a header, so the refusal has to come from
// the fields after it: " and" read as a little-endian count gives 1684955424 lumps.
TEST(GraphicsRemap, RefusesWhatIsNoWad) {
  const std::vector<std::uint8_t> bytes = Text("PWAD and nothing more");
  SpanSource source(bytes);
  const ColourMap table = test::InvertedMap();
  const auto remap = GraphicsRemap::PlanWad("mod.wad", source, table);
  ASSERT_FALSE(remap.ok());
  // rfind with position 0 can match at the very start alone, which makes this a prefix test.
  EXPECT_EQ(remap.error().rfind("mod.wad: ", 0), 0u) << remap.error();
}

// Gives each entry's unpacked bytes by path. An archive that libzip can't open gives an empty map,
// which the caller's size check then reports. The order of entries is lost, and two entries of one
// path would become one.
std::map<std::string, std::vector<std::uint8_t>> Unpack(const std::vector<std::uint8_t>& archive) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!zip) return files;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
    std::vector<std::uint8_t> data(stat.size);
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    files[stat.name] = std::move(data);
  }
  // Closes the archive without writing and releases the source with it; the caller's bytes stay
  // its own, since the source was created with a free flag of 0.
  zip_discard(zip);
  return files;
}

TEST(GraphicsRemap, TranslatesAPk3sGraphicsAndCopiesTheRest) {
  const std::vector<std::uint8_t> innerWad = BuildPwad(std::vector<Lump>{{"TITLEPIC", Picture(1)}}, "");
  // The folder decides what is translated: the same kind of picture changes under sprites/,
  // Graphics/ and textures/, but not under sounds/ or at the root. The capital in Graphics/ must
  // make no difference. The flat of 8192 bytes has to be translated to its end, and the WAD under
  // maps/ stays closed although it holds a picture.
  const std::vector<std::pair<PackedFile, std::vector<std::uint8_t>>> entries = {
      {{"PLAYPAL.lmp", std::vector<std::uint8_t>(768, 1)}, {}},
      {{"sprites/monsters/TROOA1.lmp", Picture(20)}, Translated(20)},
      {{"Graphics/TITLEPIC.lmp", Picture(21)}, Translated(21)},
      {{"patches/WALL1.png", kPngEntry}, {}},
      {{"patches/BROKEN.lmp", Text("not a patch")}, {}},
      {{"flats/FLOOR1.lmp", std::vector<std::uint8_t>(8192, 1)}, std::vector<std::uint8_t>(8192, 254)},
      {{"textures/BRICKS.lmp", Picture(22)}, Translated(22)},
      {{"maps/MAP01.wad", innerWad}, {}},
      {{"sounds/DSPISTOL.lmp", Picture(23)}, {}},
      {{"TITLEPIC.lmp", Picture(24)}, {}},
  };
  std::vector<PackedFile> files;
  for (const auto& [file, after] : entries) files.push_back(file);
  const auto archive = BuildPk3(files, "a comment");
  ASSERT_TRUE(archive.ok());
  SpanSource source(*archive);
  const ColourMap table = test::InvertedMap();
  auto remap = GraphicsRemap::PlanPk3("mod.pk3", source, table);
  ASSERT_TRUE(remap.ok()) << remap.error();
  std::vector<std::uint8_t> written;
  ASSERT_TRUE((*remap)->Write(test::AppendTo(written)).ok());
  const auto unpacked = Unpack(written);
  // Equal sizes, together with the lookup of each path below, mean that nothing was lost or added.
  ASSERT_EQ(unpacked.size(), entries.size());
  for (const auto& [file, after] : entries) {
    ASSERT_EQ(unpacked.count(file.Path), 1u) << file.Path;
    EXPECT_EQ(unpacked.at(file.Path), after.empty() ? file.Data : after) << file.Path;
  }
  const RemapCounts& counts = (*remap)->counts();
  EXPECT_EQ(counts.Pictures, 3u);
  EXPECT_EQ(counts.Flats, 1u);
  EXPECT_EQ(counts.Images, 1u);
  ASSERT_EQ(counts.Damages.size(), 1u);
  EXPECT_EQ(counts.Damages[0].Name, "patches/BROKEN.lmp");
  // PLAYPAL, the map's WAD, the sound and the picture at the root. With three pictures, one flat,
  // one image and one damaged patch that makes the ten entries.
  EXPECT_EQ(counts.Other, 4u);
}

}  // namespace
}  // namespace tintmill

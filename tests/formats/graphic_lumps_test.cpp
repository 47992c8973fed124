/*
 * Checks the two steps by which a lump is recoloured: first its kind is worked out from where it
 * lies and what it is called, then the kind and the bytes together decide whether it is
 * translated. WadLumpKind and Pk3EntryKind cover the first step for the two archive forms, with
 * PatchNames reading the sort of name set that WadLumpKind takes. TranslateGraphic covers the
 * second, and its table of cases gives the same bytes under different kinds to show where the
 * outcome changes.
 */
#include "formats/graphic_lumps.h"

#include <gtest/gtest.h>

#include "formats/doom_graphics.h"
#include "support/picture_bytes.h"

namespace tintmill {
namespace {

using K = GraphicKind;

struct WadLumpCase {
  const char* space;
  const char* name;
  GraphicKind kind;
};

TEST(WadLumpKind, ComesFromTheNamespaceAndTheName) {
  // The namespace decides before the name: STWATER inside C is None, though STBAR outside any
  // namespace is ByName. The patch names count only outside a namespace, so WALL9 is a Picture
  // there while WALL1, in the same set, is None inside HI. Similar names can part too: END3 is
  // ByName and END7 is None.
  const std::vector<WadLumpCase> lumps = {
      {"", "PLAYPAL", K::None},  {"", "TITLEPIC", K::ByName},  {"S", "TROOA1", K::Picture}, {"P", "WALL1", K::Picture},
      {"F", "FLOOR1", K::Flat},  {"TX", "BRICKS", K::Texture}, {"C", "STWATER", K::None},   {"HI", "WALL1", K::None},
      {"", "WALL9", K::Picture}, {"", "STBAR", K::ByName},     {"", "DEMO1", K::None},      {"", "ENDOOM", K::None},
      {"", "END7", K::None},     {"", "END3", K::ByName},      {"", "HELP1", K::ByName},    {"", "M_DOOM", K::ByName},
      {"", "WIMAP0", K::ByName}, {"", "CWILV07", K::ByName},   {"", "BRDR_TL", K::ByName},  {"", "AMMNUM0", K::ByName},
      {"", "PFUB1", K::ByName},  {"", "CREDIT", K::ByName},    {"", "PNAMES", K::None},     {"", "TEXTURE1", K::None},
      {"", "DSPISTOL", K::None}, {"", "D_RUNNIN", K::None},    {"", "THINGS", K::None},     {"", "MAP01", K::None},
  };
  for (const WadLumpCase& lump : lumps)
    EXPECT_EQ(WadLumpKind(lump.space, false, lump.name, {"WALL9", "WALL1"}), lump.kind) << lump.space << lump.name;
  // With the second argument true the answer is None, even inside the sprite namespace.
  EXPECT_EQ(WadLumpKind("", true, "S_START", {}), K::None);
  EXPECT_EQ(WadLumpKind("S", true, "S_END", {}), K::None);
}

TEST(Pk3EntryKind, ComesFromTheTopFolder) {
  // The top folder must match as a whole, in any letter case, so "mysprites" does not count. Under
  // "filter" the next folder is skipped and the one after it decides; "filter/sprites" has no such
  // folder and gives None. Unlike in a WAD, titlepic at the root is None.
  const std::vector<std::pair<const char*, GraphicKind>> entries = {
      {"sprites/trooa1.lmp", K::Picture},
      {"Sprites/monsters/x.png", K::Picture},
      {"patches/wall1", K::Picture},
      {"GRAPHICS/TITLEPIC.lmp", K::Picture},
      {"flats/floor1.lmp", K::Flat},
      {"textures/bricks", K::Texture},
      {"maps/map01.wad", K::None},
      {"sprites/", K::None},
      {"PLAYPAL.lmp", K::None},
      {"sounds/dspistol.lmp", K::None},
      {"music/d_runnin.mus", K::None},
      {"titlepic.lmp", K::None},
      {"mysprites/x.lmp", K::None},
      {"filter/doom.doom2/sprites/x.lmp", K::Picture},
      {"Filter/game-doom/flats/x.lmp", K::Flat},
      {"filter/doom.id/PLAYPAL.lmp", K::None},
      {"filter/sprites", K::None},
  };
  for (const auto& [path, kind] : entries) EXPECT_EQ(Pk3EntryKind(path), kind) << path;
}

TEST(PatchNames, AreTheNamesInsideTheLump) {
  std::vector<std::uint8_t> pnames = {3, 0, 0, 0};
  // Each entry is exactly eight bytes: one padded with nulls, one filling the field without a
  // terminator, and one with leftover letters after its null, which must be ignored. The
  // lower-case name comes back in capitals.
  for (const char* name : {"wall1\0\0\0", "LONGNAME", "W2\0XXXXX"}) pnames.insert(pnames.end(), name, name + 8);
  EXPECT_EQ(PatchNames(pnames), (std::set<std::string>{"WALL1", "LONGNAME", "W2"}));
  // The count now claims 200 names, but reading stops at the end of the lump and the three real
  // ones are kept.
  pnames[0] = 200;  // more than it holds
  EXPECT_EQ(PatchNames(pnames).size(), 3u);
  // This is the top byte of the little-endian count, so setting its high bit makes the number
  // negative. The last check has only two bytes, too few for the count itself.
  pnames[3] = 0x80;  // negative
  EXPECT_TRUE(PatchNames(pnames).empty());
  EXPECT_TRUE(PatchNames(std::vector<std::uint8_t>{1, 0}).empty());
}

std::vector<std::uint8_t> Picture() { return test::PictureBytes(4, {{{0, {1, 2}}}, {{1, {3, 4, 5}}}}); }

// Right for flats only, where every byte is a pixel. In a picture it would also change the header,
// offsets and post frames, so TranslatedPicture builds that expectation separately.
std::vector<std::uint8_t> Inverted(std::vector<std::uint8_t> bytes) {
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(255 - b);
  return bytes;
}

struct GraphicCase {
  const char* name;
  GraphicKind kind;
  std::vector<std::uint8_t> bytes;
  GraphicOutcome outcome;
  std::vector<std::uint8_t> after;  // empty: the bytes as they were
};

class Graphics : public testing::TestWithParam<GraphicCase> {};

TEST_P(Graphics, AreTranslatedOrLeftByKindAndBytes) {
  const GraphicCase& c = GetParam();
  std::vector<std::uint8_t> bytes = c.bytes;
  const GraphicResult result = TranslateGraphic(c.kind, bytes, test::InvertedMap());
  EXPECT_EQ(result.outcome, c.outcome);
  // A fault text must be present exactly when the outcome is Damaged.
  EXPECT_EQ(result.fault.empty(), c.outcome != GraphicOutcome::Damaged) << result.fault;
  EXPECT_EQ(bytes, c.after.empty() ? c.bytes : c.after);
}

// 4096 and 8192 are both accepted flat sizes. The PNG bytes are the format's eight-byte signature
// and three zeros, enough to be told apart but no complete image.
const std::vector<std::uint8_t> kFlat(4096, 7),
    kTallFlat(8192, 9), kPngBytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0};
// Read as a picture, "He" would be a width of 0x6548, or 25928 columns, whose offsets cannot fit
// in 13 bytes. The length is no flat size either.
const std::vector<std::uint8_t> kText = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};

// The pixels of Picture() with each value v turned into 255 - v, so 1 becomes 254 and 5 becomes
// 250, in an unchanged frame.
std::vector<std::uint8_t> TranslatedPicture() {
  return test::PictureBytes(4, {{{0, {254, 253}}}, {{1, {252, 251, 250}}}});
}

// The kind decides how unreadable bytes are judged: kText is Damaged as a sprite or texture, where
// a graphic is certain, but NotGraphic when only the name suggested one. The bytes can also
// overrule the kind, as a picture among the flats is translated as a picture. Under None even a
// sound picture is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Graphics,
    testing::Values(GraphicCase{"sprite", K::Picture, Picture(), GraphicOutcome::Picture, TranslatedPicture()},
                    GraphicCase{"damaged_sprite", K::Picture, kText, GraphicOutcome::Damaged, {}},
                    GraphicCase{"png_sprite", K::Picture, kPngBytes, GraphicOutcome::Image, {}},
                    GraphicCase{"marker_sized", K::Picture, {}, GraphicOutcome::Empty, {}},
                    GraphicCase{"flat", K::Flat, kFlat, GraphicOutcome::Flat, Inverted(kFlat)},
                    GraphicCase{"tall_flat", K::Flat, kTallFlat, GraphicOutcome::Flat, Inverted(kTallFlat)},
                    GraphicCase{"picture_as_flat", K::Flat, Picture(), GraphicOutcome::Picture, TranslatedPicture()},
                    GraphicCase{"odd_flat", K::Flat, std::vector<std::uint8_t>(4000, 1), GraphicOutcome::Damaged, {}},
                    GraphicCase{"texture_picture", K::Texture, Picture(), GraphicOutcome::Picture, TranslatedPicture()},
                    GraphicCase{"texture_flat", K::Texture, kFlat, GraphicOutcome::Flat, Inverted(kFlat)},
                    GraphicCase{"texture_text", K::Texture, kText, GraphicOutcome::Damaged, {}},
                    GraphicCase{"titlepic", K::ByName, Picture(), GraphicOutcome::Picture, TranslatedPicture()},
                    GraphicCase{"strings_not_a_picture", K::ByName, kText, GraphicOutcome::NotGraphic, {}},
                    GraphicCase{"map_lump", K::None, Picture(), GraphicOutcome::Other, {}}),
    [](const testing::TestParamInfo<GraphicCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tintmill

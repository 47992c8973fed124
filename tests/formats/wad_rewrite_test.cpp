// Rewriting a WAD lump by lump: kept lumps byte for byte, edits where they stand, new lumps
// where they are placed, and damaged WADs refused before anything is written.
#include "formats/wad_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/byte_sink.h"

namespace tintmill {
namespace {

// Runs WADs through WadRewrite's two steps, Plan and then Write, and compares the bytes that come
// out. An editor callback is shown the lumps and answers with an edit: keep, replace or transform,
// with new lumps placed before it if wanted. Rewritten drives both steps and returns the output or
// the first failure, and ReadBack turns an output into lumps again. The fill bytes depend on a
// seed, so lumps with different seeds can be told apart and expected contents can be made again on
// demand.
std::vector<std::uint8_t> Bytes(std::size_t size, int seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// A small mod: a map, sprites, flats, a sound, its own colour maps and palette.
std::vector<Lump> ModLumps() {
  // The tests rely on these positions: PLAYPAL is 0, THINGS 2, LINEDEFS 3, TROOA1 5 and C_END 17,
  // out of 19 lumps. A lump added in the middle shifts them. The markers mix spellings on purpose:
  // SS_START is closed by S_END, FF_START by F_END, and a P1 pair sits inside the P pair.
  return {{"PLAYPAL", Bytes(10752, 1)},
          {"MAP01", {}},
          {"THINGS", Bytes(50, 2)},
          {"LINEDEFS", Bytes(70, 3)},
          {"SS_START", {}},
          {"TROOA1", Bytes(300, 4)},
          {"S_END", {}},
          {"P_START", {}},
          {"P1_START", {}},
          {"WALL00_1", Bytes(200, 5)},
          {"P1_END", {}},
          {"P_END", {}},
          {"FF_START", {}},
          {"FLOOR0_1", Bytes(4096, 6)},
          {"F_END", {}},
          {"C_START", {}},
          {"WATERMAP", Bytes(8704, 7)},
          {"C_END", {}},
          {"DSPISTOL", Bytes(900, 8)}};
}

// What the editor was told of a lump, copied out so that it can be compared once the rewrite is
// over.
struct Seen {
  std::string name, ns;
  bool marker;
};

// The lumps of a WAD read back: name and bytes.
std::vector<Lump> ReadBack(const std::vector<std::uint8_t>& wad) {
  SpanSource source(wad);
  auto directory = WadDirectory::Open("out.wad", source);
  EXPECT_TRUE(directory.ok()) << directory.error();
  std::vector<Lump> lumps;
  // EXPECT_TRUE records the failure but carries on, and ASSERT_TRUE can't be used in a function
  // that returns a value, so the early return is needed before the directory is used.
  if (!directory.ok()) return lumps;
  EXPECT_TRUE(directory
                  ->Walk([&](const WadEntry& entry) {
                    std::string name(entry.Name.begin(), entry.Name.end());
                    name = name.substr(0, name.find('\0'));
                    EXPECT_TRUE(directory->LiesInside(entry)) << name;
                    auto bytes = directory->Read(entry, static_cast<std::uint64_t>(entry.Size));
                    // A lump that can't be read is still listed, with no bytes, so the lumps after
                    // it keep their positions in the comparison.
                    lumps.push_back({name, bytes.ok() ? *bytes : std::vector<std::uint8_t>{}});
                  })
                  .ok());
  return lumps;
}

// A failure from Plan and one from Write come back the same way, so a test can compare the message
// without knowing which step gave it. The source lives through both steps. On success the size the
// plan announced must equal the bytes really written.
Expected<std::vector<std::uint8_t>> Rewritten(const std::vector<std::uint8_t>& wad, const WadEditor& editor,
                                              std::vector<Lump> appended = {}) {
  SpanSource source(wad);
  auto rewrite = WadRewrite::Plan("mod.wad", source, editor, std::move(appended));
  if (!rewrite.ok()) return Failure{rewrite.error()};
  std::vector<std::uint8_t> out;
  const Result written = rewrite->Write(test::AppendTo(out));
  if (!written.ok()) return Failure{written.error()};
  EXPECT_EQ(out.size(), rewrite->Size());
  return out;
}

// A default WadEdit keeps the lump as it is.
const WadEditor kKeepAll = [](const WadLumpInfo&, WadLumpReader&) -> Expected<WadEdit> { return WadEdit{}; };

TEST(WadRewriteTest, KeepingEveryLumpGivesTheSameBytesAndTheEditorSeesEachNamespace) {
  const std::vector<std::uint8_t> mod = BuildPwad(ModLumps(), "");
  std::vector<Seen> seen;
  const auto out = Rewritten(mod, [&](const WadLumpInfo& lump, WadLumpReader& reader) -> Expected<WadEdit> {
    seen.push_back({lump.UpperName, lump.Namespace, lump.Marker});
    // Indexes count from 0 without gaps or repeats: the first lump has index 0 when seen already
    // holds one entry.
    EXPECT_EQ(lump.Index + 1, seen.size());
    const auto bytes = reader.ReadAll(lump);
    EXPECT_TRUE(bytes.ok());
    EXPECT_EQ(bytes->size(), lump.Size);
    EXPECT_EQ(*bytes, ModLumps()[lump.Index].Data) << lump.Name;
    return WadEdit{};
  });
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ(*out, mod);
  // An outermost marker is reported outside the namespace it opens or closes, so SS_START and
  // S_END have an empty one and only TROOA1 is in S. P1_START and P1_END lie within P_START and
  // P_END and so report P; P1_END doesn't end the outer namespace.
  const std::vector<std::pair<std::string, std::string>> namespaces =
      {{"PLAYPAL", ""}, {"MAP01", ""},     {"THINGS", ""},   {"LINEDEFS", ""},  {"SS_START", ""},
       {"TROOA1", "S"}, {"S_END", ""},     {"P_START", ""},  {"P1_START", "P"}, {"WALL00_1", "P"},
       {"P1_END", "P"}, {"P_END", ""},     {"FF_START", ""}, {"FLOOR0_1", "F"}, {"F_END", ""},
       {"C_START", ""}, {"WATERMAP", "C"}, {"C_END", ""},    {"DSPISTOL", ""}};
  ASSERT_EQ(seen.size(), namespaces.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].name, namespaces[i].first);
    EXPECT_EQ(seen[i].ns, namespaces[i].second) << seen[i].name;
    EXPECT_EQ(seen[i].marker,
              seen[i].name.find("_START") != std::string::npos || seen[i].name.find("_END") != std::string::npos)
        << seen[i].name;
  }
}

// The prefix is reduced to its namespace: SS gives S, P3 gives P, F2 gives F, while TX stays
// whole. An empty prefix, a lone digit, or longer ones such as ABC and S9X make no marker. Starts
// is false for an end marker and for a plain lump alike, so IsMarker has to be looked at too.
TEST(WadRewriteTest, MarkerNamesAndTheNamespacesTheyOpen) {
  const struct {
    const char* name;
    bool marker, starts;
    const char* ns;
  } cases[] = {{"S_START", true, true, "S"},  {"SS_END", true, false, "S"},  {"P3_START", true, true, "P"},
               {"FF_START", true, true, "F"}, {"F2_END", true, false, "F"},  {"TX_START", true, true, "TX"},
               {"C_END", true, false, "C"},   {"PLAYPAL", false, false, ""}, {"_START", false, false, ""},
               {"ABC_END", false, false, ""}, {"S9X_END", false, false, ""}, {"1_START", false, false, ""}};
  for (const auto& c : cases) {
    const MarkerName marker = ClassifyMarker(c.name);
    EXPECT_EQ(marker.IsMarker, c.marker) << c.name;
    EXPECT_EQ(marker.Starts, c.starts) << c.name;
    EXPECT_EQ(marker.Namespace, c.ns) << c.name;
  }
}

TEST(WadRewriteTest, EditsStayWhereTheyStandAndNewLumpsGoWherePlaced) {
  const std::vector<std::uint8_t> mod = BuildPwad(ModLumps(), "");
  const auto out = Rewritten(mod,
                             [](const WadLumpInfo& lump, WadLumpReader&) -> Expected<WadEdit> {
                               WadEdit edit;
                               if (lump.UpperName == "PLAYPAL") {
                                 edit.What = WadEdit::Kind::Replace;
                                 edit.Bytes = Bytes(20, 9);  // another length: every later offset moves
                               } else if (lump.Namespace == "S") {
                                 // Only TROOA1 gets here, since the markers around it report an
                                 // empty namespace. The change works in place on the lump's bytes
                                 // and so keeps its length.
                                 edit.What = WadEdit::Kind::Transform;
                                 edit.Change = [](std::span<std::uint8_t> bytes) -> Result {
                                   for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(255 - b);
                                   return {};
                                 };
                               } else if (lump.UpperName == "C_END") {
                                 // The kind is left alone, so C_END itself is kept. Placing FOGMAP
                                 // before it puts the new lump inside the C namespace, after
                                 // WATERMAP.
                                 edit.Before = {{"FOGMAP", Bytes(8704, 10)}};
                               }
                               return edit;
                             },
                             {{"TRANMAP", Bytes(65536, 11)}});
  ASSERT_TRUE(out.ok()) << out.error();
  std::vector<Lump> expected = ModLumps();
  expected[0].Data = Bytes(20, 9);
  for (std::uint8_t& b : expected[5].Data) b = static_cast<std::uint8_t>(255 - b);
  // Index 17 is where C_END stands, so FOGMAP takes that place and C_END moves to 18.
  expected.insert(expected.begin() + 17, {"FOGMAP", Bytes(8704, 10)});
  expected.push_back({"TRANMAP", Bytes(65536, 11)});
  const std::vector<Lump> lumps = ReadBack(*out);
  ASSERT_EQ(lumps.size(), expected.size());
  for (std::size_t i = 0; i < lumps.size(); ++i) {
    EXPECT_EQ(lumps[i].Name, expected[i].Name);
    EXPECT_EQ(lumps[i].Data, expected[i].Data) << expected[i].Name;
  }
  // The layout BuildPwad gives those lumps, so a second rewrite that keeps them changes nothing.
  EXPECT_EQ(*out, BuildPwad(expected, ""));
  EXPECT_EQ(*Rewritten(*out, kKeepAll), *out);
}

TEST(WadRewriteTest, AnIwadStaysAnIwadAndSharedBytesStayShared) {
  // Two directory entries on one lump's bytes, as WAD compressors leave them.
  const std::vector<Lump> two = {{"A", Bytes(100, 1)}, {"B", Bytes(100, 1)}};
  std::vector<std::uint8_t> wad = BuildPwad(two, "");
  wad[0] = 'I';
  // The directory's two 16-byte entries end the file: 12 + 200 + 32 = 244 bytes, with B's entry at
  // 228 and A's at 212. The first four bytes of an entry are its offset.
  const std::size_t bEntry = wad.size() - 16;
  for (int i = 0; i < 4; ++i) wad[bEntry + i] = wad[bEntry - 16 + i];  // B's offset is A's
  const auto out = Rewritten(wad, kKeepAll);
  ASSERT_TRUE(out.ok()) << out.error();
  EXPECT_EQ((*out)[0], 'I');
  // The shared 100 bytes are written once, giving 144 bytes. B's old copy, which no entry points
  // to any more, is left out.
  EXPECT_EQ(out->size(), 12u + 100 + 2 * 16);
  const std::vector<Lump> lumps = ReadBack(*out);
  ASSERT_EQ(lumps.size(), 2u);
  EXPECT_EQ(lumps[1].Data, Bytes(100, 1));
}

TEST(WadRewriteTest, EveryTransformedLumpIsGivenToItsChangeEvenAnEmptyOne) {
  const std::vector<Lump> lumps = {{"EMPTY", {}}, {"FULL", Bytes(10, 1)}};
  std::vector<std::size_t> sizes;
  const auto out = Rewritten(BuildPwad(lumps, ""), [&](const WadLumpInfo&, WadLumpReader&) -> Expected<WadEdit> {
    WadEdit edit;
    edit.What = WadEdit::Kind::Transform;
    edit.Change = [&](std::span<std::uint8_t> bytes) -> Result {
      sizes.push_back(bytes.size());
      return {};
    };
    return edit;
  });
  ASSERT_TRUE(out.ok()) << out.error();
  // One call per lump, in directory order. A change run both while planning and while writing
  // would leave four sizes here.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 10}));
}

TEST(WadRewriteTest, DamageAndFailuresStopWithOneLine) {
  const std::vector<std::uint8_t> mod = BuildPwad(ModLumps(), "");
  std::vector<std::uint8_t> outside = mod;
  // Three of the offset's four little-endian bytes are enough, as the mod's directory starts at 12
  // + 25072 = 25084.
  const std::size_t directory = outside[8] | (outside[9] << 8) | (outside[10] << 16);
  // The size field starts 4 bytes into the entry, so this sets its third byte: 50 becomes
  // 0xFF0032, or 16711730, in a file of 25388 bytes.
  outside[directory + 16 * 2 + 6] = 0xFF;  // THINGS' size runs past the end
  std::vector<std::uint8_t> negative = mod;
  negative[directory + 16 * 3 + 3] = 0x80;  // LINEDEFS' offset below zero
  // Stops at a lump in the middle of the WAD. The editor's message must come back as it is,
  // without the file name in front.
  const auto failing = [](const WadLumpInfo& lump, WadLumpReader&) -> Expected<WadEdit> {
    if (lump.UpperName == "F_END") return Failure{"the editor's reason"};
    return WadEdit{};
  };
  // Here the editor succeeds and the change it hands over fails, on the last lump.
  const auto failingChange = [](const WadLumpInfo& lump, WadLumpReader&) -> Expected<WadEdit> {
    WadEdit edit;
    if (lump.UpperName != "DSPISTOL") return edit;
    edit.What = WadEdit::Kind::Transform;
    edit.Change = [](std::span<std::uint8_t>) -> Result { return Failure{"the change's reason"}; };
    return edit;
  };
  const struct {
    std::vector<std::uint8_t> wad;
    WadEditor editor;
    std::string error;
  } cases[] = {
      {{'P', 'W', 'A', 'D', 0}, kKeepAll, "mod.wad: is 5 bytes, too short for a WAD header"},
      {std::vector<std::uint8_t>(mod.begin(), mod.end() - 1), kKeepAll,
       "mod.wad: damaged WAD: its directory of 19 lumps lies outside the file"},
      {outside, kKeepAll, "mod.wad: damaged WAD: lump 2 (THINGS) lies outside the file"},
      {negative, kKeepAll, "mod.wad: damaged WAD: lump 3 (LINEDEFS) lies outside the file"},
      {mod, failing, "the editor's reason"},
      {mod, failingChange, "the change's reason"},
  };
  for (const auto& c : cases) {
    const auto out = Rewritten(c.wad, c.editor);
    ASSERT_FALSE(out.ok()) << c.error;
    EXPECT_EQ(out.error(), c.error);
  }
}

TEST(WadRewriteTest, ASinkThatFailsStopsTheWrite) {
  const std::vector<std::uint8_t> mod = BuildPwad(ModLumps(), "");
  SpanSource source(mod);
  auto rewrite = WadRewrite::Plan("mod.wad", source, kKeepAll);
  ASSERT_TRUE(rewrite.ok());
  int pieces = 0;
  // The sink takes two pieces and refuses the third. The count staying at 3 shows that Write
  // doesn't call it again after a refusal.
  EXPECT_FALSE(rewrite->Write([&](std::span<const std::uint8_t>) { return ++pieces < 3; }).ok());
  EXPECT_EQ(pieces, 3);
}

}  // namespace
}  // namespace tintmill

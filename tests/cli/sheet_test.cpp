/*
 * Draws sheets from made-up tables and reads their pixels back to check what each place shows.
 * PatternWorkspace fills the palettes and colour maps with a pattern, RenderSheet turns them into
 * a Raster, and LayoutFor, called with the same settings and extra tables, says where each swatch
 * and label should be. ShowsGlyph compares text cell by cell with the display font. DrawSheet is
 * held against RenderSheet strip by strip, and a checksum of one whole sheet catches changes the
 * single probes miss.
 */
#include "cli/sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "fonts/display_fonts.h"
#include "formats/png_encode.h"

namespace tintmill::cli {
namespace {

// Tables that make every palette and map different, without running the builders.
std::unique_ptr<Workspace> PatternWorkspace() {
  auto ws = std::make_unique<Workspace>();
  // Red equals the colour's index, so colours within a palette differ, and blue falls by 18 per
  // palette, so palettes differ from each other. Palette 13 still has blue 255 - 234 = 21, without
  // wrapping; green is masked to a byte, so palette 1, colour 100 gives 318 & 255 = 62.
  for (int p = 0; p < kPalettes; ++p)
    for (int c = 0; c < kColours; ++c)
      ws->PalTable[p][c] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>((c * 3 + p * 18) & 255),
                            static_cast<std::uint8_t>(255 - p * 18)};
  // Map 0 leaves each index as it is, and map m multiplies it by m + 1 modulo 256: map 1 sends
  // colour 200 to 400 & 255 = 144.
  for (int m = 0; m < kColourMaps; ++m)
    for (int c = 0; c < kColours; ++c) ws->ColourMaps[m][c] = static_cast<std::uint8_t>((c * (m + 1)) & 255);
  return ws;
}

// Tests pass this list both to RenderSheet and to LayoutFor; with different lists the computed
// positions need not fit the picture. The golden checksum covers this text too.
const std::vector<std::string> kSettings = {"Base palette: default", "Damage style: 0 Normal",
                                            "Distance colour: 0,0,0"};

// The 64-bit FNV-1a hash: XOR the byte in first, then multiply, with unsigned overflow wrapping as
// the method requires. It depends on the order of the bytes, so swapped pixels change it.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return hash;
}

// True when the 8 x 8 cell at (x, y) shows the glyph of `ch` in `ink` on anything else.
bool ShowsGlyph(const Raster& sheet, int x, int y, unsigned char ch, Rgb ink) {
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      // The font has eight bytes per character, one per row, with the leftmost pixel in the top
      // bit. '1' is character 49, so its rows start at byte 392.
      const bool on = (kGraphicsFont8x8[ch * 8 + row] >> (7 - col)) & 1;
      // Fails both for a missing glyph pixel and for ink where the glyph has none, so a solid
      // block of ink does not pass as a letter.
      if ((sheet.At(x + col, y + row) == ink) != on) return false;
    }
  return true;
}

TEST(SheetTest, LabelsNameEveryPaletteAndMap) {
  // Picks the first and last number of each numbered group, where an error of one in the label's
  // arithmetic would show.
  const std::vector<std::pair<int, const char*>> palettes = {{0, "Base"},       {1, "Damage 1"},
                                                             {8, "Damage 8"},   {9, "Pick-up 1"},
                                                             {12, "Pick-up 4"}, {13, "Radiation suit"}};
  for (const auto& [p, label] : palettes) EXPECT_EQ(PaletteLabel(p), label);
  const std::vector<std::pair<int, const char*>> maps = {{0, "No remapping"},
                                                         {1, "Distance 1"},
                                                         {31, "Distance 31"},
                                                         {32, "Invulnerability"},
                                                         {33, "Map 33"}};
  for (const auto& [m, label] : maps) EXPECT_EQ(MapLabel(m), label);
}

TEST(SheetTest, SwatchesShowTheTablesAndMapsUseTheBasePalette) {
  const auto ws = PatternWorkspace();
  const Raster sheet = RenderSheet(*ws, kSettings);
  const SheetLayout layout = LayoutFor(kSettings);
  ASSERT_EQ(sheet.width, SheetLayout::kWidth);
  ASSERT_EQ(sheet.height, layout.Height());
  // The corner lies in the margin, so its colour serves as the background without being written
  // into the test.
  const Rgb background = sheet.At(0, 0);
  for (int p = 0; p < kPalettes; ++p) {
    for (int c : {0, 1, 17, 200, 255}) {
      // Colours run in rows of 16: colour 200 is in column 8 of row 12. Offsets 0 and 8 must show
      // the colour and offset 9 the background, which pins the coloured square at nine pixels.
      const int x = layout.GridX(p) + (c % 16) * SheetLayout::kSwatch;
      const int y = layout.GridY(p) + (c / 16) * SheetLayout::kSwatch;
      EXPECT_EQ(sheet.At(x, y), ws->PalTable[p][c]) << "palette " << p << " colour " << c;
      EXPECT_EQ(sheet.At(x + 8, y + 8), ws->PalTable[p][c]);
      EXPECT_EQ(sheet.At(x + 9, y + 9), background) << "the gap after palette " << p << " colour " << c;
    }
  }
  for (int m = 0; m < kColourMaps; ++m) {
    for (int c : {0, 5, 128, 255}) {
      // A map's entry is an index and not a colour, so the expected pixel goes through the map
      // first and then through palette 0. The two probes are at opposite corners of the swatch.
      const int x = layout.MapX() + c * SheetLayout::kMapSwatchWidth;
      EXPECT_EQ(sheet.At(x, layout.MapY(m)), ws->PalTable[0][ws->ColourMaps[m][c]]) << "map " << m << " colour " << c;
      EXPECT_EQ(sheet.At(x + 3, layout.MapY(m) + 7), ws->PalTable[0][ws->ColourMaps[m][c]]);
    }
  }
  // Labels in the display's font: "13 Radiation suit" above palette 13, "33 Map 33" left of map 33.
  const Rgb ink = {224, 224, 224};
  // Labels stand 12 pixels above the column ruler. Glyphs are 8 pixels wide, so after "13 " or "33
  // " the fourth character starts 24 pixels in.
  const int labelY = layout.GridY(13) - SheetLayout::kColumnRuler - 12;
  EXPECT_TRUE(ShowsGlyph(sheet, layout.GridX(13), labelY, '1', ink));
  EXPECT_TRUE(ShowsGlyph(sheet, layout.GridX(13) + 24, labelY, 'R', ink));
  EXPECT_TRUE(ShowsGlyph(sheet, SheetLayout::kMargin + 24, layout.MapY(33), 'M', ink));
}

TEST(SheetTest, LongSettingsAreCutAtTheFrontAndStayOnTheSheet) {
  const auto ws = PatternWorkspace();
  // 223 characters in all, meant to be longer than one line of settings. The end of the path is
  // what tells files apart, so that is the part that must stay.
  const std::string path = "Base palette: /" + std::string(200, 'x') + "/end.gpl";
  const Raster sheet = RenderSheet(*ws, {path});
  const int right = SheetLayout::kWidth - SheetLayout::kMargin;
  const Rgb ink = {224, 224, 224};
  // The final letter has to end exactly at the right margin, and the line's first cell has to be a
  // dot of the mark that shows the cut.
  EXPECT_TRUE(ShowsGlyph(sheet, right - 8, SheetLayout::kMargin, 'l', ink));
  EXPECT_TRUE(ShowsGlyph(sheet, right - 8 * static_cast<int>(kSettingsColumns), SheetLayout::kMargin, '.', ink));
}

TEST(SheetTest, RulersGiveTheIndicesAndANoteNamesTheUnusedMap) {
  const auto ws = PatternWorkspace();
  const Raster sheet = RenderSheet(*ws, kSettings);
  const SheetLayout layout = LayoutFor(kSettings);
  const Rgb ruler = {150, 150, 150};
  // Text along a line, one glyph every `pitch` pixels.
  const auto shows = [&](int x, int y, const std::string& text, int pitch, Rgb ink) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!ShowsGlyph(sheet, x + static_cast<int>(i) * pitch, y, static_cast<unsigned char>(text[i]), ink))
        return false;
    return true;
  };
  for (int p = 0; p < kPalettes; ++p)
    EXPECT_TRUE(shows(layout.GridX(p), layout.GridY(p) - SheetLayout::kColumnRuler, "0123456789ABCDEF",
                      SheetLayout::kSwatch, ruler))
        << "palette " << p;
  for (int p : {0, 7})
    for (int row : {0, 10, 15}) {
      // Row labels give the index of the row's first colour: row 10 starts at 160, which is 0xA0.
      const std::string label = row == 0 ? "0x00" : row == 10 ? "0xA0" : "0xF0";
      EXPECT_TRUE(shows(SheetLayout::kMargin, layout.GridY(p) + row * SheetLayout::kSwatch, label, 8, ruler)) << label;
    }
  for (int c : {0, 16, 128, 240}) {
    const int x = layout.MapX() + c * SheetLayout::kMapSwatchWidth;
    const char* label = c == 0 ? "0x00" : c == 16 ? "0x10" : c == 128 ? "0x80" : "0xF0";
    EXPECT_TRUE(shows(x, layout.MapY(0) - SheetLayout::kMapRuler, label, 8, ruler)) << label;
    // Ticks lie in the pixel row just above a map. The check at x + 1 makes sure they are thin
    // lines and not part of a filled band.
    for (int m : {1, 20, 33})
      EXPECT_EQ(sheet.At(x, layout.MapY(m) - 1), ruler) << "tick before map " << m << " at " << c;
    EXPECT_NE(sheet.At(x + 1, layout.MapY(1) - 1), ruler);  // one pixel wide
  }
  EXPECT_TRUE(shows(SheetLayout::kMargin, layout.NoteY(), "Map 33 is not used by the engine", 8, {224, 224, 224}));
}

// Extra maps as 34 labelled rows each, then the TRANMAP pixel for pixel, all in palette 0;
// the sheet above them is the sheet without them.
TEST(SheetTest, ExtraMapsAndTranMapBelowTheColourMaps) {
  const auto ws = PatternWorkspace();
  std::vector<Lump> maps;
  for (const char* name : {"WATERMAP", "FOGMAP"}) {
    Lump map{name, std::vector<std::uint8_t>(kColourMaps * kColours)};
    // The first letter of the name shifts the whole pattern, so the two maps hold different bytes
    // and a mix-up between them shows.
    for (std::size_t i = 0; i < map.Data.size(); ++i) map.Data[i] = static_cast<std::uint8_t>(i * 7 + name[0]);
    maps.push_back(map);
  }
  Lump tranMap{"TRANMAP", std::vector<std::uint8_t>(kColours * kColours)};
  for (std::size_t i = 0; i < tranMap.Data.size(); ++i) tranMap.Data[i] = static_cast<std::uint8_t>((i >> 8) ^ (i * 3));

  const Raster sheet = RenderSheet(*ws, kSettings, maps, &tranMap);
  // The count of extra maps and the flag for the TRANMAP must match what was passed to
  // RenderSheet, or these positions belong to another sheet.
  const SheetLayout layout = LayoutFor(kSettings, 2, true);
  ASSERT_EQ(sheet.height, layout.Height());
  EXPECT_GT(layout.ExtraMapY(0, 0), layout.NoteY());
  EXPECT_GT(layout.ExtraMapY(1, 0), layout.ExtraMapY(0, 33));
  EXPECT_GT(layout.TranMapY(), layout.ExtraMapY(1, 33));
  const Raster plain = RenderSheet(*ws, kSettings);
  // Three bytes per pixel, compared over all rows above the note: adding tables at the bottom must
  // not move or change anything there.
  EXPECT_TRUE(std::equal(plain.rgb.begin(), plain.rgb.begin() + 3 * plain.width * layout.NoteY(), sheet.rgb.begin()));

  for (int index = 0; index < 2; ++index) {
    const auto& data = maps[static_cast<std::size_t>(index)].Data;
    for (int m : {0, 17, 33}) {
      for (int c : {0, 99, 255}) {
        const int x = layout.MapX() + c * SheetLayout::kMapSwatchWidth;
        EXPECT_EQ(sheet.At(x + 1, layout.ExtraMapY(index, m) + 3), ws->PalTable[0][data[m * 256 + c]])
            << index << " " << m;
      }
    }
    EXPECT_TRUE(ShowsGlyph(sheet, SheetLayout::kMargin + 24, layout.ExtraMapY(index, 33), 'M', {224, 224, 224}));
  }
  // The map's name is a heading 20 pixels above its first row, in a colour of its own; 'F' is the
  // start of FOGMAP.
  EXPECT_TRUE(ShowsGlyph(sheet, SheetLayout::kMargin, layout.ExtraMapY(1, 0) - 20, 'F', {255, 208, 64}));
  // One pixel per entry, background down and foreground across: background 128 with foreground 200
  // is entry 128 * 256 + 200 = 32968.
  for (int bg : {0, 1, 128, 255})
    for (int fg : {0, 2, 200, 255})
      EXPECT_EQ(sheet.At(layout.MapX() + fg, layout.TranMapY() + bg), ws->PalTable[0][tranMap.Data[bg * 256 + fg]]);
}

// A sheet of many maps is drawn in strips of bounded size, top to bottom without a gap, so
// it never has to be whole in memory; together they are the whole sheet.
TEST(SheetTest, ASheetOfManyMapsIsDrawnInSmallStrips) {
  const auto ws = PatternWorkspace();
  const std::vector<Lump> maps(60, Lump{"M", std::vector<std::uint8_t>(kColourMaps * kColours, 7)});
  const Lump tranMap{"TRANMAP", std::vector<std::uint8_t>(kColours * kColours, 9)};
  const Raster whole = RenderSheet(*ws, kSettings, maps, &tranMap);
  int next = 0;
  std::size_t largest = 0;
  // `next` is the row where the coming strip must begin, so a gap, an overlap or a wrong order
  // fails at once. The callback returns an empty Result to report success and let drawing go on.
  const Result drawn = DrawSheet(*ws, kSettings, maps, &tranMap, [&](const Raster& strip) {
    EXPECT_EQ(strip.top, next);
    EXPECT_EQ(strip.width, whole.width);
    EXPECT_TRUE(std::equal(strip.rgb.begin(), strip.rgb.end(), whole.rgb.begin() + 3 * whole.width * strip.top));
    largest = std::max(largest, strip.rgb.size());
    next += strip.height;
    return Result{};
  });
  ASSERT_TRUE(drawn.ok());
  // The strips may all fit together and still stop early; this shows that they reach the bottom of
  // the sheet.
  EXPECT_EQ(next, whole.height);
  EXPECT_LE(largest, std::size_t{3 * 1284 * 1100});  // the part above the extra tables
}

// The golden sheet: this render was looked at by eye when the layout was made (set
// TINTMILL_SHEET_OUT to a file name to see it again). A change of layout, colours or font
// changes the checksum; look at the new picture before taking its value.
TEST(SheetTest, MatchesTheGoldenSheet) {
  const auto ws = PatternWorkspace();
  const Raster sheet = RenderSheet(*ws, kSettings);
  // Written only when the variable is set, and before the checks below, so the new picture is
  // there to look at even when they fail.
  if (const char* out = std::getenv("TINTMILL_SHEET_OUT")) {
    const auto png = EncodePng(sheet.width, sheet.height, sheet.rgb);
    ASSERT_TRUE(png.ok()) << png.error();
    ASSERT_TRUE(WriteFileSafely(out, (*png)).ok());
  }
  // The size is checked apart from the checksum, so a change of layout is reported in plain
  // numbers. The hash is taken over the raw pixels and not the PNG, so the encoder has no effect
  // on it.
  EXPECT_EQ(sheet.width, 1284);
  EXPECT_EQ(sheet.height, 874);
  EXPECT_EQ(Fnv1a(sheet.rgb), 0xacc556b55efc4ab2ull) << std::hex << Fnv1a(sheet.rgb);
}

}  // namespace
}  // namespace tintmill::cli

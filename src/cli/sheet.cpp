/*
 * Draws a labelled sheet of palettes and colour maps into Rasters. Positions come from
 * SheetLayout, whose heights build on one another downwards: PalettesTop feeds GridY, GridY feeds
 * MapY, then come NoteY, ExtrasTop and the extra tables, so a change to one height moves what lies
 * below it. DrawSheet turns its arguments into a layout, draws strips that cover the sheet from
 * top to bottom and hands each to a callback. RenderSheet runs DrawSheet with a callback that
 * copies the strips into one Raster.
 */
#include "cli/sheet.h"

#include <algorithm>

#include "files/program_title.h"

namespace tintmill::cli {
namespace {

constexpr Rgb kBackground = {40, 40, 40};
constexpr Rgb kText = {224, 224, 224};
constexpr Rgb kHeading = {255, 208, 64};
constexpr Rgb kRuler = {150, 150, 150};
constexpr int kLabelGap = 4;     // between a label and what it labels
constexpr int kHeadingGap = 20;  // from a section heading's top to the first label's top
constexpr int kTitleLines = 1;

// Number and meaning, the number right-aligned in two columns.
std::string Numbered(int n, const std::string& meaning) {
  std::string text(n < 10 ? 1 : 0, ' ');
  text += std::to_string(n);
  text += ' ';
  text += meaning;
  return text;
}

// `value` in upper-case hexadecimal, `digits` wide.
std::string Hex(int value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the right, so Hex(32, 2) writes '0', then '2', giving "20". Digits beyond the width
  // are dropped, and value must not be negative because its remainder indexes kDigits.
  for (int i = digits - 1; i >= 0; --i, value /= 16) text[static_cast<std::size_t>(i)] = kDigits[value % 16];
  return text;
}

// Keeps the end of a long line: 80 characters become "..." plus the last 69, which is 72 in all.
std::string CutToFit(const std::string& line) {
  if (line.size() <= kSettingsColumns) return line;
  return "..." + line.substr(line.size() - (kSettingsColumns - 3));
}

// The band is as tall as the taller of the title and the settings, so with no settings it still
// holds one line. Three settings lines give 16 + 30 + 10 = 56.
int PalettesTop(const SheetLayout& layout) {
  const int band = std::max(kTitleLines, layout.settingsLines) * SheetLayout::kLineHeight;
  return SheetLayout::kMargin + band + SheetLayout::kLineHeight;  // then the "PLAYPAL" heading
}

}  // namespace

// The ranges are tested in rising order, so 10 passes the first two tests and becomes "Pick-up 2";
// anything above 12 gets the last label.
std::string PaletteLabel(int palette) {
  if (palette == 0) return "Base";
  if (palette <= 8) return "Damage " + std::to_string(palette);
  if (palette <= 12) return "Pick-up " + std::to_string(palette - 8);
  return "Radiation suit";
}

std::string MapLabel(int map) {
  if (map == 0) return "No remapping";
  if (map <= 31) return "Distance " + std::to_string(map);
  if (map == 32) return "Invulnerability";
  return "Map 33";
}

// Palettes fill each row from the left: palette 8 is in column 1, at 16 + 36 + 176 = 228.
int SheetLayout::GridX(int palette) const {
  return kMargin + kRowRulerWidth + (palette % kPalettesPerRow) * (kGrid + kGridGap);
}

// A row of grids takes a label, its gap, the column ruler, the grid and the gap below. The terms
// after the row offset skip the label and ruler of the palette's own row, so the result is the top
// of the swatches.
int SheetLayout::GridY(int palette) const {
  const int cell = kGlyphSize + kLabelGap + kColumnRuler + kGrid + kGridGap;
  return PalettesTop(*this) + kHeadingGap + (palette / kPalettesPerRow) * cell + kGlyphSize + kLabelGap + kColumnRuler;
}

int SheetLayout::MapX() const { return kMargin + kMapLabelWidth; }

int SheetLayout::MapY(int map) const {
  // kPalettesPerRow is also the number of the second row's first palette, so this is the space
  // below the second row of grids. A third row would run into the colour maps.
  const int headingY = GridY(kPalettesPerRow) + kGrid + kGridGap;
  return headingY + kHeadingGap + kMapRuler + map * kMapRowHeight;
}

// MapY(kColourMaps) is one row past the last map, which makes it the bottom of the map block.
int SheetLayout::NoteY() const { return MapY(kColourMaps) + kLabelGap; }

// Where the extra tables start, and the height of one extra map's section.
int ExtrasTop(const SheetLayout& layout) { return layout.NoteY() + SheetLayout::kLineHeight; }
// 24 + 20 + 34 rows of 10 = 384 pixels. DrawSheet uses this as a strip's height, and ExtraMapY and
// TranMapY use it as their step, so they must agree on it.
constexpr int kExtraMapSection = SheetLayout::kSectionGap + kHeadingGap + kColourMaps * SheetLayout::kMapRowHeight;

int SheetLayout::ExtraMapY(int index, int map) const {
  return ExtrasTop(*this) + index * kExtraMapSection + kSectionGap + kHeadingGap + map * kMapRowHeight;
}

int SheetLayout::TranMapY() const {
  return ExtrasTop(*this) + extraMaps * kExtraMapSection + kSectionGap + kHeadingGap;
}

int SheetLayout::Height() const {
  if (tranMap) return TranMapY() + kColours + kMargin;
  return ExtrasTop(*this) + extraMaps * kExtraMapSection + kMargin;
}

SheetLayout LayoutFor(const std::vector<std::string>& settings, int extraMaps, bool tranMap) {
  SheetLayout layout;
  layout.settingsLines = static_cast<int>(settings.size());
  layout.extraMaps = extraMaps;
  layout.tranMap = tranMap;
  return layout;
}

namespace {

// The part above the extra tables: the title and settings, the palettes, the colour maps.
void DrawHead(Raster& sheet, const SheetLayout& layout, const Workspace& ws, const std::vector<std::string>& settings) {
  const int m = SheetLayout::kMargin;
  DrawText(sheet, m, m, ProgramTitle, kHeading);
  // The block is placed by its widest line after cutting, so that line ends at the right margin
  // and the others start at the same x.
  std::size_t widest = 0;
  for (const std::string& line : settings) widest = std::max(widest, CutToFit(line).size());
  const int settingsX = SheetLayout::kWidth - m - static_cast<int>(widest) * kGlyphSize;
  for (std::size_t i = 0; i < settings.size(); ++i)
    DrawText(sheet, settingsX, m + static_cast<int>(i) * SheetLayout::kLineHeight, CutToFit(settings[i]), kText);

  DrawText(sheet, m, PalettesTop(layout), "PLAYPAL", kHeading);
  for (int p = 0; p < kPalettes; ++p) {
    const int x = layout.GridX(p), y = layout.GridY(p);
    // y is the top of the swatches, so the label is reached by going back over the ruler, gap and
    // glyph height that GridY added.
    DrawText(sheet, x, y - SheetLayout::kColumnRuler - kLabelGap - kGlyphSize, Numbered(p, PaletteLabel(p)), kText);
    for (int column = 0; column < 16; ++column)
      DrawText(sheet, x + column * SheetLayout::kSwatch, y - SheetLayout::kColumnRuler, Hex(column, 1), kRuler);
    // Grids side by side share one row ruler, so only the first palette of a row draws it.
    if (p % SheetLayout::kPalettesPerRow == 0) {
      for (int row = 0; row < 16; ++row)
        DrawText(sheet, m, y + row * SheetLayout::kSwatch, "0x" + Hex(row * 16, 2), kRuler);
    }
    for (int c = 0; c < kColours; ++c) {
      // Entry 42 (0x2A) is in column 10 of row 2: 100 pixels right and 20 down.
      const int sx = x + (c % 16) * SheetLayout::kSwatch, sy = y + (c / 16) * SheetLayout::kSwatch;
      sheet.Fill(sx, sy, SheetLayout::kSwatch - 1, SheetLayout::kSwatch - 1, ws.PalTable[p][c]);
    }
  }

  DrawText(sheet, m, layout.MapY(0) - SheetLayout::kMapRuler - kHeadingGap, "COLORMAP (drawn in palette 0)", kHeading);
  // A label over every 16th entry, with a tick down to the first row and between the rows.
  for (int c = 0; c < kColours; c += 16) {
    const int x = layout.MapX() + c * SheetLayout::kMapSwatchWidth;
    DrawText(sheet, x, layout.MapY(0) - SheetLayout::kMapRuler, "0x" + Hex(c, 2), kRuler);
    sheet.Fill(x, layout.MapY(0) - 3, 1, 3, kRuler);
    // A tick fills the 2-pixel gap above row map + 1; the loop ends one map early so that nothing
    // hangs below the last row.
    for (int map = 0; map + 1 < kColourMaps; ++map) sheet.Fill(x, layout.MapY(map + 1) - 2, 1, 2, kRuler);
  }
  for (int map = 0; map < kColourMaps; ++map) {
    const int y = layout.MapY(map);
    DrawText(sheet, m, y, Numbered(map, MapLabel(map)), kText);
    for (int c = 0; c < kColours; ++c) {
      // A colour map holds palette indices, not colours, so each entry needs a second lookup in
      // palette 0.
      const Rgb& colour = ws.PalTable[0][ws.ColourMaps[map][c]];
      sheet.Fill(layout.MapX() + c * SheetLayout::kMapSwatchWidth, y, SheetLayout::kMapSwatchWidth,
                 SheetLayout::kMapRowHeight - 2, colour);
    }
  }
  DrawText(sheet, m, layout.NoteY(), "Map 33 is not used by the engine: DOOM draws with maps 0 to 32 only.", kText);
}

// The caller must supply kColourMaps * kColours entries in extra.Data; entry 5 of map 2 is at 2 *
// 256 + 5 = 517.
void DrawExtraMap(Raster& sheet, const SheetLayout& layout, const Workspace& ws, int index, const Lump& extra) {
  const int m = SheetLayout::kMargin;
  DrawText(sheet, m, layout.ExtraMapY(index, 0) - kHeadingGap, extra.Name + " (drawn in palette 0)", kHeading);
  for (int map = 0; map < kColourMaps; ++map) {
    const int y = layout.ExtraMapY(index, map);
    DrawText(sheet, m, y, Numbered(map, MapLabel(map)), kText);
    for (int c = 0; c < kColours; ++c)
      sheet.Fill(layout.MapX() + c * SheetLayout::kMapSwatchWidth, y, SheetLayout::kMapSwatchWidth,
                 SheetLayout::kMapRowHeight - 2, ws.PalTable[0][extra.Data[static_cast<std::size_t>(map * kColours + c)]]);
  }
}

// Draws one pixel per table entry, in the order of the data: background 1, foreground 3 is entry
// 259, drawn 3 right of MapX() and 1 below the top.
void DrawTranMap(Raster& sheet, const SheetLayout& layout, const Workspace& ws, const Lump& tranMap) {
  const int m = SheetLayout::kMargin;
  const int top = layout.TranMapY();
  DrawText(sheet, m, top - kHeadingGap, tranMap.Name + " (drawn in palette 0)", kHeading);
  DrawText(sheet, m, top, "foreground", kText);
  DrawText(sheet, m, top + SheetLayout::kLineHeight, "across,", kText);
  DrawText(sheet, m, top + 2 * SheetLayout::kLineHeight, "background", kText);
  DrawText(sheet, m, top + 3 * SheetLayout::kLineHeight, "down", kText);
  for (int bg = 0; bg < kColours; ++bg)
    for (int fg = 0; fg < kColours; ++fg)
      sheet.Fill(layout.MapX() + fg, top + bg, 1, 1, ws.PalTable[0][tranMap.Data[static_cast<std::size_t>(bg * kColours + fg)]]);
}

}  // namespace

// Strips are drawn at whole-sheet coordinates, each Raster being told the row it starts at. They
// meet without gap or overlap because their tops and heights come from the same ExtrasTop and
// kExtraMapSection.
Result DrawSheet(const Workspace& ws, const std::vector<std::string>& settings, std::span<const Lump> extraMaps,
                 const Lump* tranMap, const std::function<Result(const Raster&)>& strip) {
  const SheetLayout layout = LayoutFor(settings, static_cast<int>(extraMaps.size()), tranMap != nullptr);
  const int extrasTop = ExtrasTop(layout);
  {
    // The inner scope ends the head before the next Raster is made, so that the two are not held
    // at once.
    Raster head(SheetLayout::kWidth, extrasTop, kBackground);
    DrawHead(head, layout, ws, settings);
    if (const Result given = strip(head); !given.ok()) return given;
  }
  for (int index = 0; index < layout.extraMaps; ++index) {
    Raster section(SheetLayout::kWidth, kExtraMapSection, kBackground, extrasTop + index * kExtraMapSection);
    DrawExtraMap(section, layout, ws, index, extraMaps[static_cast<std::size_t>(index)]);
    if (const Result given = strip(section); !given.ok()) return given;
  }
  // What is left is 16 rows of margin, or 24 + 20 + 256 + 16 = 316 rows with a TRANMAP.
  const int rest = extrasTop + layout.extraMaps * kExtraMapSection;
  Raster end(SheetLayout::kWidth, layout.Height() - rest, kBackground, rest);
  if (tranMap != nullptr) DrawTranMap(end, layout, ws, *tranMap);
  return strip(end);
}

Raster RenderSheet(const Workspace& ws, const std::vector<std::string>& settings, std::span<const Lump> extraMaps,
                   const Lump* tranMap) {
  const SheetLayout layout = LayoutFor(settings, static_cast<int>(extraMaps.size()), tranMap != nullptr);
  Raster sheet(SheetLayout::kWidth, layout.Height(), kBackground);
  const Result drawn = DrawSheet(ws, settings, extraMaps, tranMap, [&sheet](const Raster& strip) {
    // A strip is as wide as the sheet, so its rows form one unbroken run; at three bytes a pixel
    // it starts at top * width * 3.
    std::copy(strip.rgb.begin(), strip.rgb.end(),
              sheet.rgb.begin() + static_cast<std::ptrdiff_t>(strip.top) * sheet.width * 3);
    return Result{};
  });
  (void)drawn;  // the strips above always take their rows
  return sheet;
}

}  // namespace tintmill::cli

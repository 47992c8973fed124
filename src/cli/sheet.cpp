#include "cli/sheet.h"

#include <algorithm>

#include "files/program_title.h"

namespace tintmill::cli {
namespace {

constexpr Rgb kBackground = {40, 40, 40};
constexpr Rgb kText = {224, 224, 224};
constexpr Rgb kHeading = {255, 208, 64};
constexpr int kLabelGap = 4;     // between a label and what it labels
constexpr int kHeadingGap = 20;  // from a section heading's top to the first label's top
constexpr int kTitleLines = 1;

// Number and meaning, the number right-aligned in two columns.
std::string Numbered(int n, const std::string& meaning) {
  return (n < 10 ? " " : "") + std::to_string(n) + " " + meaning;
}

std::string CutToFit(const std::string& line) {
  if (line.size() <= kSettingsColumns) return line;
  return "..." + line.substr(line.size() - (kSettingsColumns - 3));
}

int PalettesTop(const SheetLayout& layout) {
  const int band = std::max(kTitleLines, layout.settingsLines) * SheetLayout::kLineHeight;
  return SheetLayout::kMargin + band + SheetLayout::kLineHeight;  // then the "PLAYPAL" heading
}

}  // namespace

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

int SheetLayout::GridX(int palette) const {
  return kMargin + (palette % kPalettesPerRow) * (kGrid + kGridGap);
}

int SheetLayout::GridY(int palette) const {
  const int cell = kGlyphSize + kLabelGap + kGrid + kGridGap;
  return PalettesTop(*this) + kHeadingGap + (palette / kPalettesPerRow) * cell + kGlyphSize + kLabelGap;
}

int SheetLayout::MapX() const { return kMargin + kMapLabelWidth; }

int SheetLayout::MapY(int map) const {
  const int headingY = GridY(kPalettesPerRow) + kGrid + kGridGap;
  return headingY + kHeadingGap + map * kMapRowHeight;
}

int SheetLayout::Height() const { return MapY(kColourMaps) + kMargin; }

SheetLayout LayoutFor(const std::vector<std::string>& settings) {
  SheetLayout layout;
  layout.settingsLines = static_cast<int>(settings.size());
  return layout;
}

Raster RenderSheet(const Workspace& ws, const std::vector<std::string>& settings) {
  const SheetLayout layout = LayoutFor(settings);
  Raster sheet(SheetLayout::kWidth, layout.Height(), kBackground);
  const int m = SheetLayout::kMargin;

  DrawText(sheet, m, m, ProgramTitle, kHeading);
  std::size_t widest = 0;
  for (const std::string& line : settings) widest = std::max(widest, CutToFit(line).size());
  const int settingsX = SheetLayout::kWidth - m - static_cast<int>(widest) * kGlyphSize;
  for (std::size_t i = 0; i < settings.size(); ++i)
    DrawText(sheet, settingsX, m + static_cast<int>(i) * SheetLayout::kLineHeight, CutToFit(settings[i]), kText);

  DrawText(sheet, m, PalettesTop(layout), "PLAYPAL", kHeading);
  for (int p = 0; p < kPalettes; ++p) {
    const int x = layout.GridX(p), y = layout.GridY(p);
    DrawText(sheet, x, y - kLabelGap - kGlyphSize, Numbered(p, PaletteLabel(p)), kText);
    for (int c = 0; c < kColours; ++c) {
      const int sx = x + (c % 16) * SheetLayout::kSwatch, sy = y + (c / 16) * SheetLayout::kSwatch;
      sheet.Fill(sx, sy, SheetLayout::kSwatch - 1, SheetLayout::kSwatch - 1, ws.PalTable[p][c]);
    }
  }

  DrawText(sheet, m, layout.MapY(0) - kHeadingGap, "COLORMAP (drawn in palette 0)", kHeading);
  for (int map = 0; map < kColourMaps; ++map) {
    const int y = layout.MapY(map);
    DrawText(sheet, m, y, Numbered(map, MapLabel(map)), kText);
    for (int c = 0; c < kColours; ++c) {
      const Rgb& colour = ws.PalTable[0][ws.ColourMaps[map][c]];
      sheet.Fill(layout.MapX() + c * SheetLayout::kMapSwatchWidth, y, SheetLayout::kMapSwatchWidth,
                 SheetLayout::kMapRowHeight - 2, colour);
    }
  }
  return sheet;
}

}  // namespace tintmill::cli

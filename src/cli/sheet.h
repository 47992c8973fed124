// The palette sheet: every palette of PLAYPAL as a 16 x 16 grid of swatches and every colour
// map of COLORMAP as a row of 256 swatches drawn in the base palette, each labelled, with
// the settings that made them in the top right corner. Rulers give the palette indices: 0..F
// across and 0x00..0xF0 down each grid, a tick every 16 entries along the colour maps.
// Below them, when asked for, each extra colour map as 34 labelled rows and the TRANMAP as
// a 256 x 256 picture (foreground across, background down), drawn in the base palette.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "cli/raster.h"
#include "formats/pwad.h"
#include "formats/result.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

// What each palette and colour map is, as the sheet labels them.
std::string PaletteLabel(int palette);  // "Base", "Damage 1" ... "Radiation suit"
std::string MapLabel(int map);          // "No remapping", "Distance 1" ... "Map 33"

// Where things are on the sheet, so that tests can look at them.
struct SheetLayout {
  static constexpr int kMargin = 16;
  static constexpr int kLineHeight = 10;
  static constexpr int kSwatch = 10;  // palette swatch pitch; 9 pixels drawn, 1 left as a gap
  static constexpr int kGrid = 16 * kSwatch;
  static constexpr int kPalettesPerRow = 7;
  static constexpr int kGridGap = 16;
  static constexpr int kMapSwatchWidth = 4;
  static constexpr int kMapRowHeight = 10;  // 8 pixels drawn, 2 left as a gap
  static constexpr int kMapLabelWidth = 160;
  static constexpr int kRowRulerWidth = 36;  // "0xF0" and a gap, left of each row of grids
  static constexpr int kColumnRuler = 10;    // the 0..F line above each grid
  static constexpr int kMapRuler = 12;       // the 0x00..0xF0 line above the colour maps
  static constexpr int kWidth =
      2 * kMargin + kRowRulerWidth + kPalettesPerRow * kGrid + (kPalettesPerRow - 1) * kGridGap;

  static constexpr int kSectionGap = 24;  // above each extra table's heading

  int settingsLines = 0;
  int extraMaps = 0;
  bool tranMap = false;
  int GridX(int palette) const;  // top left of palette's swatch grid
  int GridY(int palette) const;
  int MapX() const;                         // left of the first swatch of every map row
  int MapY(int map) const;                  // top of map's row
  int NoteY() const;                        // the note under the colour maps
  int ExtraMapY(int index, int map) const;  // top of row `map` of extra map `index`
  int TranMapY() const;                     // top of the TRANMAP picture, at MapX()
  int Height() const;
};

inline constexpr std::size_t kSettingsColumns = 72;  // longer settings lines are cut at the front

SheetLayout LayoutFor(const std::vector<std::string>& settings, int extraMaps = 0, bool tranMap = false);

// The sheet drawn strip by strip from the top, each strip (a Raster of the full width whose
// `top` says where it lies) given to `strip` in turn: the part above the extra tables, one
// strip for each extra map, then the rest. No strip takes more than a few megabytes, so a
// sheet of any height is drawn in little memory. Stops at the first failure `strip` gives.
// `extraMaps` are lumps of 34 colour maps of 256 entries, `tranMap` (if any) a lump of 256
// rows of 256, each headed by its lump's name.
Result DrawSheet(const Workspace& ws, const std::vector<std::string>& settings, std::span<const Lump> extraMaps,
                 const Lump* tranMap, const std::function<Result(const Raster&)>& strip);

// The same sheet whole, in memory.
Raster RenderSheet(const Workspace& ws, const std::vector<std::string>& settings, std::span<const Lump> extraMaps = {},
                   const Lump* tranMap = nullptr);

}  // namespace tintmill::cli

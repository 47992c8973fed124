// A plain RGB picture in memory, with the few drawing operations the palette sheet needs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "workspace/workspace.h"

namespace tintmill::cli {

// Rows top to top + height - 1 of a larger picture (all of it when top is 0): drawing is in
// the whole picture's coordinates, so a tall picture can be drawn one strip at a time.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height pixels, rows top to bottom, 3 bytes each
  int top = 0;

  Raster(int w, int h, Rgb background, int firstRow = 0);
  Rgb At(int x, int y) const;
  // Rectangles and text are clipped to the picture.
  void Fill(int x, int y, int w, int h, Rgb colour);
};

inline constexpr int kGlyphSize = 8;

// Text in the display's 8 x 8 graphics-mode font, one glyph per byte (code page 437), top
// left corner at (x, y); only the set pixels are drawn. Bytes outside printable ASCII are
// drawn as '?', so a file name in another encoding cannot draw box lines or symbols.
void DrawText(Raster& raster, int x, int y, std::string_view text, Rgb colour);

}  // namespace tintmill::cli

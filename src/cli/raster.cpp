/*
 * Stores a band of picture rows as three bytes per pixel and draws rectangles and bitmap text into
 * it. Callers use whole-picture coordinates; `top` is the first row stored. Text goes through
 * Fill, so its clipping covers glyphs that cross an edge.
 */
#include "cli/raster.h"

#include <algorithm>

#include "fonts/display_fonts.h"

namespace tintmill::cli {

Raster::Raster(int w, int h, Rgb background, int firstRow) : width(w), height(h), top(firstRow) {
  rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) std::copy(background.begin(), background.end(), rgb.begin() + i);
}

// Unchecked: the pixel must lie inside the band. With width 10 and top 20, (3, 21) starts at byte
// (1 * 10 + 3) * 3 = 39.
Rgb Raster::At(int x, int y) const {
  const std::size_t at =
      (static_cast<std::size_t>(y - top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void Raster::Fill(int x, int y, int w, int h, Rgb colour) {
  // A rectangle wholly outside the band leaves an empty range, so nothing is drawn.
  const int x0 = std::max(x, 0), y0 = std::max(y, top);
  const int x1 = std::min(x + w, width), y1 = std::min(y + h, top + height);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const std::size_t at =
          (static_cast<std::size_t>(py - top) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 3;
      std::copy(colour.begin(), colour.end(), rgb.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
}

void DrawText(Raster& raster, int x, int y, std::string_view text, Rgb colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch > 0x7E) ch = '?';
    const int left = x + static_cast<int>(i) * kGlyphSize;
    for (int row = 0; row < kGlyphSize; ++row) {
      const std::uint8_t bits =
          kGraphicsFont8x8[static_cast<std::size_t>(ch) * kGlyphSize + static_cast<std::size_t>(row)];
      for (int col = 0; col < kGlyphSize; ++col) {
        // The high bit is the leftmost pixel: 0x81 sets columns 0 and 7. Clear bits keep the
        // background.
        if ((bits >> (7 - col)) & 1) raster.Fill(left + col, y + row, 1, 1, colour);
      }
    }
  }
}

}  // namespace tintmill::cli

// An off-screen copy of the 80 x 25 text screen that forms paint into; only the cells that
// changed are written to the machine.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace tintmill::toolkit {

constexpr std::uint8_t Attr(int fore, int back) {
  return static_cast<std::uint8_t>(((back & 0x0F) << 4) | (fore & 0x0F));
}

// A rectangle in screen cells; paint outside the clip rectangle is dropped.
struct Rect {
  int top = 0, left = 0, height = 0, width = 0;
  int Bottom() const { return top + height - 1; }
  int Right() const { return left + width - 1; }
  bool Contains(int row, int column) const {
    return row >= top && row <= Bottom() && column >= left && column <= Right();
  }
  Rect Intersect(const Rect& other) const;
};

// One cell of the screen.
struct CellPosition {
  int row = 0, column = 0;
};

class Canvas {
 public:
  Canvas();
  void SetClip(const Rect& clip) { clip_ = clip; }
  void ResetClip();
  const Rect& Clip() const { return clip_; }

  void Put(int row, int column, std::uint8_t ch, std::uint8_t attr);
  void Text(int row, int column, std::string_view text, std::uint8_t attr);
  void Fill(const Rect& area, std::uint8_t ch, std::uint8_t attr);
  // A single-line box on the rectangle's edge; double draws a double line.
  void Box(const Rect& area, std::uint8_t attr, bool doubleLine = false);
  // Darkens a cell for a drop shadow: the character stays, drawn dark grey on black.
  void Shade(int row, int column);
  // The drop shadow of a window or menu: two columns to the right and one row below,
  // offset as the light falls from the top left.
  void Shadow(const Rect& r);
  const platform::TextCell& At(int row, int column) const { return cells_[row * platform::kTextColumns + column]; }

  // Writes the cells that differ from the machine's screen.
  void Flush(platform::Machine& machine) const;

 private:
  std::array<platform::TextCell, platform::kTextColumns * platform::kTextRows> cells_{};
  Rect clip_;
};

// Code page 437 line characters.
namespace glyph {
inline constexpr std::uint8_t kHLine = 0xC4, kVLine = 0xB3;
inline constexpr std::uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
inline constexpr std::uint8_t kTeeLeft = 0xC3, kTeeRight = 0xB4;
inline constexpr std::uint8_t kDHLine = 0xCD, kDVLine = 0xBA;
inline constexpr std::uint8_t kDTopLeft = 0xC9, kDTopRight = 0xBB, kDBottomLeft = 0xC8, kDBottomRight = 0xBC;
inline constexpr std::uint8_t kTrack = 0xB0, kBlock = 0xDB;
inline constexpr std::uint8_t kArrowLeft = 0x11, kArrowRight = 0x10, kArrowUp = 0x1E, kArrowDown = 0x1F;
inline constexpr std::uint8_t kBullet = 0x07;
}  // namespace glyph

}  // namespace tintmill::toolkit

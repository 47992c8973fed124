/*
 * Keeps an off-screen grid of character cells and draws into it, leaving the real screen alone
 * until Flush. Text, Fill and Box all write through Put, and Shade makes the same clip test, so
 * the current clip limits them all. Later calls overwrite earlier ones, so drawing order decides
 * what shows.
 */
#include "toolkit/canvas.h"

#include <algorithm>

namespace tintmill::toolkit {

using platform::kTextColumns;
using platform::kTextRows;

Rect Rect::Intersect(const Rect& o) const {
  const int t = std::max(top, o.top), l = std::max(left, o.left);
  const int b = std::min(Bottom(), o.Bottom()), r = std::min(Right(), o.Right());
  // Edges are inclusive: columns 0..9 and 9..12 share column 9, a width of 1. Rectangles that miss
  // each other give zero size, which Fill's loops skip.
  if (b < t || r < l) return Rect{t, l, 0, 0};
  return Rect{t, l, b - t + 1, r - l + 1};
}

Canvas::Canvas() { ResetClip(); }

void Canvas::ResetClip() { clip_ = Rect{0, 0, kTextRows, kTextColumns}; }

void Canvas::Put(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  // Besides cutting off drawing, this keeps the index within the grid as long as the clip itself
  // stays on the screen.
  if (!clip_.Contains(row, column)) return;
  auto& cell = cells_[row * kTextColumns + column];
  cell.ch = ch;
  cell.attr = attr;
}

void Canvas::Text(int row, int column, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Put(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
  }
}

void Canvas::Fill(const Rect& area, std::uint8_t ch, std::uint8_t attr) {
  const Rect r = area.Intersect(clip_);
  for (int row = r.top; row <= r.Bottom(); ++row) {
    for (int col = r.left; col <= r.Right(); ++col) Put(row, col, ch, attr);
  }
}

void Canvas::Box(const Rect& a, std::uint8_t attr, bool d) {
  if (a.height < 2 || a.width < 2) return;
  const std::uint8_t h = d ? glyph::kDHLine : glyph::kHLine;
  const std::uint8_t v = d ? glyph::kDVLine : glyph::kVLine;
  for (int c = a.left + 1; c < a.Right(); ++c) {
    Put(a.top, c, h, attr);
    Put(a.Bottom(), c, h, attr);
  }
  for (int r = a.top + 1; r < a.Bottom(); ++r) {
    Put(r, a.left, v, attr);
    Put(r, a.Right(), v, attr);
  }
  Put(a.top, a.left, d ? glyph::kDTopLeft : glyph::kTopLeft, attr);
  Put(a.top, a.Right(), d ? glyph::kDTopRight : glyph::kTopRight, attr);
  Put(a.Bottom(), a.left, d ? glyph::kDBottomLeft : glyph::kBottomLeft, attr);
  Put(a.Bottom(), a.Right(), d ? glyph::kDBottomRight : glyph::kBottomRight, attr);
}

void Canvas::Shade(int row, int column) {
  if (!clip_.Contains(row, column)) return;
  // Only the attribute changes, so the character under a shadow stays in place.
  cells_[row * kTextColumns + column].attr = Attr(8, 0);
}

void Canvas::Shadow(const Rect& r) {
  // For rows 2..4 and columns 10..17 this shades columns 18 and 19 on rows 3..5, then columns
  // 12..19 on row 5.
  for (int row = r.top + 1; row <= r.Bottom() + 1; ++row) {
    Shade(row, r.Right() + 1);
    Shade(row, r.Right() + 2);
  }
  for (int column = r.left + 2; column <= r.Right() + 2; ++column) Shade(r.Bottom() + 1, column);
}

void Canvas::Flush(platform::Machine& machine) const {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const auto& want = cells_[row * kTextColumns + col];
      const auto& have = machine.Video().Cell(row, col);
      // Compares with the screen itself rather than a saved copy, so cells changed there by other
      // code are restored too.
      if (want.ch != have.ch || want.attr != have.attr) machine.Video().PutCell(row, col, want.ch, want.attr);
    }
  }
}

}  // namespace tintmill::toolkit

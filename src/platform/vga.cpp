/*
 * Holds the emulated display's state: text cells, graphics frame, attribute registers, DAC and
 * glyphs. The mode setters reset what their mode uses, and the other calls then alter it without
 * checking the mode. A change to what is shown must touch the shared revision, because presenting
 * goes by that count; the cell, pixel and palette writers compare first, so that writing the same
 * value again does not count. Cells and pixels count from 0, graphics text positions from 1.
 */
#include "platform/vga.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "fonts/display_fonts.h"
#include "platform/vga_defaults.h"

namespace tintmill::platform {
namespace {

constexpr int kGraphicsColumns = 40;
constexpr int kGraphicsRows = 25;

}  // namespace

Vga::Vga(ScreenRevision& revision) : revision_(revision) {}

// --- Video modes ---------------------------------------------------------------------

void Vga::SetTextMode(int columns) {
  // Thrown before anything is written, so a refused request leaves the screen and mode as they
  // were.
  if (columns != kTextColumns) throw std::invalid_argument("only an 80-column text mode exists");
  mode_ = VideoMode::Text;
  text_.fill(TextCell{});
  cursorRow_ = cursorColumn_ = 0;
  cursorVisible_ = false;
  attributeRegs_ = TextModeAttributeRegisters();
  dac_ = TextModeDac();
  dacWriteIndex_ = dacComponent_ = 0;
  for (int ch = 0; ch < 256; ++ch) {
    // Clears the whole slot first, so that no bytes of a taller loaded glyph remain below the 16
    // rows copied next.
    glyphs_[ch].fill(0);
    std::memcpy(glyphs_[ch].data(), &kTextFont8x16[ch * kTextCellHeight], kTextCellHeight);
  }
  revision_.Touch();
}

void Vga::SetGraphicsMode() {
  mode_ = VideoMode::Graphics;
  frame_.fill(0);
  // Each register points to the DAC entry of its own number.
  for (int a = 0; a < 16; ++a) attributeRegs_[a] = static_cast<std::uint8_t>(a);
  dac_ = GraphicsModeDac();
  dacWriteIndex_ = dacComponent_ = 0;
  textColour_ = 15;
  gfxRow_ = gfxColumn_ = 1;
  cursorVisible_ = false;
  revision_.Touch();
}

// --- Text mode -----------------------------------------------------------------------

void Vga::PutCell(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return;
  TextCell& cell = text_[row * kTextColumns + column];
  if (cell.ch == ch && cell.attr == attr) return;
  cell = {ch, attr};
  revision_.Touch();
}

void Vga::PutText(int row, int column, std::string_view text, std::uint8_t attr) {
  // Text does not wrap: PutCell drops what falls outside the row. "ABCD" at column -2 shows only
  // CD, at columns 0 and 1.
  for (char c : text) PutCell(row, column++, static_cast<std::uint8_t>(c), attr);
}

std::string Vga::RowText(int row) const {
  std::string s;
  if (row < 0 || row >= kTextRows) return s;
  s.reserve(kTextColumns);
  for (int c = 0; c < kTextColumns; ++c) s.push_back(static_cast<char>(Cell(row, c).ch));
  return s;
}

void Vga::SetCursor(int row, int column, bool visible) {
  // The position is stored unclamped; one outside the screen matches no cell when rendering, so no
  // cursor is drawn.
  if (row == cursorRow_ && column == cursorColumn_ && visible == cursorVisible_) return;
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorVisible_ = visible;
  revision_.Touch();
}

void Vga::SetAttributeRegister(int reg, std::uint8_t value) {
  if (reg < 0 || reg > 15) return;
  value &= 0x3F;  // the palette registers are 6 bits wide
  if (attributeRegs_[reg] == value) return;
  attributeRegs_[reg] = value;
  revision_.Touch();
}

void Vga::RemapAttributePalette() {
  for (int a = 0; a < 16; ++a) SetAttributeRegister(a, static_cast<std::uint8_t>(a));
}

void Vga::LoadGlyphs(int first, int count, int bytesPerGlyph, const std::uint8_t* source) {
  if (source == nullptr || count <= 0 || bytesPerGlyph <= 0) return;
  // Taller glyphs are cut to the slot, and shorter ones leave the slot's remaining bytes as they
  // were.
  const int rows = std::min(bytesPerGlyph, kGlyphSlotBytes);
  for (int k = 0; k < count; ++k) {
    const int ch = first + k;
    // Skipped characters still use up their place in the source: with first = -1, character 0 gets
    // the second glyph.
    if (ch < 0 || ch > 255) continue;
    std::memcpy(glyphs_[ch].data(), source + static_cast<std::ptrdiff_t>(k) * bytesPerGlyph, rows);
  }
  revision_.Touch();
}

// --- DAC ---------------------------------------------------------------------------

void Vga::OutPort(std::uint16_t port, std::uint8_t value) {
  // Writing an index to 0x3C8 also restarts at red, dropping any half-finished triple. Each write
  // to 0x3C9 then sets red, green or blue in turn.
  if (port == 0x3C8) {
    dacWriteIndex_ = value;
    dacComponent_ = 0;
  } else if (port == 0x3C9) {
    DacEntry& entry = dac_[dacWriteIndex_];
    std::uint8_t& slot = dacComponent_ == 0 ? entry.red : dacComponent_ == 1 ? entry.green : entry.blue;
    const std::uint8_t v = value & 0x3F;
    // A component takes effect at once, not when its triple is complete.
    if (slot != v) {
      slot = v;
      revision_.Touch();
    }
    // After blue the index moves on by itself, from 255 back to 0, so one index write can precede
    // a whole palette of triples.
    if (++dacComponent_ == 3) {
      dacComponent_ = 0;
      dacWriteIndex_ = (dacWriteIndex_ + 1) & 0xFF;
    }
  }
}

// --- Graphics mode -------------------------------------------------------------------

void Vga::SetPixel(int x, int y, std::uint8_t colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  std::uint8_t& p = frame_[y * kScreenWidth + x];
  if (p == colour) return;
  p = colour;
  revision_.Touch();
}

void Vga::FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  // Both corners are included and may come in either order. Sorting has to precede the clamping,
  // which holds x1 and y1 from below and x2 and y2 from above. A box from x 330 to 310 becomes 310
  // to 319, 10 pixels wide.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  bool changed = false;
  for (int y = y1; y <= y2; ++y) {
    std::uint8_t* row = &frame_[y * kScreenWidth + x1];
    const int width = x2 - x1 + 1;
    // Once a difference is found the comparison is skipped, but the fill must still run for every
    // row.
    changed = changed || std::any_of(row, row + width, [colour](std::uint8_t p) { return p != colour; });
    std::fill_n(row, width, colour);
  }
  if (changed) revision_.Touch();  // a screen redrawn as it was is no change to present
}

void Vga::DrawPicture(int x, int y, int width, int height, const std::uint8_t* pixels) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  // Here right and bottom are exclusive, unlike FillBox: x = -5 with width 20 gives columns 0 to
  // 14.
  const int left = std::max(x, 0), right = std::min(x + width, kScreenWidth);
  const int top = std::max(y, 0), bottom = std::min(y + height, kScreenHeight);
  if (left >= right || top >= bottom) return;
  bool changed = false;
  for (int row = top; row < bottom; ++row) {
    // Steps by the picture's full width and skips the part clipped on the left, 5 pixels in that
    // example.
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row - y) * width + (left - x);
    std::uint8_t* dest = &frame_[row * kScreenWidth + left];
    changed = changed || std::memcmp(dest, src, right - left) != 0;
    std::memcpy(dest, src, right - left);
  }
  if (changed) revision_.Touch();
}

void Vga::Locate(int row, int column) {
  gfxRow_ = std::clamp(row, 1, kGraphicsRows);
  gfxColumn_ = std::clamp(column, 1, kGraphicsColumns);
}

void Vga::GraphicsPutChar(std::uint8_t ch) {
  // The 40th character leaves the column at 41 and the wrap waits for the next one, so a full line
  // printed with endLine moves down one row, not two.
  if (gfxColumn_ > kGraphicsColumns) GraphicsNewLine();  // wrap before the 41st column
  const std::uint8_t* glyph = &kGraphicsFont8x8[ch * 8];
  const int x0 = 8 * (gfxColumn_ - 1), y0 = 8 * (gfxRow_ - 1);
  bool changed = false;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool on = (glyph[r] >> (7 - c)) & 1;
      std::uint8_t& p = frame_[(y0 + r) * kScreenWidth + x0 + c];
      // Unlit pixels are painted colour 0, so a character replaces what was beneath it.
      const std::uint8_t v = on ? textColour_ : 0;
      changed = changed || p != v;
      p = v;
    }
  }
  ++gfxColumn_;
  if (changed) revision_.Touch();
}

void Vga::GraphicsNewLine() {
  gfxColumn_ = 1;
  // Printing on past the last row therefore overwrites it from the left.
  if (gfxRow_ < kGraphicsRows) ++gfxRow_;  // never scrolls: the last row stays the last
}

void Vga::Print(std::string_view text, bool endLine) {
  for (char c : text) GraphicsPutChar(static_cast<std::uint8_t>(c));
  if (endLine) GraphicsNewLine();
}

void Vga::PrintInt(int value, bool endLine) {
  // Widened before negating, because the lowest int has no positive counterpart in int.
  const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  // A space stands in for the missing minus sign: 7 prints as " 7 " and -7 as "-7 ".
  Print((value < 0 ? "-" : " ") + digits + " ", endLine);
}

}  // namespace tintmill::platform

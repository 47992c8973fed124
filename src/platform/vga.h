// The display adapter: video modes, the 80 x 25 text buffer and hardware cursor, the 16
// attribute palette registers, the glyph RAM, the 256-entry DAC behind ports 0x3C8/0x3C9,
// and the 320 x 200 framebuffer with its 8 x 8-cell text output. Plain data; every write
// that changes what shows moves the screen revision.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_revision.h"

namespace tintmill::platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kScreenWidth = 320;  // graphics mode
inline constexpr int kScreenHeight = 200;
inline constexpr int kGlyphSlotBytes = 32;  // glyph RAM rows per character (VGA plane 2)
inline constexpr int kTextCellHeight = 16;  // rows of each glyph the text mode shows

enum class VideoMode { Text, Graphics };

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // low nibble foreground, high nibble background (no blink)
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

struct DacEntry {
  std::uint8_t red = 0, green = 0, blue = 0;  // 6-bit values, 0..63
  friend bool operator==(const DacEntry&, const DacEntry&) = default;
};

class Vga {
 public:
  explicit Vga(ScreenRevision& revision);
  Vga(const Vga&) = delete;
  Vga& operator=(const Vga&) = delete;

  // --- Video modes -----------------------------------------------------------------
  // Text mode, 80 x 25, 16 colours. Clears the screen and resets the attribute registers,
  // the DAC and the glyph RAM to the display's defaults. Only a width of 80 is supported
  // (std::invalid_argument otherwise, with nothing changed).
  void SetTextMode(int columns);
  // 320 x 200, 256 colours: clears to colour 0, default 256-colour DAC, text colour 15,
  // graphics text cursor at row 1, column 1.
  void SetGraphicsMode();
  VideoMode Mode() const { return mode_; }

  // --- Text mode ---------------------------------------------------------------------
  // Rows and columns from 0. Cells are written only through PutCell and PutText, which
  // count a change where it happens.
  const TextCell& Cell(int row, int column) const { return text_[row * kTextColumns + column]; }
  void PutCell(int row, int column, std::uint8_t ch, std::uint8_t attr);  // clipped
  void PutText(int row, int column, std::string_view text, std::uint8_t attr);
  std::string RowText(int row) const;  // the 80 characters of a row
  // The hardware text cursor (for text boxes).
  void SetCursor(int row, int column, bool visible);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }

  // Attribute controller palette registers 0..15: text colour a shows DAC entry reg[a].
  void SetAttributeRegister(int reg, std::uint8_t value);
  std::uint8_t AttributeRegister(int reg) const { return attributeRegs_[reg]; }
  void RemapAttributePalette();  // register a := a for a = 0..15

  // Glyph RAM, block 0: 256 characters of 32 rows, 8 pixels a row, MSB leftmost.
  // Replaces bytesPerGlyph rows of count characters from first; the other rows stay.
  void LoadGlyphs(int first, int count, int bytesPerGlyph, const std::uint8_t* source);
  const std::uint8_t* GlyphRows(int ch) const { return glyphs_[ch & 0xFF].data(); }

  // --- DAC -----------------------------------------------------------------------------
  // Port writes: 0x3C8 sets the write index, 0x3C9 takes red, green, blue in turn (low
  // 6 bits kept) and the index advances after every third value. Other ports are ignored.
  void OutPort(std::uint16_t port, std::uint8_t value);
  const DacEntry& Dac(int index) const { return dac_[index & 0xFF]; }

  // --- Graphics mode (one DAC index per pixel) -------------------------------------------
  std::uint8_t Pixel(int x, int y) const { return frame_[y * kScreenWidth + x]; }
  void SetPixel(int x, int y, std::uint8_t colour);                   // clipped
  void FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour);  // corners included, clipped
  // Pixels row by row; replaces the screen's pixels, clipped at the screen's edges.
  void DrawPicture(int x, int y, int width, int height, const std::uint8_t* pixels);
  // Text in 8 x 8 cells, 40 columns x 25 rows, both from 1. Never scrolls.
  void SetTextColour(std::uint8_t colour) { textColour_ = colour; }
  void Locate(int row, int column);
  void Print(std::string_view text, bool endLine);
  // A blank (or a minus sign), the digits, a blank.
  void PrintInt(int value, bool endLine);
  int GraphicsRow() const { return gfxRow_; }
  int GraphicsColumn() const { return gfxColumn_; }

 private:
  void GraphicsPutChar(std::uint8_t ch);
  void GraphicsNewLine();

  ScreenRevision& revision_;
  VideoMode mode_ = VideoMode::Text;
  std::array<TextCell, kTextColumns * kTextRows> text_{};
  int cursorRow_ = 0, cursorColumn_ = 0;
  bool cursorVisible_ = false;
  std::array<std::uint8_t, 16> attributeRegs_{};
  std::array<std::array<std::uint8_t, kGlyphSlotBytes>, 256> glyphs_{};
  std::array<DacEntry, 256> dac_{};
  int dacWriteIndex_ = 0, dacComponent_ = 0;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> frame_{};
  std::uint8_t textColour_ = 15;
  int gfxRow_ = 1, gfxColumn_ = 1;
};

}  // namespace tintmill::platform

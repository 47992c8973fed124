/*
 * Turns the machine's video state into an RGB image. Render takes the size from the video mode,
 * sizes the buffer and then calls the text or the graphics painter. Either one writes every pixel
 * of its picture, so a reused buffer keeps nothing of the last one. Both look their colours up
 * before the pixel loops and lay the mouse pointer over the output without changing the machine.
 */
#include "platform/render.h"

#include <array>

namespace tintmill::platform {
namespace {

// The driver's default graphics pointer: an arrow, hot spot at its tip (top left).
// Screen mask (AND) and cursor mask (XOR), 16 rows of 16 pixels, MSB leftmost.
constexpr std::array<std::uint16_t, 16> kArrowScreenMask = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                                            0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x00FF,
                                                            0x30FF, 0xF87F, 0xF87F, 0xFC3F};
constexpr std::array<std::uint16_t, 16> kArrowCursorMask = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                                            0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                                            0x0600, 0x0300, 0x0300, 0x0000};

// Does no bounds check: the buffer must already have its size and the caller must stay inside it.
void Put(Image& image, int x, int y, Rgb8 c) {
  std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

void RenderText(const Machine& m, Image& image) {
  const Vga& vga = m.Video();
  const MouseDriver& mouse = m.Mouse();
  std::array<Rgb8, 16> colours;
  // Colours take two steps: the attribute register names a DAC entry, and that entry holds the
  // colour.
  for (int a = 0; a < 16; ++a) colours[a] = DacColour(vga.Dac(vga.AttributeRegister(a)));
  const bool pointer = mouse.PointerVisible();
  // The mouse moves on a 640 x 200 virtual screen, 8 units to a cell each way: 639 / 8 is column
  // 79, 199 / 8 is row 24.
  const int pointerRow = mouse.Y() / 8, pointerColumn = mouse.X() / 8;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = vga.Cell(row, column);
      std::uint8_t attr = cell.attr;
      if (pointer && row == pointerRow && column == pointerColumn) attr = PointerAttribute(attr);
      // All four high bits pick the background, so bit 7 gives a bright background and not
      // blinking.
      const Rgb8 fg = colours[attr & 0x0F], bg = colours[attr >> 4];
      const std::uint8_t* glyph = vga.GlyphRows(cell.ch);
      const bool lineGraphics = cell.ch >= 0xC0 && cell.ch <= 0xDF;
      const bool cursorHere = vga.CursorVisible() && row == vga.CursorRow() && column == vga.CursorColumn();
      for (int y = 0; y < kTextCellHeight; ++y) {
        // The cursor fills the cell's last two lines, 14 and 15, across all nine pixels in the
        // foreground colour.
        const bool underline = cursorHere && y >= 14;
        const std::uint8_t bits = underline ? 0xFF : glyph[y];
        // Glyphs are 8 pixels wide in a 9-pixel cell. For 0xC0 to 0xDF the ninth repeats the
        // eighth, so that horizontal lines join the next cell; elsewhere it is background.
        const bool ninth = underline || (lineGraphics && (bits & 1));
        const int py = row * kTextCellHeight + y;
        for (int x = 0; x < 8; ++x) Put(image, column * 9 + x, py, (bits >> (7 - x)) & 1 ? fg : bg);
        Put(image, column * 9 + 8, py, ninth ? fg : bg);
      }
    }
  }
}

void RenderGraphics(const Machine& m, Image& image) {
  const Vga& vga = m.Video();
  std::array<Rgb8, 256> colours;
  for (int i = 0; i < 256; ++i) colours[i] = DacColour(vga.Dac(i));
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) Put(image, x, y, colours[vga.Pixel(x, y)]);
  }
  const MouseDriver& mouse = m.Mouse();
  if (!mouse.PointerVisible()) return;
  // Only X is halved: 640 virtual units cover 320 pixels, while the rows match one to one.
  const int px = mouse.X() / 2, py = mouse.Y();
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const int x = px + c, y = py + r;
      // Near the right and bottom edges the arrow is cut off; without this test Put would write
      // into the next row or past the buffer.
      if (x >= kScreenWidth || y >= kScreenHeight) continue;
      const bool keep = (kArrowScreenMask[r] >> (15 - c)) & 1;
      const bool flip = (kArrowCursorMask[r] >> (15 - c)) & 1;
      // A set screen mask bit leaves the picture alone; a clear one gives white or black by the
      // cursor mask.
      if (!keep) Put(image, x, y, flip ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0});
    }
  }
}

}  // namespace

Rgb8 DacColour(const DacEntry& entry) {
  // The mask keeps each component within 63, the most DacTo8Bit can scale into a byte: 63 gives
  // 255, 32 gives 130.
  return {DacTo8Bit(entry.red & 0x3F), DacTo8Bit(entry.green & 0x3F), DacTo8Bit(entry.blue & 0x3F)};
}

void Render(const Machine& machine, Image& image) {
  const bool text = machine.Video().Mode() == VideoMode::Text;
  image.width = text ? kTextPixelWidth : kScreenWidth;
  image.height = text ? kTextPixelHeight : kScreenHeight;
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  if (text) {
    RenderText(machine, image);
  } else {
    RenderGraphics(machine, image);
  }
}

Image Render(const Machine& machine) {
  Image image;
  Render(machine, image);
  return image;
}

}  // namespace tintmill::platform

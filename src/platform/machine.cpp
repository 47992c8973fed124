#include "platform/machine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "fonts/display_fonts.h"
#include "platform/vga_defaults.h"

namespace tintmill::platform {
namespace {

constexpr int kMouseWidth = 640;   // the driver's virtual screen, both modes
constexpr int kMouseHeight = 200;
constexpr int kGraphicsColumns = 40;
constexpr int kGraphicsRows = 25;
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // the timer's 18.2065 Hz

}  // namespace

Machine::Machine(Backend& backend) : backend_(backend) {
  SetTextMode(kTextColumns);
  mouseX_ = kMouseWidth / 2;
  mouseY_ = kMouseHeight / 2;
  SnapMouseToMode();
}

// --- Video modes ---------------------------------------------------------------------

void Machine::SetTextMode(int columns) {
  if (columns != kTextColumns) throw std::invalid_argument("only an 80-column text mode exists");
  mode_ = VideoMode::Text;
  text_.fill(TextCell{});
  cursorRow_ = cursorColumn_ = 0;
  cursorVisible_ = false;
  attributeRegs_ = TextModeAttributeRegisters();
  dac_ = TextModeDac();
  dacWriteIndex_ = dacComponent_ = 0;
  for (int ch = 0; ch < 256; ++ch) {
    glyphs_[ch].fill(0);
    std::memcpy(glyphs_[ch].data(), &kTextFont8x16[ch * kTextCellHeight], kTextCellHeight);
  }
  SnapMouseToMode();
  pointerCounter_ = -1;  // the driver hides its pointer on a mode set
  ScreenChanged();
  Touch();
}

void Machine::SetGraphicsMode() {
  mode_ = VideoMode::Graphics;
  frame_.fill(0);
  for (int a = 0; a < 16; ++a) attributeRegs_[a] = static_cast<std::uint8_t>(a);
  dac_ = GraphicsModeDac();
  dacWriteIndex_ = dacComponent_ = 0;
  textColour_ = 15;
  gfxRow_ = gfxColumn_ = 1;
  cursorVisible_ = false;
  pointerCounter_ = -1;  // the driver hides its pointer on a mode set
  ScreenChanged();
  Touch();
}

// Input aimed at the screen just left must not reach the new one: the mouse events not
// yet taken go, a held button stays unseen until released, and a held key's repeats stop.
void Machine::ScreenChanged() {
  mouseEvents_.clear();
  awaitRelease_ = mouseButtons_ != 0;
  unseenButtons_ = mouseButtons_;
  seenButtons_ = 0;
  pressSinceModeSet_ = false;
  std::erase_if(keys_, [](const BufferedKey& k) { return k.repeat; });
  dropRepeats_ = true;
}

// --- Text mode -----------------------------------------------------------------------

void Machine::PutCell(int row, int column, std::uint8_t ch, std::uint8_t attr) {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return;
  TextCell& cell = text_[row * kTextColumns + column];
  if (cell.ch == ch && cell.attr == attr) return;
  cell = {ch, attr};
  Touch();
}

void Machine::PutText(int row, int column, std::string_view text, std::uint8_t attr) {
  for (char c : text) PutCell(row, column++, static_cast<std::uint8_t>(c), attr);
}

std::string Machine::RowText(int row) const {
  std::string s;
  if (row < 0 || row >= kTextRows) return s;
  s.reserve(kTextColumns);
  for (int c = 0; c < kTextColumns; ++c) s.push_back(static_cast<char>(Cell(row, c).ch));
  return s;
}

void Machine::SetCursor(int row, int column, bool visible) {
  if (row == cursorRow_ && column == cursorColumn_ && visible == cursorVisible_) return;
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorVisible_ = visible;
  Touch();
}

void Machine::SetAttributeRegister(int reg, std::uint8_t value) {
  if (reg < 0 || reg > 15) return;
  value &= 0x3F;  // the palette registers are 6 bits wide
  if (attributeRegs_[reg] == value) return;
  attributeRegs_[reg] = value;
  Touch();
}

void Machine::RemapAttributePalette() {
  for (int a = 0; a < 16; ++a) SetAttributeRegister(a, static_cast<std::uint8_t>(a));
}

void Machine::LoadGlyphs(int first, int count, int bytesPerGlyph, const std::uint8_t* source) {
  if (source == nullptr || count <= 0 || bytesPerGlyph <= 0) return;
  const int rows = std::min(bytesPerGlyph, kGlyphSlotBytes);
  for (int k = 0; k < count; ++k) {
    const int ch = first + k;
    if (ch < 0 || ch > 255) continue;
    std::memcpy(glyphs_[ch].data(), source + static_cast<std::ptrdiff_t>(k) * bytesPerGlyph, rows);
  }
  Touch();
}

// --- DAC ---------------------------------------------------------------------------

void Machine::OutPort(std::uint16_t port, std::uint8_t value) {
  if (port == 0x3C8) {
    dacWriteIndex_ = value;
    dacComponent_ = 0;
  } else if (port == 0x3C9) {
    DacEntry& entry = dac_[dacWriteIndex_];
    std::uint8_t& slot = dacComponent_ == 0 ? entry.red : dacComponent_ == 1 ? entry.green : entry.blue;
    const std::uint8_t v = value & 0x3F;
    if (slot != v) {
      slot = v;
      Touch();
    }
    if (++dacComponent_ == 3) {
      dacComponent_ = 0;
      dacWriteIndex_ = (dacWriteIndex_ + 1) & 0xFF;
    }
  }
}

// --- Graphics mode -------------------------------------------------------------------

void Machine::SetPixel(int x, int y, std::uint8_t colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  std::uint8_t& p = frame_[y * kScreenWidth + x];
  if (p == colour) return;
  p = colour;
  Touch();
}

void Machine::FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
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
    changed = changed || std::any_of(row, row + width, [colour](std::uint8_t p) { return p != colour; });
    std::fill_n(row, width, colour);
  }
  if (changed) Touch();  // a screen redrawn as it was is no change to present
}

void Machine::DrawPicture(int x, int y, int width, int height, const std::uint8_t* pixels) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  const int left = std::max(x, 0), right = std::min(x + width, kScreenWidth);
  const int top = std::max(y, 0), bottom = std::min(y + height, kScreenHeight);
  if (left >= right || top >= bottom) return;
  bool changed = false;
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row - y) * width + (left - x);
    std::uint8_t* dest = &frame_[row * kScreenWidth + left];
    changed = changed || std::memcmp(dest, src, right - left) != 0;
    std::memcpy(dest, src, right - left);
  }
  if (changed) Touch();
}

void Machine::Locate(int row, int column) {
  gfxRow_ = std::clamp(row, 1, kGraphicsRows);
  gfxColumn_ = std::clamp(column, 1, kGraphicsColumns);
}

void Machine::GraphicsPutChar(std::uint8_t ch) {
  if (gfxColumn_ > kGraphicsColumns) GraphicsNewLine();  // wrap before the 41st column
  const std::uint8_t* glyph = &kGraphicsFont8x8[ch * 8];
  const int x0 = 8 * (gfxColumn_ - 1), y0 = 8 * (gfxRow_ - 1);
  bool changed = false;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool on = (glyph[r] >> (7 - c)) & 1;
      std::uint8_t& p = frame_[(y0 + r) * kScreenWidth + x0 + c];
      const std::uint8_t v = on ? textColour_ : 0;
      changed = changed || p != v;
      p = v;
    }
  }
  ++gfxColumn_;
  if (changed) Touch();
}

void Machine::GraphicsNewLine() {
  gfxColumn_ = 1;
  if (gfxRow_ < kGraphicsRows) ++gfxRow_;  // never scrolls: the last row stays the last
}

void Machine::Print(std::string_view text, bool endLine) {
  for (char c : text) GraphicsPutChar(static_cast<std::uint8_t>(c));
  if (endLine) GraphicsNewLine();
}

void Machine::PrintInt(int value, bool endLine) {
  const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  Print((value < 0 ? "-" : " ") + digits + " ", endLine);
}

// --- Keyboard ------------------------------------------------------------------------

std::string Machine::PollKey() {
  backend_.PumpForPoll(*this);
  return TakeKey();
}

std::string Machine::TakeKey() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

void Machine::PushKey(std::string key, bool repeat) {
  if (key.empty()) return;
  // A keyboard repeats only the key pressed last: a fresh press ends the held one's repeats.
  if (!repeat) dropRepeats_ = false;
  if (repeat && dropRepeats_) return;
  keys_.push_back({std::move(key), repeat});
}

// --- Mouse driver --------------------------------------------------------------------

void Machine::MouseCall(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d) {
  switch (function) {
    case 0: {
      const bool visibleBefore = PointerVisible();
      pointerCounter_ = -1;
      mouseX_ = kMouseWidth / 2;
      mouseY_ = kMouseHeight / 2;
      SnapMouseToMode();
      mouseButtons_ = unseenButtons_ = seenButtons_ = 0;
      awaitRelease_ = false;
      mouseEvents_.clear();
      wheelReported_ = false;
      wheelSteps_ = 0;
      if (visibleBefore) Touch();
      const bool present = backend_.MousePresent();
      function = present ? -1 : 0;
      b = present ? 2 : 0;
      break;
    }
    case 1:
      if (pointerCounter_ < 0 && ++pointerCounter_ == 0) Touch();
      break;
    case 2:
      if (pointerCounter_-- == 0) Touch();
      break;
    case 3: {
      int buttons = mouseButtons_ & ~unseenButtons_;
      if (wheelReported_) {
        const int steps = std::clamp(wheelSteps_, -128, 127);
        wheelSteps_ = 0;
        buttons |= (steps & 0xFF) << 8;
      }
      b = static_cast<std::int16_t>(static_cast<std::uint16_t>(buttons));
      c = static_cast<std::int16_t>(mouseX_);
      d = static_cast<std::int16_t>(mouseY_);
      break;
    }
    case 0x11:
      wheelReported_ = true;
      wheelSteps_ = 0;
      function = 0x574D;
      c = 1;
      break;
    default:
      break;  // other driver functions are not provided
  }
}

void Machine::SnapMouseToMode() {
  if (mode_ == VideoMode::Text) {
    mouseX_ &= ~7;
    mouseY_ &= ~7;
  }
}

void Machine::MoveMouse(int x, int y) {
  const int oldX = mouseX_, oldY = mouseY_;
  mouseX_ = std::clamp(x, 0, kMouseWidth - 1);
  mouseY_ = std::clamp(y, 0, kMouseHeight - 1);
  SnapMouseToMode();
  if ((mouseX_ != oldX || mouseY_ != oldY) && PointerVisible()) Touch();
}

void Machine::SetMouseButtons(int buttons, bool doubleClick) {
  buttons &= 7;
  if (buttons == mouseButtons_) return;
  const int pressed = buttons & ~mouseButtons_;
  mouseButtons_ = buttons;
  unseenButtons_ &= buttons;  // a button that is up is seen again when next pressed
  if (pressed != 0) {
    // Until every button held across the mode set is up, no press counts; nor does a
    // double-click whose first press fell on the screen before.
    if (awaitRelease_ || (doubleClick && !pressSinceModeSet_)) unseenButtons_ |= pressed;
    else pressSinceModeSet_ = true;
  }
  if (buttons == 0) awaitRelease_ = false;
  const int seen = buttons & ~unseenButtons_;
  if (seen == seenButtons_) return;
  const bool seenPress = (seen & ~seenButtons_) != 0;
  seenButtons_ = seen;
  mouseEvents_.push_back({seen, mouseX_, mouseY_, doubleClick && seenPress});
}

void Machine::TurnWheel(int steps) {
  if (steps == 0) return;
  wheelSteps_ = std::clamp(wheelSteps_ + steps, -128, 127);
  mouseEvents_.push_back({seenButtons_, mouseX_, mouseY_, false, steps});
}

bool Machine::NextMouseEvent(MouseEvent& event) {
  if (mouseEvents_.empty()) return false;
  event = mouseEvents_.front();
  mouseEvents_.pop_front();
  return true;
}

// --- Clock ---------------------------------------------------------------------------

float Machine::Clock() const {
  const double ticks = std::floor(backend_.Now() * kTicksPerSecond);
  return static_cast<float>(ticks / kTicksPerSecond);
}

}  // namespace tintmill::platform

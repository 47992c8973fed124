// The emulated PC: what DOS, the VGA BIOS and the mouse driver gave the program. The
// machine owns its parts (the VGA, the keyboard buffer, the mouse driver, the time-of-day
// clock), each plain data in a unit of its own, and offers the program their calls in one
// place; a Backend only presents the state and feeds it input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/screen_revision.h"
#include "platform/time_of_day.h"
#include "platform/vga.h"

namespace tintmill::platform {

class Machine {
 public:
  explicit Machine(Backend& backend);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Backend& backend() { return backend_; }

  // --- The parts ---------------------------------------------------------------------
  Vga& Video() { return vga_; }
  const Vga& Video() const { return vga_; }
  KeyboardBuffer& Keyboard() { return keyboard_; }
  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }
  const TimeOfDay& Time() const { return clock_; }

  // --- Video modes (see Vga) -----------------------------------------------------------
  // Both mode sets also hide the pointer and drop the mouse events the toolkit has not yet
  // taken; input begun on the screen before does not reach the new one (see
  // KeyboardBuffer::Push and MouseDriver::SetButtons).
  void SetTextMode(int columns);
  void SetGraphicsMode();
  VideoMode Mode() const { return vga_.Mode(); }

  // --- Text mode -----------------------------------------------------------------------
  const TextCell& Cell(int row, int column) const { return vga_.Cell(row, column); }
  void PutCell(int row, int column, std::uint8_t ch, std::uint8_t attr) { vga_.PutCell(row, column, ch, attr); }
  void PutText(int row, int column, std::string_view text, std::uint8_t attr) { vga_.PutText(row, column, text, attr); }
  std::string RowText(int row) const { return vga_.RowText(row); }
  void SetCursor(int row, int column, bool visible) { vga_.SetCursor(row, column, visible); }
  int CursorRow() const { return vga_.CursorRow(); }
  int CursorColumn() const { return vga_.CursorColumn(); }
  bool CursorVisible() const { return vga_.CursorVisible(); }
  void SetAttributeRegister(int reg, std::uint8_t value) { vga_.SetAttributeRegister(reg, value); }
  std::uint8_t AttributeRegister(int reg) const { return vga_.AttributeRegister(reg); }
  void RemapAttributePalette() { vga_.RemapAttributePalette(); }
  void LoadGlyphs(int first, int count, int bytesPerGlyph, const std::uint8_t* source) {
    vga_.LoadGlyphs(first, count, bytesPerGlyph, source);
  }
  const std::uint8_t* GlyphRows(int ch) const { return vga_.GlyphRows(ch); }

  // --- DAC -------------------------------------------------------------------------------
  void OutPort(std::uint16_t port, std::uint8_t value) { vga_.OutPort(port, value); }
  const DacEntry& Dac(int index) const { return vga_.Dac(index); }

  // --- Graphics mode ---------------------------------------------------------------------
  std::uint8_t Pixel(int x, int y) const { return vga_.Pixel(x, y); }
  void SetPixel(int x, int y, std::uint8_t colour) { vga_.SetPixel(x, y, colour); }
  void FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) { vga_.FillBox(x1, y1, x2, y2, colour); }
  void DrawPicture(int x, int y, int width, int height, const std::uint8_t* pixels) {
    vga_.DrawPicture(x, y, width, height, pixels);
  }
  void SetTextColour(std::uint8_t colour) { vga_.SetTextColour(colour); }
  void Locate(int row, int column) { vga_.Locate(row, column); }
  void Print(std::string_view text, bool endLine) { vga_.Print(text, endLine); }
  void PrintInt(int value, bool endLine) { vga_.PrintInt(value, endLine); }
  int GraphicsRow() const { return vga_.GraphicsRow(); }
  int GraphicsColumn() const { return vga_.GraphicsColumn(); }

  // --- Keyboard --------------------------------------------------------------------------
  // Does not wait: "" when no key is waiting, one character for an ordinary key, or
  // character 0 and the scan code for an extended key. Pumps the backend first.
  std::string PollKey();
  // The graphics screens' wait: sleeps until input arrives or `seconds` pass (kUntilInput:
  // until input), presenting the screen meanwhile, then answers as PollKey does. A key
  // already waiting, or the window's close request, ends the wait at once.
  std::string WaitKey(double seconds);
  void PushKey(std::string key, bool repeat = false) { keyboard_.Push(std::move(key), repeat); }  // backends
  bool KeyWaiting() const { return keyboard_.Waiting(); }
  // The next key from the buffer without pumping ("" when none): for event loops that
  // have just pumped.
  std::string TakeKey() { return keyboard_.Take(); }

  // --- Mouse driver (interrupt 33h; typed calls on Mouse()) --------------------------------
  void MouseCall(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d) {
    mouse_.Call(function, b, c, d);
  }
  bool PointerVisible() const { return mouse_.PointerVisible(); }
  int MouseX() const { return mouse_.X(); }
  int MouseY() const { return mouse_.Y(); }
  int MouseButtons() const { return mouse_.Buttons(); }
  void MoveMouse(int x, int y) { mouse_.Move(x, y); }  // backends
  void SetMouseButtons(int buttons, bool doubleClick = false) { mouse_.SetButtons(buttons, doubleClick); }
  void TurnWheel(int steps) { mouse_.TurnWheel(steps); }
  bool NextMouseEvent(MouseEvent& event) { return mouse_.NextEvent(event); }  // the toolkit

  // --- Clock ------------------------------------------------------------------------------
  // Seconds since midnight, single precision, advancing in steps of the 18.2 Hz timer tick.
  float Clock() const { return clock_.Seconds(); }

  // --- Running ----------------------------------------------------------------------------
  // Let input arrive; with wait set the caller is idle until something happens.
  void Pump(bool wait) { backend_.Pump(*this, wait); }
  // The user closed the window; the program treats it as its Exit command.
  void RequestClose() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }
  void ClearCloseRequest() { closeRequested_ = false; }

  // Counts every change of what the screen shows; backends present when it moves.
  std::uint64_t Revision() const { return revision_.Count(); }

 private:
  Backend& backend_;
  ScreenRevision revision_;
  Vga vga_{revision_};
  KeyboardBuffer keyboard_;
  MouseDriver mouse_{revision_, backend_};
  TimeOfDay clock_{backend_};
  bool closeRequested_ = false;
};

}  // namespace tintmill::platform

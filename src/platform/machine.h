// The emulated PC: what DOS, the VGA BIOS and the mouse driver gave the program.
// The state is plain data; a Backend only presents it and feeds it input.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tintmill::platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kScreenWidth = 320;   // graphics mode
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

// A mouse button change as the driver saw it, for the toolkit's event queue.
struct MouseEvent {
  int buttons = 0;  // button bits after the change: bit 0 left, bit 1 right, bit 2 middle
  int x = 0, y = 0;  // driver coordinates (0..639, 0..199)
  bool doubleClick = false;  // set by the backend for a second quick press in one place
  int wheel = 0;  // wheel steps of a wheel event (buttons unchanged): positive towards the user
};

// Thrown by the headless backend when the program waits for input and none is queued.
class InputStarved : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Machine;

// Presents the machine and feeds it input. Chosen once at start-up.
class Backend {
 public:
  virtual ~Backend() = default;
  // Deliver input that has arrived (keys into the key buffer, mouse moves and buttons,
  // close requests) and present the screen if it changed. With wait set the caller has
  // nothing to do until input arrives: a backend may sleep briefly (SDL) or fail at once
  // when no input is queued (headless).
  virtual void Pump(Machine& machine, bool wait) = 0;
  // Called by Machine::PollKey before it looks at the key buffer: deliver input without
  // waiting. The headless backend fails here when nothing is queued and no key is waiting,
  // because a polling loop would then spin for ever.
  virtual void PumpForPoll(Machine& machine) { Pump(machine, false); }
  // Seconds since midnight.
  virtual double Now() = 0;
  // Whether a pointing device is present (the driver's reset-and-detect answer).
  virtual bool MousePresent() const = 0;
};

class Machine {
 public:
  explicit Machine(Backend& backend);

  Backend& backend() { return backend_; }

  // --- Video modes -----------------------------------------------------------------
  // Text mode, 80 x 25, 16 colours. Clears the screen and resets the attribute registers,
  // the DAC and the glyph RAM to the display's defaults. Only a width of 80 is supported
  // (std::invalid_argument otherwise). Both mode sets hide the pointer and drop the mouse
  // events the toolkit has not yet taken; input begun on the screen before does not reach
  // the new one (see PushKey and SetMouseButtons).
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
  void SetPixel(int x, int y, std::uint8_t colour);  // clipped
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

  // --- Keyboard --------------------------------------------------------------------------
  // Does not wait: "" when no key is waiting, one character for an ordinary key, or
  // character 0 and the scan code for an extended key. Pumps the backend first.
  std::string PollKey();
  // Called by backends. A repeat is the keyboard's auto-repeat of a held key: after a mode
  // set the repeats of a key held across it are dropped (and those still waiting in the
  // buffer), until a key is pressed afresh.
  void PushKey(std::string key, bool repeat = false);
  bool KeyWaiting() const { return !keys_.empty(); }
  // The next key from the buffer without pumping ("" when none): for event loops that
  // have just pumped.
  std::string TakeKey();

  // --- Mouse driver (interrupt 33h) -------------------------------------------------------
  // Functions 0 (reset and detect), 1 (show), 2 (hide), 3 (position and buttons), and the
  // wheel extension: function 0x11 answers 0x574D ("WM") with c = 1 (one wheel) and from
  // then on function 3 also gives, in the high byte of b, the wheel steps since its last
  // call (signed, positive towards the user). A program that never asks sees no wheel.
  void MouseCall(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d);
  bool PointerVisible() const { return pointerCounter_ == 0; }
  // Driver coordinates, 0..639 and 0..199; in text mode multiples of 8 (column * 8, row * 8).
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }
  // The buttons the hardware holds down (what backends compare their events with).
  int MouseButtons() const { return mouseButtons_; }
  // Called by backends with driver coordinates (clamped to the virtual screen, snapped to
  // cells in text mode); a change of buttons is queued as an event.
  void MoveMouse(int x, int y);
  // A press is not seen by the program (no event, and function 3 leaves it out) while a
  // button held across the last mode set is not yet released, or when it is the second
  // press of a double-click and no press has been seen since the mode set: a click aimed
  // at the screen before is no click on the new one. Each lasts until that button is up.
  void SetMouseButtons(int buttons, bool doubleClick = false);
  // Wheel steps (positive towards the user), queued as an event at the pointer.
  void TurnWheel(int steps);
  bool NextMouseEvent(MouseEvent& event);  // for the toolkit; false when none is waiting

  // --- Clock ------------------------------------------------------------------------------
  // Seconds since midnight, single precision, advancing in steps of the 18.2 Hz timer tick.
  float Clock() const;

  // --- Running ----------------------------------------------------------------------------
  // Let input arrive; with wait set the caller is idle until something happens.
  void Pump(bool wait) { backend_.Pump(*this, wait); }
  // Who is waiting for input, named in the headless backend's starvation message.
  void SetWaiter(std::string who) { waiter_ = std::move(who); }
  const std::string& Waiter() const { return waiter_; }
  // The user closed the window; the program treats it as its Exit command.
  void RequestClose() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }
  void ClearCloseRequest() { closeRequested_ = false; }

  // Counts every change of what the screen shows; backends present when it moves.
  std::uint64_t Revision() const { return revision_; }

 private:
  void Touch() { ++revision_; }
  void SnapMouseToMode();
  void ScreenChanged();
  void GraphicsPutChar(std::uint8_t ch);
  void GraphicsNewLine();

  Backend& backend_;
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
  struct BufferedKey {
    std::string key;
    bool repeat = false;
  };
  std::deque<BufferedKey> keys_;
  bool dropRepeats_ = false;  // a key held across the last mode set repeats: not taken
  int pointerCounter_ = -1;  // the driver's cursor flag: -1 after reset, shown at 0, shows stop at 0
  int mouseX_ = 0, mouseY_ = 0, mouseButtons_ = 0;
  int unseenButtons_ = 0;         // held buttons the program does not see (SetMouseButtons)
  bool awaitRelease_ = false;     // a button was held across the last mode set
  bool pressSinceModeSet_ = false;
  int seenButtons_ = 0;           // mouseButtons_ less unseenButtons_, as last queued
  bool wheelReported_ = false;    // function 0x11 was called: function 3 gives the wheel
  int wheelSteps_ = 0;            // since function 3 last gave them
  std::deque<MouseEvent> mouseEvents_;
  std::string waiter_;
  bool closeRequested_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace tintmill::platform

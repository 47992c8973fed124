// The emulated PC: what DOS, the VGA BIOS and the mouse driver gave the program. The
// machine owns its parts (the VGA, the keyboard buffer, the mouse driver, the time-of-day
// clock), each plain data in a unit of its own, which callers use directly; the machine
// itself does only what takes more than one part or the backend (mode sets, key polls and
// waits, pumping, the close request). A Backend only presents the state and feeds it input.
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
  const KeyboardBuffer& Keyboard() const { return keyboard_; }
  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }
  const TimeOfDay& Time() const { return clock_; }

  // --- Video modes ----------------------------------------------------------------------
  // Both mode sets also hide the pointer and drop the mouse events the toolkit has not yet
  // taken; input begun on the screen before does not reach the new one (see
  // KeyboardBuffer::Push and MouseDriver::SetButtons).
  void SetTextMode(int columns);
  void SetGraphicsMode();

  // --- Keyboard --------------------------------------------------------------------------
  // Does not wait: "" when no key is waiting, one character for an ordinary key, or
  // character 0 and the scan code for an extended key. Pumps the backend first.
  std::string PollKey();
  // The graphics screens' wait: sleeps until input arrives or `seconds` pass (kUntilInput:
  // until input), presenting the screen meanwhile, then answers as PollKey does. A key
  // already waiting, or the window's close request, ends the wait at once.
  std::string WaitKey(double seconds);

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

/*
 * Passes each mode set on to the video, mouse and keyboard parts, and for a key request runs the
 * backend before taking a key.
 */
#include "platform/machine.h"

namespace tintmill::platform {

Machine::Machine(Backend& backend) : backend_(backend) { SetTextMode(kTextColumns); }

void Machine::SetTextMode(int columns) {
  vga_.SetTextMode(columns);
  mouse_.ModeSet(true);
  keyboard_.ScreenChanged();
}

void Machine::SetGraphicsMode() {
  vga_.SetGraphicsMode();
  mouse_.ModeSet(false);
  keyboard_.ScreenChanged();
}

std::string Machine::PollKey() {
  backend_.PumpForPoll(*this);
  return keyboard_.Take();
}

std::string Machine::WaitKey(double seconds) {
  // A rest of 0.0 still gives the backend its turn.
  backend_.Rest(*this, keyboard_.Waiting() || CloseRequested() ? 0.0 : seconds);
  return keyboard_.Take();
}

}  // namespace tintmill::platform

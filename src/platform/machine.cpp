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
  return TakeKey();
}

std::string Machine::WaitKey(double seconds) {
  backend_.Rest(*this, KeyWaiting() || CloseRequested() ? 0.0 : seconds);
  return TakeKey();
}

}  // namespace tintmill::platform

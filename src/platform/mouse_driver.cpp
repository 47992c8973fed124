/*
 * Keeps the pointer's place, its show counter and two views of the buttons: those held down and
 * those the program may see. Backend input comes in through Move, SetButtons and TurnWheel. The
 * program reads it as present state through State or as a queue through NextEvent, and draining
 * one leaves the other alone. A mode set masks the buttons already down until they come up.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/backend.h"

namespace tintmill::platform {

MouseDriver::MouseDriver(ScreenRevision& revision, const Backend& backend) : revision_(revision), backend_(backend) {}

MouseReset MouseDriver::Reset() {
  const bool visibleBefore = PointerVisible();
  pointerCounter_ = -1;
  x_ = kWidth / 2;
  y_ = kHeight / 2;
  // In text mode the centre 320, 100 becomes 320, 96, the corner of its cell.
  Snap();
  buttons_ = unseenButtons_ = seenButtons_ = 0;
  awaitRelease_ = false;
  events_.clear();
  wheelReported_ = false;
  wheelSteps_ = 0;
  if (visibleBefore) revision_.Touch();
  const bool present = backend_.MousePresent();
  return {present, present ? 2 : 0};
}

void MouseDriver::Show() {
  // The test keeps the counter from passing 0. Two hides from 0 leave it at -2, so only the second
  // show brings the pointer back.
  if (pointerCounter_ < 0 && ++pointerCounter_ == 0) revision_.Touch();
}

void MouseDriver::Hide() {
  if (pointerCounter_-- == 0) revision_.Touch();
}

MouseState MouseDriver::State() {
  MouseState state{buttons_ & ~unseenButtons_, x_, y_, 0};
  if (wheelReported_) {
    state.wheel = std::clamp(wheelSteps_, -128, 127);
    wheelSteps_ = 0;
  }
  return state;
}

int MouseDriver::EnableWheel() {
  wheelReported_ = true;
  wheelSteps_ = 0;
  return 1;
}

void MouseDriver::Call(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d) {
  switch (function) {
    case 0: {
      const MouseReset reset = Reset();
      function = reset.present ? -1 : 0;
      b = static_cast<std::int16_t>(reset.buttons);
      break;
    }
    case 1: Show(); break;
    case 2: Hide(); break;
    case 3: {
      const MouseState state = State();
      // The mask keeps a negative turn out of the higher bits: wheel -1 with the left button down
      // gives 0xFF01.
      const int bx = state.buttons | ((state.wheel & 0xFF) << 8);
      b = static_cast<std::int16_t>(static_cast<std::uint16_t>(bx));
      c = static_cast<std::int16_t>(state.x);
      d = static_cast<std::int16_t>(state.y);
      break;
    }
    case 0x11:
      c = static_cast<std::int16_t>(EnableWheel());
      function = 0x574D;
      break;
    default: break;  // other driver functions are not provided
  }
}

void MouseDriver::Snap() {
  if (textMode_) {
    x_ &= ~7;
    y_ &= ~7;
  }
}

void MouseDriver::Move(int x, int y) {
  const int oldX = x_, oldY = y_;
  x_ = std::clamp(x, 0, kWidth - 1);
  y_ = std::clamp(y, 0, kHeight - 1);
  Snap();
  if ((x_ != oldX || y_ != oldY) && PointerVisible()) revision_.Touch();
}

void MouseDriver::SetButtons(int buttons, bool doubleClick) {
  buttons &= 7;
  if (buttons == buttons_) return;
  // With left held across a mode set, pressing right makes both buttons_ and unseenButtons_ 3, so
  // nothing is queued; letting left go leaves right unseen until it too is up.
  const int pressed = buttons & ~buttons_;
  buttons_ = buttons;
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
  events_.push_back({seen, x_, y_, doubleClick && seenPress});
}

void MouseDriver::TurnWheel(int steps) {
  if (steps == 0) return;
  wheelSteps_ = std::clamp(wheelSteps_ + steps, -128, 127);
  events_.push_back({seenButtons_, x_, y_, false, steps});
}

bool MouseDriver::NextEvent(MouseEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void MouseDriver::ModeSet(bool textMode) {
  textMode_ = textMode;
  Snap();
  pointerCounter_ = -1;  // the driver hides its pointer on a mode set
  events_.clear();
  awaitRelease_ = buttons_ != 0;
  // With all held buttons unseen and seenButtons_ at 0, their later release changes nothing seen
  // and queues no event.
  unseenButtons_ = buttons_;
  seenButtons_ = 0;
  pressSinceModeSet_ = false;
}

}  // namespace tintmill::platform

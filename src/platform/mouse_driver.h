// The mouse driver (interrupt 33h): reset and detect, the pointer's show/hide counter,
// position and buttons on its 640 x 200 virtual screen (in text mode snapped to cells),
// the wheel extension, and the queue of button changes the toolkit takes its clicks from.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/screen_revision.h"

namespace tintmill::platform {

class Backend;

// A mouse button change (or a wheel turn) as the driver saw it, for the toolkit's queue.
struct MouseEvent {
  int buttons = 0;           // button bits after the change: bit 0 left, bit 1 right, bit 2 middle
  int x = 0, y = 0;          // driver coordinates (0..639, 0..199)
  bool doubleClick = false;  // set by the backend for a second quick press in one place
  int wheel = 0;             // wheel steps of a wheel event (buttons unchanged): positive towards the user
};

// Function 0's answer.
struct MouseReset {
  bool present = false;  // a pointing device is there
  int buttons = 0;       // how many buttons it has (2), 0 without one
};

// Function 3's answer.
struct MouseState {
  int buttons = 0;   // the buttons down that the program sees: bit 0 left, 1 right, 2 middle
  int x = 0, y = 0;  // driver coordinates
  int wheel = 0;     // steps since the last State (-128..127), once the wheel was enabled
};

class MouseDriver {
 public:
  static constexpr int kWidth = 640;  // the virtual screen, both modes
  static constexpr int kHeight = 200;

  MouseDriver(ScreenRevision& revision, const Backend& backend);
  MouseDriver(const MouseDriver&) = delete;
  MouseDriver& operator=(const MouseDriver&) = delete;

  // --- The program's calls ------------------------------------------------------------
  // Function 0: hides the pointer (counter -1), centres it, forgets the buttons, the
  // queued events and the wheel, and detects the device.
  MouseReset Reset();
  // Function 1: the counter goes up, but never above 0; the pointer shows at 0.
  void Show();
  // Function 2: the counter goes down; the pointer hides below 0.
  void Hide();
  // Function 3: position and buttons (and the wheel steps, which it then clears).
  MouseState State();
  // Function 11h: from now on State gives the wheel. Answers the number of wheels (1).
  int EnableWheel();
  // The interrupt itself: function 0 answers -1 (present) or 0 in function and the
  // buttons in b; 1 and 2 show and hide; 3 answers buttons in b (the wheel steps in its
  // high byte once function 11h was called), x in c, y in d; 11h answers 574Dh ("WM") in
  // function and 1 in c. Other functions do nothing.
  void Call(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d);

  bool PointerVisible() const { return pointerCounter_ == 0; }
  // Driver coordinates, 0..639 and 0..199; in text mode multiples of 8 (column * 8, row * 8).
  int X() const { return x_; }
  int Y() const { return y_; }
  // The buttons the hardware holds down (what backends compare their events with).
  int Buttons() const { return buttons_; }

  // --- The backend's input --------------------------------------------------------------
  // Driver coordinates, clamped to the virtual screen, snapped to cells in text mode.
  void Move(int x, int y);
  // A press is not seen by the program (no event, and State leaves it out) while a
  // button held across the last mode set is not yet released, or when it is the second
  // press of a double-click and no press has been seen since the mode set: a click aimed
  // at the screen before is no click on the new one. Each lasts until that button is up.
  void SetButtons(int buttons, bool doubleClick = false);
  // Wheel steps (positive towards the user), queued as an event at the pointer.
  void TurnWheel(int steps);
  bool NextEvent(MouseEvent& event);  // for the toolkit; false when none is waiting

  // A mode set: the pointer hides and snaps to the new mode's grid, and input aimed at the
  // screen just left (queued events, held buttons) does not reach the new one.
  void ModeSet(bool textMode);

 private:
  void Snap();

  ScreenRevision& revision_;
  const Backend& backend_;
  bool textMode_ = true;
  int pointerCounter_ = -1;  // the driver's cursor flag: -1 after reset, shown at 0, shows stop at 0
  int x_ = kWidth / 2, y_ = kHeight / 2, buttons_ = 0;
  int unseenButtons_ = 0;      // held buttons the program does not see (SetButtons)
  bool awaitRelease_ = false;  // a button was held across the last mode set
  bool pressSinceModeSet_ = false;
  int seenButtons_ = 0;         // buttons_ less unseenButtons_, as last queued
  bool wheelReported_ = false;  // function 11h was called: State gives the wheel
  int wheelSteps_ = 0;          // since State last gave them
  std::deque<MouseEvent> events_;
};

}  // namespace tintmill::platform

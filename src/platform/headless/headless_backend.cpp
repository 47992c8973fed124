/*
 * Plays a queue of scripted events into the machine and keeps a virtual clock, so that a program
 * runs without a display. Pump, PumpForPoll and Rest call the OnIdle hook before they look at the
 * queue, then hand over at most one event through TakeEvent and Deliver. The input methods only
 * append, so their effects reach the machine in queue order, one pump at a time. A wait that
 * nothing queued could end throws InputStarved.
 */
#include "platform/headless/headless_backend.h"

#include <cmath>
#include <utility>

namespace tintmill::platform {

void HeadlessBackend::Pump(Machine& machine, bool wait) {
  if (OnIdle) OnIdle(machine, wait ? Pumping::Wait : Pumping::Busy);
  TakeEvent(machine, wait);
}

void HeadlessBackend::PumpForPoll(Machine& machine) {
  if (OnIdle) OnIdle(machine, Pumping::Poll);
  if (Idle(machine)) Starve();
  TakeEvent(machine, false);
}

void HeadlessBackend::Rest(Machine& machine, double seconds) {
  restLimit_ = seconds;
  if (OnIdle) OnIdle(machine, Pumping::Rest);
  if (!queue_.empty()) {
    restsOfNoTime_ = 0;
    TakeEvent(machine, false);
    return;
  }
  if (machine.Keyboard().Waiting()) return;
  // Must precede the clock step: adding infinity would leave now_ infinite for good.
  if (std::isinf(seconds)) Starve();
  if (seconds > 0) {
    restsOfNoTime_ = 0;
    now_ += seconds;
    return;
  }
  // Counts rests of zero seconds; an event or a timed rest resets the count, a waiting key leaves
  // it as it is.
  if (++restsOfNoTime_ > kMostRestsOfNoTime) {
    throw InputStarved("polling again and again without waiting: " + (waiter_.empty() ? "(unnamed)" : waiter_));
  }
}

void HeadlessBackend::TakeEvent(Machine& machine, bool wait) {
  if (queue_.empty()) {
    if (wait) Starve();
    return;
  }
  Event event = std::move(queue_.front());
  queue_.pop_front();
  Deliver(machine, event);
}

void HeadlessBackend::Starve() const {
  const std::string& who = waiter_;
  throw InputStarved("waiting for input with none queued: " + (who.empty() ? "(unnamed)" : who));
}

void HeadlessBackend::Deliver(Machine& machine, const Event& event) {
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    machine.Keyboard().Push(key->key, key->repeat);
  } else if (const auto* wheel = std::get_if<WheelEvent>(&event)) {
    machine.Mouse().TurnWheel(wheel->steps);
  } else if (const auto* move = std::get_if<MoveEvent>(&event)) {
    machine.Mouse().Move(move->x, move->y);
  } else if (const auto* button = std::get_if<ButtonEvent>(&event)) {
    // The event names only the button that changed, so it is merged into those held: with 1 held,
    // pressing 2 gives 3, and releasing 1 then leaves 2.
    const int buttons = button->down ? machine.Mouse().Buttons() | button->button
                                     : machine.Mouse().Buttons() & ~button->button;
    machine.Mouse().SetButtons(buttons, button->doubleClick);
  } else if (const auto* clock = std::get_if<ClockEvent>(&event)) {
    now_ += clock->seconds;
  } else if (std::holds_alternative<CloseEvent>(event)) {
    machine.RequestClose();
  }
}

void HeadlessBackend::Key(std::string key) { queue_.push_back(KeyEvent{std::move(key), false}); }
void HeadlessBackend::KeyRepeat(std::string key) { queue_.push_back(KeyEvent{std::move(key), true}); }

void HeadlessBackend::Type(std::string_view text) {
  for (char c : text) Key(std::string(1, c));
}

// Cells are 8 driver units each way: row 3, column 10 becomes x 80, y 24.
void HeadlessBackend::MouseMoveToCell(int row, int column) { MouseMoveTo(column * 8, row * 8); }
void HeadlessBackend::MouseMoveToPixel(int x, int y) { MouseMoveTo(x * 2, y); }
void HeadlessBackend::MouseMoveTo(int driverX, int driverY) { queue_.push_back(MoveEvent{driverX, driverY}); }

void HeadlessBackend::MouseDown(int button, bool doubleClick) {
  queue_.push_back(ButtonEvent{button, true, doubleClick});
}
void HeadlessBackend::MouseUp(int button) { queue_.push_back(ButtonEvent{button, false, false}); }

void HeadlessBackend::ClickCell(int row, int column, int button) {
  MouseMoveToCell(row, column);
  MouseDown(button);
  MouseUp(button);
}

void HeadlessBackend::ClickPixel(int x, int y, int button) {
  MouseMoveToPixel(x, y);
  MouseDown(button);
  MouseUp(button);
}

void HeadlessBackend::DoubleClickCell(int row, int column) {
  // Five events in all: the move, a plain press and release, then a press flagged as double and
  // its release.
  ClickCell(row, column);
  MouseDown(1, true);
  MouseUp(1);
}

void HeadlessBackend::DoubleClickPixel(int x, int y) {
  ClickPixel(x, y);
  MouseDown(1, true);
  MouseUp(1);
}

void HeadlessBackend::Wheel(int steps) { queue_.push_back(WheelEvent{steps}); }

void HeadlessBackend::AdvanceClock(double seconds) { queue_.push_back(ClockEvent{seconds}); }
// Matches no branch of Deliver, so it uses up one pump, and satisfies a wait, without changing
// anything.
void HeadlessBackend::Nothing() { queue_.push_back(IdleEvent{}); }
void HeadlessBackend::Close() { queue_.push_back(CloseEvent{}); }

}  // namespace tintmill::platform

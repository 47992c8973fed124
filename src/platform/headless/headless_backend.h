// The machine with no window, for tests and scripted runs: input comes from a queue the
// caller fills, the clock is virtual, and the screen is read back as cells or a PNG.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "platform/machine.h"

namespace tintmill::platform {

class HeadlessBackend : public Backend {
 public:
  static constexpr double kStartTime = 36000.0;  // 10 o'clock in the morning

  explicit HeadlessBackend(double startTime = kStartTime) : now_(startTime) {}

  // How the program pumped: waiting for input, letting input in during a long job,
  // polling a key, or resting in a graphics screen until input or its next timed step.
  enum class Pumping { Wait, Busy, Poll, Rest };
  // Rests of no time in a row, with nothing queued, after which a screen counts as a loop
  // that polls without waiting.
  static constexpr int kMostRestsOfNoTime = 100;
  // Runs at the start of every pump, before its event is taken (and before an empty queue
  // starves a wait or a poll): a test looks at the machine here and may queue what the
  // user does next. Idle() tells whether anything is still to be delivered.
  std::function<void(Machine& machine, Pumping how)> OnIdle;
  bool Idle(const Machine& machine) const { return queue_.empty() && !machine.Keyboard().Waiting(); }

  // One queued event is delivered per call. With wait set and nothing queued, throws
  // InputStarved naming the waiter; without wait an empty queue does nothing.
  void Pump(Machine& machine, bool wait) override;
  // A key poll with nothing queued and no key waiting would spin for ever: InputStarved.
  void PumpForPoll(Machine& machine) override;
  // One queued event is delivered, else the rest passes on the virtual clock. A rest
  // without a limit and nothing queued throws InputStarved, as does a run of rests of no
  // time that never lets the clock move (a loop that polls without waiting).
  void Rest(Machine& machine, double seconds) override;
  // While a rest runs (for OnIdle): how long it may last, kUntilInput for no limit.
  double RestLimit() const { return restLimit_; }
  double Now() override { return now_; }
  bool MousePresent() const override { return mousePresent_; }
  // Who waits for input (a form, a screen's polling loop), named when none is queued.
  void SetWaiter(std::string who) override { waiter_ = std::move(who); }
  std::string Waiter() const override { return waiter_; }
  void SetMousePresent(bool present) { mousePresent_ = present; }

  // --- Scripted input: each call queues events, delivered in order -----------------------
  void Key(std::string key);
  // The keyboard's auto-repeat of a key held down (as a held key sends it again and again).
  void KeyRepeat(std::string key);
  void Type(std::string_view text);           // one key event for each character
  void MouseMoveToCell(int row, int column);  // text cell, from 0
  void MouseMoveToPixel(int x, int y);        // graphics pixel
  void MouseMoveTo(int driverX, int driverY);
  void MouseDown(int button = 1, bool doubleClick = false);  // button bit: 1 left, 2 right, 4 middle
  void MouseUp(int button = 1);
  void ClickCell(int row, int column, int button = 1);  // move, down, up: three events
  void ClickPixel(int x, int y, int button = 1);
  void DoubleClickCell(int row, int column);  // move, down, up, down (double), up
  void DoubleClickPixel(int x, int y);
  void Wheel(int steps);  // positive: towards the user (the view scrolls down)
  void AdvanceClock(double seconds);
  void Nothing();  // one idle pass
  void Close();    // the window's close request

  std::size_t Pending() const { return queue_.size(); }
  void ClearQueue() { queue_.clear(); }

 private:
  struct KeyEvent {
    std::string key;
    bool repeat;
  };
  struct WheelEvent {
    int steps;
  };
  struct MoveEvent {
    int x, y;
  };
  struct ButtonEvent {
    int button;
    bool down;
    bool doubleClick;
  };
  struct ClockEvent {
    double seconds;
  };
  struct IdleEvent {};
  struct CloseEvent {};
  using Event = std::variant<KeyEvent, WheelEvent, MoveEvent, ButtonEvent, ClockEvent, IdleEvent, CloseEvent>;

  void TakeEvent(Machine& machine, bool wait);
  [[noreturn]] void Starve() const;
  void Deliver(Machine& machine, const Event& event);

  std::deque<Event> queue_;
  double now_;
  double restLimit_ = 0;
  int restsOfNoTime_ = 0;
  std::string waiter_;
  bool mousePresent_ = true;
};

}  // namespace tintmill::platform

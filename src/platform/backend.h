// What presents the machine and feeds it input: the SDL window or the headless machine of
// the tests.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

namespace tintmill::platform {

// Thrown by the headless backend when the program waits for input and none is queued.
class InputStarved : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Machine;

// A rest with no time limit: it lasts until input arrives.
inline constexpr double kUntilInput = std::numeric_limits<double>::infinity();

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
  // A graphics screen with nothing to do until input arrives or `seconds` pass (its next
  // timed step; kUntilInput when it has none): deliver input, waiting for it that long at
  // most, and present the screen when it changed. The headless backend passes the time on
  // its virtual clock, and fails when a rest without a limit finds no input queued.
  virtual void Rest(Machine& machine, double seconds) = 0;
  // Seconds since midnight.
  virtual double Now() = 0;
  // Whether a pointing device is present (the driver's reset-and-detect answer).
  virtual bool MousePresent() const = 0;
  // Who is waiting for input, for the headless backend to name when none is queued; the
  // window has no use for it.
  virtual void SetWaiter(std::string /*who*/) {}
  virtual std::string Waiter() const { return {}; }
};

}  // namespace tintmill::platform

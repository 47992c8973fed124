// When the window presents and when a polling loop rests: a changed screen is presented
// at most once a display refresh, a waiting loop sleeps no longer than until the next
// present falls due, and a loop that polls again and again with nothing new sleeps a
// millisecond each time, so that it never holds a whole core. The clock is injected.
#pragma once

#include <cstdint>
#include <functional>

namespace tintmill::platform {

class PacerClock {
 public:
  virtual ~PacerClock() = default;
  virtual std::uint64_t Ticks() = 0;  // a steady counter
  virtual std::uint64_t TicksPerSecond() = 0;
  virtual void Sleep(int milliseconds) = 0;
};

class PresentPacer {
 public:
  static constexpr int kLongestWaitMilliseconds = 10;  // a waiting loop looks again after this

  PresentPacer(PacerClock& clock, int refreshHz);

  // The window must be drawn again whatever the screen holds (exposed, resized, restored).
  void Force() { forced_ = true; }
  // Calls present when the screen changed since the last present (or a present is forced)
  // and a display refresh has passed since then.
  void PresentIfDue(std::uint64_t revision, const std::function<void()>& present);
  // How long a loop with nothing to do may wait for input: until the next present falls
  // due, at most `longest` milliseconds (a negative one: no limit, -1 when nothing is due).
  int WaitMilliseconds(std::uint64_t revision, int longest = kLongestWaitMilliseconds);
  // A poll that found no input: sleeps a millisecond when the last such poll was less
  // than a millisecond ago.
  void IdlePoll();

 private:
  bool Changed(std::uint64_t revision) const { return forced_ || revision != presentedRevision_; }

  PacerClock& clock_;
  std::uint64_t interval_;  // ticks of one display refresh
  std::uint64_t presentedRevision_ = 0;
  bool forced_ = true;
  std::uint64_t lastPresent_ = 0;
  std::uint64_t lastIdlePoll_ = 0;
};

}  // namespace tintmill::platform

/*
 * Decides from a revision number and a clock when to present and how long to wait; stored times
 * are in clock ticks.
 */
#include "platform/sdl/present_pacer.h"

#include <algorithm>

namespace tintmill::platform {

PresentPacer::PresentPacer(PacerClock& clock, int refreshHz)
    : clock_(clock), interval_(clock.TicksPerSecond() / static_cast<std::uint64_t>(std::max(refreshHz, 1))) {}

void PresentPacer::PresentIfDue(std::uint64_t revision, const std::function<void()>& present) {
  if (!Changed(revision)) return;
  const std::uint64_t now = clock_.Ticks();
  // Returning here records nothing, so the change stays pending for a later call.
  if (now - lastPresent_ < interval_) return;  // at most once a display refresh
  present();
  presentedRevision_ = revision;
  forced_ = false;
  lastPresent_ = now;
}

int PresentPacer::WaitMilliseconds(std::uint64_t revision, int longest) {
  if (longest < 0) longest = -1;
  if (!Changed(revision)) return longest;
  const std::uint64_t due = lastPresent_ + interval_, now = clock_.Ticks();
  if (now >= due) return 0;
  // The added one rounds up, so that the wait does not end early: 2500 ticks at 1,000,000 a second
  // give 3 ms.
  const std::uint64_t ms = (due - now) * 1000 / clock_.TicksPerSecond() + 1;
  return longest < 0 || ms < static_cast<std::uint64_t>(longest) ? static_cast<int>(ms) : longest;
}

void PresentPacer::IdlePoll() {
  if (clock_.Ticks() - lastIdlePoll_ < clock_.TicksPerSecond() / 1000) clock_.Sleep(1);
  lastIdlePoll_ = clock_.Ticks();
}

}  // namespace tintmill::platform

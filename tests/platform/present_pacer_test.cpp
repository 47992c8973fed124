// The window's pacing on a virtual clock: presents at most once a display refresh, waits
// no longer than until the next present, and rests a polling loop that finds nothing.
#include "platform/sdl/present_pacer.h"

#include <gtest/gtest.h>

namespace tintmill::platform {
namespace {

// A clock of microseconds; a sleep moves it on.
class VirtualClock : public PacerClock {
 public:
  std::uint64_t Ticks() override { return now; }
  std::uint64_t TicksPerSecond() override { return 1'000'000; }
  void Sleep(int milliseconds) override {
    ++sleeps;
    now += static_cast<std::uint64_t>(milliseconds) * 1000;
  }
  std::uint64_t now = 5'000'000;
  int sleeps = 0;
};

class PresentPacerTest : public ::testing::Test {
 protected:
  // Offers a present every step microseconds for a virtual second, the screen changing
  // every time when changing is set; answers how many were made.
  int PresentsInOneSecond(int step, bool changing) {
    int presents = 0;
    const std::uint64_t end = clock.now + 1'000'000;
    for (; clock.now < end; clock.now += static_cast<std::uint64_t>(step)) {
      if (changing) ++revision;
      pacer.PresentIfDue(revision, [&] { ++presents; });
    }
    return presents;
  }

  VirtualClock clock;
  PresentPacer pacer{clock, 60};
  std::uint64_t revision = 1;
};

TEST_F(PresentPacerTest, AChangingScreenIsPresentedAtMostOnceARefresh) {
  EXPECT_EQ(PresentsInOneSecond(100, true), 60);  // 10,000 changes, 60 refreshes
  PresentPacer slow(clock, 25);
  int presents = 0;
  for (int i = 0; i < 10'000; ++i, clock.now += 100) slow.PresentIfDue(++revision, [&] { ++presents; });
  EXPECT_EQ(presents, 25);
}

TEST_F(PresentPacerTest, AStillScreenIsPresentedOnceAndAgainOnlyWhenForced) {
  EXPECT_EQ(PresentsInOneSecond(1000, false), 1);  // the first present of the window
  EXPECT_EQ(PresentsInOneSecond(1000, false), 0);
  pacer.Force();
  EXPECT_EQ(PresentsInOneSecond(1000, false), 1);
}

TEST_F(PresentPacerTest, WaitingLastsUntilThePresentFallsDueAndNoLonger) {
  int presents = 0;
  pacer.PresentIfDue(revision, [&] { ++presents; });
  ASSERT_EQ(presents, 1);
  EXPECT_EQ(pacer.WaitMilliseconds(revision), PresentPacer::kLongestWaitMilliseconds);  // nothing to show
  ++revision;
  EXPECT_EQ(pacer.WaitMilliseconds(revision), 10);  // 16,666 us to go: capped
  clock.now += 12'000;
  EXPECT_EQ(pacer.WaitMilliseconds(revision), 5);  // 4,666 us, rounded up
  clock.now += 4'666;
  EXPECT_EQ(pacer.WaitMilliseconds(revision), 0);
  pacer.PresentIfDue(revision, [&] { ++presents; });
  EXPECT_EQ(presents, 2);
  // A graphics screen's rest: no limit while nothing is to be shown, else until the present.
  EXPECT_EQ(pacer.WaitMilliseconds(revision, -1), -1);
  EXPECT_EQ(pacer.WaitMilliseconds(revision, 500), 500);
  ++revision;
  EXPECT_EQ(pacer.WaitMilliseconds(revision, -1), 17);
  EXPECT_EQ(pacer.WaitMilliseconds(revision, 3), 3);
}

TEST_F(PresentPacerTest, APollingLoopThatFindsNothingSleepsAMillisecondAPoll) {
  pacer.IdlePoll();  // the first idle poll in a long while
  EXPECT_EQ(clock.sleeps, 0);
  for (int i = 0; i < 1000; ++i) pacer.IdlePoll();  // straight back, again and again
  EXPECT_EQ(clock.sleeps, 1000);
  clock.sleeps = 0;
  for (int i = 0; i < 100; ++i) {
    clock.now += 2000;  // a loop busy for 2 ms between polls needs no rest
    pacer.IdlePoll();
  }
  EXPECT_EQ(clock.sleeps, 0);
}

}  // namespace
}  // namespace tintmill::platform

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "machine_fixture.h"
#include "platform/keys.h"

namespace tintmill::platform {
namespace {

class InputTest : public MachineFixture {
 protected:
  struct Reading {
    int ax, buttons, x, y;
  };
  Reading Call(int function) {
    std::int16_t f = static_cast<std::int16_t>(function), b = 0, c = 0, d = 0;
    m.Mouse().Call(f, b, c, d);
    return {f, b, c, d};
  }
};

TEST_F(InputTest, KeyStrings) {
  using namespace keys;
  const struct {
    std::string key, want;
  } table[] = {{kEnter, "\r"},
               {kEsc, "\x1b"},
               {kTab, "\t"},
               {kBackspace, "\b"},
               {Up(), std::string("\0H", 2)},
               {Down(), std::string("\0P", 2)},
               {Left(), std::string("\0K", 2)},
               {Right(), std::string("\0M", 2)},
               {ShiftTab(), std::string("\0\x0F", 2)},
               {F(1), std::string("\0;", 2)},
               {F(10), std::string("\0D", 2)},
               {F(11), std::string("\0\x85", 2)},
               {F(12), std::string("\0\x86", 2)},
               {Alt('a'), std::string("\0\x1E", 2)},
               {Alt('C'), std::string("\0\x2E", 2)},
               {Alt('x'), std::string("\0\x2D", 2)},
               {Delete(), std::string("\0S", 2)},
               {Home(), std::string("\0G", 2)}};
  for (const auto& row : table) EXPECT_EQ(row.key, row.want);
}

TEST_F(InputTest, PollKeyTakesOneQueuedEventAPassAndStarvesWhenEmpty) {
  backend.Key("c");
  backend.Nothing();
  backend.Key(keys::Up());
  EXPECT_EQ(m.PollKey(), "c");
  EXPECT_EQ(m.PollKey(), "");  // the idle pass
  EXPECT_EQ(m.PollKey(), keys::Up());
  backend.SetWaiter("form Colour");
  try {
    m.PollKey();
    FAIL() << "a poll with nothing queued must fail";
  } catch (const InputStarved& e) {
    EXPECT_STREQ(e.what(), "waiting for input with none queued: form Colour");
  }
  EXPECT_THROW(m.Pump(true), InputStarved);
  m.Pump(false);  // an event pump during a build may find nothing
  backend.Type("ab");
  m.Pump(false);
  m.Pump(false);
  EXPECT_EQ(m.PollKey(), "a");  // keys already waiting are returned without starving
  EXPECT_EQ(m.Keyboard().Take(), "b");
  EXPECT_EQ(m.Keyboard().Take(), "");
}

TEST_F(InputTest, CloseRequestArrivesThroughThePump) {
  backend.Close();
  m.Pump(true);
  EXPECT_TRUE(m.CloseRequested());
  m.ClearCloseRequest();
  EXPECT_FALSE(m.CloseRequested());
}

TEST_F(InputTest, ResetDetectsTheMouseAndHidesThePointer) {
  Reading r = Call(0);
  EXPECT_EQ(r.ax, -1);
  EXPECT_EQ(r.buttons, 2);
  EXPECT_FALSE(m.Mouse().PointerVisible());
  backend.SetMousePresent(false);
  EXPECT_EQ(Call(0).ax, 0);
}

// The driver's typed calls give what the interrupt gives in its registers.
TEST_F(InputTest, TypedMouseCallsAnswerAsTheInterruptDoes) {
  MouseDriver& mouse = m.Mouse();
  const MouseReset reset = mouse.Reset();
  EXPECT_TRUE(reset.present);
  EXPECT_EQ(reset.buttons, 2);
  mouse.Show();
  EXPECT_TRUE(m.Mouse().PointerVisible());
  m.Mouse().Move(101, 43);
  m.Mouse().SetButtons(1);
  EXPECT_EQ(mouse.EnableWheel(), 1);
  m.Mouse().TurnWheel(-2);
  const MouseState state = mouse.State();
  EXPECT_EQ(state.buttons, 1);
  EXPECT_EQ(state.x, 96);  // snapped to the text cell
  EXPECT_EQ(state.y, 40);
  EXPECT_EQ(state.wheel, -2);
  EXPECT_EQ(mouse.State().wheel, 0);  // counted since the last State
  mouse.Hide();
  EXPECT_FALSE(m.Mouse().PointerVisible());
  backend.SetMousePresent(false);
  EXPECT_EQ(mouse.Reset().present, false);
  EXPECT_EQ(mouse.Reset().buttons, 0);
}

TEST_F(InputTest, ShowHideCounterStopsAtVisible) {
  Call(0);
  Call(1);
  EXPECT_TRUE(m.Mouse().PointerVisible());
  Call(1);  // surplus shows leave it visible
  Call(1);
  Call(2);
  EXPECT_FALSE(m.Mouse().PointerVisible());  // one hide hides again whatever the surplus
  Call(2);
  Call(1);
  EXPECT_FALSE(m.Mouse().PointerVisible());  // two hides need two shows
  Call(1);
  EXPECT_TRUE(m.Mouse().PointerVisible());
  Call(0);
  EXPECT_FALSE(m.Mouse().PointerVisible());
}

TEST_F(InputTest, ModeSetsHideThePointerAndDropPendingButtonChanges) {
  for (bool graphics : {true, false}) {
    Call(0);
    Call(1);
    m.Mouse().SetButtons(1);
    if (graphics) m.SetGraphicsMode();
    else m.SetTextMode(kTextColumns);
    EXPECT_FALSE(m.Mouse().PointerVisible());
    MouseEvent event;
    EXPECT_FALSE(m.Mouse().NextEvent(event));
    EXPECT_EQ(m.Mouse().Buttons(), 1);  // the button itself is still down
    Call(1);
    EXPECT_TRUE(m.Mouse().PointerVisible());
    m.Mouse().SetButtons(0);
  }
}

// What the program sees of the buttons after a mode set: each case presses and releases
// around the mode set and lists the button states the events then carry.
TEST_F(InputTest, ButtonsHeldAcrossAModeSetAreNotSeenUntilReleased) {
  struct Step {
    int buttons;
    bool doubleClick = false;
  };
  const struct Case {
    const char* what;
    int heldAtModeSet;
    std::vector<Step> after;
    std::vector<int> seen;  // the buttons of each event the program gets
  } cases[] = {
      {"nothing held: a click is a click", 0, {{1}, {0}}, {1, 0}},
      {"held, released, then a fresh click", 1, {{0}, {1}, {0}}, {1, 0}},
      {"held left, right pressed meanwhile", 1, {{3}, {2}, {0}, {2}, {0}}, {2, 0}},
      {"a double-click begun before the mode set", 1, {{0}, {1, true}, {0}, {1}, {0}}, {1, 0}},
      {"a double-click begun on the new screen", 0, {{1}, {0}, {1, true}, {0}}, {1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    m.Mouse().SetButtons(c.heldAtModeSet);
    m.SetTextMode(kTextColumns);
    std::vector<int> seen;
    MouseEvent e;
    for (const Step& step : c.after) {
      m.Mouse().SetButtons(step.buttons, step.doubleClick);
      while (m.Mouse().NextEvent(e)) seen.push_back(e.buttons);
    }
    EXPECT_EQ(seen, c.seen) << c.what;
  }
  // Function 3 leaves out an unseen button too: the picker is not ended by a press that
  // belongs to the screen before.
  m.Mouse().SetButtons(1);
  m.SetGraphicsMode();
  EXPECT_EQ(Call(3).buttons, 0);
  m.Mouse().SetButtons(0);
  m.Mouse().SetButtons(1, true);
  EXPECT_EQ(Call(3).buttons, 0);
  m.Mouse().SetButtons(0);
  m.Mouse().SetButtons(1);
  EXPECT_EQ(Call(3).buttons, 1);
}

TEST_F(InputTest, RepeatsOfAKeyHeldAcrossAModeSetAreDropped) {
  m.Keyboard().Push(keys::kEsc);
  m.Keyboard().Push(keys::kEsc, true);
  m.Keyboard().Push("a");
  m.Keyboard().Push(keys::kEsc, true);  // already waiting: dropped with the mode set too
  m.SetTextMode(kTextColumns);
  m.Keyboard().Push(keys::kEsc, true);
  m.Keyboard().Push(keys::kEsc, true);
  EXPECT_EQ(m.Keyboard().Take(), keys::kEsc);  // typed ahead: kept
  EXPECT_EQ(m.Keyboard().Take(), "a");
  EXPECT_EQ(m.Keyboard().Take(), "");
  // A fresh press repeats as usual.
  m.Keyboard().Push("b");
  m.Keyboard().Push("b", true);
  EXPECT_EQ(m.Keyboard().Take(), "b");
  EXPECT_EQ(m.Keyboard().Take(), "b");
}

TEST_F(InputTest, WheelStepsAreEventsAndFunctionThreeGivesThemOnceAsked) {
  backend.Wheel(2);
  backend.Wheel(-1);
  m.Pump(false);
  m.Pump(false);
  MouseEvent e;
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  EXPECT_EQ(e.wheel, 2);
  EXPECT_EQ(e.buttons, 0);
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  EXPECT_EQ(e.wheel, -1);
  EXPECT_EQ(Call(3).buttons, 0);  // a program that never asked sees no wheel
  const Reading answer = Call(0x11);
  EXPECT_EQ(answer.ax, 0x574D);
  EXPECT_EQ(answer.x, 1);
  m.Mouse().SetButtons(1);
  m.Mouse().TurnWheel(-3);
  m.Mouse().TurnWheel(1);
  EXPECT_EQ(Call(3).buttons, static_cast<std::int16_t>(0xFE01));  // -2 in the high byte
  EXPECT_EQ(Call(3).buttons, 1);                                  // counted since the last call
  for (int k = 0; k < 300; ++k) m.Mouse().TurnWheel(1);
  EXPECT_EQ(Call(3).buttons >> 8, 127);
  Call(0);  // a reset turns the wheel report off again
  m.Mouse().TurnWheel(1);
  EXPECT_EQ(Call(3).buttons, 0);
}

TEST_F(InputTest, DriverCoordinatesInBothModes) {
  m.SetGraphicsMode();
  Reading r = Call(0);
  r = Call(3);
  EXPECT_EQ(r.x, 320);
  EXPECT_EQ(r.y, 100);
  backend.MouseMoveToPixel(319, 79);
  m.Pump(false);
  r = Call(3);
  EXPECT_EQ(r.x, 638);
  EXPECT_EQ(r.y, 79);
  backend.MouseMoveTo(5000, -3);  // held to the virtual screen
  m.Pump(false);
  r = Call(3);
  EXPECT_EQ(r.x, 639);
  EXPECT_EQ(r.y, 0);

  m.SetTextMode(80);
  backend.MouseMoveToCell(24, 79);
  m.Pump(false);
  r = Call(3);
  EXPECT_EQ(r.x, 79 * 8);
  EXPECT_EQ(r.y, 24 * 8);
  backend.MouseMoveTo(637, 13);  // text mode reports whole cells
  m.Pump(false);
  r = Call(3);
  EXPECT_EQ(r.x, 632);
  EXPECT_EQ(r.y, 8);
}

TEST_F(InputTest, ButtonsAreReadAndQueuedAsEvents) {
  backend.ClickCell(3, 10);
  backend.DoubleClickCell(4, 2);
  for (int k = 0; k < 3; ++k) m.Pump(false);
  MouseEvent e;
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  EXPECT_EQ(e.buttons, 1);
  EXPECT_EQ(e.x, 80);
  EXPECT_EQ(e.y, 24);
  EXPECT_FALSE(e.doubleClick);
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  EXPECT_EQ(e.buttons, 0);
  EXPECT_FALSE(m.Mouse().NextEvent(e));

  m.Pump(false);  // move
  m.Pump(false);  // down
  EXPECT_EQ(Call(3).buttons, 1);
  for (int k = 0; k < 3; ++k) m.Pump(false);
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  ASSERT_TRUE(m.Mouse().NextEvent(e));
  EXPECT_TRUE(e.doubleClick);
  EXPECT_EQ(e.x, 16);
  EXPECT_EQ(e.y, 32);

  backend.MouseDown(2);
  backend.MouseDown(1);
  backend.MouseUp(2);
  m.Pump(false);
  m.Pump(false);
  EXPECT_EQ(Call(3).buttons, 3);
  m.Pump(false);
  EXPECT_EQ(Call(3).buttons, 1);
}

TEST_F(InputTest, ClockAdvancesInTimerTicksOnlyWhenTheTestSaysSo) {
  const float start = m.Time().Seconds();
  EXPECT_NEAR(start, 36000.0, 0.06);
  EXPECT_LE(start, 36000.0f);
  EXPECT_EQ(m.Time().Seconds(), start);  // virtual time stands still
  backend.AdvanceClock(0.01);   // less than a tick
  m.Pump(false);
  EXPECT_EQ(m.Time().Seconds(), start);
  backend.AdvanceClock(0.15);
  m.Pump(false);
  const float later = m.Time().Seconds();
  EXPECT_GT(later, start);
  const double tick = 65536.0 / 1193182.0;
  const double ticks = (static_cast<double>(later) - start) / tick;
  EXPECT_NEAR(ticks, std::round(ticks), 0.05);  // whole ticks, as far as a float shows
  EXPECT_NEAR(ticks, 3.0, 0.05);                // 36000 s lies 0.2 tick into a tick: 0.16 s more crosses three edges
}

// A screen rests until the clock first reads past a moment: just that long.
TEST(TimeOfDayTest, SecondsUntilPastEndsOnTheFirstTickThatReadsLater) {
  const double tick = 65536.0 / 1193182.0;
  const struct {
    double now;
    float reading;
    double longest;
  } cases[] = {{36000.0, 36000.35f, 0.35 + tick}, {36000.5, 36000.2f, 0.001}, {10.0, 10.0f, tick}};
  for (const auto& c : cases) {
    HeadlessBackend backend(c.now);
    Machine m(backend);
    const double rest = m.Time().SecondsUntilPast(c.reading);
    EXPECT_GE(rest, 0.0);
    EXPECT_LT(rest, c.longest) << c.now << " " << c.reading;
    backend.AdvanceClock(rest);
    m.Pump(false);
    EXPECT_GT(m.Time().Seconds(), c.reading) << c.now << " " << c.reading;
    if (rest < 0.002) continue;
    HeadlessBackend sooner(c.now);
    Machine s(sooner);
    sooner.AdvanceClock(rest - 0.001);
    s.Pump(false);
    EXPECT_LE(s.Time().Seconds(), c.reading) << "a millisecond sooner is too soon: " << c.now << " " << c.reading;
  }
  // A reading past midnight is one of the next day's clock, which starts its ticks again.
  HeadlessBackend late(86399.98);
  Machine m(late);
  EXPECT_NEAR(m.Time().SecondsUntilPast(86400.03f), 0.02 + tick, 0.001);
  EXPECT_NEAR(m.Time().SecondsUntilPast(0.03f), 0.02 + tick, 0.001);
}

}  // namespace
}  // namespace tintmill::platform

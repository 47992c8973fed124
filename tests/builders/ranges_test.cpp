/*
 * Checks how the two ends of the range are chosen and how a built range is marked as out of date.
 * Selecting or reversing a range changes only the channels of LightEnd and DarkEnd, while each end
 * keeps its own Attr. RangeBuilt is a separate state, cleared by RangeNotBuilt, which also tells
 * the listener if there is one.
 */
#include "builders/ranges.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fakes.h"

namespace tintmill {
namespace {

using test::RecordedErrors;
using testing::FakeRangeListener;

using Channels = std::array<int, 3>;
// Leaves Attr out, so the tests check it on its own.
Channels ChannelsOf(const ColourRec& colour) { return {colour.Red, colour.Green, colour.Blue}; }

// All eight values differ, so a channel or Attr that lands in the wrong place is noticed.
Workspace WithEnds() {
  Workspace ws;
  ws.LightEnd = {1, 2, 3, 11};
  ws.DarkEnd = {4, 5, 6, 12};
  return ws;
}

TEST(ApplyBuiltInRange, StoresEveryRowAndKeepsTheAttrs) {
  // Each row holds the light end first, then the dark end, in the order of the range numbers.
  const std::array<std::array<Channels, 2>, kBuiltInRanges> rows = {{
      {{{0, 0, 0}, {255, 255, 255}}},
      {{{255, 255, 115}, {115, 43, 0}}},
      {{{255, 235, 223}, {43, 35, 15}}},
      {{{255, 255, 107}, {0, 0, 0}}},
      {{{255, 183, 183}, {67, 0, 0}}},
      {{{119, 255, 111}, {11, 23, 7}}},
      {{{255, 255, 255}, {255, 0, 0}}},
      {{{0, 0, 255}, {0, 0, 83}}},
      {{{255, 255, 255}, {176, 67, 0}}},
      {{{255, 255, 255}, {255, 255, 0}}},
      {{{191, 167, 143}, {83, 63, 47}}},
      {{{255, 0, 0}, {67, 0, 0}}},
  }};
  for (int n = 0; n < kBuiltInRanges; ++n) {
    Workspace ws = WithEnds();
    ws.RangeBuilt = true;
    const ColourMap map32 = ws.ColourMaps[32];
    RecordedErrors errors;
    ApplyBuiltInRange(ws, static_cast<std::int16_t>(n), errors);
    EXPECT_EQ(ChannelsOf(ws.LightEnd), rows[n][0]) << n;
    EXPECT_EQ(ChannelsOf(ws.DarkEnd), rows[n][1]) << n;
    EXPECT_EQ(ws.LightEnd.Attr, 11);
    EXPECT_EQ(ws.DarkEnd.Attr, 12);
    EXPECT_TRUE(errors.locations.empty());
    EXPECT_TRUE(ws.RangeBuilt);  // selecting a range builds and marks nothing
    EXPECT_EQ(ws.ColourMaps[32], map32);
  }
}

TEST(ApplyBuiltInRange, ValueOutsideTheTableReportsAndChangesNothing) {
  // -1 and 12 lie just outside the valid 0 to 11; the other two are the limits of the 16-bit type.
  for (std::int16_t n : {-1, 12, 32767, -32768}) {
    Workspace ws = WithEnds();
    RecordedErrors errors;
    ApplyBuiltInRange(ws, n, errors);
    EXPECT_EQ(errors.locations, std::vector<std::string>{"RangeSB.Change"}) << n;
    EXPECT_EQ(ChannelsOf(ws.LightEnd), (Channels{1, 2, 3}));
    EXPECT_EQ(ChannelsOf(ws.DarkEnd), (Channels{4, 5, 6}));
  }
}

TEST(ReverseRange, SwapsChannelsAndKeepsAttrs) {
  Workspace ws = WithEnds();
  ReverseRange(ws);
  EXPECT_EQ(ChannelsOf(ws.LightEnd), (Channels{4, 5, 6}));
  EXPECT_EQ(ChannelsOf(ws.DarkEnd), (Channels{1, 2, 3}));
  EXPECT_EQ(ws.LightEnd.Attr, 11);
  EXPECT_EQ(ws.DarkEnd.Attr, 12);
  // A second reversal must bring back the first state.
  ReverseRange(ws);
  EXPECT_EQ(ChannelsOf(ws.LightEnd), (Channels{1, 2, 3}));
  EXPECT_EQ(ChannelsOf(ws.DarkEnd), (Channels{4, 5, 6}));
  EXPECT_EQ(ws.LightEnd.Attr, 11);
}

TEST(RangeNotBuilt, ClearsTheStateAndTellsTheListener) {
  Workspace ws;
  ws.RangeBuilt = true;
  FakeRangeListener listener;
  RangeNotBuilt(ws, &listener);
  EXPECT_FALSE(ws.RangeBuilt);
  EXPECT_EQ(listener.states, std::vector<bool>{false});
  // Set again so that the call without a listener has a state to clear.
  ws.RangeBuilt = true;
  RangeNotBuilt(ws, nullptr);
  EXPECT_FALSE(ws.RangeBuilt);
}

}  // namespace
}  // namespace tintmill

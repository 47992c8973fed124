/*
 * Checks the toolkit's colour slots first directly, for defaults, stored values and indices out of
 * range, and then through the screen, where a slot set on the kit must show in the drawn cells.
 * The screen tests read characters and attributes back by row and column, counted from zero, with
 * attributes built from foreground, then background.
 */
#include "fixture.h"

namespace tintmill::toolkit {
namespace {

TEST(ColourSlotsTest, DefaultsAreTheToolkitsOwn) {
  const int defaults[kColourSlots] = {15, 7, 0, 255, 0, 0, 7, 176, 8, 7, 0, 0, 7, 7, 0, 255, 0, 15};
  ColourSlots slots;
  for (int i = 0; i < kColourSlots; ++i) EXPECT_EQ(slots.Get(i), defaults[i]) << "slot " << i;
}

TEST(ColourSlotsTest, FlagsStoreAnyNonZeroAs255AndOthersKeepTheValue) {
  struct Case {
    int slot, value, stored;
  };
  // Slots 3 and 15 are the flags here. The value 256 has a zero low byte, so testing only that
  // byte for non-zero would wrongly store 0.
  const Case cases[] = {{3, 1, 255},   {3, 0, 0}, {15, -1, 255}, {15, 0, 0}, {3, 256, 255},
                        {7, 177, 177}, {7, 0, 0}, {0, 4, 4},     {16, 2, 2}};
  for (const Case& c : cases) {
    ColourSlots slots;
    slots.Set(c.slot, c.value);
    EXPECT_EQ(slots.Get(c.slot), c.stored) << "slot " << c.slot << " := " << c.value;
  }
}

TEST(ColourSlotsTest, SlotsOutsideTheRangeAreIgnored) {
  ColourSlots slots;
  slots.Set(-1, 3);
  slots.Set(18, 3);
  for (int i = 0; i < kColourSlots; ++i) EXPECT_EQ(slots.Get(i), ColourSlots::Default(i));
}

class DesktopTest : public ToolkitTest {};

TEST_F(DesktopTest, DesktopUsesItsFillCharacterAndColours) {
  kit.SetToolkitColour(kSlotDesktopChar, 'x');
  kit.SetToolkitColour(kSlotDesktopBack, 2);
  kit.SetToolkitColour(kSlotDesktopFore, 14);
  Dialog("D").Show();
  EXPECT_EQ(Row(0), std::string(80, 'x'));
  EXPECT_EQ(AttrAt(0, 0), Attr(14, 2));
}

TEST_F(DesktopTest, ShadowLiesUnderTheActiveWindowOnlyWhileItsFlagIsOn) {
  Dialog("D").Show();  // rows 5..16, columns 10..49
  // The shadow is one row high below the window and two columns wide beside it, starting two
  // columns in from the left edge.
  EXPECT_EQ(AttrAt(17, 12), Attr(8, 0));
  EXPECT_EQ(AttrAt(6, 50), Attr(8, 0));
  EXPECT_EQ(AttrAt(6, 51), Attr(8, 0));
  EXPECT_NE(AttrAt(17, 11), Attr(8, 0));  // offset: the light falls from the top left
  kit.SetToolkitColour(kSlotShadow, 0);
  EXPECT_NE(AttrAt(17, 12), Attr(8, 0));
}

TEST_F(DesktopTest, ActiveWindowHasTheActiveBorderAndTitleColours) {
  kit.SetToolkitColour(kSlotActiveBorderFore, 1);
  kit.SetToolkitColour(kSlotActiveBorderBack, 7);
  kit.SetToolkitColour(kSlotTitleBack, 2);
  kit.SetToolkitColour(kSlotTitleText, 15);
  Form& first = Dialog("First");
  first.Show();
  EXPECT_EQ(AttrAt(10, 10), Attr(1, 7));  // left border
  // The title is centred with a space on each side: 10 + (40 - 6) / 2 = column 27.
  EXPECT_EQ(Text(5, 27, 6), " Test ");
  EXPECT_EQ(AttrAt(5, 28), Attr(15, 2));
  // Another window on top takes the active colours; the first shows its own.
  kit.Load("Second", [](Form& f) { f.Setup({.caption = "Two", .top = 1, .left = 60, .height = 5, .width = 15}); })
      .Show();
  EXPECT_EQ(AttrAt(10, 10), Attr(first.ForeColour(), first.BackColour()));
  EXPECT_EQ(AttrAt(1, 66), Attr(15, 2));
}

}  // namespace
}  // namespace tintmill::toolkit

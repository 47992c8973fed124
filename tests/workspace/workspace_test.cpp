/*
 * Checks the shared workspace's zeroed start, its table sizes and the DAC scaling.
 */
#include "workspace/workspace.h"

#include <gtest/gtest.h>

namespace tintmill {
namespace {

TEST(Workspace, StartsAllZero) {
  const Workspace& ws = TheWorkspace();
  EXPECT_EQ(ws.DistanceColour.Attr, 0);
  // Last element: 14 * 256 * 3 bytes is the 10752 checked below.
  EXPECT_EQ(ws.PalTable[13][255][2], 0);
  EXPECT_EQ(ws.ColourMaps[33][255], 0);
  EXPECT_FALSE(ws.RangeBuilt);
  // Repeated calls must return one shared object.
  EXPECT_EQ(&ws, &TheWorkspace());
}

TEST(Workspace, LumpSizesMatchDoom) {
  EXPECT_EQ(sizeof(Workspace{}.PalTable), 10752u);
  EXPECT_EQ(sizeof(Workspace{}.ColourMaps), 8704u);
  EXPECT_EQ(sizeof(Workspace{}.FontData), 4608u);
}

TEST(Workspace, DacValueDropsTheRemainder) {
  // 255 / 4 is 63.75, truncated to 63.
  EXPECT_EQ(DacValue(255), 63);
  EXPECT_EQ(DacValue(3), 0);
  EXPECT_EQ(DacValue(4), 1);
}

}  // namespace
}  // namespace tintmill

#include "builders/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tintmill {
namespace {

// The conversion is the builders' rounding: it must answer as nearbyint does for every
// value they round, ties and the floats just beside them included.
TEST(RoundHalfEven, AgreesWithNearbyintOnTiesTheirNeighboursAndEverySixteenth) {
  for (float tie = -1000.5f; tie <= 1000.5f; tie += 1.0f) {
    for (const float value : {tie, std::nextafter(tie, -2000.0f), std::nextafter(tie, 2000.0f)}) {
      EXPECT_EQ(RoundHalfEven(value), static_cast<int>(std::nearbyint(value))) << value;
      EXPECT_EQ(RoundHalfEven(static_cast<double>(value)), static_cast<int>(std::nearbyint(static_cast<double>(value))))
          << value;
    }
  }
  for (int sixteenths = -16 * 600; sixteenths <= 16 * 600; ++sixteenths) {
    const float value = static_cast<float>(sixteenths) / 16.0f;
    EXPECT_EQ(RoundHalfEven(value), static_cast<int>(std::nearbyint(value))) << value;
  }
  EXPECT_EQ(RoundHalfEven(2.5f), 2);
  EXPECT_EQ(RoundHalfEven(3.5f), 4);
  EXPECT_EQ(RoundHalfEven(-2.5f), -2);
  EXPECT_EQ(RoundHalfEven(-0.4f), 0);
  EXPECT_EQ(RoundHalfEven(16777215.0f), 16777215);
  EXPECT_EQ(RoundHalfEven(1073741822.5), 1073741822);
  EXPECT_EQ(RoundHalfEven(-1073741821.5), -1073741822);
}

}  // namespace
}  // namespace tintmill

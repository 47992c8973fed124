// Extra colour maps against a computation written from their definition.
#include "tables/extra_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_palettes.h"

namespace tintmill {
namespace {

using test::Nearest;

// Nearest integer, ties to even, of a value a double holds exactly.
int HalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The tint is rounded to whole channel values before the fade starts, so merging both steps into
// one rounding would give other results. At 50 % toward (255, 80, 0), red 0 becomes 127.5 and then
// 128, while green 1 becomes 40.5 and then 40.
TEST(ExtraMapTest, TintedThenFadedThenFitted) {
  const BasePalette palettes[] = {test::SeededPalette(5), test::CoarsePalette()};
  const ExtraMapSettings settings[] = {
      {{16, 32, 64}, MapTint{{32, 64, 160}, 35}},
      {{255, 255, 255}, std::nullopt},
      {{40, 0, 0}, MapTint{{255, 80, 0}, 50}},  // halves: ties to even
      {{0, 0, 0}, MapTint{{9, 9, 9}, 100}},
  };
  ColourMap invulnerability;
  for (int c = 0; c < 256; ++c) invulnerability[c] = static_cast<std::uint8_t>(255 - c);
  for (const BasePalette& base : palettes) {
    const Matcher matcher(base);
    for (const ExtraMapSettings& s : settings) {
      const auto maps = BuildExtraMap(base, invulnerability, s, matcher);
      // 34 maps of 256 bytes; stopping here on a wrong size keeps the indexing below, up to 8703,
      // inside the table.
      ASSERT_EQ(maps.size(), 8704u);
      for (int c = 0; c < 256; ++c) {
        int from[3] = {base[c].Red, base[c].Green, base[c].Blue};
        const int tint[3] = {s.Tint ? s.Tint->Colour.Red : 0, s.Tint ? s.Tint->Colour.Green : 0,
                             s.Tint ? s.Tint->Colour.Blue : 0};
        const int fade[3] = {s.Fade.Red, s.Fade.Green, s.Fade.Blue};
        if (s.Tint)
          for (int k = 0; k < 3; ++k) from[k] = HalfEven(from[k] + (tint[k] - from[k]) * s.Tint->Strength / 100.0);
        // Level 31 still stops short of the fade colour: 0 toward 255 gives 31 * 255 / 32 =
        // 247.03, so 247.
        for (int level = 0; level < 32; ++level) {
          int to[3];
          for (int k = 0; k < 3; ++k) to[k] = HalfEven(from[k] + level * (fade[k] - from[k]) / 32.0);
          ASSERT_EQ(maps[level * 256 + c], Nearest(base, to[0], to[1], to[2])) << "map " << level << ", colour " << c;
        }
        EXPECT_EQ(maps[32 * 256 + c], invulnerability[c]);
        // The last map is the entry nearest black for every colour, even where the fade is white.
        EXPECT_EQ(maps[33 * 256 + c], Nearest(base, 0, 0, 0));
      }
    }
  }
}

}  // namespace
}  // namespace tintmill

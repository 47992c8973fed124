// Translucency tables against independent computations of each blend.
#include "tables/tranmap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tables/engine_tranmap.h"
#include "test_palettes.h"

namespace tintmill {
namespace {

using test::CoarsePalette;
using test::Nearest;
using test::SeededPalette;

// Round to nearest, ties to even, of an exact value given as a double that holds it.
int ExactHalfEven(double value) {
  const double floor = std::floor(value);
  // The part is exactly 0.5 only on a tie, where adding the lowest bit of the floor moves odd
  // values up and leaves even ones: 2.5 gives 2 + 0 = 2 and 3.5 gives 3 + 1 = 4.
  const double part = value - floor;
  const int down = static_cast<int>(floor);
  return part < 0.5 ? down : part > 0.5 ? down + 1 : down + (down & 1);
}

// The engines' blend is their own table (engine_tranmap_test.cpp holds its tests), never
// choosing the excluded entries.
TEST(TranMapTest, BoomIsTheEnginesTable) {
  EntrySet everyThird;
  for (int c = 0; c < 256; c += 3) everyThird.set(c);
  for (const BasePalette& base : {SeededPalette(1), CoarsePalette()}) {
    for (const EntrySet& excluded : {EntrySet{}, everyThird}) {
      // At 0 % the mix is the background itself, so with exclusions this also covers backgrounds
      // whose own entry may not be chosen.
      for (int percent : {0, 66}) {
        SCOPED_TRACE(testing::Message() << percent << " %, " << excluded.count() << " excluded");
        EXPECT_EQ(BuildTranMap(base, {Blend::Boom, percent, false}, MatchOptions{Metric::Rgb, excluded}),
                  PlainEngineTranMap(base, percent, excluded));
      }
    }
  }
}

// Background major: a foreground drawn over a background at 100 % shows the foreground.
TEST(TranMapTest, IndexIsBackgroundTimes256PlusForeground) {
  // Red rises as blue falls, so all 256 colours differ and a mix equal to an entry can only fit
  // that entry.
  BasePalette base{};
  for (int c = 0; c < 256; ++c) base[c] = {static_cast<std::int16_t>(c), 0, static_cast<std::int16_t>(255 - c), 0};
  const auto table = BuildTranMap(base, {Blend::Alpha, 100, false});
  // The mirrored pair of cells tells the two index orders apart: a foreground-major table would
  // hold 3 here and 200 in the next one.
  EXPECT_EQ(table[3 * 256 + 200], 200);
  EXPECT_EQ(table[200 * 256 + 3], 3);
  EXPECT_EQ(BuildTranMap(base, {Blend::Boom, 100, false})[3 * 256 + 200], 200);
}

// Unlike the Boom table, which takes the highest index on ties, these blends are expected to take
// the lowest. The coarse palette repeats colours, so a wrong tie rule would show there.
TEST(TranMapTest, AlphaAndAdditiveMixExactlyThenFitTheLowestIndex) {
  const BasePalette palettes[] = {SeededPalette(3), CoarsePalette()};
  for (const BasePalette& base : palettes) {
    for (const BlendSettings settings :
         {BlendSettings{Blend::Alpha, 50, false}, BlendSettings{Blend::Alpha, 33, false},
          BlendSettings{Blend::Additive, 75, false}, BlendSettings{Blend::Additive, 100, false}}) {
      SCOPED_TRACE(settings.Percent);
      const auto table = BuildTranMap(base, settings);
      const double p = settings.Percent;
      // Steps of 3 and 5 give 86 * 52 = 4472 cells per table, which keeps the 256-entry search for
      // each cell affordable.
      for (int bg = 0; bg < 256; bg += 3) {
        for (int fg = 0; fg < 256; fg += 5) {
          int mix[3];
          const int f[3] = {base[fg].Red, base[fg].Green, base[fg].Blue};
          const int b[3] = {base[bg].Red, base[bg].Green, base[bg].Blue};
          // Alpha weighs both colours, while additive keeps the whole background and scales only
          // the foreground. The additive sum is rounded first and then capped: 200 at 75 % over
          // 150 is 300, so 255.
          for (int k = 0; k < 3; ++k) {
            // Exact in doubles: integers times a percentage, over 100, hold no error at .5.
            mix[k] = settings.Kind == Blend::Alpha ? ExactHalfEven((f[k] * p + b[k] * (100 - p)) / 100)
                                                   : std::min(255, ExactHalfEven((b[k] * 100 + f[k] * p) / 100));
          }
          ASSERT_EQ(table[bg * 256 + fg], Nearest(base, mix[0], mix[1], mix[2])) << fg << " over " << bg;
        }
      }
    }
  }
}

// Tests the mix of one channel without a palette, so a rounding error cannot be hidden by the fit
// to the nearest entry.
TEST(TranMapTest, ChannelMixesRoundTiesToEvenAndClamp) {
  struct Case {
    BlendSettings settings;
    int fg, bg, mix;
  };
  // Foreground comes before background, and the percentage belongs to the foreground: 100 over 200
  // at 66 % is (6600 + 6800) / 100 = 134. With the last setting true the mix is made in linear
  // light, which is why half of white over black gives 188 there and 128 without it. The linear
  // cases also check that 100 % alpha returns 77 unchanged and that an additive sum above white
  // stops at 255.
  const Case cases[] = {
      {{Blend::Alpha, 50, false}, 1, 0, 0},                                                          // 0.5
      {{Blend::Alpha, 50, false}, 3, 0, 2},                                                          // 1.5
      {{Blend::Alpha, 50, false}, 255, 0, 128},                                                      // 127.5
      {{Blend::Alpha, 66, false}, 100, 200, 134},    {{Blend::Additive, 50, false}, 255, 200, 255},  // clamped
      {{Blend::Additive, 50, false}, 5, 10, 12},                                                     // 12.5
      {{Blend::Alpha, 50, true}, 255, 0, 188},  // linear half of white: 187.5...
      {{Blend::Alpha, 50, true}, 0, 0, 0},           {{Blend::Alpha, 100, true}, 77, 3, 77},
      {{Blend::Additive, 100, true}, 200, 200, 255}, {{Blend::Additive, 25, true}, 128, 64, 91},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendChannel(c.settings, c.fg, c.bg), c.mix) << c.fg << " over " << c.bg << " at " << c.settings.Percent;
  }
}

}  // namespace
}  // namespace tintmill

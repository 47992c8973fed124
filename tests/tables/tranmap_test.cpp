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

// The engines' table, written from its definition: the nearest entry to the mix
// (fg * w + bg * (4096 - w)) / 4096 by exact squared distance, the highest index on ties,
// never an excluded entry.
std::vector<std::uint8_t> BoomOracle(const BasePalette& base, int percent, const EntrySet& excluded = {}) {
  const std::int64_t w = (percent * 4096) / 100;
  std::vector<std::uint8_t> table(65536);
  for (int bg = 0; bg < 256; ++bg) {
    for (int fg = 0; fg < 256; ++fg) {
      const std::int64_t t[3] = {base[fg].Red * w + base[bg].Red * (4096 - w),
                                 base[fg].Green * w + base[bg].Green * (4096 - w),
                                 base[fg].Blue * w + base[bg].Blue * (4096 - w)};
      std::int64_t best = -1;
      for (int c = 0; c < 256; ++c) {
        if (excluded[c]) continue;
        const std::int64_t d[3] = {4096 * base[c].Red - t[0], 4096 * base[c].Green - t[1], 4096 * base[c].Blue - t[2]};
        const std::int64_t distance = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (best < 0 || distance <= best) {
          best = distance;
          table[bg * 256 + fg] = static_cast<std::uint8_t>(c);
        }
      }
    }
  }
  return table;
}

// Round to nearest, ties to even, of an exact value given as a double that holds it.
int HalfEven(double value) {
  const double floor = std::floor(value);
  const double part = value - floor;
  const int down = static_cast<int>(floor);
  return part < 0.5 ? down : part > 0.5 ? down + 1 : down + (down & 1);
}

TEST(TranMapTest, BoomIsTheEnginesTable) {
  const BasePalette palettes[] = {SeededPalette(1), SeededPalette(2), CoarsePalette()};
  for (const BasePalette& base : palettes) {
    const Matcher matcher(base);
    for (int percent : {0, 1, 50, 66, 100}) {
      SCOPED_TRACE(percent);
      ASSERT_EQ(BuildTranMap(base, {Blend::Boom, percent, false}, matcher), BoomOracle(base, percent));
    }
  }
}

// The loop that processors without AVX2 run gives the same table.
TEST(TranMapTest, BoomWithoutVectorsIsTheSame) {
  for (const BasePalette& base : {SeededPalette(4), CoarsePalette()}) {
    for (int percent : {66, 10}) EXPECT_EQ(EngineTranMap(base, percent, false), BoomOracle(base, percent));
  }
}

// Palettes full of ties: every entry black; few values, each repeated and two apart so
// that mixes fall exactly halfway; greys eight times each, and a last entry left alone.
// Both searches pick the engines' entry, the highest index among the equally near.
TEST(TranMapTest, BoomTiesGoToTheHighestIndex) {
  BasePalette black{}, few{}, greys{};
  const std::int16_t values[] = {0, 2, 4, 128, 130, 253, 255};
  for (int c = 0; c < 256; ++c) {
    few[c] = {values[c % 7], values[c / 7 % 7], values[c / 49 % 7], 0};
    const auto grey = static_cast<std::int16_t>(c & ~7);
    greys[c] = {grey, grey, grey, 0};
  }
  greys[255] = {255, 0, 255, 0};
  for (const BasePalette* base : {&black, &few, &greys}) {
    for (int percent : {0, 1, 50, 66, 99, 100}) {
      SCOPED_TRACE(testing::Message() << "palette " << (base - &black) << ", " << percent << " %");
      const auto expected = BoomOracle(*base, percent);
      EXPECT_EQ(EngineTranMap(*base, percent), expected);
      EXPECT_EQ(EngineTranMap(*base, percent, false), expected);
    }
  }
  // Leaving out the highest of equal entries gives the next one.
  EntrySet excluded;
  for (int c = 248; c < 256; ++c) excluded.set(c);
  EXPECT_EQ(EngineTranMap(greys, 50, true, excluded), BoomOracle(greys, 50, excluded));
}

// Entries beyond 0..255 (a workspace can hold any 16-bit value) take the engines' loop.
TEST(TranMapTest, BoomOutsideByteValuesIsTheEnginesLoop) {
  BasePalette base = SeededPalette(9);
  base[10] = {300, -5, 1000, 0};
  EXPECT_EQ(EngineTranMap(base, 66), BoomOracle(base, 66));
}

TEST(TranMapTest, BoomNeverChoosesAnExcludedEntry) {
  for (const BasePalette& base : {SeededPalette(5), CoarsePalette()}) {
    EntrySet excluded;
    for (int c = 0; c < 256; c += 3) excluded.set(c);  // the coarse palette's ties too
    const Matcher matcher(base, MatchOptions{Metric::Rgb, excluded});
    const auto expected = BoomOracle(base, 40, excluded);
    EXPECT_EQ(BuildTranMap(base, {Blend::Boom, 40, false}, matcher), expected);
    EXPECT_EQ(EngineTranMap(base, 40, false, excluded), expected);
  }
}

// Background major: a foreground drawn over a background at 100 % shows the foreground.
TEST(TranMapTest, IndexIsBackgroundTimes256PlusForeground) {
  BasePalette base{};
  for (int c = 0; c < 256; ++c) base[c] = {static_cast<std::int16_t>(c), 0, static_cast<std::int16_t>(255 - c), 0};
  const Matcher matcher(base);
  const auto table = BuildTranMap(base, {Blend::Alpha, 100, false}, matcher);
  EXPECT_EQ(table[3 * 256 + 200], 200);
  EXPECT_EQ(table[200 * 256 + 3], 3);
  EXPECT_EQ(BuildTranMap(base, {Blend::Boom, 100, false}, matcher)[3 * 256 + 200], 200);
}

TEST(TranMapTest, AlphaAndAdditiveMixExactlyThenFitTheLowestIndex) {
  const BasePalette palettes[] = {SeededPalette(3), CoarsePalette()};
  for (const BasePalette& base : palettes) {
    const Matcher matcher(base);
    for (const BlendSettings settings :
         {BlendSettings{Blend::Alpha, 50, false}, BlendSettings{Blend::Alpha, 33, false},
          BlendSettings{Blend::Additive, 75, false}, BlendSettings{Blend::Additive, 100, false}}) {
      SCOPED_TRACE(settings.Percent);
      const auto table = BuildTranMap(base, settings, matcher);
      const double p = settings.Percent;
      for (int bg = 0; bg < 256; bg += 3) {
        for (int fg = 0; fg < 256; fg += 5) {
          int mix[3];
          const int f[3] = {base[fg].Red, base[fg].Green, base[fg].Blue};
          const int b[3] = {base[bg].Red, base[bg].Green, base[bg].Blue};
          for (int k = 0; k < 3; ++k) {
            // Exact in doubles: integers times a percentage, over 100, hold no error at .5.
            mix[k] = settings.Kind == Blend::Alpha ? HalfEven((f[k] * p + b[k] * (100 - p)) / 100)
                                                   : std::min(255, HalfEven((b[k] * 100 + f[k] * p) / 100));
          }
          ASSERT_EQ(table[bg * 256 + fg], Nearest(base, mix[0], mix[1], mix[2])) << fg << " over " << bg;
        }
      }
    }
  }
}

TEST(TranMapTest, ChannelMixesRoundTiesToEvenAndClamp) {
  struct Case {
    BlendSettings settings;
    int fg, bg, mix;
  };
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

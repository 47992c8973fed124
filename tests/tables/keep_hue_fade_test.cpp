#include "tables/keep_hue_fade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "builders/fade_maps.h"
#include "builders/silent_progress.h"
#include "fade_measure.h"
#include "test_palettes.h"

namespace tintmill {
namespace {

PalEntry Colour(int red, int green, int blue) {
  return {static_cast<std::int16_t>(red), static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue), 0};
}

// A bright red whose halfway fade to black, (100, 15, 15), is nearer by RGB to a brown
// than to the palette's dark red.
BasePalette RedAndBrown() {
  BasePalette palette;
  palette.fill(Colour(255, 255, 255));
  palette[0] = Colour(0, 0, 0);
  palette[1] = Colour(200, 30, 30);    // bright red
  palette[2] = Colour(80, 8, 12);      // dark red, 458 away by RGB
  palette[3] = Colour(100, 30, 5);     // orange-brown, 325 away, its hue 11 degrees off
  palette[4] = Colour(100, 100, 100);  // grey
  return palette;
}

TEST(KeepHueFade, ADarkRedStaysRedWhereTheDoomFadeTurnsBrown) {
  for (Metric metric : kMetrics) {
    SCOPED_TRACE(std::string(MetricName(metric)));
    Workspace ws;
    ws.BasePal = RedAndBrown();
    SilentProgress progress;
    CalcFadeMaps(ws, progress, MatchOptions{metric, {}});
    if (metric == Metric::Rgb) {
      EXPECT_EQ(ws.ColourMaps[16][1], 3);
    }
    CalcKeepHueFadeMaps(ws, metric, {});
    EXPECT_EQ(ws.ColourMaps[16][1], 2);
  }
}

// On DOOM's own palette, for every metric, keep-hue at least halves the hue error of the
// doom fade at level 16 and keeps more chroma, without losing the light level.
TEST(KeepHueFade, HalvesTheHueErrorOfTheDoomFadeOnDoomsPalette) {
  std::ifstream file(TINTMILL_SOURCE_DATA_DIR "/tintmill.dat", std::ios::binary);
  unsigned char bytes[768];
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(bytes), sizeof bytes));
  Workspace ws;
  for (int c = 0; c < kColours; ++c) ws.BasePal[c] = Colour(bytes[3 * c], bytes[3 * c + 1], bytes[3 * c + 2]);
  SilentProgress progress;
  for (Metric metric : kMetrics) {
    SCOPED_TRACE(std::string(MetricName(metric)));
    CalcFadeMaps(ws, progress, MatchOptions{metric, {}});
    const fade_measure::Measure doom = fade_measure::Measured(ws, 16);
    CalcKeepHueFadeMaps(ws, metric, {});
    const fade_measure::Measure keepHue = fade_measure::Measured(ws, 16);
    EXPECT_LE(keepHue.hueError, doom.hueError / 2);
    EXPECT_GE(keepHue.chromaKept, doom.chromaKept);
    EXPECT_LT(keepHue.lightnessError, 0.07);
  }
}

TEST(KeepHueFade, ExcludedEntriesAreNeverChosenAndTiesGoLow) {
  BasePalette palette = RedAndBrown();
  palette[9] = palette[2];
  const ColourRec black{};
  EXPECT_EQ(KeepHueFit(palette, Metric::Rgb, {}).Fit(palette[1], black, 16), 2);
  EntrySet excluded;
  excluded.set(2);
  EXPECT_EQ(KeepHueFit(palette, Metric::Rgb, excluded).Fit(palette[1], black, 16), 9);
  // Level 0 is the colour itself, at its lowest index.
  EXPECT_EQ(KeepHueFit(palette, Metric::Oklab, {}).Fit(palette[9], black, 0), 2);
  excluded.flip();  // everything but entry 2 excluded: every fit is 2
  EXPECT_EQ(KeepHueFit(palette, Metric::Cie76, excluded).Fit(palette[4], black, 3), 2);
}

// The fit that measures only what can win against the plain loop that measures every
// entry: every metric, on DOOM's palette, a random one and one full of equal colours,
// with and without exclusions, toward black and toward a fog colour.
TEST(KeepHueFade, TheFitMatchesThePlainLoop) {
  std::ifstream file(TINTMILL_SOURCE_DATA_DIR "/tintmill.dat", std::ios::binary);
  unsigned char bytes[768];
  ASSERT_TRUE(file.read(reinterpret_cast<char*>(bytes), sizeof bytes));
  BasePalette doom;
  for (int c = 0; c < kColours; ++c) doom[c] = Colour(bytes[3 * c], bytes[3 * c + 1], bytes[3 * c + 2]);
  const BasePalette palettes[] = {doom, test::SeededPalette(5), test::CoarsePalette()};
  EntrySet some;
  for (int j = 0; j < kColours; j += 3) some.set(j);
  const ColourRec distances[] = {{}, {120, 140, 160, 0}};
  for (Metric metric : kMetrics) {
    for (const BasePalette& palette : palettes) {
      for (const EntrySet& excluded : {EntrySet(), some}) {
        const KeepHueFit fit(palette, metric, excluded);
        for (int c = 0; c < kColours; c += metric == Metric::Ciede2000 ? 2 : 5) {
          for (const ColourRec& distance : distances) {
            for (int level = c % 4; level <= 32; level += 4) {
              ASSERT_EQ(fit.Fit(palette[c], distance, level), fit.FitPlain(palette[c], distance, level))
                  << MetricName(metric) << " colour " << c << " level " << level;
            }
          }
        }
      }
    }
  }
}

TEST(KeepHueFade, TargetKeepsTheMixLightnessAndTheColoursHue) {
  const PalEntry red = Colour(200, 30, 30);
  const ColourRec black{}, fog{128, 128, 128, 0};
  for (const ColourRec& distance : {black, fog}) {
    for (int level : {0, 8, 16, 24}) {
      const Coords target = KeepHueTarget(red, distance, level);
      const double t = level / 32.0;
      const Coords mix = OklabFromLinear(LinearFromSrgb(200 + t * (distance.Red - 200), 30 + t * (distance.Green - 30),
                                                        30 + t * (distance.Blue - 30)));
      const Coords own = OklabFromLinear(LinearFromSrgb(200, 30, 30));
      EXPECT_NEAR(target.L, mix.L, 1e-12);
      EXPECT_NEAR(std::atan2(target.b, target.a), std::atan2(own.b, own.a), 1e-9);
      EXPECT_GE(std::hypot(target.a, target.b) + 1e-12, std::hypot(mix.a, mix.b));
    }
  }
}

TEST(FadeStyle, NamesRoundTrip) {
  for (FadeStyle style : {FadeStyle::Doom, FadeStyle::KeepHue}) EXPECT_EQ(FadeStyleNamed(FadeStyleName(style)), style);
  EXPECT_FALSE(FadeStyleNamed("keep_hue"));
}

}  // namespace
}  // namespace tintmill

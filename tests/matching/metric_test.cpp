/*
 * Checks the colour distances and the palette search built on them, first against fixed reference
 * numbers and then against simpler code. The early tests turn colours into a metric's coordinates
 * and compare those, or the distances between them, with tabulated results. The Matcher tests then
 * take the distances as given and compare the index found with the one from a plain loop. The last
 * test goes inside the CIEDE2000 search and holds its lower bounds against its own distance, since
 * a bound that is too high would make the search skip the right entry.
 */
#include "matching/metric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "matching/matcher.h"
#include "matching/perceptual_search.h"
#include "palettes.h"

namespace tintmill {
namespace {

// Sharma, Wu and Dalal (2005), table 1: L1 a1 b1, L2 a2 b2 and CIEDE2000 to 4 decimals.
constexpr double kSharmaPairs[34][7] = {
    {50.0000, 2.6772, -79.7751, 50.0000, 0.0000, -82.7485, 2.0425},
    {50.0000, 3.1571, -77.2803, 50.0000, 0.0000, -82.7485, 2.8615},
    {50.0000, 2.8361, -74.0200, 50.0000, 0.0000, -82.7485, 3.4412},
    {50.0000, -1.3802, -84.2814, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -1.1848, -84.8006, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, -0.9009, -85.5211, 50.0000, 0.0000, -82.7485, 1.0000},
    {50.0000, 0.0000, 0.0000, 50.0000, -1.0000, 2.0000, 2.3669},
    {50.0000, -1.0000, 2.0000, 50.0000, 0.0000, 0.0000, 2.3669},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0009, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0010, 7.1792},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0011, 7.2195},
    {50.0000, 2.4900, -0.0010, 50.0000, -2.4900, 0.0012, 7.2195},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0009, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0010, -2.4900, 4.8045},
    {50.0000, -0.0010, 2.4900, 50.0000, 0.0011, -2.4900, 4.7461},
    {50.0000, 2.5000, 0.0000, 50.0000, 0.0000, -2.5000, 4.3065},
    {50.0000, 2.5000, 0.0000, 73.0000, 25.0000, -18.0000, 27.1492},
    {50.0000, 2.5000, 0.0000, 61.0000, -5.0000, 29.0000, 22.8977},
    {50.0000, 2.5000, 0.0000, 56.0000, -27.0000, -3.0000, 31.9030},
    {50.0000, 2.5000, 0.0000, 58.0000, 24.0000, 15.0000, 19.4535},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.1736, 0.5854, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2972, 0.0000, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 1.8634, 0.5757, 1.0000},
    {50.0000, 2.5000, 0.0000, 50.0000, 3.2592, 0.3350, 1.0000},
    {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387, 1.2644},
    {63.0109, -31.0961, -5.8663, 62.8187, -29.7946, -4.0864, 1.2630},
    {61.2901, 3.7196, -5.3901, 61.4292, 2.2480, -4.9620, 1.8731},
    {35.0831, -44.1164, 3.7933, 35.0232, -40.0716, 1.5901, 1.8645},
    {22.7233, 20.0904, -46.6940, 23.0331, 14.9730, -42.5619, 2.0373},
    {36.4612, 47.8580, 18.3852, 36.2715, 50.5065, 21.2231, 1.4146},
    {90.8027, -2.0831, 1.4410, 91.1528, -1.6435, 0.0447, 1.4441},
    {90.9257, -0.5406, -0.9208, 88.6381, -0.8985, -0.7239, 1.5381},
    {6.7747, -0.2908, -2.4247, 5.8714, -0.0985, -2.2286, 0.6377},
    {2.0776, 0.0795, -1.1350, 0.9033, -0.0636, -0.5514, 0.9082},
};

// Both the rounded result and a literal such as 2.0425 are the double nearest to 20425 / 10000, so
// they can be compared as equal although the distance itself carries more digits.
double Rounded4(double value) { return std::round(value * 1e4) / 1e4; }

TEST(Ciede2000, SharmaTestPairsToFourDecimalsBothWays) {
  for (int i = 0; i < 34; ++i) {
    const double* row = kSharmaPairs[i];
    const Coords first{row[0], row[1], row[2]}, second{row[3], row[4], row[5]};
    EXPECT_DOUBLE_EQ(Rounded4(Ciede2000(first, second)), row[6]) << "pair " << i + 1;
    // Swapping the colours flips the sign of each difference, but the formula squares them or
    // multiplies two together, so the distance must not change.
    EXPECT_DOUBLE_EQ(Rounded4(Ciede2000(second, first)), row[6]) << "pair " << i + 1 << " reversed";
  }
}

TEST(ColourSpaces, CielabOfSrgbColoursWithD65) {
  struct Case {
    int r, g, b;
    // b2 is the CIELAB b, as the plain b is already the blue channel.
    double L, a, b2;
  };
  // Primaries and greys of sRGB in CIELAB (D65), to 3 decimals.
  const Case cases[] = {{255, 255, 255, 100.0, 0.0, 0.0},      {0, 0, 0, 0.0, 0.0, 0.0},
                        {255, 0, 0, 53.241, 80.092, 67.203},   {0, 255, 0, 87.735, -86.183, 83.179},
                        {0, 0, 255, 32.297, 79.188, -107.860}, {128, 128, 128, 53.585, 0.0, 0.0}};
  for (const Case& c : cases) {
    const Coords lab = MetricCoords(Metric::Cie76, c.r, c.g, c.b);
    // Rounding to 3 decimals may put the table 0.0005 off by itself; the rest of the 0.002 leaves
    // room for small differences in the white point and matrix constants.
    EXPECT_NEAR(lab.L, c.L, 0.002) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(lab.a, c.a, 0.002) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(lab.b, c.b2, 0.002) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(ColourSpaces, OklabReferenceValues) {
  // Ottosson's table of XYZ colours and their Oklab values, to 3 decimals.
  const double table[4][6] = {{0.950, 1.000, 1.089, 1.000, 0.000, 0.000},
                              {1.000, 0.000, 0.000, 0.450, 1.236, -0.019},
                              {0.000, 1.000, 0.000, 0.922, -0.671, 0.263},
                              {0.000, 0.000, 1.000, 0.153, -1.415, -0.449}};
  for (const auto& row : table) {
    // Columns 0 to 2 are X, Y and Z, columns 3 to 5 the expected L, a and b. The tolerance of
    // 0.0005 is half a unit in the table's last decimal.
    const Coords lab = OklabFromXyz(row[0], row[1], row[2]);
    EXPECT_NEAR(lab.L, row[3], 0.0005);
    EXPECT_NEAR(lab.a, row[4], 0.0005);
    EXPECT_NEAR(lab.b, row[5], 0.0005);
  }
  // sRGB red and white through the linear-sRGB matrix, and back.
  const Coords red = MetricCoords(Metric::Oklab, 255, 0, 0);
  EXPECT_NEAR(red.L, 0.62796, 1e-5);
  EXPECT_NEAR(red.a, 0.22486, 1e-5);
  EXPECT_NEAR(red.b, 0.12585, 1e-5);
  const Coords white = MetricCoords(Metric::Oklab, 255, 255, 255);
  EXPECT_NEAR(white.L, 1.0, 1e-6);
  EXPECT_NEAR(white.a, 0.0, 1e-6);
  EXPECT_NEAR(white.b, 0.0, 1e-6);
  // The way back ends in linear light, where a full channel is 1.0 and not 255. Feeding in the
  // computed red, not the rounded figures above, lets the tolerance be as tight as 1e-6.
  const LinearRgb back = LinearFromOklab(red);
  EXPECT_NEAR(back.Red, 1.0, 1e-6);
  EXPECT_NEAR(back.Green, 0.0, 1e-6);
  EXPECT_NEAR(back.Blue, 0.0, 1e-6);
}

// The expected values are squared distances: no root is taken, so a step of 10 in one channel
// counts as 100 times its weight. The weight of red grows with the mean red of the two colours,
// that of blue shrinks with it, and green counts 4.
TEST(Redmean, WeightsFollowTheMeanRed) {
  const Coords black{0, 0, 0}, blue{0, 0, 10}, red{255, 0, 0}, redBlue{255, 0, 10};
  // Among dark colours blue counts 2 + 255/256; among red ones 2 + 0.5/256.
  EXPECT_DOUBLE_EQ(MetricDistance(Metric::Redmean, black, blue), (2 + 255.0 / 256) * 100);
  // Both reds are 255, so the mean is 255 and the blue weight is down to 2.
  EXPECT_DOUBLE_EQ(MetricDistance(Metric::Redmean, red, redBlue), 2.0 * 100);
  // The mean of the reds 0 and 10 is 5, hence 2 + 5/256: the weight depends on both colours, not
  // on the first alone.
  EXPECT_DOUBLE_EQ(MetricDistance(Metric::Redmean, Coords{0, 0, 0}, Coords{10, 0, 0}), (2 + 5.0 / 256) * 100);
  EXPECT_DOUBLE_EQ(MetricDistance(Metric::Redmean, Coords{0, 0, 0}, Coords{0, 10, 0}), 400.0);
}

TEST(Metric, NamesRoundTrip) {
  for (Metric metric : kMetrics) EXPECT_EQ(MetricNamed(MetricName(metric)), metric);
  EXPECT_FALSE(MetricNamed("RGB"));
  EXPECT_FALSE(MetricNamed(""));
}

TEST(Matcher, EqualColoursGiveTheLowestIndexWhateverTheMetric) {
  BasePalette palette = testing::FilledPalette(testing::Colour(255, 0, 255));
  // The three entries share a colour close to the targets but not equal to them, so each metric
  // sees a three-way tie at a distance above zero.
  palette[9] = palette[5] = palette[200] = testing::Colour(10, 120, 30);
  for (Metric metric : kMetrics) {
    MatchOptions options{metric, {}};
    EXPECT_EQ(Matcher(palette, options).Nearest(12, 118, 30), 5) << MetricName(metric);
    // The hint 200 names one of the tied entries. A search that started from it and replaced it
    // only on a smaller distance would answer 200.
    EXPECT_EQ(Matcher(palette, options).NearestRounded(12.5f, 118, 30, 200), 5) << MetricName(metric);
    // A Matcher is built anew for each question, so the changed exclusions count at once; with 5
    // out, the next index of the tie is 9.
    options.excluded.set(5);
    EXPECT_EQ(Matcher(palette, options).Nearest(12, 118, 30, 200), 9) << MetricName(metric);
  }
}

// Every metric's search against its plain loop, on palettes full of duplicates and of
// random colours, with and without excluded entries, any hint, integer and fractional
// targets.
TEST(Matcher, EveryMetricMatchesItsPlainLoop) {
  std::mt19937 random(5);
  // Divided by 4 as an integer a draw gives a channel from 0 to 255; divided by 4.0f it gives a
  // multiple of 0.25, which a float holds exactly. A draw of 850 gives 212 or 212.5.
  std::uniform_int_distribution<int> quarters(0, 4 * 255);
  std::uniform_int_distribution<int> hint(-1, 255);
  for (Metric metric : kMetrics) {
    if (metric == Metric::Rgb) continue;
    for (std::uint32_t seed = 1; seed <= 7; ++seed) {
      // Seeds 1 to 5 give random palettes, 6 gives greys, and 7 starts random but is overwritten
      // below. From seed 3 on, about a third of the entries are excluded as well.
      BasePalette palette = seed == 6 ? testing::GreyPalette() : testing::RandomPalette(seed, seed % 2 == 0);
      if (seed == 7) {  // blues and violets, where CIEDE2000's rotation term is largest
        for (PalEntry& entry : palette) {
          entry.Red = static_cast<std::int16_t>(random() % 120);
          entry.Green = static_cast<std::int16_t>(random() % 80);
          entry.Blue = static_cast<std::int16_t>(128 + random() % 128);
        }
      }
      MatchOptions options{metric, {}};
      if (seed >= 3) {
        for (int j = 0; j < kColours; ++j) options.excluded[j] = random() % 3 == 0;
      }
      const Matcher matcher(palette, options);
      const PaletteCoords coords = PaletteCoordsOf(palette, metric);
      for (int n = 0; n < 300; ++n) {
        const int r = quarters(random) / 4, g = quarters(random) / 4, b = quarters(random) / 4;
        // The hint may be -1, for none, or any index, good or bad. It must not change the answer,
        // so the plain loop is not given it.
        ASSERT_EQ(matcher.Nearest(r, g, b, hint(random)),
                  PlainNearest(coords, metric, options.excluded, MetricCoords(metric, r, g, b)))
            << MetricName(metric) << " " << r << "," << g << "," << b;
        const float fr = quarters(random) / 4.0f, fg = quarters(random) / 4.0f, fb = quarters(random) / 4.0f;
        ASSERT_EQ(matcher.NearestRounded(fr, fg, fb, hint(random)),
                  PlainNearest(coords, metric, options.excluded, MetricCoords(metric, fr, fg, fb)))
            << MetricName(metric);
      }
    }
  }
}

// The CIEDE2000 search's bounds never pass the distance (beyond the rounding the search
// allows for) where the formula turns: hues on both sides of 0 degrees, nearly opposite
// hues, mean hues about the blue 275 degrees and 60 degrees from it, zero and tiny
// chromas, mean chromas at and just past a few whole values. Targets are placed in CIELAB
// around each entry.
TEST(Ciede2000Bounds, StayBelowTheDistanceWhereTheFormulaTurns) {
  BasePalette palette = testing::RandomPalette(3);
  // Sixteen greys from 0 to 255 in steps of 17 have almost no chroma, so their hue is little more
  // than rounding noise.
  for (int j = 0; j < 16; ++j) palette[j] = testing::Colour(17 * j, 17 * j, 17 * j);
  for (int j = 16; j < 48; ++j) palette[j] = testing::Colour(3 * j, 2 * j, 100 + 4 * j);
  std::mt19937 random(8);  // faint colours of every hue
  for (int j = 48; j < 96; ++j) {
    const int v = 20 + static_cast<int>(random() % 210);
    // Each channel lies within 10 of v, and v runs from 20 to 229, so the results stay within 10
    // to 239.
    auto near = [&] { return v - 10 + static_cast<int>(random() % 21); };
    palette[j] = testing::Colour(near(), near(), near());
  }
  const PerceptualSearch search(palette, Metric::Ciede2000, {});
  const PaletteCoords coords = PaletteCoordsOf(palette, Metric::Ciede2000);
  constexpr double kPi = 3.14159265358979323846;
  // Degrees by which a target is turned away from the entry's own hue. The cluster about 180
  // matters because there the hue difference changes sign and the mean hue jumps to the other side
  // of the circle.
  const double turns[] = {0, 1e-9, 1e-6, 1e-3, 0.5, 10, 120, 179, 180, 180 - 1e-3, 180 + 1e-5, 180 - 1e-7, 180 + 1e-9};
  for (int j = 0; j < kColours; ++j) {
    for (int k = 0; k < j; ++k) {
      ASSERT_FALSE(palette[k].Red == palette[j].Red && palette[k].Green == palette[j].Green &&
                   palette[k].Blue == palette[j].Blue)
          << "entries " << k << " and " << j << " are one colour";  // only the first is searched
    }
    const Coords& e = coords[j];
    const double chroma = std::hypot(e.a, e.b);
    // Chroma and hue here are those of the plain a and b, while the formula first stretches a.
    // Both colours get the same stretch, so a target turned by exactly 180 degrees stays opposite
    // its entry.
    const double hue = std::atan2(e.b, e.a) * 180 / kPi;
    // 2 * 275 - hue puts the mean of the two hues at 275: an entry at 250 gets a target at 300.
    // The means 214 and 336 lie 61 degrees to either side, one degree beyond 215 and 335.
    std::vector<double> hues = {0, 1e-9, -1e-9, 275, 215, 335, 2 * 275 - hue, 2 * 214 - hue, 2 * 336 - hue};
    for (double turn : turns) hues.insert(hues.end(), {hue + turn, hue - turn});
    for (int h = 5; h < 360; h += 10) hues.push_back(h);
    std::vector<double> chromas = {0, 1e-12, 0.5, 3, 6, 10, 40, 70, chroma, chroma + 3};
    for (double mean : {12.5, 20.0, 25.0, 35.0, 50.0}) {
      // This puts the mean chroma on the wanted value, then just past it: for chroma 30 and mean
      // 25 the target gets 20. Means that would need a chroma of zero or less are left out, as
      // 12.5 is here, needing -5.
      if (2 * mean > chroma) chromas.insert(chromas.end(), {2 * mean - chroma, 2 * mean - chroma + 1e-9});
    }
    for (double dl : {0.0, 0.5, -4.0}) {
      for (double c : chromas) {
        for (double h : hues) {
          const Coords lab{e.L + dl, c * std::cos(h * kPi / 180), c * std::sin(h * kPi / 180)};
          const PerceptualSearch::Ciede2000Target target = PerceptualSearch::TargetOf(lab);
          const double d = search.Distance(target, j);
          // The bounds are on the squared distance, so d is squared too. The slack is about 1e-9
          // near zero and grows with d; without it, rounding alone could fail a bound that meets
          // the distance exactly.
          const double limit = (d + 1e-9 * (1 + d)) * (d + 1e-9 * (1 + d));
          // Each bound is held to the distance by itself; nothing is asked about which of the
          // three is larger.
          ASSERT_LE(search.FirstBound(target, j), limit) << "entry " << j << " chroma " << c << " hue " << h;
          ASSERT_LE(search.CloserFirstBound(target, j), limit) << "entry " << j << " chroma " << c << " hue " << h;
          ASSERT_LE(search.SecondBound(target, j), limit) << "entry " << j << " chroma " << c << " hue " << h;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tintmill

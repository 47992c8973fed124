// --match, --fullbright and --exclude reach every table the export builds.
#include <gtest/gtest.h>

#include <memory>

#include "builders/rounding.h"
#include "cli/export.h"
#include "cli/extra_tables.h"
#include "export_folder.h"
#include "matching/perceptual_search.h"
#include "tables/keep_hue_fade.h"

namespace tintmill::cli {
namespace {

class MatchingExport : public ExportFolder {
 protected:
  MatchingExport() : ExportFolder(11) {}
};

// Recomputes each fade map by a plain search and compares it entry by entry with what the export
// built. Three metrics are tried with the same options, so a fast search that goes wrong for one
// metric alone still shows. The fullbright entries 5, 200 and 255 lie outside the excluded 0 and
// 96-111, so the two rules never meet on one entry here.
TEST_F(MatchingExport, FadeMapsAreThePlainFitOfTheMetricWithFullbrightAndExcludedEntries) {
  for (Metric metric : {Metric::Rgb, Metric::Ciede2000, Metric::Oklab}) {
    SCOPED_TRACE(std::string(MetricName(metric)));
    ExportOptions options;
    options.Distance = Channels{40, 20, 90};
    options.Match = metric;
    for (int j = 96; j < 112; ++j) options.Exclude.set(j);
    options.Exclude.set(0);
    options.Fullbright.set(5).set(200).set(255);
    const auto ws = Tables(options);
    const PaletteCoords coords = PaletteCoordsOf(ws->BasePal, metric);
    for (int level = 0; level < 32; ++level) {
      for (int c = 0; c < kColours; ++c) {
        const int got = ws->ColourMaps[level][c];
        // Comes before the level 0 skip, so a fullbright entry must map to itself in map 0 as
        // well.
        if (options.Fullbright[c]) {
          ASSERT_EQ(got, c) << "map " << level;
          continue;
        }
        if (level == 0) continue;
        const PalEntry& base = ws->BasePal[c];
        // One channel at a given level, rounded once from exact integers: v = 100 fading to d = 40
        // at level 16 gives (3200 - 960) / 32 = 70.
        auto faded = [&](int v, int d) { return RoundDivHalfEven(32 * v + level * (d - v), 32); };
        const int r = faded(base.Red, 40), g = faded(base.Green, 20), b = faded(base.Blue, 90);
        ASSERT_EQ(got, PlainNearest(coords, metric, options.Exclude, MetricCoords(metric, r, g, b)))
            << "map " << level << " colour " << c;
      }
    }
    // Map 32 is no step of the fade, so only its freedom from excluded entries is checked.
    for (int c = 0; c < kColours; ++c) EXPECT_FALSE(options.Exclude[ws->ColourMaps[32][c]]) << "map 32 colour " << c;
  }
}

// Maps 0 and 33 must stay equal while the whole set differs, so the change has to lie in the maps
// between them.
TEST_F(MatchingExport, OnlyTheMetricChangesTheMaps) {
  ExportOptions options;
  const auto exact = Tables(options);
  options.Match = Metric::Cie76;
  const auto perceptual = Tables(options);
  EXPECT_EQ(exact->PalTable, perceptual->PalTable);
  EXPECT_EQ(exact->ColourMaps[0], perceptual->ColourMaps[0]);
  EXPECT_EQ(exact->ColourMaps[33], perceptual->ColourMaps[33]);
  EXPECT_NE(exact->ColourMaps, perceptual->ColourMaps);
}

// One fit, made from the base palette, metric and exclusions, predicts both COLORMAP and FOGMAP.
// Only the colour faded to differs: the workspace's distance colour for the first, 80,80,90 for
// the second.
TEST_F(MatchingExport, KeepHueAndFullbrightReachTheExtraMapsToo) {
  ExportOptions options;
  options.Match = Metric::Oklab;
  options.Fade = FadeStyle::KeepHue;
  options.Fullbright.set(7).set(130);
  options.Exclude.set(0).set(64);
  options.ColourMaps.push_back({"FOGMAP", ExtraMapSettings{MapColour{80, 80, 90}, std::nullopt}});
  const auto ws = Tables(options);
  // COLORMAP: the keep-hue fit of every colour, but for the fullbright ones.
  const KeepHueFit fit(ws->BasePal, Metric::Oklab, options.Exclude);
  for (int level = 1; level < 32; ++level) {
    for (int c = 0; c < kColours; ++c) {
      const int expected = options.Fullbright[c] ? c : fit.Fit(ws->BasePal[c], ws->DistanceColour, level);
      ASSERT_EQ(ws->ColourMaps[level][c], expected) << "map " << level << " colour " << c;
    }
  }
  // The extra map: its own fade colour, the same rules.
  const ExtraTables extras = BuildExtraTables(options, *ws);
  ASSERT_EQ(extras.ColourMaps.size(), 1u);
  const std::vector<std::uint8_t>& table = extras.ColourMaps[0].Data;
  // The maps lie end to end, so colour c of a map is at level * kColours + c. The size is asserted
  // first because the loops below index up to the last byte.
  ASSERT_EQ(table.size(), 34u * kColours);
  const ColourRec fog{80, 80, 90, 0};
  for (int level = 0; level < 32; ++level) {
    for (int c = 0; c < kColours; ++c) {
      const int expected = options.Fullbright[c] ? c : fit.Fit(ws->BasePal[c], fog, level);
      ASSERT_EQ(table[level * kColours + c], expected) << "map " << level << " colour " << c;
    }
  }
  // Twice kColours from the start of map 32 takes in maps 32 and 33 together.
  for (int c = 0; c < 2 * kColours; ++c) EXPECT_FALSE(options.Exclude[table[32 * kColours + c]]) << c;
}

}  // namespace
}  // namespace tintmill::cli

#include "tables/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "matching/perceptual_search.h"
#include "test_palettes.h"

namespace tintmill {
namespace {

using test::CoarsePalette;
using test::SeededPalette;

// The rules tried on every entry: the nearest by the metric among the entries that may be
// chosen; i itself when it is one of them, else the lowest; kept indices stay.
ColourMap PlainTranslation(const BasePalette& from, const BasePalette& to, Metric metric, const EntrySet& excluded,
                           const EntrySet& keep) {
  const PaletteCoords entries = PaletteCoordsOf(to, metric);
  ColourMap table;
  for (int i = 0; i < kColours; ++i) {
    const Coords target = MetricCoords(metric, from[i].Red, from[i].Green, from[i].Blue);
    double best = std::numeric_limits<double>::infinity();
    for (int j = 0; j < kColours; ++j)
      if (!excluded[j]) best = std::min(best, MetricDistance(metric, target, entries[j]));
    int chosen = 0;
    while (excluded[chosen] || MetricDistance(metric, target, entries[chosen]) != best) ++chosen;
    if (!excluded[i] && MetricDistance(metric, target, entries[i]) == best) chosen = i;
    table[i] = static_cast<std::uint8_t>(keep[i] ? i : chosen);
  }
  return table;
}

EntrySet Entries(std::initializer_list<std::pair<int, int>> ranges) {
  EntrySet set;
  for (auto [first, last] : ranges)
    for (int i = first; i <= last; ++i) set.set(i);
  return set;
}

class Translation : public testing::TestWithParam<Metric> {};

// The old colours at other indices: each index goes to an entry of exactly its old
// colour; and with equal palettes to itself, however many entries share its colour.
TEST_P(Translation, KeepsEveryColourThatTheNewPaletteHolds) {
  const Metric metric = GetParam();
  for (const BasePalette& from : {SeededPalette(3), CoarsePalette()}) {
    BasePalette moved;
    for (int i = 0; i < kColours; ++i) moved[i] = from[(kColours - 1 - i) / 2 * 2];
    for (int i = 0; i < kColours; i += 2) moved[i] = from[i + 1];
    const ColourMap table = BuildTranslation(from, moved, Matcher(moved, {metric, {}}), {});
    for (int i = 0; i < kColours; ++i) {
      const PalEntry& shown = moved[table[i]];
      EXPECT_EQ(std::tie(shown.Red, shown.Green, shown.Blue), std::tie(from[i].Red, from[i].Green, from[i].Blue)) << i;
    }
    const ColourMap same = BuildTranslation(from, from, Matcher(from, {metric, {}}), {});
    for (int i = 0; i < kColours; ++i) EXPECT_EQ(same[i], i);
  }
}

// Changed colours with many equally near entries, some excluded, some kept.
TEST_P(Translation, FollowsTheRulesOnChangedColours) {
  const Metric metric = GetParam();
  const EntrySet excluded = Entries({{0, 3}, {112, 127}, {200, 200}});
  const EntrySet keep = Entries({{1, 1}, {176, 191}, {255, 255}});
  for (const auto& [from, to] :
       {std::pair{SeededPalette(1), CoarsePalette()}, std::pair{CoarsePalette(), SeededPalette(9)},
        std::pair{CoarsePalette(), CoarsePalette()}}) {
    const ColourMap table = BuildTranslation(from, to, Matcher(to, {metric, excluded}), keep);
    EXPECT_EQ(table, PlainTranslation(from, to, metric, excluded, keep));
    for (int i = 0; i < kColours; ++i) {
      if (keep[i]) EXPECT_EQ(table[i], i);
      else EXPECT_FALSE(excluded[table[i]]) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Metrics, Translation, testing::ValuesIn(kMetrics),
                         [](const testing::TestParamInfo<Metric>& info) {
                           return std::string(MetricName(info.param));
                         });

}  // namespace
}  // namespace tintmill

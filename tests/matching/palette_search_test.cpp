/*
 * Holds the nearest-colour searches to simple reference loops, from the public calls down to the
 * single kernels for AVX2 and AVX-512. Hand-made palettes first pin down the rules: squared
 * distance over differences that are each rounded to a whole number, half to even, with ties going
 * to the lowest index. Random palettes then put the same questions to the kernels, which read the
 * packed entries of a PaletteSearch, and to Matcher, which adds exclusions, a choice of metric and
 * batches of targets. Hints must not change an answer, so many are drawn at random.
 */
#include "matching/palette_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "matching/matcher.h"
#include "matching/search_kernels.h"
#include "palettes.h"
#include "plain_rebuild.h"

namespace tintmill {
namespace {

using testing::Colour;

// With every entry magenta, a test sets only the few entries it is about. Magenta stays in the
// contest, though, and wins once the nearer entries are excluded.
BasePalette FarPalette() { return testing::FilledPalette(Colour(255, 0, 255)); }

TEST(BestFit, EqualColoursGiveTheLowestIndex) {
  BasePalette palette = FarPalette();
  palette[9] = palette[5] = palette[200] = Colour(10, 20, 30);
  EXPECT_EQ(BestFit(palette, 10, 20, 30), 5);
  // Still a three-way tie, now at distance 1, so the index rule does not rest on an exact match.
  EXPECT_EQ(BestFit(palette, 11, 20, 30), 5);
}

TEST(BestFit, EqualDistancesGiveTheLowestIndex) {
  BasePalette palette = FarPalette();
  palette[20] = Colour(63, 0, 0);
  palette[10] = Colour(65, 0, 0);
  palette[30] = Colour(64, 1, 0);
  // Entries 10, 20 and 30 are each one step away in red or green, so all have distance 1 and the
  // index decides, not the order in which they were set.
  EXPECT_EQ(BestFit(palette, 64, 0, 0), 10);
  palette[3] = Colour(64, 0, 1);
  EXPECT_EQ(BestFit(palette, 64, 0, 0), 3);
}

TEST(BestFit, AllEntriesEqualGiveIndexZero) {
  EXPECT_EQ(BestFit(FarPalette(), 0, 0, 0), 0);
  EXPECT_EQ(BestFitRounded(FarPalette(), 0.5f, 254.5f, 0.0f), 0);
}

TEST(BestFitRounded, HalfwayTargetIsAtDistanceZeroFromBothNeighbours) {
  BasePalette palette = FarPalette();
  palette[100] = Colour(42, 42, 42);
  palette[90] = Colour(43, 43, 43);
  // 42.5 - 42 = 0.5 and 42.5 - 43 = -0.5 both round to the even 0, so the entries tie at distance
  // 0 and the lower index wins.
  EXPECT_EQ(BestFitRounded(palette, 42.5f, 42.5f, 42.5f), 90);
  palette[40] = Colour(42, 43, 42);
  EXPECT_EQ(BestFitRounded(palette, 42.5f, 42.5f, 42.5f), 40);
  // Without the rounding of each difference, 43 is not nearer than 42 by squared distance.
  EXPECT_EQ(BestFitRounded(palette, 42.4f, 42.4f, 42.4f), 100);
  // Off the half the tie is gone: entry 90 has differences of -0.4, which round to 0, while entry
  // 100 has 0.6, which rounds to 1 in each channel.
  EXPECT_EQ(BestFitRounded(palette, 42.6f, 42.6f, 42.6f), 90);
}

TEST(BestFitRounded, TiesRoundToEvenDifferences) {
  // 10.5 - 8 = 2.5 rounds to 2, 10.5 - 13 = -2.5 rounds to -2: equal, lower index wins.
  BasePalette palette = FarPalette();
  palette[50] = Colour(8, 0, 0);
  palette[40] = Colour(13, 0, 0);
  EXPECT_EQ(BestFitRounded(palette, 10.5f, 0.0f, 0.0f), 40);
  // 11.5 - 9 = 2.5 -> 2 but 11.5 - 14 = -2.5 -> -2, and 11.5 - 8 = 3.5 -> 4.
  palette[40] = Colour(8, 0, 0);
  palette[50] = Colour(14, 0, 0);
  // Squared, the rounded differences are 4 for entry 50 and 16 for entry 40, so here the higher
  // index wins.
  EXPECT_EQ(BestFitRounded(palette, 11.5f, 0.0f, 0.0f), 50);
}

// Every search loop against the plain description, on palettes with and without many
// duplicates and equal distances, for integer targets and for float targets with many
// exact halves.
TEST(BestFit, EverySearchLoopMatchesThePlainSearch) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> quarters(0, 4 * 255);
  std::uniform_real_distribution<float> real(0.0f, 255.0f);
  std::uniform_int_distribution<int> hint(-1, 255);  // any hint gives the same answer
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const BasePalette palette = testing::RandomPalette(seed, seed % 2 == 0);
    const PaletteSearch search(palette);
    for (int n = 0; n < 600; ++n) {
      const int r = channel(random), g = channel(random), b = channel(random);
      const FitTarget integer = IntegerTarget(r, g, b);
      const int expected = plain::PlainBestFit(palette, r, g, b);
      // The kernels are called directly on the packed palette, so each is tested even where
      // BestFit would pick another.
      ASSERT_EQ(fit::NearestPlain(search.packed(), integer), expected);
      // Running AVX2 instructions on a processor without them ends the program, so the check must
      // come before the call.
      if (fit::Avx2Available()) {
        ASSERT_EQ(fit::NearestAvx2(search.packed(), integer, hint(random)), expected);
      }
      ASSERT_EQ(BestFit(palette, r, g, b), expected);

      // Even rounds draw multiples of 0.25, so about a quarter of their channels are exact halves;
      // odd rounds draw arbitrary floats, which rarely are.
      const bool halves = n % 2 == 0;
      const float fr = halves ? quarters(random) / 4.0f : real(random);
      const float fg = halves ? quarters(random) / 4.0f : real(random);
      const float fb = halves ? quarters(random) / 4.0f : real(random);
      const FitTarget rounded = RoundedTarget(fr, fg, fb);
      const int expectedRounded = plain::PlainBestFitRounded(palette, fr, fg, fb);
      ASSERT_EQ(fit::NearestPlain(search.packed(), rounded), expectedRounded) << fr << " " << fg << " " << fb;
      if (fit::Avx2Available()) {
        ASSERT_EQ(fit::NearestAvx2(search.packed(), rounded, hint(random)), expectedRounded);
      }
      ASSERT_EQ(BestFitRounded(palette, fr, fg, fb), expectedRounded);
    }
  }
}

// The plain search over the entries that stay.
int PlainNearestKept(const BasePalette& palette, const EntrySet& excluded, float red, float green, float blue) {
  // The start value only has to exceed any real distance: with targets from -300 to 600 a channel
  // is off by at most 600, and 3 * 600 * 600 is 1,080,000. If every entry is excluded, the result
  // stays 0.
  int best = 2000000000, result = 0;
  for (int j = 0; j < kColours; ++j) {
    if (excluded[j]) continue;
    // nearbyint rounds by the current mode, which is half to even by default. For a whole target
    // the difference is already whole, so this loop is the reference for integer targets too.
    const int dr = static_cast<int>(std::nearbyint(double{red} - palette[j].Red));
    const int dg = static_cast<int>(std::nearbyint(double{green} - palette[j].Green));
    const int db = static_cast<int>(std::nearbyint(double{blue} - palette[j].Blue));
    const int d = dr * dr + dg * dg + db * db;
    // Strictly less keeps the first of equal entries, which is the lowest-index rule.
    if (d < best) best = d, result = j;
  }
  return result;
}

// Each search loop that a processor may have, against the plain description, on
// palettes with and without many duplicates, with exclusions (laid out as copies of the
// first entry kept), for integer targets inside and outside 0..255 and for rounded ones.
struct KernelCase {
  const char* test;
  const char* feature;  // what the processor needs
  // Asked at run time, before nearest is called, since the list of cases is the same whatever the
  // processor.
  bool (*available)();
  PaletteSearch::Kernel nearest;
  // GoogleTest finds this function by its name and prints the parameter with it; otherwise a
  // failure would show the struct as raw bytes.
  friend void PrintTo(const KernelCase& kernel, std::ostream* out) { *out << kernel.test; }
};

class SearchKernel : public ::testing::TestWithParam<KernelCase> {};

TEST_P(SearchKernel, MatchesThePlainSearch) {
  // A missing feature shows up as a skip and not as a pass, so the log tells which kernels really
  // ran.
  if (!GetParam().available()) GTEST_SKIP() << "this processor has no " << GetParam().feature;
  std::mt19937 random(99);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> wide(-300, 600);
  std::uniform_int_distribution<int> quarters(0, 4 * 255);
  std::uniform_int_distribution<int> hint(-1, 255);
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    const BasePalette palette = testing::RandomPalette(seed, seed % 2 == 0);
    EntrySet excluded;
    // Seeds 3, 6 and 9 exclude about a quarter of the entries; the others leave the set empty.
    if (seed % 3 == 0) {
      for (int j = 0; j < kColours; ++j) excluded[j] = random() % 4 == 0;
    }
    const PaletteSearch search(palette, excluded);
    for (int n = 0; n < 2000; ++n) {
      // One target in eight is drawn from the wide range, so a kernel that clamped or wrapped
      // channels to 0..255 would be caught.
      const bool inside = n % 8 != 0;
      const int r = inside ? channel(random) : wide(random), g = inside ? channel(random) : wide(random);
      const int b = inside ? channel(random) : wide(random);
      const int expected = PlainNearestKept(palette, excluded, r, g, b);
      ASSERT_EQ(GetParam().nearest(search.packed(), IntegerTarget(r, g, b), hint(random)), expected)
          << r << " " << g << " " << b;
      const float fr = quarters(random) / 4.0f, fg = quarters(random) / 4.0f, fb = quarters(random) / 4.0f;
      ASSERT_EQ(GetParam().nearest(search.packed(), RoundedTarget(fr, fg, fb), hint(random)),
                PlainNearestKept(palette, excluded, fr, fg, fb));
    }
  }
}

bool Always() { return true; }
// NearestPlain takes no hint, so this wrapper accepts one and drops it to fit the Kernel
// signature.
std::uint8_t Plain(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return fit::NearestPlain(palette, target);
}

// Chosen is the kernel PaletteSearch picks here, so it may repeat one listed above it. The last
// argument makes each test string part of a test name, so the strings must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKernel, SearchKernel,
                         ::testing::Values(KernelCase{"Plain", "", Always, Plain},
                                           KernelCase{"PrunedAvx2", "AVX2", fit::Avx2Available, fit::NearestAvx2},
                                           KernelCase{"ExhaustiveAvx2", "AVX2", fit::Avx2Available,
                                                      fit::NearestExhaustiveAvx2},
                                           KernelCase{"ExhaustiveAvx512", "AVX-512 BW and VNNI", fit::Avx512Available,
                                                      fit::NearestExhaustiveAvx512},
                                           KernelCase{"Chosen", "", Always, PaletteSearch::ChosenKernel()}),
                         [](const auto& info) { return std::string(info.param.test); });

TEST(Matcher, ExcludedEntriesAreNeverChosen) {
  BasePalette palette = FarPalette();
  palette[3] = palette[7] = Colour(10, 20, 30);
  palette[0] = Colour(200, 0, 0);
  MatchOptions options;
  options.excluded.set(3);
  EXPECT_EQ(Matcher(palette, options).Nearest(10, 20, 30), 7);
  options.excluded.set(7);
  // Entry 0 is at 190 * 190 + 20 * 20 + 30 * 30 = 37400 and the magenta filling at 111050, so 0 is
  // nearest.
  EXPECT_EQ(Matcher(palette, options).Nearest(10, 20, 30), 0);
  options.excluded.set(0);
  EXPECT_EQ(Matcher(palette, options).Nearest(10, 20, 30), 1);  // the far colour, lowest index kept
  options.excluded.reset();
  options.excluded.flip();  // all excluded: nothing is
  EXPECT_EQ(Matcher(palette, options).Nearest(10, 20, 30), 3);
}

TEST(Matcher, ExclusionsMatchThePlainSearchOverTheEntriesKept) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> quarters(0, 4 * 255);
  std::uniform_int_distribution<int> hint(-1, 255);
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    const BasePalette palette = testing::RandomPalette(seed, seed % 2 == 0);
    MatchOptions options;
    // From a single entry kept up to most entries kept, with entry 0 in and out.
    const int keepOneIn = 1 << (seed % 4);
    // keepOneIn counts eighths: an entry stays when its draw from 0 to 7 is below it. Seeds 4 and
    // 8 keep about one entry in eight, seeds 3 and 7 keep them all.
    for (int j = 0; j < kColours; ++j) options.excluded[j] = (random() % 8) >= static_cast<unsigned>(keepOneIn);
    // set() marks all entries and reset(200) frees one, so here only a single answer is possible.
    if (seed == 5) options.excluded.set().reset(200);
    const Matcher matcher(palette, options);
    for (int n = 0; n < 400; ++n) {
      const int r = quarters(random) / 4, g = quarters(random) / 4, b = quarters(random) / 4;
      ASSERT_EQ(matcher.Nearest(r, g, b, hint(random)), PlainNearestKept(palette, options.excluded, r, g, b));
      const float fr = quarters(random) / 4.0f, fg = quarters(random) / 4.0f, fb = quarters(random) / 4.0f;
      ASSERT_EQ(matcher.NearestRounded(fr, fg, fb, hint(random)),
                PlainNearestKept(palette, options.excluded, fr, fg, fb));
    }
  }
}

// Many targets at once, four a pass where they allow it: the answers of one at a time,
// whatever the targets among them (ties, channels outside 0..255), their hints, the count
// and the metric.
TEST(Matcher, ManyTargetsAtOnceAreAnsweredAsOneByOne) {
  std::mt19937 random(91);
  std::uniform_int_distribution<int> channel(-40, 300);
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const BasePalette palette = testing::RandomPalette(seed, seed % 2 == 0);
    MatchOptions options;
    if (seed % 3 == 0) options.excluded.set(0).set(17).set(255);
    if (seed == 4) options.metric = Metric::Oklab;
    const Matcher matcher(palette, options);
    std::vector<FitTarget> targets;
    for (int n = 0; n < 203; ++n) {
      const bool inside = n % 5 != 0;
      // The mask folds a draw into 0 to 255, as -40 becomes 216. Only the red of every fifth
      // target goes unmasked and may lie outside.
      const int r = inside ? channel(random) & 255 : channel(random), g = channel(random) & 255,
                b = channel(random) & 255;
      targets.push_back(n % 7 == 3 ? RoundedTarget(r + 0.5f, g, b) : IntegerTarget(r, g, b));
    }
    // No hint, one that is no entry, any entry, and the answer itself: each only bounds the search.
    std::vector<int> hints;
    for (std::size_t n = 0; n < targets.size(); ++n) {
      const FitTarget& t = targets[n];
      // TieRed marks the targets made from r + 0.5; adding the half back to Red gives the value to
      // ask about singly.
      const int answer = t.TieRed ? matcher.NearestRounded(t.Red + 0.5f, t.Green, t.Blue)
                                  : matcher.Nearest(t.Red, t.Green, t.Blue);
      // The second kind runs from -20 to 279 and so may be no index at all. All four are worked
      // out for each target, and n % 4 picks one.
      const int kinds[] = {-1, static_cast<int>(random() % 300) - 20, static_cast<int>(random() % 256), answer};
      hints.push_back(kinds[n % 4]);
    }
    // The counts cover an empty batch, part of a group of four, exactly one group, one target
    // more, and fifty groups with three left over.
    for (const int count : {0, 1, 3, 4, 5, 203}) {
      std::vector<std::uint8_t> many(count);
      matcher.NearestMany(targets.data(), hints.data(), count, many.data());
      for (int i = 0; i < count; ++i) {
        const FitTarget& t = targets[i];
        // Asked without a hint, so the batch has to reach this answer whatever hint it was given.
        const int expected = t.TieRed ? matcher.NearestRounded(t.Red + 0.5f, t.Green, t.Blue)
                                      : matcher.Nearest(t.Red, t.Green, t.Blue);
        ASSERT_EQ(many[i], expected) << seed << " " << count << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tintmill

// Every nearest-colour search against its plain loop on any palette, metric and left-out
// entries: byte 0 the metric (mod 5), the next 32 the left-out entries (a bit each), then
// 768 bytes of palette (missing ones are 0), then targets of 3 bytes each, at most 64.
// Each target is searched as integers by every kernel the processor has and through the
// Matcher, and, with its first byte's low bits as quarters, as a rounded target; then the
// hue-keeping fit of the palette entry its first byte names, at the level of its second,
// toward the colour of its last three, against the plain loop that measures every entry.
// Last, all the integer targets at once, each with the hint it had.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "matching/matcher.h"
#include "matching/search_kernels.h"
#include "tables/keep_hue_fade.h"

using namespace tintmill;

namespace {

int PlainRgb(const BasePalette& base, const EntrySet& excluded, double red, double green, double blue) {
  const bool skip = !excluded.all();
  int best = -1, result = 0;
  for (int j = 0; j < kColours; ++j) {
    if (skip && excluded[j]) continue;
    const auto rounded = [](double v) { return static_cast<int>(__builtin_nearbyint(v)); };
    const int dr = rounded(red - base[j].Red), dg = rounded(green - base[j].Green), db = rounded(blue - base[j].Blue);
    const int d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < best) best = d, result = j;
  }
  return result;
}

int Plain(const BasePalette& base, const PaletteCoords& coords, Metric metric, const EntrySet& excluded, double red,
          double green, double blue) {
  if (metric == Metric::Rgb) return PlainRgb(base, excluded, red, green, blue);
  return PlainNearest(coords, metric, excluded, MetricCoords(metric, red, green, blue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto byte = [&](std::size_t at) { return at < size ? data[at] : std::uint8_t{0}; };
  const Metric metric = kMetrics[byte(0) % 5];
  EntrySet excluded;
  for (int c = 0; c < kColours; ++c) excluded[c] = (byte(1 + c / 8) >> (c % 8) & 1) != 0;
  BasePalette base{};
  for (int c = 0; c < kColours; ++c) base[c] = {byte(33 + 3 * c), byte(34 + 3 * c), byte(35 + 3 * c), 0};

  const Matcher matcher(base, MatchOptions{metric, excluded});
  const PaletteSearch search(base, excluded.all() ? EntrySet() : excluded);
  const PaletteCoords coords = PaletteCoordsOf(base, metric);
  const KeepHueFit keepHue(base, metric, excluded);
  int hint = -1;
  FitTarget targets[64];
  int hints[64], answers[64], count = 0;
  for (std::size_t at = 801; at + 3 <= size && at < 801 + 3 * 64; at += 3) {
    const int r = data[at], g = data[at + 1], b = data[at + 2];
    const int expected = Plain(base, coords, metric, excluded, r, g, b);
    if (matcher.Nearest(r, g, b, hint) != expected) std::abort();
    if (metric == Metric::Rgb) {
      const FitTarget target = IntegerTarget(r, g, b);
      if (fit::NearestPlain(search.packed(), target) != expected) std::abort();
      if (fit::Avx2Available() && (fit::NearestAvx2(search.packed(), target, hint) != expected ||
                                   fit::NearestExhaustiveAvx2(search.packed(), target, hint) != expected))
        std::abort();
      if (fit::Avx512Available() && fit::NearestExhaustiveAvx512(search.packed(), target, hint) != expected)
        std::abort();
    }
    const float fr = r + (r & 3) / 4.0f, fg = g + (r >> 2 & 3) / 4.0f, fb = b + (r >> 4 & 3) / 4.0f;
    if (matcher.NearestRounded(fr, fg, fb, hint) != Plain(base, coords, metric, excluded, fr, fg, fb)) std::abort();
    const PalEntry& colour = base[r];
    const ColourRec toward{static_cast<std::int16_t>(b), static_cast<std::int16_t>(g), static_cast<std::int16_t>(r), 0};
    if (keepHue.Fit(colour, toward, g % 33) != keepHue.FitPlain(colour, toward, g % 33)) std::abort();
    targets[count] = IntegerTarget(r, g, b), hints[count] = hint, answers[count++] = expected;
    hint = expected;
  }
  std::uint8_t many[64];
  matcher.NearestMany(targets, hints, count, many);
  for (int i = 0; i < count; ++i)
    if (many[i] != answers[i]) std::abort();
  return 0;
}

// Prints how well the fade maps keep colour (fade_measure.h): for DOOM's palette and a
// saturated palette, at fade levels 8, 16 and 24, the doom and keep-hue styles under each
// metric.
#include "fade_measure.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "builders/fade_maps.h"
#include "builders/silent_progress.h"
#include "tables/keep_hue_fade.h"

namespace tintmill {
namespace {

using fade_measure::Measured;

PalEntry Entry(double red, double green, double blue) {
  return {static_cast<std::int16_t>(std::lround(red)), static_cast<std::int16_t>(std::lround(green)),
          static_cast<std::int16_t>(std::lround(blue)), 0};
}

// Takes the first 768 bytes as 256 red, green, blue triples. A missing or shorter file gives false
// and leaves the palette untouched.
bool DoomPalette(BasePalette& palette) {
  std::ifstream file(std::string(TINTMILL_SOURCE_DATA_DIR) + "/tintmill.dat", std::ios::binary);
  unsigned char bytes[768];
  if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  for (int c = 0; c < kColours; ++c) palette[c] = Entry(bytes[3 * c], bytes[3 * c + 1], bytes[3 * c + 2]);
  return true;
}

// 256 saturated colours of random hue (HSV saturation 0.75 to 1, value 0.1 to 1, seeded):
// a palette with no ramps, where a faded colour seldom finds its own darker shade.
BasePalette SaturatedPalette() {
  std::mt19937 random(1993);
  std::uniform_real_distribution<double> hue(0, 6), saturation(0.75, 1), value(0.1, 1);
  BasePalette palette;
  for (PalEntry& entry : palette) {
    // The three draws happen in this order for each entry, so the fixed seed repeats the same
    // palette from run to run.
    const double h = hue(random), s = saturation(random), v = 255 * value(random);
    // HSV to RGB: with h = 1.5, s = 0.75 and v = 200, chroma is 150, x is 75 and m is 50, so
    // sector 1 gives (125, 200, 50).
    const double chroma = v * s, x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - chroma;
    const double rgb[6][3] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x},
                              {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
    // Rounding inside the distribution can yield exactly 6, which would index past the last row of
    // rgb.
    const int sector = std::min(5, static_cast<int>(h));
    entry = Entry(rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m);
  }
  return palette;
}

void Report(const char* name, const BasePalette& palette) {
  auto ws = std::make_unique<Workspace>();
  ws->BasePal = palette;
  std::printf("%s palette\n  %-22s %28s   %28s   %22s\n", name, "style", "hue error (deg) L8 L16 L24",
              "chroma kept L8 L16 L24", "lightness error");
  // Measures whatever fade maps ws holds at the moment of the call, so it has to run after one
  // builder and before the next. Levels 8, 16 and 24 stand for a quarter, half and three quarters
  // of the way to the distance colour.
  auto row = [&](const std::string& style) {
    std::printf("  %-22s", style.c_str());
    for (int level : {8, 16, 24}) std::printf(" %8.1f", Measured(*ws, level).hueError);
    std::printf("   ");
    for (int level : {8, 16, 24}) std::printf(" %8.2f", Measured(*ws, level).chromaKept);
    std::printf("   ");
    for (int level : {8, 16, 24}) std::printf(" %6.3f", Measured(*ws, level).lightnessError);
    std::printf("\n");
  };
  SilentProgress progress;
  // Both builders write into the same ws.ColourMaps, so the doom row must be printed before the
  // keep-hue maps replace what it measures.
  for (Metric metric : kMetrics) {
    CalcFadeMaps(*ws, progress, MatchOptions{metric, {}});
    row("doom, " + std::string(MetricName(metric)));
    CalcKeepHueFadeMaps(*ws, metric, {});
    row("keep-hue, " + std::string(MetricName(metric)));
  }
}

}  // namespace
}  // namespace tintmill

int main() {
  using namespace tintmill;
  BasePalette doom;
  // Without the data file the program stops here with status 1, before either table is printed.
  if (!DoomPalette(doom)) {
    std::fprintf(stderr, "no data/tintmill.dat in the source tree\n");
    return 1;
  }
  Report("DOOM", doom);
  Report("Saturated", SaturatedPalette());
  return 0;
}

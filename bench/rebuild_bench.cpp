// Times the full Rebuild against the plain loops of its description, after checking
// that both give identical tables. Exits non-zero when any table differs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "builders/fade_maps.h"
#include "builders/invul_map.h"
#include "builders/ranges.h"
#include "builders/rebuild.h"
#include "builders/silent_progress.h"
#include "doom_sized_wad.h"
#include "formats/graphics_remap.h"
#include "formats/wad_rewrite.h"
#include "matching/search_kernels.h"
#include "plain_rebuild.h"
#include "plain_tranmap.h"
#include "tables/keep_hue_fade.h"
#include "tables/tranmap.h"
#include "tables/translation.h"

namespace tintmill {
namespace {

struct NamedPalette {
  std::string name;
  BasePalette colours;
};

PalEntry Entry(int red, int green, int blue) {
  return {static_cast<std::int16_t>(red), static_cast<std::int16_t>(green), static_cast<std::int16_t>(blue), 0};
}

// Palette 0 of the shipped data file, when the source tree has one.
bool ReadDataPalette(BasePalette& colours) {
  std::ifstream file(std::string(TINTMILL_SOURCE_DATA_DIR) + "/tintmill.dat", std::ios::binary);
  unsigned char bytes[768];
  if (!file.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  for (int c = 0; c < kColours; ++c) colours[c] = Entry(bytes[3 * c], bytes[3 * c + 1], bytes[3 * c + 2]);
  return true;
}

std::vector<NamedPalette> Palettes() {
  std::vector<NamedPalette> palettes;
  BasePalette colours;
  if (ReadDataPalette(colours)) palettes.push_back({"data", colours});
  std::mt19937 random(1994);
  for (const char* name : {"random1", "random2"}) {
    for (auto& entry : colours) entry = Entry(random() & 255, random() & 255, random() & 255);
    palettes.push_back({name, colours});
  }
  // Few distinct values, pairs on both sides of 64, 128, 192: duplicates and ties.
  const int few[] = {0, 1, 63, 65, 127, 129, 191, 193, 255};
  for (auto& entry : colours) entry = Entry(few[random() % 9], few[random() % 9], few[random() % 9]);
  palettes.push_back({"duplicates", colours});
  for (int c = 0; c < kColours; ++c) colours[c] = Entry(c & ~7, c & ~7, c & ~7);  // greys, each eight times
  palettes.push_back({"greys", colours});
  return palettes;
}

// The workspace as the program has it after start-up, with the panel's defaults.
Workspace DefaultWorkspace() {
  Workspace ws;
  ws.RadSuitColour = {0, 255, 0, 9};
  ws.PickUpColour = {215, 187, 69, 10};
  ws.LightEnd = {0, 0, 0, 11};
  ws.DarkEnd = {255, 255, 255, 12};
  ws.DistanceColour = {0, 0, 0, 13};
  return ws;
}

struct NoErrors : ErrorReporter {
  void CodeError(std::string_view) override {}
};

void FastRebuild(Workspace& ws, const BasePalette& colours, Metric metric = Metric::Rgb) {
  SilentProgress progress;
  NoErrors errors;
  BuildUi ui{progress, errors, nullptr};
  Rebuild(ws, colours, ui, MatchOptions{metric, {}});
}

// Several settings per palette, so that every builder's arithmetic is compared.
bool TablesAgree(const std::vector<NamedPalette>& palettes, Metric metric = Metric::Rgb, int variants = 4) {
  bool agree = true;
  for (const NamedPalette& palette : palettes) {
    for (int variant = 0; variant < variants; ++variant) {
      Workspace ws = DefaultWorkspace();
      ws.DamageMode = static_cast<std::int16_t>(variant);
      NoErrors errors;
      ApplyBuiltInRange(ws, static_cast<std::int16_t>(variant * 3 + 1), errors);
      if (variant > 0) ws.DistanceColour = {static_cast<std::int16_t>(variant * 80), 40, 255, 13};
      Workspace expected = ws;
      plain::PlainRebuild(expected, palette.colours, metric);
      FastRebuild(ws, palette.colours, metric);
      if (ws.PalTable != expected.PalTable || ws.ColourMaps != expected.ColourMaps) {
        std::fprintf(stderr, "tables differ for palette %s, settings %d, metric %s\n", palette.name.c_str(), variant,
                     std::string(MetricName(metric)).c_str());
        agree = false;
      }
    }
  }
  return agree;
}

// Keeps the median time of every benchmark while the console shows the usual table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    }
  }
  // The median time of the run named `name`, or 0 when it did not run (filtered out).
  double Median(const std::string& name) const {
    const auto found = times_.find(name);
    if (found == times_.end() || found->second.empty()) return 0;
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }
  // How many times faster `fast` ran than `plain`, or 0 when either did not run.
  double Ratio(const std::string& plain, const std::string& fast) const {
    const double fastTime = Median(fast);
    return fastTime > 0 ? Median(plain) / fastTime : 0;
  }

 private:
  std::map<std::string, std::vector<double>> times_;
};

// The translucency tables of every palette, fast and plain, for several blends.
const BlendSettings kTranMapBlends[] = {{Blend::Boom, 66, false},
                                        {Blend::Boom, 25, false},
                                        {Blend::Alpha, 50, false},
                                        {Blend::Additive, 80, true}};

// Also on a palette of one colour, where every entry ties everywhere.
bool TranMapsAgree(std::vector<NamedPalette> palettes) {
  BasePalette equal;
  equal.fill(Entry(90, 90, 90));
  palettes.push_back({"all equal", equal});
  bool agree = true;
  for (const NamedPalette& palette : palettes) {
    for (const BlendSettings& blend : kTranMapBlends) {
      if (BuildTranMap(palette.colours, blend) != plain::PlainTranMap(palette.colours, blend)) {
        std::fprintf(stderr, "translucency tables differ for palette %s, blend %d at %d %%\n", palette.name.c_str(),
                     static_cast<int>(blend.Kind), blend.Percent);
        agree = false;
      }
    }
  }
  return agree;
}

// The DOOM-sized WAD rewritten: every lump copied as it is (the plain copy), or its
// graphics remapped; into memory, the output's room kept from one run to the next.
class WadOutput {
 public:
  ByteSink Sink() {
    bytes_.clear();
    return [this](std::span<const std::uint8_t> piece) {
      bytes_.insert(bytes_.end(), piece.begin(), piece.end());
      return true;
    };
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

bool CopyWad(const std::vector<std::uint8_t>& wad, WadOutput& out) {
  SpanSource source(wad);
  const WadEditor keep = [](const WadLumpInfo&, WadLumpReader&) -> Expected<WadEdit> { return WadEdit{}; };
  auto rewrite = WadRewrite::Plan("doom.wad", source, keep);
  return rewrite.ok() && rewrite->Write(out.Sink()).ok();
}

std::optional<RemapCounts> RemapWad(const std::vector<std::uint8_t>& wad, const ColourMap& table, WadOutput& out) {
  SpanSource source(wad);
  auto remap = GraphicsRemap::PlanWad("doom.wad", source, table);
  if (!remap.ok() || !(*remap)->Write(out.Sink()).ok()) return std::nullopt;
  return (*remap)->counts();
}

// The remap with an identity table gives the copy's bytes; with a translation, every
// picture and flat of the WAD is translated.
bool RemapAgrees(const std::vector<std::uint8_t>& wad, const ColourMap& table) {
  WadOutput copy, same, remapped;
  ColourMap identity;
  for (int i = 0; i < kColours; ++i) identity[i] = static_cast<std::uint8_t>(i);
  const auto counts = RemapWad(wad, table, remapped);
  if (!CopyWad(wad, copy) || copy.bytes() != wad || !RemapWad(wad, identity, same) || same.bytes() != copy.bytes() ||
      !counts || counts->Pictures != 2041 || counts->Flats != 150 || counts->Damaged != 0 ||
      remapped.bytes().size() != wad.size() || remapped.bytes() == wad) {
    std::fprintf(stderr, "the remapped WAD is not the copy with its graphics translated\n");
    return false;
  }
  return true;
}

// The exact search's kernels on random integer targets, each with the previous answer
// as its hint (as the builders give one), against the plain loop.
struct SearchKernel {
  const char* name;
  bool available;
  std::uint8_t (*nearest)(const PaletteSearch::Packed&, const FitTarget&, int);
};

std::uint8_t PlainKernel(const PaletteSearch::Packed& palette, const FitTarget& target, int) {
  return fit::NearestPlain(palette, target);
}

const SearchKernel kSearchKernels[] = {
    {"plain", true, PlainKernel},
    {"pruned", fit::Avx2Available(), fit::NearestAvx2},
    {"avx2", fit::Avx2Available(), fit::NearestExhaustiveAvx2},
    {"avx512", fit::Avx512Available(), fit::NearestExhaustiveAvx512},
};

std::vector<FitTarget> SearchTargets() {
  std::mt19937 random(4711);
  std::vector<FitTarget> targets(65536);
  for (FitTarget& target : targets) target = IntegerTarget(random() & 255, random() & 255, random() & 255);
  return targets;
}

int SearchAll(const SearchKernel& kernel, const PaletteSearch& search, const std::vector<FitTarget>& targets) {
  int hint = -1, sum = 0;
  for (const FitTarget& target : targets) {
    hint = kernel.nearest(search.packed(), target, hint);
    sum += hint;
  }
  return sum;
}

bool KernelsAgree(const std::vector<NamedPalette>& palettes, const std::vector<FitTarget>& targets) {
  for (const NamedPalette& palette : palettes) {
    const PaletteSearch search(palette.colours);
    for (const SearchKernel& kernel : kSearchKernels) {
      if (!kernel.available) continue;
      int hint = -1;
      for (const FitTarget& target : targets) {
        const int expected = plain::PlainBestFit(palette.colours, target.Red, target.Green, target.Blue);
        if (kernel.nearest(search.packed(), target, hint) != expected) {
          std::fprintf(stderr, "search kernel %s differs for palette %s\n", kernel.name, palette.name.c_str());
          return false;
        }
        hint = expected;
      }
    }
  }
  return true;
}

// Colour maps 1..31 in the keep-hue style, each fit by the plain loop.
void PlainKeepHueFadeMaps(Workspace& ws, Metric metric) {
  const KeepHueFit fit(ws.BasePal, metric, {});
  for (int level = 1; level <= kFadeLevels; ++level) {
    for (int c = 0; c < kColours; ++c) ws.ColourMaps[level][c] = fit.FitPlain(ws.BasePal[c], ws.DistanceColour, level);
  }
}

bool KeepHueAgrees(const Workspace& ws) {
  Workspace fast = ws, plain = ws;
  CalcKeepHueFadeMaps(fast, Metric::Ciede2000, {});
  PlainKeepHueFadeMaps(plain, Metric::Ciede2000);
  if (fast.ColourMaps != plain.ColourMaps) std::fprintf(stderr, "the keep-hue fade maps differ\n");
  return fast.ColourMaps == plain.ColourMaps;
}

constexpr int kRepetitions = 7;
// The TRANMAP's plain loop runs only three times a repetition, and the fast table's ratio to
// it moved most with the machine's slow and fast spells: more repetitions, so that both
// medians are taken over more of the run.
constexpr int kTranMapRepetitions = 21;

template <typename Function>
void Register(const std::string& name, Function function, int repetitions = kRepetitions) {
  benchmark::RegisterBenchmark(name.c_str(), function)
      ->Repetitions(repetitions)
      ->MinTime(0.05)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace tintmill

int main(int argc, char** argv) {
  using namespace tintmill;
  // Each repetition is run at a random place among all the others', so that a fast loop and
  // its plain one meet the machine in the same states (a busy neighbour, a lower clock) and
  // their ratio holds from run to run. A flag on the command line still wins: it comes later.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  const std::vector<NamedPalette> palettes = Palettes();
  if (!TablesAgree(palettes)) return 1;
  if (!TablesAgree(palettes, Metric::Ciede2000, 2)) return 1;
  if (!TranMapsAgree(palettes)) return 1;
  const std::vector<std::uint8_t> wad = bench::DoomSizedWad();
  const ColourMap translation =
      BuildTranslation(palettes.front().colours, palettes.back().colours, Matcher(palettes.back().colours), {});
  if (!RemapAgrees(wad, translation)) return 1;
  const std::vector<FitTarget> targets = SearchTargets();
  if (!KernelsAgree(palettes, targets)) return 1;
  const PaletteSearch firstSearch(palettes.front().colours);
  for (const SearchKernel& kernel : kSearchKernels) {
    if (!kernel.available) continue;
    Register(std::string("search/") + kernel.name, [&kernel, &firstSearch, &targets](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(SearchAll(kernel, firstSearch, targets));
    });
  }

  for (const NamedPalette& palette : palettes) {
    Register("rebuild/fast/" + palette.name, [&palette](benchmark::State& state) {
      Workspace ws = DefaultWorkspace();
      for (auto _ : state) {
        FastRebuild(ws, palette.colours);
        benchmark::DoNotOptimize(ws.ColourMaps);
      }
    });
    Register("rebuild/plain/" + palette.name, [&palette](benchmark::State& state) {
      Workspace ws = DefaultWorkspace();
      for (auto _ : state) {
        plain::PlainRebuild(ws, palette.colours);
        benchmark::DoNotOptimize(ws.ColourMaps);
      }
    });
  }
  // The same rebuild fitted by CIEDE2000, against the plain loop of that metric.
  for (const NamedPalette& palette : palettes) {
    Register("ciede2000/fast/" + palette.name, [&palette](benchmark::State& state) {
      Workspace ws = DefaultWorkspace();
      for (auto _ : state) {
        FastRebuild(ws, palette.colours, Metric::Ciede2000);
        benchmark::DoNotOptimize(ws.ColourMaps);
      }
    });
    Register("ciede2000/plain/" + palette.name, [&palette](benchmark::State& state) {
      Workspace ws = DefaultWorkspace();
      for (auto _ : state) {
        plain::PlainRebuild(ws, palette.colours, Metric::Ciede2000);
        benchmark::DoNotOptimize(ws.ColourMaps);
      }
    });
  }
  // The two long builds alone, on the first palette.
  const NamedPalette& first = palettes.front();
  Workspace parts = DefaultWorkspace();
  plain::PlainRebuild(parts, first.colours);
  Register("fade/fast", [&parts](benchmark::State& state) {
    SilentProgress progress;
    for (auto _ : state) CalcFadeMaps(parts, progress);
  });
  Register("fade/plain", [&parts](benchmark::State& state) {
    for (auto _ : state) plain::PlainFadeMaps(parts);
  });
  // The hue-keeping fade by CIEDE2000, against the plain loop that measures every entry.
  Workspace keepHue = parts;
  if (!KeepHueAgrees(keepHue)) return 1;
  Register("keep-hue/fast", [&keepHue](benchmark::State& state) {
    for (auto _ : state) CalcKeepHueFadeMaps(keepHue, Metric::Ciede2000, {});
  });
  Register("keep-hue/plain", [&keepHue](benchmark::State& state) {
    for (auto _ : state) PlainKeepHueFadeMaps(keepHue, Metric::Ciede2000);
  });
  Register("invul/fast", [&parts](benchmark::State& state) {
    SilentProgress progress;
    for (auto _ : state) CalcInvulMap(parts, progress, nullptr);
  });
  Register("invul/plain", [&parts](benchmark::State& state) {
    for (auto _ : state) plain::PlainInvulMap(parts);
  });

  // The default TRANMAP (the engines' blend at 66 %) of every palette.
  const BlendSettings boom;
  for (const NamedPalette& palette : palettes) {
    Register(
        "tranmap/fast/" + palette.name,
        [&palette, &boom](benchmark::State& state) {
          for (auto _ : state) benchmark::DoNotOptimize(BuildTranMap(palette.colours, boom));
        },
        kTranMapRepetitions);
    Register(
        "tranmap/plain/" + palette.name,
        [&palette, &boom](benchmark::State& state) {
          for (auto _ : state) benchmark::DoNotOptimize(plain::PlainTranMap(palette.colours, boom));
        },
        kTranMapRepetitions);
  }

  // A DOOM-sized WAD remapped to another palette, against copying it unchanged.
  WadOutput output;
  Register("remap/copy", [&wad, &output](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CopyWad(wad, output));
  });
  Register("remap/remap", [&wad, &translation, &output](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RemapWad(wad, translation, output));
  });

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const SearchKernel& kernel : kSearchKernels) {
    if (const double time = reporter.Median(std::string("search/") + kernel.name); time > 0)
      std::printf("exact search kernel %-7s %.1f ns a target\n", kernel.name, time * 1000 / targets.size());
  }
  std::vector<double> ratios;
  for (const NamedPalette& palette : palettes) {
    const double ratio = reporter.Ratio("rebuild/plain/" + palette.name, "rebuild/fast/" + palette.name);
    if (ratio == 0) continue;
    std::printf("palette %-10s rebuild speedup %.1f\n", palette.name.c_str(), ratio);
    ratios.push_back(ratio);
  }
  if (const double fade = reporter.Ratio("fade/plain", "fade/fast"); fade > 0)
    std::printf("fade maps speedup over plain loop: %.1f\n", fade);
  if (const double keep = reporter.Ratio("keep-hue/plain", "keep-hue/fast"); keep > 0)
    std::printf("keep-hue ciede2000 fade speedup over plain loop: %.1f\n", keep);
  if (const double invul = reporter.Ratio("invul/plain", "invul/fast"); invul > 0)
    std::printf("invulnerability map speedup over plain loop: %.1f\n", invul);
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("rebuild speedup over plain loop: %.1f\n", ratios[ratios.size() / 2]);
  }
  std::vector<double> tranMaps;
  for (const NamedPalette& palette : palettes) {
    const double ratio = reporter.Ratio("tranmap/plain/" + palette.name, "tranmap/fast/" + palette.name);
    if (ratio == 0) continue;
    std::printf("palette %-10s tranmap speedup %.1f\n", palette.name.c_str(), ratio);
    tranMaps.push_back(ratio);
  }
  if (!tranMaps.empty()) {
    std::sort(tranMaps.begin(), tranMaps.end());
    std::printf("tranmap speedup over plain loop: %.1f\n", tranMaps[tranMaps.size() / 2]);
  }
  std::vector<double> perceptual;
  for (const NamedPalette& palette : palettes) {
    const double ratio = reporter.Ratio("ciede2000/plain/" + palette.name, "ciede2000/fast/" + palette.name);
    if (ratio == 0) continue;
    std::printf("palette %-10s ciede2000 rebuild speedup %.1f\n", palette.name.c_str(), ratio);
    perceptual.push_back(ratio);
  }
  if (!perceptual.empty()) {
    std::sort(perceptual.begin(), perceptual.end());
    std::printf("ciede2000 rebuild speedup over plain loop: %.1f\n", perceptual[perceptual.size() / 2]);
  }
  if (const double remap = reporter.Ratio("remap/remap", "remap/copy"); remap > 0)
    std::printf("remap cost over a plain copy: %.1f\n", remap);
  return 0;
}

// The Boom blend against tables the engines built themselves. Where woof or dsda-doom is
// installed, each is run headless on a PWAD with our palette and its cached tranmap.dat
// (1 byte percentage, 768 bytes palette, the 65536-byte table) is compared whole;
// everywhere, tables recorded from those engines are compared by checksum.
#include "tables/engine_tranmap.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "formats/pwad.h"
#include "support/temp_dir.h"
#include "tables/tranmap.h"
#include "test_palettes.h"

extern char** environ;

namespace tintmill {
namespace {

namespace fs = std::filesystem;
using test::Fnv1a;
using test::SeededPalette;

std::vector<std::uint8_t> Boom(const BasePalette& base, int percent) {
  return BuildTranMap(base, {Blend::Boom, percent, false});
}

// Recorded by hand from woof 10.5.1 (tran_filter_pct in a -config file) and dsda-doom
// 0.25.6 (always 66), both with freedoom2.wad and a PWAD whose PLAYPAL is the seeded palette.
TEST(EngineTranMapTest, RecordedEngineTables) {
  struct Recorded {
    std::uint32_t seed;
    int percent;
    std::uint64_t fnv;
  };
  const Recorded recorded[] = {
#include "engine_tranmaps.inc"
  };
  for (const Recorded& r : recorded) {
    SCOPED_TRACE(testing::Message() << "seed " << r.seed << ", " << r.percent << " %");
    EXPECT_EQ(Fnv1a(Boom(SeededPalette(r.seed), r.percent)), r.fnv);
    EXPECT_EQ(Fnv1a(PlainEngineTranMap(SeededPalette(r.seed), r.percent)), r.fnv);
  }
}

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

struct Case {
  const char* name;
  BasePalette base;
  std::vector<int> percents;
  EntrySet excluded;
};

// Random palettes; palettes full of ties: every entry black; few values, each repeated
// and two apart so that mixes fall exactly halfway; greys eight times each, and a last
// entry left alone; and left-out entries, among them the highest of equal ones (the next
// one is chosen). Entries beyond 0..255 (a workspace can hold any 16-bit value) take the
// engines' loop.
std::vector<Case> Cases() {
  BasePalette black{}, few{}, greys{};
  const std::int16_t values[] = {0, 2, 4, 128, 130, 253, 255};
  for (int c = 0; c < 256; ++c) {
    few[c] = {values[c % 7], values[c / 7 % 7], values[c / 49 % 7], 0};
    const auto grey = static_cast<std::int16_t>(c & ~7);
    greys[c] = {grey, grey, grey, 0};
  }
  greys[255] = {255, 0, 255, 0};
  BasePalette outside = SeededPalette(9);
  outside[10] = {300, -5, 1000, 0};
  EntrySet highestGreys, everyThird;
  for (int c = 248; c < 256; ++c) highestGreys.set(c);
  for (int c = 0; c < 256; c += 3) everyThird.set(c);  // the coarse palette's ties too
  const std::vector<int> ties = {0, 1, 50, 66, 99, 100};
  return {{"seed 2", SeededPalette(2), {0, 1, 50, 66, 100}, {}},
          {"seed 4", SeededPalette(4), {66, 10}, {}},
          {"coarse", test::CoarsePalette(), {0, 1, 50, 66, 100}, {}},
          {"black", black, ties, {}},
          {"few", few, ties, {}},
          {"greys", greys, ties, {}},
          {"greys without the highest", greys, {50}, highestGreys},
          {"outside 0..255", outside, {66}, {}},
          {"seed 5 without every third", SeededPalette(5), {40}, everyThird},
          {"coarse without every third", test::CoarsePalette(), {40}, everyThird}};
}

TEST(EngineTranMapTest, PlainLoopIsTheDefinition) {
  for (const Case& c : Cases()) {
    for (int percent : c.percents) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << percent << " %");
      EXPECT_EQ(PlainEngineTranMap(c.base, percent, c.excluded), BoomOracle(c.base, percent, c.excluded));
    }
  }
}

// The fast table, by the loops of each instruction set, against the plain loop.
class EngineTranMapKernels : public testing::TestWithParam<TranMapLoops> {
 protected:
  void SetUp() override {
    if (GetParam() > FastestTranMapLoops()) GTEST_SKIP() << "this processor does not run these loops";
  }
  TranMapLoops loops() const { return GetParam(); }
};

TEST_P(EngineTranMapKernels, SameAsThePlainLoop) {
  for (const Case& c : Cases()) {
    for (int percent : c.percents) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << percent << " %");
      EXPECT_EQ(EngineTranMap(c.base, percent, loops(), c.excluded), PlainEngineTranMap(c.base, percent, c.excluded));
    }
  }
}

// Hundreds of seeded palettes of four kinds, at any percentage, some with entries left
// out: random colours; few distinct values (ties everywhere); clusters of near colours
// (long lists of candidates); the cube's corners and edges, repeated. Each table is
// compared with the plain loop on a sample of its rows.
TEST_P(EngineTranMapKernels, SeededPalettesAsThePlainLoop) {
  std::mt19937 random(2026);
  const auto channel = [&](int lo, int hi) {
    return static_cast<std::int16_t>(std::clamp<int>(lo + random() % (hi - lo + 1), 0, 255));
  };
  for (int n = 0; n < 256; ++n) {
    BasePalette base{};
    const int kind = n % 4;
    const int levels = 2 + static_cast<int>(random() % 5);
    const int centre[3] = {channel(0, 255), channel(0, 255), channel(0, 255)};
    for (PalEntry& e : base) {
      std::int16_t v[3];
      for (int i = 0; i < 3; ++i) {
        switch (kind) {
          case 0: v[i] = channel(0, 255); break;
          case 1: v[i] = static_cast<std::int16_t>(255 * static_cast<int>(random() % levels) / (levels - 1)); break;
          case 2: v[i] = channel(centre[i] - 12, centre[i] + 12); break;
          default: v[i] = static_cast<std::int16_t>(random() % 3 == 0 ? channel(0, 255) : 255 * (random() & 1)); break;
        }
      }
      e = {v[0], v[1], v[2], 0};
    }
    EntrySet excluded;
    if (n % 3 == 0)
      for (int c = 0; c < 256; ++c) excluded[c] = random() % 4 == 0;
    const int percent = static_cast<int>(random() % 101);
    SCOPED_TRACE(testing::Message() << "palette " << n << ", " << percent << " %");
    const auto table = EngineTranMap(base, percent, loops(), excluded);
    for (int k = 0; k < 8; ++k) {
      const int bg = static_cast<int>(random() & 255);
      const auto row = PlainEngineTranMapRow(base, percent, excluded, bg);
      ASSERT_TRUE(std::equal(row.begin(), row.end(), table.begin() + bg * 256)) << "background " << bg;
    }
  }
}

std::string LoopsName(const testing::TestParamInfo<TranMapLoops>& info) {
  switch (info.param) {
    case TranMapLoops::Scalar: return "Scalar";
    case TranMapLoops::Avx2: return "Avx2";
    case TranMapLoops::Avx512: return "Avx512";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Loops, EngineTranMapKernels,
                         testing::Values(TranMapLoops::Scalar, TranMapLoops::Avx2, TranMapLoops::Avx512), LoopsName);

struct Engine {
  const char* program;
  fs::path (*cacheFile)(const fs::path& home);
  bool percentConfigurable;
};

const Engine kEngines[] = {
    {"/usr/games/woof", [](const fs::path& home) { return home / "share" / "woof" / "tranmap.dat"; }, true},
    {"/usr/games/dsda-doom", [](const fs::path& home) { return home / ".dsda-doom" / "tranmap.dat"; }, false},
};
const char kIwad[] = "/usr/share/games/doom/freedoom2.wad";

// Runs the engine until its tranmap.dat for `palette` is whole, then stops it. The table,
// or nothing when the engine did not write one within a minute.
std::optional<std::vector<std::uint8_t>> EngineTable(const Engine& engine, const BasePalette& palette, int percent) {
  test::TempDir dir;
  std::vector<std::uint8_t> playpal;
  for (int copy = 0; copy < kPalettes; ++copy)
    for (const PalEntry& e : palette)
      playpal.insert(playpal.end(), {static_cast<std::uint8_t>(e.Red), static_cast<std::uint8_t>(e.Green),
                                     static_cast<std::uint8_t>(e.Blue)});
  const std::vector<Lump> lumps = {{"PLAYPAL", playpal}};
  test::WriteBytes(dir / "pal.wad", BuildPwad(lumps, ""));
  std::ofstream(dir / "engine.cfg") << "tran_filter_pct " << percent << "\n";
  const fs::path home = dir / "home";
  fs::create_directories(home / "share");

  std::vector<std::string> args = {engine.program, "-iwad",   kIwad, "-file", (dir / "pal.wad").string(),
                                   "-nosound",     "-nomusic"};
  if (engine.percentConfigurable) args.insert(args.end(), {"-config", (dir / "engine.cfg").string()});
  std::vector<std::string> env = {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "share").string(),
                                  "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin"};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, engine.program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;

  const fs::path cache = engine.cacheFile(home);
  std::optional<std::vector<std::uint8_t>> table;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!table && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto bytes = test::ReadBytes(cache);
    if (bytes.size() == 1 + 768 + 65536 && bytes[0] == percent &&
        std::equal(bytes.begin() + 1, bytes.begin() + 769, playpal.begin()))
      table.emplace(bytes.begin() + 769, bytes.end());
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) pid = 0;  // ended by itself
    if (pid == 0 && !table) break;
  }
  if (pid != 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return table;
}

TEST(EngineTranMapTest, InstalledEnginesBuildTheSameTable) {
  if (!fs::exists(kIwad)) GTEST_SKIP() << "no " << kIwad;
  int ran = 0;
  for (const Engine& engine : kEngines) {
    if (::access(engine.program, X_OK) != 0) continue;
    ++ran;
    const int percents[] = {66, 25, 90};
    // Two of random colours, and one of few distinct colours, each many times over: the
    // engines' tie rule.
    const std::pair<const char*, BasePalette> palettes[] = {{"seed 11", SeededPalette(11)},
                                                            {"seed 12", SeededPalette(12)},
                                                            {"coarse", test::CoarsePalette()}};
    for (const auto& [name, palette] : palettes) {
      for (int percent : percents) {
        if (!engine.percentConfigurable && percent != 66) continue;
        SCOPED_TRACE(testing::Message() << engine.program << ", " << name << ", " << percent << " %");
        const auto table = EngineTable(engine, palette, percent);
        ASSERT_TRUE(table) << "the engine wrote no tranmap.dat";
        EXPECT_EQ(*table, Boom(palette, percent));
        EXPECT_EQ(*table, PlainEngineTranMap(palette, percent));
      }
    }
  }
  if (ran == 0) GTEST_SKIP() << "neither woof nor dsda-doom is installed";
}

}  // namespace
}  // namespace tintmill

// The Boom blend against tables the engines built themselves. Where woof or dsda-doom is
// installed, each is run headless on a PWAD with our palette and its cached tranmap.dat
// (1 byte percentage, 768 bytes palette, the 65536-byte table) is compared whole;
// everywhere, tables recorded from those engines are compared by checksum.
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
  return BuildTranMap(base, {Blend::Boom, percent, false}, Matcher(base));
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
  }
}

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
      }
    }
  }
  if (ran == 0) GTEST_SKIP() << "neither woof nor dsda-doom is installed";
}

}  // namespace
}  // namespace tintmill

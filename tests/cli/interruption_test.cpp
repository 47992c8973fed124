// Exports interrupted at random moments: each ends as shells expect, with no temporary left
// and either every file old or every file new, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "support/child_process.h"
#include "support/sample_files.h"
#include "support/temp_dir.h"

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using testing::Child;

const char* const kOutputs[] = {"out.wad", "L/PLAYPAL.lmp", "L/COLORMAP.lmp", "L/saved.json"};

class Interruption : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir / "tintmill.dat", testing::DataFileBytes(3));
    fs::create_directory(dir / "L");
    // What a finished export writes, once uninterrupted, and how long it runs here: the
    // signals fall within that time, so some land while the work is under way however slow
    // the build (a sanitizer's) or the machine.
    const auto start = std::chrono::steady_clock::now();
    Child first(dir, kArgs);
    ASSERT_EQ(first.Wait(), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    span = std::max<long>(took.count(), 1000);
    for (const char* name : kOutputs) fresh.push_back(ReadBytes(dir / name));
  }

  void PutOldSet() {
    for (const char* name : kOutputs) WriteBytes(dir / name, {'o', 'l', 'd'});
  }

  // Every output old, or every output new.
  bool OneSet() const {
    int old = 0, now = 0;
    for (std::size_t i = 0; i < std::size(kOutputs); ++i) {
      const Bytes bytes = ReadBytes(dir / kOutputs[i]);
      old += bytes == Bytes{'o', 'l', 'd'};
      now += bytes == fresh[i];
    }
    const int all = static_cast<int>(std::size(kOutputs));
    return old == all || now == all;
  }

  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    for (const fs::path& folder : {dir.path(), dir / "L"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".tintmill-")) found.push_back(entry.path().string());
      }
    }
    return found;
  }

  const std::vector<std::string> kArgs = {"export", "out.wad", "--lumps", "L", "--save-settings", "L/saved.json"};
  TempDir dir;
  std::vector<Bytes> fresh;
  long span = 0;  // microseconds an uninterrupted export took
};

void SleepMicroseconds(long us) {
  const timespec pause{us / 1000000, (us % 1000000) * 1000};
  ::nanosleep(&pause, nullptr);
}

TEST_F(Interruption, SignalsFinishOrRollBackAndLeaveNothing) {
  std::mt19937 random(12);
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  int interrupted = 0;
  for (int run = 0; run < 40; ++run) {
    PutOldSet();
    const int signal = kSignals[run % 3];
    Child child(dir, kArgs);
    SleepMicroseconds(std::uniform_int_distribution<long>(0, span)(random));
    child.Signal(signal);
    const int status = child.Wait();
    // Finished first (0), ended by the handler (128 + signal), or stopped before main had
    // set it up, by the signal itself.
    const bool byHandler = WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal;
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool early = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    EXPECT_TRUE(byHandler || finished || early) << "run " << run << ": status " << status << " " << child.Errors();
    interrupted += byHandler;
    EXPECT_TRUE(OneSet()) << "run " << run;
    EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << "run " << run;
  }
  EXPECT_GT(interrupted, 0);
}

// A killed export may leave a temporary; the next write into its folder removes it.
TEST_F(Interruption, WhatAKilledExportLeftGoesWithTheNextExport) {
  std::mt19937 random(7);
  for (int run = 0; run < 10; ++run) {
    Child child(dir, kArgs);
    SleepMicroseconds(std::uniform_int_distribution<long>(0, span)(random));
    child.Signal(SIGKILL);
    child.Wait();
    Child next(dir, kArgs);
    ASSERT_EQ(next.Wait(), 0) << next.Errors();
    EXPECT_EQ(Temporaries(), std::vector<std::string>{}) << "run " << run;
  }
}

}  // namespace
}  // namespace tintmill::cli

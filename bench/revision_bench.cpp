// Times the machine's change count, read after every event and before every present,
// against the way it was once kept: a copy of the 2,000 text cells compared with the
// screen on every read. Both must see the same changes; exits non-zero when they differ.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

#include "platform/headless/headless_backend.h"
#include "platform/machine.h"

namespace tintmill {
namespace {

using platform::kTextColumns;
using platform::kTextRows;
using platform::TextCell;

// The cells with a change count found by comparing against the cells last seen.
struct CopyingScreen {
  std::array<TextCell, kTextColumns * kTextRows> text{}, seen{};
  std::uint64_t revision = 0;
  void Put(int row, int column, std::uint8_t ch) { text[row * kTextColumns + column].ch = ch; }
  std::uint64_t Revision() {
    if (seen != text) {
      seen = text;
      ++revision;
    }
    return revision;
  }
};

// One write then a read, or a read alone, as a waiting event loop does.
template <class Screen, class Put>
void Run(benchmark::State& state, Screen& screen, Put put) {
  const bool write = state.range(0) != 0;
  std::uint8_t ch = 'a';
  for (auto _ : state) {
    if (write) put(screen, ch = static_cast<std::uint8_t>(ch == 'a' ? 'b' : 'a'));
    benchmark::DoNotOptimize(screen.Revision());
  }
}

void BM_CopyAndCompare(benchmark::State& state) {
  CopyingScreen screen;
  Run(state, screen, [](CopyingScreen& s, std::uint8_t ch) { s.Put(12, 40, ch); });
}
BENCHMARK(BM_CopyAndCompare)->Arg(0)->Arg(1);

void BM_CountedAtTheWrite(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::Machine machine(backend);
  Run(state, machine, [](platform::Machine& m, std::uint8_t ch) { m.Video().PutCell(12, 40, ch, 0x07); });
}
BENCHMARK(BM_CountedAtTheWrite)->Arg(0)->Arg(1);

// Both ways see a change after each write that changes a cell, and none otherwise.
bool SameChanges() {
  platform::HeadlessBackend backend;
  platform::Machine machine(backend);
  CopyingScreen copying;
  const struct {
    int row, column;
    std::uint8_t ch;
  } writes[] = {{0, 0, 'A'}, {0, 0, 'A'}, {24, 79, 'Z'}, {3, 7, ' '}, {24, 79, 'Y'}, {24, 79, 'Y'}};
  std::uint64_t a = machine.Revision(), b = copying.Revision();
  for (const auto& w : writes) {
    machine.Video().PutCell(w.row, w.column, w.ch, 0x07);
    copying.Put(w.row, w.column, w.ch);
    const std::uint64_t na = machine.Revision(), nb = copying.Revision();
    if ((na != a) != (nb != b)) return false;
    a = na;
    b = nb;
  }
  return true;
}

}  // namespace
}  // namespace tintmill

int main(int argc, char** argv) {
  if (!tintmill::SameChanges()) {
    std::fprintf(stderr, "revision_bench: the two change counts disagree\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

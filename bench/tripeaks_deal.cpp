// Tri Peaks deals on the 32 standard levels, seeds 1-200 each: deals per
// second, play-out tests per deal, the median and slowest deal of each level
// (in processor time of the benchmark's thread),
// and play-out tests (SolveLevel) per second on the level's dealt positions.
// Also the attempts per deal given up for want of a place for a card. Last,
// a 52-card layout, which is refused before any dealing.
//
// Run: build/tripeaks_deal (built where the tests are, for the card art
// loader of the card-table harness).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <vector>

#include "modes/tripeaks/gamemodetripeaks.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

constexpr int kSeeds = 200;

// This thread's processor time in ms: deal times that other work on a busy
// machine does not stretch.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string Level(int n) {
  char name[40];
  std::snprintf(name, sizeof name, "/layouts/tripeaks/%03d.layout", n);
  return testsupport::BuildDir() + name;
}

TGameModeTripeaks& StartGame(const std::string& path) {
  RegisterTripeaksMode();
  GamePlay.Init(4, 1);
  auto& mode = dynamic_cast<TGameModeTripeaks&>(*GamePlay.GameMode);
  plat::SeedRnd(1);
  mode.Init(path, 0);
  return mode;
}

void BM_DealLevel(benchmark::State& state) {
  testsupport::TTableHarness harness;
  if (!harness.HasArt()) {
    state.SkipWithError("no card art in the build folder");
    return;
  }
  TGameModeTripeaks& mode = StartGame(Level(static_cast<int>(state.range(0))));
  std::vector<double> ms;
  long tests = 0, restarts = 0;
  for (auto _ : state) {
    ms.clear();
    tests = restarts = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      plat::SeedRnd(seed);
      const double start = ThreadMs();
      const bool dealt = mode.Shuffle();
      ms.push_back(ThreadMs() - start);
      if (!dealt) state.SkipWithError("a deal was given up");
      tests += mode.LastSolvabilityTests();
      restarts += mode.LastPlacementRestarts();
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double v : ms) total += v;
  state.counters["cards"] = mode.Cards->Count();
  state.counters["deals_per_s"] = kSeeds / (total / 1000.0);
  state.counters["tests_per_deal"] = static_cast<double>(tests) / kSeeds;
  state.counters["no_place_per_deal"] = static_cast<double>(restarts) / kSeeds;
  state.counters["median_ms"] = sorted[sorted.size() / 2];
  state.counters["slowest_ms"] = sorted.back();
}
BENCHMARK(BM_DealLevel)->DenseRange(1, 32)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SolveLevel(benchmark::State& state) {
  testsupport::TTableHarness harness;
  if (!harness.HasArt()) {
    state.SkipWithError("no card art in the build folder");
    return;
  }
  TGameModeTripeaks& mode = StartGame(Level(static_cast<int>(state.range(0))));
  long won = 0;
  for (auto _ : state) won += mode.SolveLevel();
  state.counters["solves_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(won);
}
BENCHMARK(BM_SolveLevel)->Arg(1)->Arg(10)->Arg(29)->Arg(32);

void BM_Refused52Cards(benchmark::State& state) {
  testsupport::TTableHarness harness;
  if (!harness.HasArt()) {
    state.SkipWithError("no card art in the build folder");
    return;
  }
  const std::string path = testsupport::MakeTempDir("bench-tripeaks") + "/52.layout";
  {
    std::ofstream out(path, std::ios::binary);
    out << "Tarnwick Card Layout\r\n";
    for (int i = 0; i < 52; ++i) out << 40 + 74 * (i % 10) << "," << 60 + 60 * (i / 10) << ",0.00000000\r\n";
  }
  RegisterTripeaksMode();
  GamePlay.Init(4, 1);
  for (auto _ : state) benchmark::DoNotOptimize(GamePlay.GameMode->Init(path, 0));
}
BENCHMARK(BM_Refused52Cards)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

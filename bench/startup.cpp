// Start-up cost of the real game: from process start to the first frame of
// the title screen with fades off, the resident memory once the title is
// showing, and the time from the window's close request to the process's end. Each iteration starts the built game in a private folder under the
// benchmark's own X server, reads the screen until the title shows, then
// closes the window.
#include <benchmark/benchmark.h>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

void BM_StartupToTitle(benchmark::State& state) {
  if (testsupport::EnsureDisplay().empty()) {
    state.SkipWithError("no X server");
    return;
  }
  long residentKb = 0;
  long closeMs = 0;
  for (auto _ : state) {
    TGameRun run("bench-startup");
    run.SetDefault("FADE", "0");
    run.Start();
    if (!run.WaitFor(TFrameKind::Title, 30000)) {
      state.SkipWithError("the title screen never showed");
      return;
    }
    state.SetIterationTime(static_cast<double>(NowMs() - run.StartMs) / 1000.0);
    run.WaitExit(1000);  // let the title settle before reading the memory
    residentKb = run.ResidentKb();
    const long asked = NowMs();
    run.CloseWindow();
    run.WaitExit(10000);
    closeMs = NowMs() - asked;
  }
  state.counters["resident_MB"] = static_cast<double>(residentKb) / 1024.0;
  state.counters["close_to_exit_ms"] = static_cast<double>(closeMs);
}

}  // namespace

BENCHMARK(BM_StartupToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();

// How fast Matching deals: seeds 1-200 on every standard layout (deals per
// second, attempts per deal, median and slowest deal of each layout; the
// first deal of a layout includes working out its overlaps), and the
// editor's test on a stacked chain no attempt can deal (301 attempts).
// Run from the build folder: ./matching_deal
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/imagebank.h"
#include "modes/matching/gamemodematching.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "table/cardimages.h"

namespace {

namespace fs = std::filesystem;

// Resolves the link to the running executable, so the data is found beside it whatever the working
// directory.
fs::path GameFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

// The card art as start-up files it; false when the build's data is missing.
bool LoadCardArt() {
  // Static, so the address handed over on the next line stays valid after this function returns,
  // and a second benchmark's call passes the same recorder.
  static plat::TDrawRecorder recorder;  // nothing is shown
  plat::SetDrawRecorder(&recorder);
  const std::string folder = (GameFolder() / "data/graphics/").string();
  if (!fs::exists(folder + "cardback1.png")) return false;
  // Set before the first load and put back to black after the last. The early return above comes
  // before this, so a failed call leaves the mask colour alone.
  plat::SetMaskColor(255, 0, 255);
  images.SetPath(folder);
  for (const char* name : {"cardback1", "cardback2", "cardback3", "cardback4", "cardback5", "cardback6", "carddenied",
                           "cardmo", "cardempty", "cardfoundationempty", "cardstockempty", "cardhint1", "cardhint2",
                           "cardmarked", "cardflip"})
    images.Load(name, "", -1, 1);
  const std::pair<const char*, TImageBank*> suits[] = {
      {"hearts", &imagesHearts}, {"diamonds", &imagesDiamonds}, {"spades", &imagesSpades}, {"clubs", &imagesClubs}};
  for (const auto& [suit, bank] : suits) {
    bank->SetPath(folder);
    for (int rank = 1; rank <= 13; ++rank) bank->Load(suit + std::to_string(rank), "", -1, 1);
  }
  plat::SetMaskColor(0, 0, 0);
  TakeCardImagesFromBank();
  return true;
}

using TClock = std::chrono::steady_clock;
double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One deal of the mode's layout `layout` with the seed; its time in ms.
double Deal(TGameModeMatching& mode, const TCardList& layout, int seed, int flag) {
  *mode.Cards = layout.Clone();
  // The mode works on a clone, so the caller's layout stays as read and can be dealt again with
  // the next seed.
  mode.Cards->SetAsEmptyCards();
  mode.Cards->UpdatePosition();
  mode.Stock->Clear();
  // Seeded right before the deal, so that its random numbers don't depend on the deals made before
  // it.
  plat::SeedRnd(seed);
  // Only GenerateCards lies between the two clock reads; copying and resetting the cards is left
  // out of the returned time.
  const auto start = TClock::now();
  const int dealt = mode.GenerateCards(flag);
  const double ms = Ms(TClock::now() - start);
  // Only flag 0 reports a failed deal; the stacked chain is dealt with flag 1, where failure is
  // expected.
  if (flag == 0 && !dealt) std::fprintf(stderr, "no deal (seed %d)\n", seed);
  return ms;
}

void BM_StandardLayouts(benchmark::State& state) {
  if (!LoadCardArt()) {
    state.SkipWithError("the build's card art is missing");
    return;
  }
  for (auto _ : state) {
    long deals = 0, attempts = 0;
    double total = 0, slowest = 0;
    int slowestLevel = 0;
    for (int level = 1; level <= 80; ++level) {
      char name[32];
      std::snprintf(name, sizeof name, "%03d.layout", level);
      TCardList layout;
      if (!layout.ReadCards((GameFolder() / "layouts/matching" / name).string(), 25, 125, TLayoutOrigin::Shipped).has_value()) {
        state.SkipWithError("the standard layouts are missing");
        return;
      }
      // One mode serves all 200 seeds of a layout and is then replaced, so work kept from one
      // layout can't speed up the next one's first deal.
      TGameModeMatching mode;
      mode.Clear();
      std::vector<double> times;
      long levelAttempts = 0;
      for (int seed = 1; seed <= 200; ++seed) {
        times.push_back(Deal(mode, layout, seed, 0));
        levelAttempts += mode.LastDealAttempts();
      }
      // Sorts a copy, because times.front() must still be the deal of seed 1 when the line is
      // printed.
      std::vector<double> sorted = times;
      std::sort(sorted.begin(), sorted.end());
      // With 200 times this is index 100, the upper of the two middle values rather than their
      // mean.
      const double median = sorted[sorted.size() / 2], worst = sorted.back();
      std::printf("%03d %3d cards: %6.2f attempts/deal, median %7.3f ms, slowest %7.3f ms (first %7.3f ms)\n", level,
                  layout.Count(), levelAttempts / 200.0, median, worst, times.front());
      for (double t : times) total += t;
      deals += 200;
      attempts += levelAttempts;
      if (worst > slowest) slowest = worst, slowestLevel = level;
    }
    std::printf("all: %ld deals, %.1f deals/s, %.2f attempts/deal, slowest %.3f ms (level %03d)\n", deals,
                deals / (total / 1000.0), double(attempts) / deals, slowest, slowestLevel);
    // total is in milliseconds: 16000 deals in 8000 ms would give 2000 deals per second.
    state.counters["deals_per_s"] = deals / (total / 1000.0);
    state.counters["attempts_per_deal"] = double(attempts) / deals;
    state.counters["slowest_ms"] = slowest;
  }
}
// A single iteration already makes 80 x 200 = 16000 deals, and more would print the whole table
// again.
BENCHMARK(BM_StandardLayouts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EditorTestOnStackedChain(benchmark::State& state) {
  if (!LoadCardArt()) {
    state.SkipWithError("the build's card art is missing");
    return;
  }
  TCardList chain;
  // All 52 cards lie on one row, 14 pixels apart, from x = 40 to x = 754.
  for (int i = 0; i < 52; ++i) chain.AddNew(40 + 14 * i, 300, images.Find("cardback1"), 1, 1, 0, 0);
  TGameModeMatching mode;
  mode.Clear();
  int seed = 0;
  // Each iteration takes a new seed. The time reported here covers the whole of Deal, with the
  // copying of the chain, unlike the milliseconds Deal returns.
  for (auto _ : state) benchmark::DoNotOptimize(Deal(mode, chain, ++seed, 1));
}
BENCHMARK(BM_EditorTestOnStackedChain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

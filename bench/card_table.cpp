// The cover and hit tests the game modes run: recomputing which cards are
// covered (after every move, and for every deal the layout games try) and
// the pointer test over a full tableau (every tick). Uses the generated card
// art next to the game (build/data/graphics); needs no display.
#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "platform/io/files.h"
#include "platform/io/random.h"
#include "table/cardimages.h"
#include "table/cardlist.h"

namespace {

std::string ExeDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? plat::ExtractDir(std::string(path, static_cast<size_t>(n))) : std::string(".");
}

bool LoadArt() {
  static const bool ok = [] {
    const std::string folder = ExeDir() + "/data/graphics/";
    if (plat::FileType(folder + "cardback1.png") != plat::FILETYPE_FILE) return false;
    images.SetPath(folder);
    images.Load("cardback1", "", -1, 1);
    imagesHearts.SetPath(folder);
    imagesHearts.Load("hearts1", "", -1, 1);
    CardBackground1Image = images.Find("cardback1")->image;
    return true;
  }();
  return ok;
}

// The Klondike tableau: seven columns of 1 to 7 cards, 20 pixels apart.
TCardList Tableau() {
  TCardList pile;
  for (int column = 0; column < 7; ++column)
    for (int row = 0; row <= column; ++row)
      pile.AddNew(120 + 90 * column, 205 + 20 * row, images.Find("cardback1"), 1, 1, 0, 0);
  return pile;
}

// A layout game's heap: cards scattered over the middle of the table at any angle.
TCardList Heap(int count) {
  plat::SeedRnd(42);
  TCardList pile;
  for (int i = 0; i < count; ++i)
    pile.AddNew(plat::Rand(200, 600), plat::Rand(150, 450), images.Find("cardback1"), 1, 1, 0,
                static_cast<float>(plat::Rand(0, 359)));
  return pile;
}

void BM_UpdateCardsOnTop_Tableau28(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  TCardList pile = Tableau();
  for (auto _ : state) pile.UpdateCardsOnTop();
}
BENCHMARK(BM_UpdateCardsOnTop_Tableau28)->Unit(benchmark::kMicrosecond);

void BM_UpdateCardsOnTop_Rotated150(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  TCardList pile = Heap(150);
  for (auto _ : state) pile.UpdateCardsOnTop();
}
BENCHMARK(BM_UpdateCardsOnTop_Rotated150)->Unit(benchmark::kMillisecond);

// Every card of the tableau asked whether the pointer is on it, as a mode
// looking for the card under the pointer does each tick.
void BM_IsMouseOver_Tableau28(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  TCardList pile = Tableau();
  qmouse.x = 390;
  qmouse.y = 300;
  for (auto _ : state) {
    int hits = 0;
    for (const auto& card : pile) hits += card->IsMouseOver();
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_IsMouseOver_Tableau28)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

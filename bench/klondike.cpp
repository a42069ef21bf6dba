// Klondike's per-tick costs: a logic tick with the pointer moving over a
// full tableau, a drop with its cover recompute, the hint search on a full
// table, and loading a saved game. Uses the generated card art next to the
// game (build/data/graphics); needs no display, except the whole 60 Hz frame
// (its logic ticks and the draw submission), which needs an X display or
// SDL's offscreen driver (SDL_VIDEODRIVER=offscreen). Targets: the logic of
// a 60 Hz frame (about three ticks) and the whole frame under 0.5 ms of CPU,
// the hint search under 1 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "common/gamelink.h"
#include "core/game.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/klondike/klondike.h"
#include "platform/io/files.h"
#include "platform/gfx/draw.h"
#include "platform/io/random.h"
#include "platform/window/display.h"
#include "table/cardimages.h"
#include "table/gameplay.h"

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
    if (!Game) Game = std::make_unique<TQuillmereGame>();
    images.SetPath(folder);
    for (const char* name : {"cardback1", "cardback2", "cardback3", "cardback4", "cardback5", "cardback6",
                             "carddenied", "cardmo", "cardempty", "cardfoundationempty", "cardstockempty",
                             "cardhint1", "cardhint2", "cardmarked", "cardflip"})
      images.Load(name, "", -1, 1);
    const std::pair<const char*, TImageBank*> suits[] = {
        {"hearts", &imagesHearts}, {"diamonds", &imagesDiamonds}, {"spades", &imagesSpades}, {"clubs", &imagesClubs}};
    for (const auto& [suit, bank] : suits) {
      bank->SetPath(folder);
      for (int rank = 1; rank <= 13; ++rank) bank->Load(suit + std::to_string(rank), "", -1, 1);
    }
    TakeCardImagesFromBank();
    return true;
  }();
  return ok;
}

// A dealt game at rest, input enabled.
std::unique_ptr<TGameModeKlondike> DealtGame() {
  plat::SeedRnd(7);
  auto mode = std::make_unique<TGameModeKlondike>();
  mode->MakeAutoCompleteButton = [] { return nullptr; };
  mode->Init(ExeDir() + "/layouts/klondike/klondike.layout", 0);
  Delta = 1.0f;
  for (int i = 0; i < 1000 && (mode->IsDealing() || mode->Stock->AnyFlight()); ++i) mode->Logic();
  return mode;
}

void MoveMouse(int x, int y) {
  Game->Mouse.x = x;
  Game->Mouse.y = y;
  qmouse.UpdateMouseClicks();
}

void BM_LogicTick_PointerOverFullTableau(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  auto mode = DealtGame();
  // Every tableau card face up: each is hit-tested under the pointer.
  for (const auto& card : mode->Cards) card->Opened = 1;
  int step = 0;
  for (auto _ : state) {
    MoveMouse(90 + (step * 7) % 600, 190 + (step * 3) % 160);
    mode->Logic();
    ++step;
  }
}
BENCHMARK(BM_LogicTick_PointerOverFullTableau);

void BM_DropWithCoverRecompute(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  auto mode = DealtGame();
  for (auto _ : state) {
    state.PauseTiming();
    // A King put free on the first column's place, dragged to an empty one.
    mode->Cards.At(27).CardNumber = 13;
    mode->EmptyColumnCard[0]->HasCardsOnTop = 0;
    TCardList dragged;
    auto card = mode->Cards.ValueAtIndex(27);
    card->Dragging = 1;
    card->CardType = 1;
    dragged.AddLast(card);
    MoveMouse(120, 205);
    state.ResumeTiming();
    mode->CanMoveCards(dragged);
    state.PauseTiming();
    mode->Undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DropWithCoverRecompute);

void BM_CreateHints_FullTable(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  auto mode = DealtGame();
  for (const auto& card : mode->Cards) card->Opened = 1;  // 28 face-up tableau cards, 24 in the stock
  for (auto _ : state) {
    mode->CreateHints();
    benchmark::DoNotOptimize(mode->HintList);
  }
}
BENCHMARK(BM_CreateHints_FullTable);

void BM_LoadSavedGame(benchmark::State& state) {
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  auto mode = DealtGame();
  const std::string path = "/tmp/tarnwick-bench-" + std::to_string(getpid());
  if (!mode->SaveGame(path)) return state.SkipWithError("cannot write the saved game");
  for (auto _ : state) {
    mode->LoadGame(path + ".ksave");
    benchmark::DoNotOptimize(mode->Cards.Count());
  }
  plat::DeleteFile(path + ".ksave");
}
BENCHMARK(BM_LoadSavedGame);

// One 60 Hz frame in a game under way: three logic ticks (5 ms each) with the
// pointer moving over the table, then the frame's drawing built and sent
// (background, stock, foundations and tableau); the present is not timed.
void BM_Frame60Hz(benchmark::State& state) {
  static const bool window = plat::OpenGraphics(800, 600, 0, 60, "Tarnwick Klondike frame benchmark");
  if (!window) return state.SkipWithError("no display");
  if (!LoadArt()) return state.SkipWithError("no card art next to the benchmark");
  auto mode = DealtGame();
  TPixmap felt(800, 600);
  felt.ClearPixels(plat::ARGB(255, 20, 90, 40));
  const std::unique_ptr<TImage> background = plat::LoadImageFromPixmap(felt);
  background->SetHandle(0, 0);
  int step = 0;
  const auto frame = [&] {
    for (int tick = 0; tick < 3; ++tick, ++step) {
      MoveMouse(90 + (step * 7) % 600, 60 + (step * 5) % 300);
      mode->Logic();
    }
    plat::ResetDrawState();
    plat::Cls();
    plat::DrawImage(*background, 0, 0);
    plat::SetBlend(plat::ALPHABLEND);
    mode->Draw();
    plat::FlushDrawing();
  };
  frame();  // the first frame uploads the pictures
  plat::Present(false);
  double drawCalls = 0;
  for (auto _ : state) {
    plat::ResetDrawStats();
    frame();
    drawCalls += plat::GetDrawStats().DrawCalls;
    state.PauseTiming();
    plat::Present(false);
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = drawCalls / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame60Hz)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

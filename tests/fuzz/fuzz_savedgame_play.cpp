// Feeds arbitrary bytes, as a saved-game file, to one game's loader
// (TARNWICK_FUZZ_GAME: 1 Klondike, 2 Matching, 3 Tri Peaks) and plays on
// what it takes: a file is either refused with a message, or loaded into a
// position where the deal runs out, the stock turns (click and key), a hint
// comes up, cards are double-clicked and dragged, moves are undone, and the
// game saves and loads back. Uses the card art of a built data folder: run
// with TARNWICK_BUILD_DIR set to a build folder that has made it (the test
// build does).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "graphics/imagebank.h"
#include "modes/klondike/klondike.h"
#include "modes/matching/gamemodematching.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"
#include "ui/button.h"

#ifndef TARNWICK_FUZZ_GAME
#define TARNWICK_FUZZ_GAME 1
#endif

namespace {

testsupport::TTableHarness& Harness() {
  static auto* harness = [] {
    auto* h = new testsupport::TTableHarness();
    if (!h->HasArt()) {
      std::fprintf(stderr, "no card art: set TARNWICK_BUILD_DIR to a build folder with data\n");
      std::abort();
    }
    for (const char* name : {"scoreplus", "scoreminus1", "scoreminus2"})
      if (!images.FindTImage(name)) images.Load(name, "", -1, 1);
    RegisterKlondikeMode();
    Game->ProfilePath = testsupport::MakeTempDir("fuzz-play") + "/";
    Game->DataPrefix = testsupport::BuildDir() + "/";  // a bonus play loads its token's effect
    return h;
  }();
  return *harness;
}

// A fresh game of the kind, ready to load into.
TGameMode& NewMode() {
#if TARNWICK_FUZZ_GAME == 1
  GamePlay.Init(2, -1);
  auto* mode = dynamic_cast<TGameModeKlondike*>(GamePlay.GameMode.get());
  if (!mode) std::abort();
  mode->MakeAutoCompleteButton = [] {
    auto button = std::make_shared<TButton>();
    button->x = 336;
    button->y = 538;
    return button;
  };
  mode->Init(testsupport::BuildDir() + "/layouts/klondike/klondike.layout", 0);
  return *mode;
#else
  using Mode = std::conditional_t<TARNWICK_FUZZ_GAME == 2, TGameModeMatching, TGameModeTripeaks>;
  auto made = std::make_unique<Mode>();
  Mode& mode = *made;
  GamePlay.GameMode = std::move(made);
  mode.CardBackground = 1;
  mode.GameType = TARNWICK_FUZZ_GAME == 2 ? 3 : 4;
  mode.Clear();
  return mode;
#endif
}

const char* Extension() { return TARNWICK_FUZZ_GAME == 1 ? "ksave" : TARNWICK_FUZZ_GAME == 2 ? "msave" : "tsave"; }

// Where the cards on the table lie: the points a player would press.
std::vector<std::pair<int, int>> CardPoints(TGameMode& mode) {
  std::vector<std::pair<int, int>> points;
  auto add = [&points](const TCardList& cards) {
    for (const auto& card : cards) points.emplace_back(static_cast<int>(card->x), static_cast<int>(card->y) + 10);
  };
#if TARNWICK_FUZZ_GAME == 1
  add(static_cast<TGameModeKlondike&>(mode).Cards);
#elif TARNWICK_FUZZ_GAME == 2
  if (auto& cards = static_cast<TGameModeMatching&>(mode).Cards) add(*cards);
#else
  if (auto& cards = static_cast<TGameModeTripeaks&>(mode).Cards) add(*cards);
#endif
  return points;
}

void Click(testsupport::TTableHarness& h, int x, int y, int clicks) {
  h.MoveMouse(x, y);
  h.Tick(1);
  for (int i = 0; i < clicks; ++i) {
    h.PressLeft();
    h.Tick(1);
    h.ReleaseLeft();
    h.Tick(1);
  }
  h.Tick(20);
}

void Play(testsupport::TTableHarness& h, TGameMode& mode) {
  h.Tick(400);  // the deal
  Click(h, 230, 70, 1);  // the stock, by a click
  h.PressKey(68);        // and by its key
  h.Tick(1);
  h.ReleaseKey(68);
  h.Tick(30);
  mode.ResetHintTimer(1);
  h.Tick(40);
  const auto points = CardPoints(mode);
  for (size_t i = 0; i < points.size() && i < 6; ++i) {
    const auto& [x, y] = points[points.size() - 1 - i];
    Click(h, x, y, 2);  // a double click sends a card where it can go
  }
  if (points.size() >= 2) {  // a drag from the first card onto the last
    h.MoveMouse(points.front().first, points.front().second);
    h.PressLeft();
    for (int step = 1; step <= 6; ++step) {
      h.MoveMouse(points.front().first + (points.back().first - points.front().first) * step / 6,
                  points.front().second + (points.back().second - points.front().second) * step / 6);
      h.Tick(1);
    }
    h.ReleaseLeft();
    h.Tick(40);
  }
  for (int i = 0; i < 3; ++i) {
    mode.Undo();
    h.Tick(20);
  }
  Click(h, 230, 70, 1);
  h.Tick(60);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testsupport::TTableHarness& h = Harness();
  const std::string file = Game->ProfilePath + "fuzz." + Extension();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  TGameMode& mode = NewMode();
  GamePlay.Score = GamePlay.ScoreAdder = 0;
  if (mode.LoadGame(file) == 1) {
    Play(h, mode);
    const std::string again = Game->ProfilePath + "again";
    if (mode.SaveGame(again) != 1 || mode.LoadGame(again + "." + Extension()) != 1) std::abort();
    h.Tick(20);
  } else if (mode.LastFileMessage().empty()) {
    std::abort();  // refused without a word
  }
  GamePlay.GameMode.reset();
  return 0;
}

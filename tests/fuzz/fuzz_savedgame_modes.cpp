// Feeds arbitrary bytes, as a saved-game file, to the Matching and Tri Peaks
// games' loaders: a file is either refused, with the game left as it was, or
// loaded into a position that plays a few ticks, saves, and loads back. Uses
// the card art of a built data folder: run with TARNWICK_BUILD_DIR set to a
// build folder that has made it (the test build does).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/game.h"
#include "modes/matching/gamemodematching.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

testsupport::TTableHarness& Harness() {
  static auto* harness = [] {
    auto* h = new testsupport::TTableHarness();
    if (!h->HasArt()) {
      std::fprintf(stderr, "no card art: set TARNWICK_BUILD_DIR to a build folder with data\n");
      std::abort();
    }
    Game->ProfilePath = testsupport::MakeTempDir("fuzz-modes") + "/";
    return h;
  }();
  return *harness;
}

template <class Mode>
void LoadAs(int gameType, const char* extension, const uint8_t* data, size_t size) {
  testsupport::TTableHarness& h = Harness();
  const std::string file = Game->ProfilePath + "fuzz." + extension;
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto made = std::make_unique<Mode>();
  Mode& mode = *made;
  GamePlay.GameMode = std::move(made);
  mode.CardBackground = 1;
  mode.GameType = gameType;
  mode.Clear();
  GamePlay.Score = GamePlay.ScoreAdder = 0;
  if (mode.LoadGame(file) == 1) {
    h.MoveMouse(330, 70);
    h.PressLeft();
    h.Tick(20);
    h.ReleaseLeft();
    h.Tick(20);
    const std::string again = Game->ProfilePath + "again";
    if (mode.SaveGame(again) != 1 || mode.LoadGame(again + "." + extension) != 1) std::abort();
    mode.Reset();
    h.Tick(5);
  } else if (mode.LastFileMessage().empty() || !mode.Cards->IsEmpty()) {
    std::abort();
  }
  GamePlay.GameMode.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadAs<TGameModeMatching>(3, "msave", data, size);
  LoadAs<TGameModeTripeaks>(4, "tsave", data, size);
  return 0;
}

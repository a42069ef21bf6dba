#pragma once
// A Matching game on the card table's harness: the mode is GamePlay's current
// game (so its stock links back to it), layouts are made in code or read
// from the standard level files, and the deal's random draws can be scripted.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "modes/matching/gamemodematching.h"
#include "table/gameplay.h"
#include "tests/table/table_harness.h"

namespace matchingtest {

struct TPlace {
  int X = 0, Y = 0;
  float Angle = 0;
};

// A mode whose deal draws come from a script first, then from the game's
// generator; every scripted value must lie inside the bounds asked for.
class TScriptedMatching : public TGameModeMatching {
 public:
  std::deque<int> Script;
  int Rand(int lo, int hi) override;
};

// Places on a grid that never overlap (80 x 110 pixels apart).
std::vector<TPlace> GridPlaces(int count);
// Each card 14 pixels right of the one before: every card overlaps its predecessor.
std::vector<TPlace> ChainPlaces(int count);
// Seeded random places in a 420 x 300 box: many overlaps.
std::vector<TPlace> ScatteredPlaces(int count, int seed);
// The standard level file "layouts/matching/NNN.layout" of the build folder.
std::string StandardLayoutPath(int level);

class MatchingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `mode` GamePlay's game, cleared, with `places` as its face-down layout.
  template <class Mode = TGameModeMatching>
  Mode& StartMode() {
    auto made = std::make_unique<Mode>();
    Mode& mode = *made;
    GamePlay.GameMode = std::move(made);
    mode.CardBackground = 1;
    mode.GameType = 3;
    mode.Clear();
    return mode;
  }
  static void SetLayout(TGameModeMatching& mode, const std::vector<TPlace>& places);
  // Gives the stock these numbers (hearts) in list order with P on the last.
  static void SetStock(TGameModeMatching& mode, const std::vector<int>& numbers);

  testsupport::TTableHarness h;
};

}  // namespace matchingtest

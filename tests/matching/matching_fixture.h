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

// One card of a hand-made game: its place, rank and suit (hearts unless said).
struct TDealt {
  int X = 0, Y = 0, Number = 1, Suit = 1;
};

// A Matching game in play, dealt by hand: the deal animation counts as over,
// the layout's cards are face up where nothing covers them, the stock holds
// the given ranks (hearts, the top card last) and the position is the
// restart snapshot. Clicks and ticks go through the harness; the bonus
// effect is read from the build's data.
class MatchingPlayTest : public MatchingTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  TScriptedMatching& Playing(const std::vector<TDealt>& layout, const std::vector<int>& stock = {});
  // A left click at (x, y): a tick with the button down, a tick with it up.
  void Click(int x, int y);
  // The press half of a click: the tick in which the click counts.
  void Press(int x, int y);
  // Clicks the two cards; the pair is made in the tick of the second press
  // (the button is released without a tick).
  void Pair(const TCard& a, const TCard& b);
  static std::vector<TDealt> Row(const std::vector<int>& numbers, int y = 300);
  TScriptedMatching* mode_ = nullptr;
};

}  // namespace matchingtest

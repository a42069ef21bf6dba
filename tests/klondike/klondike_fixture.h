#pragma once
// A Klondike game run headless through the card-table harness: the shipped
// layout, a seeded generator, input through the real click tracker, recorded
// drawing and sounds. Helpers lay out test tables and check that every card
// of the deck lies exactly once on the table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "modes/klondike/klondike.h"
#include "tests/table/table_harness.h"

namespace klondiketest {

std::string LayoutPath();
// Writes a layout of `cards` lines (all overlapping one column) into a temporary file.
std::string WriteLayout(int cards);

class KlondikeTest : public ::testing::Test {
 public:
  testsupport::TTableHarness h;
  TGameModeKlondike* mode = nullptr;
  bool checkDeck = true;  // an arranged table holds no full deck


  // Starts a new game on `layout` with the generator seeded by `seed`.
  void NewGame(const std::string& layout, int seed = 1234);
  // Runs ticks until the deal (and the fan opening) is over.
  void FinishDeal();
  // Replaces the dealt table by an arranged one: an empty tableau and stock,
  // empty foundations, every column place free; then Put and Stock entries.
  void ClearTable();
  // A tableau card at a screen position, appended (drawn on top).
  std::shared_ptr<TCard> Put(int x, int y, int suit, int number, int opened = 1, float angle = 0);
  // Covering recomputed after Put; column places occupied where cards lie.
  void Settle();
  // A stock entry appended face down; the stock top is the last one added.
  std::shared_ptr<TCard> StockEntry(int suit, int number);
  void SetFoundation(int i, int suit, int number);

  // Gestures, tick by tick through the click tracker.
  void Click(int x, int y);
  void DoubleClick(int x, int y);
  void Drag(int fromX, int fromY, int toX, int toY, int steps = 6);
  void PressD();

  // Every one of the 52 cards exactly once in the tableau, the stock or
  // under a foundation's top card; "" when so, else what is wrong.
  std::string DeckProblem() const;
  // Ticks n times, checking the deck after each tick.
  void TickChecked(int n);
  const std::vector<std::string>& Played() const { return h.Sounds.Played(); }

 protected:
  void SetUp() override;
  void TearDown() override;
};

// Tableau places on a cleared table: columns at x 120, 210, ... 660; cards
// 20 pixels apart from y 205.
constexpr int Col(int c) { return 120 + 90 * c; }
constexpr int Row(int r) { return 205 + 20 * r; }

// A dealt game whose table the test then arranges itself: the deal finished,
// every pile emptied, the sounds so far forgotten.
class ClearedTableTest : public KlondikeTest {
 protected:
  void SetUp() override {
    KlondikeTest::SetUp();
    if (IsSkipped()) return;
    FinishDeal();
    ClearTable();
    h.Sounds.ClearPlayed();
  }
};

}  // namespace klondiketest

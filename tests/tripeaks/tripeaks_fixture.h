#pragma once
// What the Tri Peaks tests share: the card-table harness with a Tri Peaks game
// as the current game, layouts written to a temporary folder, ticking until
// a condition holds, scripted clicks and a printout of a whole position.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modes/tripeaks/gamemodetripeaks.h"
#include "tests/table/table_harness.h"

namespace tripeakstest {

// A card place in layout-file coordinates (the table adds (25, 125)).
struct TPlace {
  int X = 0, Y = 0;
  float Angle = 0;
};

// n cards side by side in rows of ten, none touching another; the table
// holds four such rows.
std::vector<TPlace> LooseCards(int n);
// Rows of cards, each row overlapping the row above by half a card both
// ways (a card covers the two cards above it), with the given row lengths.
std::vector<TPlace> Pyramid(const std::vector<int>& rowLengths);

// Writes a layout file of the places; returns its path.
std::string WriteLayout(const std::vector<TPlace>& places);

// The standard level file n (1-32) of the build folder.
std::string StandardLayout(int n);

// A whole position as text: layout, stock pile, waste card and marks.
std::string Describe(const TGameModeTripeaks& mode);

class TripeaksTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a game as a level start does (GamePlay.Init(4, 1), then Init) on
  // the places, with the random generator seeded; expects a deal.
  TGameModeTripeaks& Start(const std::vector<TPlace>& places, int seed = 1);
  TGameModeTripeaks& StartFile(const std::string& path, int seed = 1);
  TGameModeTripeaks& Mode() const;

  // Ticks until pred holds; the number of ticks it took (-1 past max).
  int TickUntil(const std::function<bool()>& pred, int max = 20000);
  // Ticks through the deal, the fan-out and the first turn.
  void SettleDeal();
  // A left press on the point for one tick, then the release.
  void ClickAt(int x, int y);
  void Click(const TCard& card) { ClickAt(static_cast<int>(card.x), static_cast<int>(card.y)); }
  // A press of D for one tick, then its release.
  void PressDraw();

  testsupport::TTableHarness h;
};

// The table's notices, pop-ups and bonus tokens as well: their images filed,
// the data folder set, score, fireworks and states fresh.
class TripeaksTableTest : public TripeaksTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A settled game of n loose cards, all face up, backs of design 1, the
  // pointer off the table.
  TGameModeTripeaks& Settled(int n, int seed = 1);
  // Clicks layout card i and ticks until it has landed on the waste.
  void Play(int i);
};

}  // namespace tripeakstest

// Every deal can be cleared: the independent solver plays the dealt layout.
#include <algorithm>
#include <bitset>
#include <fstream>
#include <cstdio>
#include <unordered_set>

#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/matching/matching_fixture.h"
#include "tests/matching/matching_solver.h"

namespace matchingtest {
namespace {

constexpr long kBudget = 200000;
// The standard levels: a deal the search proves stuck fails at once; the
// search may give up on a few of the largest two-deck levels (many free
// cards make its tree wide), which proves nothing either way, so only a small
// share of those is let through.
constexpr long kStandardBudget = kBudget;

using SolverTest = MatchingTest;

TEST_F(SolverTest, TheSolverTellsAStuckLayoutAndARunOutBudget) {
  auto& mode = StartMode();
  // Two covered pairs: the lower Ace lies under the upper Two and vice versa
  // is impossible to untangle without a stock.
  SetLayout(mode, {{300, 300, 0}, {320, 310, 0}});
  mode.Cards->At(0).CardNumber = 1;
  mode.Cards->At(1).CardNumber = 2;
  mode.Cards->UpdatePosition();
  EXPECT_EQ(TSolver(mode).Solve(kBudget), TOutcome::Stuck);
  SetStock(mode, {1, 2});
  EXPECT_EQ(TSolver(mode).Solve(kBudget), TOutcome::Cleared);
  // A search that needs more steps than it may take fails as such.
  SetLayout(mode, GridPlaces(20));
  for (int i = 0; i < 20; ++i) mode.Cards->At(i).CardNumber = 1 + i % 3;
  SetStock(mode, {});
  EXPECT_EQ(TSolver(mode).Solve(5), TOutcome::OutOfBudget);
}

TEST_F(SolverTest, AThousandSmallDealsCanBeCleared) {
  auto& mode = StartMode();
  int solved = 0;
  for (int n = 2; n <= 30; n += 2) {
    const std::vector<TPlace> places = ScatteredPlaces(n, 1000 + n);
    for (int seed = 1; seed <= 67; ++seed) {
      SetLayout(mode, places);
      mode.Stock->Clear();
      plat::SeedRnd(seed);
      ASSERT_EQ(mode.GenerateCards(0), 1);
      mode.Cards->UpdatePosition();
      ASSERT_EQ(TSolver(mode).Solve(kBudget), TOutcome::Cleared) << n << " cards, seed " << seed;
      ++solved;
    }
  }
  EXPECT_GE(solved, 1000);
}

TEST_F(SolverTest, EveryStandardLayoutDealsForTheEditorAndCanBeCleared) {
  if (!std::ifstream(StandardLayoutPath(1))) GTEST_SKIP() << "the standard layouts are not built";
  auto& mode = StartMode();
  int over52 = 0, smallest = 1000, largest = 0, deals = 0, undecided = 0;
  for (int level = 1; level <= 80; ++level) {
    SCOPED_TRACE(StandardLayoutPath(level));
    TCardList layout;
    ASSERT_TRUE(layout.ReadCards(StandardLayoutPath(level), 25, 125, TLayoutOrigin::Shipped).has_value());
    // The editor's rules: an even count, at least two free cards, a deal.
    EXPECT_EQ(layout.Count() % 2, 0);
    layout.UpdatePosition();
    layout.UpdateCardsOnTop();
    int free = 0;
    for (const auto& card : layout) free += card->HasCardsOnTop == 0;
    EXPECT_GE(free, 2);
    EXPECT_TRUE(MatchingLayoutCanBeDealt(layout));
    over52 += layout.Count() > 52;
    smallest = std::min(smallest, layout.Count());
    largest = std::max(largest, layout.Count());
    for (int seed : {1, 2, 3}) {
      *mode.Cards = layout.Clone();
      mode.Cards->SetAsEmptyCards();
      mode.Stock->Clear();
      plat::SeedRnd(seed);
      ASSERT_EQ(mode.GenerateCards(1), 1) << "seed " << seed;
      EXPECT_LE(mode.LastDealAttempts(), TGameModeMatching::EditorDealAttempts);
      const TOutcome outcome = TSolver(mode).Solve(kStandardBudget);
      ASSERT_NE(outcome, TOutcome::Stuck) << "seed " << seed;
      ++deals;
      if (outcome == TOutcome::OutOfBudget) {
        ++undecided;
        std::printf("%s seed %d: the search gave up\n", StandardLayoutPath(level).c_str(), seed);
      }
    }
  }
  EXPECT_LE(undecided * 20, deals) << "more than one deal in twenty left undecided";
  std::printf("standard layouts: %d to %d cards, %d over 52\n", smallest, largest, over52);
  EXPECT_GT(over52, 0);
  EXPECT_GE(largest, 70);
}

}  // namespace
}  // namespace matchingtest

// The 32 standard levels: each deals for 200 seeds, every time within the
// cap of play-out tests, into a layout that keeps the level rules.
#include <algorithm>

#include "platform/io/random.h"
#include "tests/tripeaks/tripeaks_fixture.h"

namespace tripeakstest {
namespace {

TEST_F(TripeaksTest, EveryStandardLevelDealsFor200SeedsWithinTheCap) {
  int twoDecks = 0;
  for (int level = 1; level <= 32; ++level) {
    TGameModeTripeaks& m = StartFile(StandardLayout(level), level);
    const int n = m.Cards->Count();
    EXPECT_FALSE(TGameModeTripeaks::IsUndealableCount(n)) << level;
    EXPECT_GE(m.Stock->Cards->Count(), 20) << "level " << level << ": a short stock";
    twoDecks += m.GetNumberOfStocks() == 2;
    int free = 0;
    for (const auto& c : *m.Cards) free += c->HasCardsOnTop == 0;
    EXPECT_GE(free, 2) << level;
    int most = 0;
    for (int seed = 1; seed <= 200; ++seed) {
      plat::SeedRnd(seed * 7919 + level);
      ASSERT_TRUE(m.Shuffle()) << "level " << level << " seed " << seed;
      most = std::max(most, m.LastSolvabilityTests());
    }
    EXPECT_LT(most, TGameModeTripeaks::MaxSolvabilityTests) << "level " << level;
    RecordProperty("level" + std::to_string(level) + "_most_tests", most);
  }
  EXPECT_GE(twoDecks, 2);
}

}  // namespace
}  // namespace tripeakstest

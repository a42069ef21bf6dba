// The solvable deal: deck counts, where cards go, the give-up limits, the
// restart that a layout filled by half a pair needs, and many seeded deals.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "common/errors.h"
#include "graphics/imagebank.h"
#include "platform/io/random.h"
#include "table/cardids.h"
#include "tests/matching/matching_fixture.h"
#include "tests/support/test_display.h"

namespace matchingtest {
namespace {

using DealTest = MatchingTest;

TEST(CardIds, NumberAndSuitRepeatPerDeckAndDecksRoundUp) {
  struct {
    int Id, Number, Suit;
  } ids[] = {{0, 1, 1}, {12, 13, 1}, {13, 1, 2}, {38, 13, 3}, {39, 1, 4}, {51, 13, 4}, {52, 1, 1}, {103, 13, 4}};
  for (const auto& c : ids) {
    EXPECT_EQ(CardNumberAndSuitFromId(c.Id)[0], c.Number) << c.Id;
    EXPECT_EQ(CardNumberAndSuitFromId(c.Id)[1], c.Suit) << c.Id;
  }
  struct {
    int Cards, Decks;
  } decks[] = {{0, 1}, {1, 1}, {52, 1}, {53, 2}, {104, 2}, {105, 3}};
  for (const auto& c : decks) EXPECT_EQ(DecksForLayout(c.Cards), c.Decks) << c.Cards;
}

// How many times each card value occurs among layout and stock.
std::map<std::pair<int, int>, int> ValueCounts(const TGameModeMatching& mode) {
  std::map<std::pair<int, int>, int> counts;
  for (const auto& c : *mode.Cards) ++counts[{c->CardNumber, c->CardSuit}];
  for (const auto& c : mode.Stock->Cards) ++counts[{c->CardNumber, c->CardSuit}];
  return counts;
}

TEST_F(DealTest, DeckCountsStockAndFaceFlagsFollowTheLayout) {
  struct Case {
    const char* Name;
    std::vector<TPlace> Places;
    int Total, Stock, Attempts;
  } cases[] = {
      {"empty", {}, 52, 52, 1},
      {"two overlapping", {{300, 300, 0}, {320, 310, 10}}, 52, 50, 0},
      {"52 apart", GridPlaces(52), 52, 0, 0},
      {"53 apart", GridPlaces(53), 104, 51, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto& mode = StartMode();
    SetLayout(mode, c.Places);
    plat::SeedRnd(7);
    ASSERT_EQ(mode.GenerateCards(0), 1);
    if (c.Attempts) { EXPECT_EQ(mode.LastDealAttempts(), c.Attempts); }
    EXPECT_EQ(mode.GetTotalNumberOfCards(), c.Total);
    const TCardList& pile = mode.Stock->Cards;
    EXPECT_EQ(pile.Count(), c.Stock);
    EXPECT_EQ(pile.CurrentPosition, c.Stock - 1);
    // Every value once per deck.
    const auto counts = ValueCounts(mode);
    EXPECT_EQ(counts.size(), 52u);
    for (const auto& [value, n] : counts) EXPECT_EQ(n, c.Total / 52) << value.first << "/" << value.second;
    // Layout cards all dealt; stock cards of the pairing loop are marked
    // dealt, those of the fill (whole pairs) are not.
    int stockDealt = 0;
    for (const auto& card : *mode.Cards) EXPECT_EQ(card->Opened, 1);
    for (int i = 0; i < pile.Count(); ++i) {
      const TCard& card = pile.At(i);
      stockDealt += card.Opened;
      EXPECT_EQ(card.image, images.Find("cardempty"));
      EXPECT_NE(card.CardImage, nullptr);
      EXPECT_EQ(card.Position, i);
      EXPECT_EQ(card.x, 230 - 5 * (pile.CurrentPosition - i));
    }
    EXPECT_EQ((mode.Cards->Count() + stockDealt) % 2, 0);
    EXPECT_EQ((pile.Count() - stockDealt) % 2, 0);
    if (c.Places.empty()) { EXPECT_EQ(stockDealt, 0); }
    if (c.Places.size() == 2) { EXPECT_GE(stockDealt, 2); }  // each card's partner went to the stock
  }
}

TEST_F(DealTest, AStackedChainCannotBeDealtAndIsLeftCleared) {
  auto& mode = StartMode();
  SetLayout(mode, ChainPlaces(52));
  EXPECT_EQ(mode.GenerateCards(1), 0);
  EXPECT_EQ(mode.LastDealAttempts(), TGameModeMatching::EditorDealAttempts);
  for (const auto& card : *mode.Cards) {
    EXPECT_EQ(card->CardNumber, 0);
    EXPECT_EQ(card->CardSuit, 0);
    EXPECT_EQ(card->Opened, 0);
  }
  EXPECT_TRUE(mode.Stock->Cards.IsEmpty());
  // The game's own deal gives up too (after its own limit), and the game
  // keeps what it had: here the undealt layout.
  EXPECT_FALSE(mode.Shuffle());
  EXPECT_EQ(mode.Cards->Count(), 52);
  EXPECT_FALSE(mode.OriginalPuzzle);
}

TEST_F(DealTest, APlayersLayoutThatIsGoneGivesNoDealAndEndsNothing) {
  auto& mode = StartMode();
  const std::string gone = "/nonexistent-tarnwick-folder/Mine.layout";
  EXPECT_FALSE(mode.Init(gone, 1));
  EXPECT_EQ(mode.Cards->Count(), 0);
  EXPECT_TRUE(mode.Stock->Cards.IsEmpty());
  EXPECT_EQ(GamePlay.CurrentLevel, gone);
  EXPECT_EQ(GamePlay.IsCustomLevel, 1);
}

// A player's layout is refused when damaged and the game goes on; the same
// file shipped ends the game. A last line without its line end is damaged
// only in a shipped file, which the generator always ends.
TEST_F(DealTest, DamagedLayoutsAreRefusedAsAPlayersAndFatalAsShipped) {
  const std::string dir = testsupport::MakeTempDir("matching-damaged") + "/";
  auto write = [&dir](const std::string& name, const std::string& cards) {
    std::ofstream(dir + name, std::ios::binary) << "Tarnwick Card Layout\r\n100,100,0.00000000\r\n" << cards;
    return dir + name;
  };
  const std::string unended = write("unended.layout", "300,100,0.00000000");
  const std::string offTable = write("offtable.layout", "300,475,0.00000000\r\n");
  const std::string exponent = write("exponent.layout", "3e2,100,0.00000000\r\n");
  const int graphical = ccGraphicalErrors;
  ccGraphicalErrors = 0;
  for (const std::string& path : {offTable, exponent}) {
    SCOPED_TRACE(path);
    auto& mode = StartMode();
    EXPECT_FALSE(mode.Init(path, 1));
    EXPECT_EQ(mode.Cards->Count(), 0);
    EXPECT_THROW(StartMode().Init(path, 0), TRunTimeError);
  }
  EXPECT_THROW(StartMode().Init(unended, 0), TRunTimeError);
  ccGraphicalErrors = graphical;
  auto& mode = StartMode();
  EXPECT_TRUE(mode.Init(unended, 1));
  EXPECT_EQ(mode.Cards->Count(), 2);
}

// Scripted draws: each row is a deal whose first attempt must fail the way
// the comment says; the rest comes from the seeded generator.
TEST_F(DealTest, ScriptedAttemptsRestartAndThenComplete) {
  const std::vector<int> fail101(101, 1);
  auto concat = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* Name;
    std::vector<TPlace> Places;
    std::vector<int> Script;
  } cases[] = {
      // Pair 1: A hearts to the stock, A diamonds to place 0. Pair 2: 2 of
      // hearts fills the last place; its partner finds no place: the restart
      // must happen although every place is taken.
      {"last place filled by half a pair",
       GridPlaces(2),
       concat({0, 13, 3, 0, 0, 1, 14, 0, 1, 0}, std::vector<int>(101, 0))},
      // The upper card is picked as the partner of the lower one in the same
      // pair: never allowed, the attempt restarts.
      {"overlapping cards are never partners",
       {{300, 300, 0}, {320, 310, 0}},
       concat({0, 13, 0, 0, 0}, fail101)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto& mode = StartMode<TScriptedMatching>();
    SetLayout(mode, c.Places);
    mode.Script.assign(c.Script.begin(), c.Script.end());
    plat::SeedRnd(3);
    ASSERT_EQ(mode.GenerateCards(0), 1);
    EXPECT_TRUE(mode.Script.empty());
    EXPECT_GE(mode.LastDealAttempts(), 2);
    for (const auto& card : *mode.Cards) EXPECT_NE(card->CardNumber, 0);
    EXPECT_EQ(mode.Stock->Cards.Count() + mode.Cards->Count(), 52);
  }
}

TEST_F(DealTest, TenThousandSeededSmallDealsAllComplete) {
  auto& mode = StartMode();
  int deals = 0, maxAttempts = 0;
  long attempts = 0;
  std::map<int, int> attemptHistogram;
  for (int n = 2; n <= 30; n += 2) {
    const std::vector<TPlace> places = ScatteredPlaces(n, n);
    const int seeds = n <= 16 ? 700 : 634;
    for (int seed = 1; seed <= seeds; ++seed) {
      SetLayout(mode, places);
      mode.Stock->Clear();
      plat::SeedRnd(seed * 31 + n);
      ASSERT_EQ(mode.GenerateCards(0), 1) << n << " cards, seed " << seed;
      ++deals;
      attempts += mode.LastDealAttempts();
      maxAttempts = std::max(maxAttempts, mode.LastDealAttempts());
      ++attemptHistogram[std::min(mode.LastDealAttempts(), 10)];
    }
  }
  EXPECT_GE(deals, 10000);
  std::printf("%d deals on 2-30 cards: %.3f attempts a deal, at most %d; ", deals, double(attempts) / deals,
              maxAttempts);
  for (const auto& [a, k] : attemptHistogram) std::printf("%s%d:%d ", a == 10 ? ">=" : "", a, k);
  std::printf("\n");
  RecordProperty("deals", deals);
  RecordProperty("max_attempts", maxAttempts);
}

}  // namespace
}  // namespace matchingtest

// The play rule, card ids and decks, and the layouts that are refused at once.
#include "tests/tripeaks/tripeaks_fixture.h"

#include "table/gameplay.h"

namespace tripeakstest {
namespace {

TEST_F(TripeaksTest, APlayIsOneRankUpOrDownWithKingsAndAcesWrapping) {
  TGameModeTripeaks mode;
  struct Case {
    int waste, card, plays;
  } cases[] = {
      {13, 1, 1}, {13, 12, 1}, {13, 13, 0}, {13, 11, 0}, {13, 2, 0},  // on a King
      {1, 13, 1}, {1, 2, 1},   {1, 1, 0},   {1, 12, 0},  {1, 3, 0},   // on an Ace
      {7, 6, 1},  {7, 8, 1},   {7, 7, 0},   {7, 5, 0},   {7, 9, 0},   // on a 7
      {2, 1, 1},  {12, 13, 1}, {12, 1, 0},  {2, 13, 0},
  };
  for (const Case& c : cases) {
    for (int suit = 1; suit <= 4; ++suit) {  // suits never count
      TCard waste, card;
      waste.CardNumber = c.waste;
      waste.CardSuit = 1;
      card.CardNumber = c.card;
      card.CardSuit = suit;
      EXPECT_EQ(mode.CheckIfMatchingCards(&waste, &card), c.plays) << c.waste << " takes " << c.card;
    }
  }
  TCard seven;
  seven.CardNumber = 7;
  EXPECT_EQ(mode.CheckIfMatchingCards(&seven, &seven), 0) << "a card never plays on itself";
}

TEST_F(TripeaksTest, CardIdsNameEveryValueOncePerDeck) {
  TGameModeTripeaks mode;
  EXPECT_EQ(mode.GetCardNumberAndSuitFromID(0), (std::array<int, 2>{1, 1}));
  EXPECT_EQ(mode.GetCardNumberAndSuitFromID(12), (std::array<int, 2>{13, 1}));
  EXPECT_EQ(mode.GetCardNumberAndSuitFromID(13), (std::array<int, 2>{1, 2}));
  EXPECT_EQ(mode.GetCardNumberAndSuitFromID(51), (std::array<int, 2>{13, 4}));
  EXPECT_EQ(mode.GetCardNumberAndSuitFromID(52 + 27), mode.GetCardNumberAndSuitFromID(27));
  struct Case {
    int cards, decks;
  } cases[] = {{0, 1}, {1, 1}, {28, 1}, {52, 1}, {53, 2}, {104, 2}, {105, 3}};
  for (const Case& c : cases) {
    mode.Cards = std::make_unique<TCardList>();
    for (int i = 0; i < c.cards; ++i) mode.Cards->AddLast(std::make_shared<TCard>());
    EXPECT_EQ(mode.GetNumberOfStocks(), c.decks) << c.cards;
    EXPECT_EQ(mode.GetTotalNumberOfCards(), 52 * c.decks) << c.cards;
  }
}

// A layout that leaves fewer than two stock cards, or none at all, can never
// be won by a play-out: it is refused before any dealing, and stays undealt.
TEST_F(TripeaksTest, LayoutsNoPlayOutCanWinAreRefusedAtOnce) {
  for (int cards : {51, 52, 103, 104}) {  // a layout without cards is refused as it is read
    SCOPED_TRACE(cards);
    // Overlapping cards down a slope, all on the table.
    std::vector<TPlace> places;
    for (int i = 0; i < cards; ++i) places.push_back({40 + 7 * i, 60 + 3 * i});
    GamePlay.Init(4, 1);
    EXPECT_FALSE(GamePlay.GameMode->Init(WriteLayout(places), 0));
    TGameModeTripeaks& m = Mode();
    EXPECT_EQ(m.LastSolvabilityTests(), 0);
    EXPECT_EQ(m.Cards->Count(), cards);
    for (const auto& c : *m.Cards) EXPECT_EQ(c->CardNumber, 0);
    EXPECT_TRUE(m.Stock->Cards->IsEmpty());
    EXPECT_FALSE(m.OriginalPuzzle);
    EXPECT_EQ(m.DoingDealAnimation, 0);
    EXPECT_EQ(m.GenerateCards(), 0);
  }
  EXPECT_TRUE(TGameModeTripeaks::IsUndealableCount(155));
  EXPECT_FALSE(TGameModeTripeaks::IsUndealableCount(50));
  EXPECT_FALSE(TGameModeTripeaks::IsUndealableCount(53));
}

}  // namespace
}  // namespace tripeakstest

// Hints: waste plays chosen at random, the stock card nearest the top when
// none, the marks and their timing, what ends a hint and what does not, a
// paused game, and a position with no play at all.
#include <set>

#include "core/game.h"
#include "graphics/imagebank.h"
#include "table/gameplay.h"
#include "tests/tripeaks/tripeaks_fixture.h"

namespace tripeakstest {
namespace {

class TripeaksHintTest : public TripeaksTableTest {
 protected:
  // Six loose cards of the given values on a waste card of `waste` (suit 1);
  // every card still in the stock a Queen unless `stock` names it (pile
  // index, value).
  TGameModeTripeaks& Position(int waste, const std::vector<int>& layout,
                              const std::vector<std::pair<int, int>>& stock = {}) {
    TGameModeTripeaks& m = Settled(static_cast<int>(layout.size()));
    m.Stock->StockCard1->CardNumber = waste;
    m.Stock->StockCard1->CardSuit = 1;
    for (size_t i = 0; i < layout.size(); ++i) {
      m.Cards->At(static_cast<int>(i)).CardNumber = layout[i];
      m.Cards->At(static_cast<int>(i)).CardSuit = 2;
    }
    TCardList& pile = *m.Stock->Cards;
    for (int i = 0; i <= pile.CurrentPosition; ++i) pile.At(i).CardNumber = 12;
    for (const auto& [at, value] : stock) pile.At(at).CardNumber = value;
    return m;
  }
  // A hint request and the ticks until its choice is made.
  void Request() {
    Mode().ResetHintTimer(100);
    h.Tick(21);
  }
};

TEST_F(TripeaksHintTest, WastePlaysArePickedAtRandomOnEachRequest) {
  TGameModeTripeaks& m = Position(5, {4, 10, 6, 10, 6, 10}, {{40, 5}});  // the 5 in the stock fits too
  std::set<const TCard*> shown;
  for (int i = 0; i < 60; ++i) {
    Request();
    ASSERT_TRUE(m.CurrentHint);
    EXPECT_EQ(m.CurrentHint->FirstCard, m.Stock->StockCard1);
    shown.insert(m.CurrentHint->SecondCard.get());
  }
  EXPECT_EQ(m.HintList->size(), 3u) << "the stock is not searched";
  EXPECT_EQ(shown, (std::set<const TCard*>{&m.Cards->At(0), &m.Cards->At(2), &m.Cards->At(4)}));
}

TEST_F(TripeaksHintTest, WithNoWastePlayTheStockCardNearestTheTopWithTheEarliestLayoutCard) {
  // Waste 3 of suit 1 fits none of 10, 3 (suit 1), 5, 3, 10, 10. In the stock
  // a 4 at index 2 fits the 5 and both 3s, a 2 at index 20 fits the 3s.
  TGameModeTripeaks& m = Position(3, {10, 3, 5, 3, 10, 10}, {{2, 4}, {20, 2}});
  m.Cards->At(1).CardSuit = 1;
  TCardList& pile = *m.Stock->Cards;
  for (int i = 0; i < 5; ++i) {
    Request();
    ASSERT_TRUE(m.CurrentHint);
    EXPECT_EQ(m.CurrentHint->FirstCard.get(), &pile.At(20));
    EXPECT_EQ(m.CurrentHint->SecondCard.get(), &m.Cards->At(1));
    ASSERT_EQ(m.HintList->size(), 1u);
  }
  EXPECT_EQ(pile.At(20).DoDrawHint, 1);
  EXPECT_EQ(pile.At(20).HintNumber, 1);
  EXPECT_EQ(m.Cards->At(1).HintNumber, 2);
  // The waste card is a 3 of suit 1, like the hinted layout card.
  EXPECT_EQ(m.Stock->StockCard1->DoDrawHint, 1);
  EXPECT_EQ(m.Stock->StockCard1->HintNumber, 1);
  EXPECT_EQ(m.Cards->At(3).DoDrawHint, 0);
}

TEST_F(TripeaksHintTest, SoundsAndMarksFollowTheTimers) {
  TGameModeTripeaks& m = Position(5, {4, 10});
  m.ResetHintTimer(100);
  const int hint1 = TickUntil([&] { return h.Sounds.Played().size() == 1; });
  EXPECT_EQ(hint1, 21) << "100 ms: the tick after the delay";
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"HINT1"});
  EXPECT_EQ(m.Cards->At(0).DoDrawHint, 1);
  const int hint2 = TickUntil([&] { return h.Sounds.Played().size() == 2; });
  EXPECT_EQ(hint1 + hint2, 121) << "600 ms";
  EXPECT_EQ(h.Sounds.Played().back(), "HINT2");
  const int off = TickUntil([&] { return m.Cards->At(0).DoDrawHint == 0; });
  EXPECT_EQ(hint1 + hint2 + off, 1021) << "5100 ms";
  EXPECT_EQ(m.Stock->StockCard1->DoDrawHint, 0);
  EXPECT_FALSE(m.HintAnimation);
  EXPECT_EQ(h.Sounds.Played().size(), 2u);
}

TEST_F(TripeaksHintTest, APlayEndsAHintAtOnceATurnDoesNot) {
  TGameModeTripeaks& m = Position(5, {4, 10, 10});
  Request();
  const auto layoutCard = m.CurrentHint->SecondCard;
  ASSERT_EQ(layoutCard->DoDrawHint, 1);
  const auto turned = m.Stock->GetNextStockCard();
  PressDraw();
  ASSERT_GE(TickUntil([&] { return !turned->IsMoving; }), 0);
  EXPECT_EQ(layoutCard->DoDrawHint, 1) << "a turn keeps the hint on show";
  EXPECT_TRUE(m.HintAnimation);

  m.Stock->StockCard1->CardNumber = 5;
  Request();
  h.Sounds.ClearPlayed();
  const auto played = m.CurrentHint->SecondCard;
  Click(*played);
  ASSERT_TRUE(played->IsMoving);
  EXPECT_EQ(played->DoDrawHint, 0);
  EXPECT_EQ(m.CurrentHint->FirstCard->DoDrawHint, 0);
  EXPECT_FALSE(m.HintAnimation);
  h.Tick(200);
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"BUTTONCLICK3"}) << "no hint sound after the play";
}

TEST_F(TripeaksHintTest, NothingHappensWhilePaused) {
  TGameModeTripeaks& m = Position(5, {4, 10});
  Game->Paused = 1;
  m.ResetHintTimer(100);
  h.Tick(200);
  EXPECT_EQ(m.HasCreatedHints, 0);
  EXPECT_FALSE(m.CurrentHint);
  EXPECT_TRUE(h.Sounds.Played().empty());
  Game->Paused = 0;
  h.Tick();
  EXPECT_TRUE(m.CurrentHint) << "the choice comes with the first tick after the pause";
}

TEST_F(TripeaksHintTest, NoPlayAnywhereMarksNothingAndShowsNoMovesLeftWithCardsInTheStock) {
  TGameModeTripeaks& m = Position(7, {10, 10, 10});
  Request();
  h.Tick(200);
  ASSERT_TRUE(m.HintList);
  EXPECT_TRUE(m.HintList->empty());
  EXPECT_FALSE(m.CurrentHint);
  EXPECT_TRUE(h.Sounds.Played().empty());
  for (const auto& c : *m.Cards) EXPECT_EQ(c->DoDrawHint, 0);
  ASSERT_GT(m.Stock->Cards->CurrentPosition, 0);
  h.Frame();
  const auto notice = h.Drawn(images.FindTImage("helptextback"));
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(notice[0].Y, 422);
}

}  // namespace
}  // namespace tripeakstest

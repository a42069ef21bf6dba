// Plays: a click on a free card one rank from the waste, its flight and its
// landing; the last card; plays while a drawn card flies; no waste, no play.
#include "tests/tripeaks/tripeaks_fixture.h"

#include "table/gameplay.h"

namespace tripeakstest {
namespace {

class TripeaksPlayTest : public TripeaksTest {
 protected:
  // A settled game whose waste card is `waste` and whose layout card i is `value`.
  TGameModeTripeaks& Game(const std::vector<TPlace>& places, int waste, int i, int value) {
    TGameModeTripeaks& m = Start(places);
    SettleDeal();
    m.MarkedCard1->CardNumber = waste;
    m.Cards->At(i).CardNumber = value;
    h.Sounds.ClearPlayed();
    return m;
  }
};

TEST_F(TripeaksPlayTest, APlayedCardLandsOnTick101AndAStillCopyBecomesTheWaste) {
  // Card 1, turned, lies on card 0 alone; two more cards lie apart.
  const std::vector<TPlace> places = {{100, 60}, {137, 110, 30}, {400, 60}, {500, 60}};
  TGameModeTripeaks& m = Game(places, 9, 1, 10);
  const auto card = m.Cards->ValueAtIndex(1);
  EXPECT_FALSE(m.Cards->At(0).Opened);
  Click(*card);
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"BUTTONCLICK3"});
  ASSERT_TRUE(card->IsMoving);
  EXPECT_EQ(card->AnimationType, TGameModeTripeaks::PlayFlight);
  EXPECT_FALSE(m.MarkedCard1) << "no second play until it lands";
  EXPECT_EQ(m.ShowHelpMessage, 0);
  ASSERT_TRUE(m.UndoList);
  EXPECT_EQ(m.UndoList->size(), 1u);
  EXPECT_EQ(m.BonusCounter, 1);

  h.Tick(50);
  EXPECT_LT(card->RotationAngle, 30.0f) << "it turns upright as it flies";
  EXPECT_GT(card->RotationAngle, 0.0f);
  h.Tick(49);
  EXPECT_TRUE(m.Cards->Contains(card.get()));
  EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, 0) << "nothing is booked at the click";
  h.Tick();  // tick 100 after the click: t is still short of 1 in 32-bit steps
  EXPECT_TRUE(card->IsMoving);
  h.Tick();  // 101
  EXPECT_FALSE(m.Cards->Contains(card.get()));
  EXPECT_EQ(m.Cards->Count(), 3);
  EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, 50);
  EXPECT_EQ(m.ScorePlusX, 330);
  EXPECT_EQ(m.ScorePlusY, 70);
  const auto waste = m.Stock->StockCard1;
  ASSERT_TRUE(waste);
  EXPECT_NE(waste, card) << "the waste card is a copy";
  EXPECT_EQ(waste->CardNumber, 10);
  EXPECT_EQ(waste->RotationAngle, 0.0f);
  EXPECT_EQ(waste->IsMoving, 0);
  EXPECT_FALSE(waste->Bezier);
  EXPECT_EQ(waste->x, 330);
  EXPECT_EQ(waste->y, 70);
  EXPECT_EQ(m.MarkedCard1, waste);
  // The cards it lay on are uncovered and turn face up.
  for (const auto& c : *m.Cards) EXPECT_EQ(c->Opened, c->HasCardsOnTop ? 0 : 1);
  EXPECT_TRUE(m.Cards->At(0).Opened);
  EXPECT_TRUE(m.Cards->At(0).FlipAnimation);
}

TEST_F(TripeaksPlayTest, ClicksThatAreNoPlay) {
  TGameModeTripeaks& m = Game(Pyramid({2, 3}), 9, 4, 3);
  Click(m.Cards->At(4));  // wrong rank
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"INVALID"});
  EXPECT_FALSE(m.Cards->At(4).IsMoving);
  EXPECT_FALSE(m.MarkedCard2);
  EXPECT_TRUE(m.MarkedCard1);
  h.Sounds.ClearPlayed();
  m.Cards->At(0).CardNumber = 8;  // covered: nothing at all
  ClickAt(static_cast<int>(m.Cards->At(0).x), static_cast<int>(m.Cards->At(0).y) - 40);
  h.Tick();
  ClickAt(700, 500);  // no card
  h.Tick();
  h.MoveMouse(static_cast<int>(m.Cards->At(4).x), static_cast<int>(m.Cards->At(4).y));
  m.Cards->At(4).CardNumber = 8;
  h.PressLeft();
  h.Tick(20);  // a held button is one click, on its first tick only
  h.ReleaseLeft();
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"BUTTONCLICK3"});
  EXPECT_EQ(m.UndoList->size(), 1u);
  EXPECT_FALSE(m.Cards->At(0).IsMoving);
}

TEST_F(TripeaksPlayTest, NoWasteNoPlay) {
  TGameModeTripeaks& m = Start(LooseCards(3));
  ASSERT_GE(TickUntil([&] { return m.DealAnimationFinished == 1; }), 0);
  for (const auto& c : *m.Cards) c->CardNumber = 5;
  m.Stock->GetNextStockCard()->CardNumber = 6;
  h.Sounds.ClearPlayed();
  Click(m.Cards->At(0));  // during the fan-out: no waste card yet
  EXPECT_TRUE(h.Sounds.Played().empty());
  EXPECT_FALSE(m.Cards->At(0).IsMoving);
  SettleDeal();
  Click(m.Cards->At(0));
  ASSERT_TRUE(m.Cards->At(0).IsMoving);
  h.Sounds.ClearPlayed();
  Click(m.Cards->At(1));  // while the first flies there is nothing to play on
  EXPECT_TRUE(h.Sounds.Played().empty());
  EXPECT_FALSE(m.Cards->At(1).IsMoving);
}

TEST_F(TripeaksPlayTest, TheLastCardLeavesNoWasteAndWinsWithCardsInTheStock) {
  TGameModeTripeaks& m = Game(LooseCards(1), 4, 0, 5);
  EXPECT_EQ(m.IsGameFinished(), 0);
  Click(m.Cards->At(0));
  h.Tick(101);
  EXPECT_TRUE(m.Cards->IsEmpty());
  EXPECT_FALSE(m.Stock->StockCard1);
  EXPECT_FALSE(m.MarkedCard1);
  EXPECT_GT(m.Stock->Cards->CurrentPosition, 0);
  EXPECT_EQ(m.IsGameFinished(), 1);
}

TEST_F(TripeaksPlayTest, APlayOnTheOldWasteWhileADrawnCardFlies) {
  TGameModeTripeaks& m = Game(LooseCards(3), 9, 0, 10);
  const auto drawn = m.Stock->GetNextStockCard();
  drawn->CardNumber = 2;
  PressDraw();
  ASSERT_TRUE(drawn->IsMoving);
  h.Tick(5);
  Click(m.Cards->At(0));  // judged against the old waste, the 9
  const auto played = m.Cards->ValueAtIndex(0);
  ASSERT_TRUE(played->IsMoving);
  EXPECT_EQ(m.UndoList->size(), 1u);
  // The play's undo point lands the drawn card at once: the played card goes
  // onto it.
  EXPECT_FALSE(drawn->IsMoving);
  EXPECT_EQ(m.Stock->StockCard1, drawn);
  TickUntil([&] { return !played->IsMoving; });
  ASSERT_TRUE(m.Stock->StockCard1);
  EXPECT_EQ(m.Stock->StockCard1->CardNumber, 10);
  EXPECT_EQ(m.MarkedCard1, m.Stock->StockCard1);
  EXPECT_EQ(m.Cards->Count(), 2);
}

}  // namespace
}  // namespace tripeakstest

// Undo and restart: whole positions taken back, the points charged, restarts
// that repeat the deal, and the win with the stock still full.
#include "tests/tripeaks/tripeaks_fixture.h"

#include "table/gameplay.h"

namespace tripeakstest {
namespace {

// A position without the marks, which name card objects.
std::string Table(const std::string& described) { return described.substr(0, described.find("marks")); }

class TripeaksUndoTest : public TripeaksTest {
 protected:
  void DrawAndLand(TGameModeTripeaks& m, int times) {
    for (int i = 0; i < times; ++i) {
      const auto top = m.Stock->GetNextStockCard();
      PressDraw();
      TickUntil([&] { return !top->IsMoving; });
    }
  }
};

// No undo snapshot holds a card in flight: a turn made while a played card
// flies lands it first (the turned card lies on it); a play on the turned
// card is then undone for exactly its sixty, the turned card the waste again.
TEST_F(TripeaksUndoTest, AnUndoAfterAQuickTurnAndPlayCostsExactlyItsPenaltyAndLeavesTheTurnedCard) {
  TGameModeTripeaks& m = Start(LooseCards(5));
  SettleDeal();
  h.Tick(100);
  GamePlay.Score = GamePlay.ScoreAdder = 0;
  m.MarkedCard1->CardNumber = 2;  // the waste
  const auto first = m.Cards->ValueAtIndex(4), second = m.Cards->ValueAtIndex(3);
  first->CardNumber = 3;   // plays on the waste
  second->CardNumber = 7;  // plays on the next stock card
  const auto turned = m.Stock->GetNextStockCard();
  turned->CardNumber = 8;
  Click(*first);
  ASSERT_TRUE(first->IsMoving);
  h.Tick(5);
  PressDraw();
  TickUntil([&] { return !turned->IsMoving; });
  ASSERT_EQ(m.MarkedCard1, turned);
  Click(*second);
  ASSERT_TRUE(second->IsMoving);
  h.Tick(300);
  ASSERT_EQ(GamePlay.ScoreAdder, 0);
  ASSERT_EQ(GamePlay.Score, 100);
  ASSERT_EQ(m.Stock->StockCard1->CardNumber, 7);

  m.Undo();
  h.Tick(300);
  EXPECT_EQ(GamePlay.Score, 100 - 60);
  ASSERT_TRUE(m.Stock->StockCard1);
  EXPECT_EQ(m.Stock->StockCard1->CardNumber, 8) << "the turned card is the waste again";
  EXPECT_EQ(m.MarkedCard1, m.Stock->StockCard1);
  EXPECT_EQ(m.Cards->Count(), 4) << "the second play is back, the first stays played";
}

TEST_F(TripeaksUndoTest, UndoTakesBackThePlayAndTheDrawsAfterItForSixty) {
  TGameModeTripeaks& m = Start(LooseCards(5));
  SettleDeal();
  const int cp = m.Stock->Cards->CurrentPosition;
  DrawAndLand(m, 3);
  ASSERT_EQ(m.Stock->Cards->CurrentPosition, cp - 3);
  m.MarkedCard1->CardNumber = 2;
  m.Cards->At(4).CardNumber = 3;
  const std::string beforePlay = Describe(m);
  const auto waste = m.Stock->StockCard1;
  Click(m.Cards->At(4));
  h.Tick(150);
  ASSERT_EQ(m.Cards->Count(), 4);
  DrawAndLand(m, 2);
  h.Tick(100);
  EXPECT_EQ(GamePlay.Score, 50);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);

  m.Undo();
  EXPECT_EQ(m.Cards->Count(), 5);
  EXPECT_EQ(m.Cards->At(4).CardNumber, 3);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, cp - 3) << "the three draws before the play stay";
  ASSERT_TRUE(m.Stock->StockCard1);
  EXPECT_NE(m.Stock->StockCard1, waste) << "a copy of its own";
  EXPECT_EQ(m.Stock->StockCard1->CardNumber, 2);
  EXPECT_EQ(m.MarkedCard1, m.Stock->StockCard1);
  EXPECT_EQ(m.Stock->GameMode, &m);
  EXPECT_EQ(GamePlay.ScoreAdder, -60);
  EXPECT_EQ(m.ScorePoints, -60);
  EXPECT_EQ(m.UndoList->size(), 0u);
  // The position is the one before the play, card for card.
  EXPECT_EQ(Table(Describe(m)), Table(beforePlay));

  m.Undo();  // nothing left: no cost
  EXPECT_EQ(GamePlay.ScoreAdder, -60);
  h.Tick(100);
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
}

TEST_F(TripeaksUndoTest, AnUndoDuringTheFlightNeverCreditsThePlay) {
  TGameModeTripeaks& m = Start(LooseCards(5));
  SettleDeal();
  m.MarkedCard1->CardNumber = 2;
  m.Cards->At(4).CardNumber = 1;
  Click(m.Cards->At(4));
  h.Tick(40);
  m.Undo();
  EXPECT_EQ(m.Cards->Count(), 5);
  EXPECT_FALSE(m.Cards->At(4).IsMoving);
  EXPECT_EQ(m.Cards->At(4).x, 40 + 4 * 74 + 25);
  for (int i = 0; i < 300; ++i) {
    h.Tick();
    ASSERT_LE(GamePlay.Score, 0);
  }
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
  EXPECT_EQ(m.MarkedCard1->CardNumber, 2);
}

TEST_F(TripeaksUndoTest, UndoOfABonusPlayChargesOneHundredTen) {
  TGameModeTripeaks& m = Start(LooseCards(5));
  SettleDeal();
  m.BonusCounter = 4;
  m.MarkedCard1->CardNumber = 2;
  m.Cards->At(4).CardNumber = 1;
  Click(m.Cards->At(4));
  EXPECT_EQ(m.UndoList->back()->BonusMatch, 1);
  m.Undo();
  EXPECT_EQ(GamePlay.ScoreAdder, -110);
  EXPECT_EQ(m.BonusCounter, 0) << "an undo ends the streak";
}

TEST_F(TripeaksUndoTest, ThreeRestartsRepeatTheDealtPosition) {
  TGameModeTripeaks& m = StartFile(StandardLayout(1));
  SettleDeal();
  std::vector<std::string> restarts;
  for (int round = 0; round < 3; ++round) {
    DrawAndLand(m, 2);
    for (const auto& c : *m.Cards)
      if (!c->HasCardsOnTop) {
        m.MarkedCard1->CardNumber = c->CardNumber == 13 ? 12 : c->CardNumber + 1;
        Click(*c);
        break;
      }
    h.Tick(150);
    m.Reset();
    EXPECT_FALSE(m.UndoList);
    EXPECT_EQ(m.DoingDealAnimation, 1);
    EXPECT_EQ(m.ShowHelpMessage, 1);
    EXPECT_EQ(m.Stock->GameMode, &m);
    restarts.push_back(Table(Describe(m)));
    SettleDeal();
    restarts.back() += Table(Describe(m));
  }
  EXPECT_EQ(restarts[0], restarts[1]);
  EXPECT_EQ(restarts[1], restarts[2]);
}

// A play made while a drawn card flies lands that card before its undo point
// is taken: the undo brings back the drawn card at rest as the waste card,
// with nothing left to land.
TEST_F(TripeaksUndoTest, ASnapshotTakenDuringADrawHoldsTheDrawnCardLanded) {
  TGameModeTripeaks& m = Start(LooseCards(5));
  SettleDeal();
  const int cp = m.Stock->Cards->CurrentPosition;
  m.MarkedCard1->CardNumber = 2;
  m.Cards->At(4).CardNumber = 1;
  const auto drawn = m.Stock->GetNextStockCard();
  const int drawnNumber = drawn->CardNumber;
  PressDraw();
  h.Tick(3);
  ASSERT_TRUE(drawn->IsMoving);
  Click(m.Cards->At(4));
  EXPECT_FALSE(drawn->IsMoving) << "landed for the undo point";
  h.Tick(150);  // the played card has landed
  ASSERT_EQ(m.Cards->Count(), 4);

  m.Undo();
  const auto restored = m.Stock->Cards->ValueAtIndex(cp);
  EXPECT_FALSE(restored->IsMoving);
  EXPECT_FALSE(restored->Bezier);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, cp - 1);
  ASSERT_TRUE(m.Stock->StockCard1);
  EXPECT_EQ(m.Stock->StockCard1->CardNumber, drawnNumber);
  EXPECT_EQ(m.MarkedCard1, m.Stock->StockCard1);
  EXPECT_EQ(m.Stock->StockCard1->x, 330);
  h.Tick(150);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, cp - 1) << "nothing lands again";
  EXPECT_EQ(m.Stock->StockCard1->CardNumber, drawnNumber);
}

// Built by hand: an empty layout is refused before dealing.
TEST_F(TripeaksUndoTest, AnEmptyLayoutWithTheStockFullIsWon) {
  TGameModeTripeaks& m = Start(LooseCards(1));
  m.Cards->Clear();
  m.StartDealAnimation();
  h.Tick();
  EXPECT_EQ(m.DealAnimationFinished, 1) << "the deal of no card ends at once";
  EXPECT_TRUE(m.Stock->Cards->At(0).IsMoving) << "and the fan-out starts";
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, 50);
  EXPECT_EQ(m.IsGameFinished(), 1);
  m.BonusList.push_back(std::make_unique<TTripeaksBonus>());
  EXPECT_EQ(m.IsGameFinished(), 0) << "not while a bonus token flies";
}

}  // namespace
}  // namespace tripeakstest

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

// A play made while a drawn card flies takes a snapshot with that card in
// flight: the undo puts it back in flight on the same path, and it lands again.
TEST_F(TripeaksUndoTest, ASnapshotTakenDuringADrawRestoresTheCardInFlight) {
  TGameModeTripeaks& m = Start(LooseCards(5));
  SettleDeal();
  const int cp = m.Stock->Cards->CurrentPosition;
  m.MarkedCard1->CardNumber = 2;
  m.Cards->At(4).CardNumber = 1;
  const auto drawn = m.Stock->GetNextStockCard();
  PressDraw();
  h.Tick(3);
  Click(m.Cards->At(4));
  const auto path = drawn->Bezier;
  ASSERT_TRUE(path);
  h.Tick(150);  // both have landed
  ASSERT_EQ(m.Cards->Count(), 4);
  ASSERT_FLOAT_EQ(path->t, 1.0f);

  m.Undo();
  const auto restored = m.Stock->Cards->ValueAtIndex(cp);
  ASSERT_TRUE(restored->IsMoving);
  EXPECT_EQ(restored->Bezier, path) << "the same path object";
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, cp);
  EXPECT_EQ(m.MarkedCard1->CardNumber, 2) << "the old waste card until it lands";
  h.Tick();
  EXPECT_FALSE(restored->IsMoving);
  EXPECT_EQ(m.Stock->StockCard1, restored);
  EXPECT_EQ(m.MarkedCard1, restored);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, cp - 1);
  EXPECT_EQ(restored->x, 330);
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

// Undo by snapshots, and the faults the table had around it: flights caught
// in a snapshot, a table replaced under a drag or a flight, the stock key
// during a drag, stale indices after a double click.
#include "graphics/imagebank.h"
#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"

namespace klondiketest {
namespace {

constexpr int Col(int c) { return 120 + 90 * c; }
constexpr int Row(int r) { return 205 + 20 * r; }

class UndoTest : public KlondikeTest {
 protected:
  void SetUp() override {
    KlondikeTest::SetUp();
    if (IsSkipped()) return;
    FinishDeal();
  }
  size_t Undos() const { return mode->UndoList ? mode->UndoList->size() : 0; }
  void Rest() {
    for (int n = 0; n < 500 && (mode->IsDraggingCardsMoving || mode->Stock->AnyFlight()); ++n) TickChecked(1);
  }
  void CountScore() { TickChecked(120); }
  // An arranged table holding all 52 cards: the four suits up to the six on
  // the foundations, the sevens to the Queens in the stock, the Kings and
  // a few low cards in the tableau, so the deck check keeps running.
  void FullArrangedTable() {
    ClearTable();
    checkDeck = true;
    SetFoundation(0, 1, 5);  // hearts to five
    SetFoundation(1, 2, 6);
    SetFoundation(2, 3, 6);
    SetFoundation(3, 4, 6);
    for (int suit = 1; suit <= 4; ++suit)
      for (int n = 7; n <= 12; ++n) StockEntry(suit, n);
    Put(Col(0), Row(0), 1, 13, 0);  // K hearts face down
    Put(Col(0), Row(1), 1, 6);      // six of hearts on it
    Put(Col(1), Row(0), 2, 13);
    Put(Col(2), Row(0), 3, 13);
    Put(Col(3), Row(0), 4, 13);
    Settle();
  }
};

TEST_F(UndoTest, NothingToUndoAfterADealOrARestart) {
  mode->Undo();
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
  EXPECT_EQ(mode->ScoreAnimation, nullptr);
  mode->AddUndo(-20);
  mode->Reset();
  FinishDeal();
  mode->Undo();
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
}

TEST_F(UndoTest, FoundationMoveTakenBackCostsSixtyAndRestoresTheFaceDownCard) {
  FullArrangedTable();
  GamePlay.Score = 30;
  DoubleClick(Col(0), Row(1));  // six of hearts home
  Rest();
  CountScore();
  EXPECT_EQ(GamePlay.Score, 80);
  EXPECT_EQ(mode->Cards.At(0).Opened, 1) << "the King beneath turned up";
  mode->Undo();
  EXPECT_EQ(mode->ScorePoints, -60);
  h.Frame();
  EXPECT_EQ(h.Drawn(images.FindTImage("scoreminus1")).size(), 1u);
  CountScore();
  EXPECT_EQ(GamePlay.Score, 20);
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 5);
  EXPECT_EQ(mode->Cards.At(0).Opened, 0) << "face down again";
  EXPECT_EQ(mode->Cards.Count(), 5);
  // At 20, another -60 stops at 0.
  mode->AddUndo(-60);
  mode->Undo();
  CountScore();
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
}

TEST_F(UndoTest, TableauMoveTakenBackCostsTwentyAndFreesTheColumnAgain) {
  ClearTable();
  Put(Col(1), Row(0), 3, 13);
  Put(Col(2), Row(0), 1, 12);
  Settle();
  GamePlay.Score = 100;
  Drag(Col(1), Row(0) + 10, Col(0), Row(0) + 10);  // King into the free first column
  Drag(Col(2), Row(0) + 10, Col(0), Row(0) + 40);  // the Queen onto it
  ASSERT_EQ(Undos(), 2u);
  mode->Undo();
  EXPECT_EQ(mode->ScorePoints, -20);
  h.Frame();
  EXPECT_EQ(h.Drawn(images.FindTImage("scoreminus2")).size(), 1u);
  mode->Undo();  // two in a row
  CountScore();
  EXPECT_EQ(GamePlay.Score, 60);
  EXPECT_EQ(mode->EmptyColumnCard[0]->HasCardsOnTop, 0) << "free again";
  EXPECT_EQ(mode->EmptyColumnCard[1]->HasCardsOnTop, 1);
  EXPECT_FLOAT_EQ(mode->Cards.At(0).x, Col(1));
  mode->Undo();
  EXPECT_EQ(Undos(), 0u);
}

TEST_F(UndoTest, StockTurnsSinceTheLastMoveAreTakenBackWithIt) {
  FullArrangedTable();
  for (int i = 0; i < 3; ++i) {
    PressD();
    Rest();
  }
  Drag(Col(0), Row(1), Col(5), Row(2));  // a refused drop records nothing
  Rest();
  DoubleClick(Col(0), Row(1));
  Rest();
  const int cp = mode->Stock->Cards.CurrentPosition;
  for (int i = 0; i < 2; ++i) {
    PressD();
    Rest();
  }
  mode->Undo();
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, cp);
  EXPECT_EQ(mode->Stock->StockCardTop->ToString(), mode->Stock->Cards.At(cp + 1).ToString());
  EXPECT_EQ(mode->Stock->GameMode, mode);
}

// ---- Faults mended ----

TEST_F(UndoTest, DoubleClickedCardIsRenumberedAtOnce) {
  ClearTable();
  Put(Col(0), Row(0), 1, 1);
  Put(Col(1), Row(0), 3, 9);
  Put(Col(1), Row(1), 2, 8);
  Settle();
  DoubleClick(Col(0), Row(0));
  ASSERT_EQ(mode->Cards.Last()->ToString(), "H1");
  for (int i = 0; i < mode->Cards.Count(); ++i) EXPECT_EQ(mode->Cards.At(i).Position, i);
  // The nine still finds the eight lying on it.
  EXPECT_EQ(mode->Cards.At(0).GetAllCardsOnTop().Count(), 1);
}

TEST_F(UndoTest, NoSnapshotHoldsACardInFlight) {
  FullArrangedTable();
  // Two foundation moves in a row: the first card is still flying when the
  // second records its entry, and lands first.
  SetFoundation(1, 2, 12);  // takes the King of diamonds...
  checkDeck = false;        // ...whose Queen is now counted twice
  DoubleClick(Col(0), Row(1));
  auto six = mode->Cards.Last();
  ASSERT_EQ(six->IsMoving, 1);
  DoubleClick(Col(1), Row(0));
  EXPECT_EQ(six->IsMoving, 0);
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 6) << "landed with its effects";
  for (const auto& entry : *mode->UndoList)
    for (const auto& card : entry->Cards) EXPECT_EQ(card->IsMoving, 0);
  Rest();
  mode->Undo();  // takes back the King only
  Rest();
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 6);
  EXPECT_EQ(mode->Foundation[1]->CardNumber, 12);
  EXPECT_EQ(mode->Cards.Count(), 4);
}

TEST_F(UndoTest, UndoDuringAFlyBackEndsTheFlightAndTheNextDragWorks) {
  ClearTable();
  Put(Col(0), Row(0), 3, 13);
  Put(Col(3), Row(0), 1, 5);
  Settle();
  Drag(Col(0), Row(0), Col(1), Row(0));  // the King into the free second column
  Rest();
  ASSERT_EQ(Undos(), 1u);
  Drag(Col(1), Row(0), 500, 500);  // refused: flies back
  ASSERT_EQ(mode->IsDraggingCardsMoving, 1);
  mode->Undo();
  EXPECT_EQ(mode->IsDraggingCardsMoving, 0);
  EXPECT_EQ(mode->DraggingCards, nullptr);
  EXPECT_EQ(mode->HoldingMouseDown, 0);
  Drag(Col(0), Row(0), Col(1), Row(0));
  EXPECT_FLOAT_EQ(mode->Cards.Last()->x, Col(1)) << "a card can be picked up again";
}

TEST_F(UndoTest, StockKeyDoesNothingWhileTheWasteTopIsDragged) {
  FullArrangedTable();
  PressD();
  Rest();
  const int cp = mode->Stock->Cards.CurrentPosition;
  h.MoveMouse(330, 70);
  TickChecked(1);
  h.PressLeft();
  TickChecked(1);
  for (int i = 1; i <= 5; ++i) {
    h.MoveMouse(330 + 10 * i, 70 + 30 * i);
    TickChecked(1);
  }
  ASSERT_NE(mode->DraggingCards, nullptr);
  PressD();
  PressD();
  h.MoveMouse(Col(1), Row(0) + 30);  // the Queen of clubs onto the King of diamonds
  TickChecked(1);
  h.ReleaseLeft();
  TickChecked(1);
  Rest();
  ASSERT_EQ(mode->Cards.Last()->ToString(), "C12");
  // The emptied waste took the stock top at once; the presses made during
  // the drag turned nothing.
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, cp - 1);
  PressD();  // a press after the drag turns as usual
  Rest();
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, cp - 2);
  EXPECT_EQ(DeckProblem(), "");
}

TEST_F(UndoTest, UndoDuringADoubleClickFlightGivesNoFiftyAndChargesSixty) {
  FullArrangedTable();
  GamePlay.Score = 100;
  DoubleClick(Col(0), Row(1));
  TickChecked(20);
  ASSERT_EQ(mode->Cards.Last()->IsMoving, 1);
  mode->Undo();
  Rest();
  CountScore();
  EXPECT_EQ(GamePlay.Score, 40);
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 5);
  EXPECT_EQ(mode->Cards.At(1).ToString(), "H6");
  EXPECT_EQ(mode->Cards.At(1).IsMoving, 0);
  EXPECT_FLOAT_EQ(mode->Cards.At(1).y, Row(1));
}

TEST_F(UndoTest, PendingPointsCarryIntoARestartedGame) {
  GamePlay.ScoreAdder = 40;
  GamePlay.Score = 300;
  mode->Reset();
  EXPECT_EQ(GamePlay.Score, 0);
  FinishDeal();
  EXPECT_EQ(GamePlay.Score, 40);
}

}  // namespace
}  // namespace klondiketest

// The auto-complete: when it is offered, what its start scores, the order
// and places of its flights, the four Kings at its end, and the table left
// alone while it runs.
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"

namespace klondiketest {
namespace {

using AutoCompleteTest = ClearedTableTest;

TEST_F(AutoCompleteTest, OfferedOnceTheMoveTurningTheLastFaceDownCardIsMade) {
  Put(Col(0), Row(0), 2, 4, 0);
  Put(Col(0), Row(1), 3, 9);
  Put(Col(1), Row(0), 1, 10);
  Settle();
  mode->CheckAutoComplete();
  EXPECT_FALSE(mode->HasAutoCompleteButton());
  Drag(Col(0), Row(1), Col(1), Row(0) + 30);
  EXPECT_EQ(mode->Cards.At(0).Opened, 1);
  EXPECT_TRUE(mode->HasAutoCompleteButton());
  // Taking the move back restores the face-down card and removes the offer.
  mode->Undo();
  EXPECT_FALSE(mode->HasAutoCompleteButton());
}

TEST_F(AutoCompleteTest, StartScoresTheStockAtOnceAndShowsTheRefusedPicture) {
  Put(Col(0), Row(0), 1, 13);
  Settle();
  for (int i = 0; i < 10; ++i) StockEntry(2, i + 1);
  mode->StartAutoCompleteAnimation();
  EXPECT_EQ(GamePlay.ScoreAdder, 500);
  EXPECT_TRUE(mode->IsBusy());
  h.Frame();
  EXPECT_EQ(h.Drawn(CardDeniedImage.get()).size(), 1u);
}

TEST_F(AutoCompleteTest, TwelveCardsFlyToTheFourPlacesInTurnThenTheKingsShow) {
  std::vector<std::shared_ptr<TCard>> cards;
  for (int i = 0; i < 12; ++i) cards.push_back(Put(Col(i % 7), Row(i / 7), 1 + i % 4, 1 + i));
  Settle();
  mode->StartAutoCompleteAnimation();
  const int expectedX[] = {460, 550, 640, 730};
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    TCard& flying = *cards[static_cast<size_t>(11 - k)];  // the last entry first
    h.Sounds.ClearPlayed();
    const int before = GamePlay.Score + GamePlay.ScoreAdder;
    TickChecked(1);
    ASSERT_EQ(flying.IsMoving, 1);
    TickChecked(24);  // lands on its 25th tick
    EXPECT_EQ(flying.IsMoving, 0);
    EXPECT_FLOAT_EQ(flying.x, expectedX[k % 4]);
    EXPECT_FLOAT_EQ(flying.y, 70);
    EXPECT_EQ(Played(), std::vector<std::string>{"BUTTONCLICK3"});
    EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, before + 50);
  }
  EXPECT_TRUE(mode->IsBusy());
  TickChecked(1);
  EXPECT_FALSE(mode->IsBusy());
  EXPECT_EQ(mode->Cards.Count(), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mode->Foundation[static_cast<size_t>(i)]->CardNumber, 13);
    EXPECT_EQ(mode->Foundation[static_cast<size_t>(i)]->CardSuit, i + 1);
  }
  EXPECT_EQ(mode->IsGameFinished(), 1);
  EXPECT_FALSE(mode->HasAutoCompleteButton());
}

TEST_F(AutoCompleteTest, EmptyTableauEndsOnTheNextTick) {
  StockEntry(3, 4);
  mode->CheckAutoComplete();
  ASSERT_TRUE(mode->HasAutoCompleteButton()) << "an empty tableau counts as all face up";
  mode->StartAutoCompleteAnimation();
  TickChecked(1);
  EXPECT_FALSE(mode->IsBusy());
  EXPECT_EQ(mode->IsGameFinished(), 1);
  EXPECT_EQ(GamePlay.Score + GamePlay.ScoreAdder, 50);
}

TEST_F(AutoCompleteTest, WhileItRunsUndoDoesNothingAndARestartEndsIt) {
  for (int i = 0; i < 5; ++i) Put(Col(i), Row(0), 1, 9 + i);
  Settle();
  mode->AddUndo(-20);
  mode->StartAutoCompleteAnimation();
  TickChecked(30);
  mode->Undo();
  EXPECT_EQ(mode->UndoList->size(), 1u) << "nothing taken back";
  EXPECT_EQ(mode->Cards.Count(), 5);
  mode->Reset();  // the table the flights address is gone: the flights end
  EXPECT_FALSE(mode->IsBusy());
  FinishDeal();
  for (int i = 0; i < 4; ++i) EXPECT_NE(mode->Foundation[static_cast<size_t>(i)]->CardNumber, 13);
  EXPECT_EQ(mode->Cards.Count(), 28);
}

}  // namespace
}  // namespace klondiketest

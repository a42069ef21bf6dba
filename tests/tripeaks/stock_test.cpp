// The stock: the fan-out and the automatic first turn, turns by click and by
// D, and stocks of no card and of one.
#include "tests/tripeaks/tripeaks_fixture.h"

#include "table/gameplay.h"

namespace tripeakstest {
namespace {

// Records what a turn has done by the time it ends the streak.
class TSpyMode : public TGameModeTripeaks {
 public:
  int EndBonusCalls = 0;
  bool TopFlyingAtEndBonus = false;
  size_t SoundsAtEndBonus = 0;
  testsupport::TRecordingSounds* Sounds = nullptr;
  int EndBonus() override {
    ++EndBonusCalls;
    const auto top = Stock->GetNextStockCard();
    TopFlyingAtEndBonus = top && top->IsMoving;
    SoundsAtEndBonus = Sounds ? Sounds->Played().size() : 0;
    return TGameModeTripeaks::EndBonus();
  }
};

class TripeaksStockTest : public TripeaksTest {
 protected:
  void SetUp() override {
    TripeaksTest::SetUp();
    TGamePlay::RegisterGameMode(4, [] { return std::make_unique<TSpyMode>(); });
  }
  TSpyMode& Spy() { return dynamic_cast<TSpyMode&>(Mode()); }
  // Ticks through the layout deal, up to the tick that starts the fan-out.
  void DealLayout() {
    ASSERT_GE(TickUntil([&] { return Mode().DealAnimationFinished == 1; }), 0);
  }
};

TEST_F(TripeaksStockTest, TheFanOutTakes72TicksAndTheFirstTurn67MoreSilently) {
  TGameModeTripeaks& m = Start(LooseCards(28));
  Spy().Sounds = &h.Sounds;
  DealLayout();
  h.Sounds.ClearPlayed();
  TCardList& stock = *m.Stock->Cards;
  ASSERT_EQ(stock.Count(), 24);
  const auto top = stock.ValueAtIndex(23);
  const auto card0 = stock.ValueAtIndex(0);
  EXPECT_EQ(card0->AnimationType, TTripeaksStock::FirstFanFlight);
  EXPECT_EQ(stock.At(5).AnimationType, TTripeaksStock::FanFlight);
  EXPECT_EQ(card0->x, 115) << "the fan is laid out before it flies";
  m.BonusCounter = 3;

  h.Tick(71);
  EXPECT_TRUE(card0->IsMoving);
  EXPECT_NE(top->AnimationType, TTripeaksStock::TurnFlight);
  h.Tick();  // 72: the fan lands, and the top card takes its first step to the waste
  EXPECT_FALSE(card0->IsMoving);
  EXPECT_EQ(top->AnimationType, TTripeaksStock::TurnFlight);
  ASSERT_TRUE(top->IsMoving);
  EXPECT_FLOAT_EQ(top->Bezier->t, TTripeaksStock::TurnSpeed);
  // The fan stands as after any other turn: the next card at the stock place.
  EXPECT_EQ(stock.At(22).x, 230);
  EXPECT_EQ(card0->x, 120);

  h.Tick(65);
  EXPECT_TRUE(top->IsMoving);
  EXPECT_FALSE(m.Stock->StockCard1);
  h.Tick();  // the 67th step lands it
  EXPECT_FALSE(top->IsMoving);
  EXPECT_EQ(m.Stock->StockCard1, top);
  EXPECT_EQ(top->x, 330);
  EXPECT_EQ(top->y, 70);
  EXPECT_EQ(stock.CurrentPosition, 22);
  EXPECT_EQ(m.MarkedCard1, top);
  EXPECT_TRUE(h.Sounds.Played().empty()) << "the automatic turn makes no sound";
  EXPECT_EQ(Spy().EndBonusCalls, 0);
  EXPECT_EQ(m.BonusCounter, 3) << "and ends no streak";
}

TEST_F(TripeaksStockTest, ATurnEndsTheStreakThenFliesThenSwishes) {
  TGameModeTripeaks& m = Start(LooseCards(28));
  Spy().Sounds = &h.Sounds;
  SettleDeal();
  h.Sounds.ClearPlayed();
  m.BonusCounter = 4;
  const auto top = m.Stock->GetNextStockCard();
  Click(*top);
  EXPECT_EQ(Spy().EndBonusCalls, 1);
  EXPECT_FALSE(Spy().TopFlyingAtEndBonus) << "the streak ends before the flight starts";
  EXPECT_EQ(Spy().SoundsAtEndBonus, 0u) << "and before the swish";
  EXPECT_TRUE(top->IsMoving);
  EXPECT_EQ(top->AnimationType, TTripeaksStock::TurnFlight);
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"SWISH"});
  EXPECT_EQ(m.BonusCounter, 0);
  EXPECT_EQ(m.UndoList, std::nullopt) << "a turn makes no undo entry";
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
}

TEST_F(TripeaksStockTest, DuringAFlightDWaitsAndAClickIsIgnored) {
  TGameModeTripeaks& m = Start(LooseCards(28));
  SettleDeal();
  TCardList& stock = *m.Stock->Cards;
  const int cp = stock.CurrentPosition;
  PressDraw();
  const auto first = stock.ValueAtIndex(cp);
  ASSERT_TRUE(first->IsMoving);
  PressDraw();  // stays pending
  h.Tick(10);
  Click(stock.At(cp - 1));  // the next card, already at the stock place: ignored
  EXPECT_FALSE(stock.At(cp - 1).IsMoving);
  // The first lands on its 67th step, and in that same tick, once it has
  // landed, the pending D turns the next card.
  const int landed = TickUntil([&] { return !first->IsMoving; });
  EXPECT_EQ(landed + 12, 67);
  EXPECT_EQ(m.Stock->StockCard1, first);
  EXPECT_TRUE(stock.At(cp - 1).IsMoving);
  TickUntil([&] { return !stock.At(cp - 1).IsMoving; });
  h.Tick(5);
  EXPECT_EQ(stock.CurrentPosition, cp - 2) << "the ignored click turned nothing";
  EXPECT_EQ(m.Stock->StockCard1, stock.ValueAtIndex(cp - 1));
}

TEST_F(TripeaksStockTest, AStockOfNoCardTurnsNothingAndOneOfOneIsTurnedByTheFanOut) {
  {
    TGameModeTripeaks& m = Start(LooseCards(28));
    m.Stock->Cards->Clear();
    m.Stock->Cards->CurrentPosition = -1;
    DealLayout();
    h.Sounds.ClearPlayed();
    h.Tick(200);
    PressDraw();
    h.Tick(100);
    EXPECT_FALSE(m.Stock->StockCard1);
    EXPECT_FALSE(m.MarkedCard1);
    EXPECT_TRUE(h.Sounds.Played().empty());
    EXPECT_EQ(Spy().EndBonusCalls, 0);
  }
  {
    TGameModeTripeaks& m = Start(LooseCards(28));
    TCardList& stock = *m.Stock->Cards;
    while (stock.Count() > 1) stock.Remove(&stock.At(stock.Count() - 1));
    stock.CurrentPosition = 0;
    stock.UpdateLocation();
    const auto only = stock.ValueAtIndex(0);
    DealLayout();
    h.Tick(72);
    EXPECT_EQ(only->AnimationType, TTripeaksStock::TurnFlight);
    EXPECT_TRUE(only->IsMoving);
    EXPECT_FLOAT_EQ(only->Bezier->t, 0.0f) << "card 0 turns itself after its own step";
    h.Tick(66);
    EXPECT_TRUE(only->IsMoving);
    h.Tick();
    EXPECT_EQ(m.Stock->StockCard1, only);
    EXPECT_EQ(stock.CurrentPosition, -1);
    PressDraw();
    h.Tick(100);
    EXPECT_EQ(m.Stock->StockCard1, only) << "no recycling";
    EXPECT_EQ(Spy().EndBonusCalls, 0);
  }
}

// D pressed while the layout is dealt does nothing, then or after the
// fan-out and its own first turn.
TEST_F(TripeaksStockTest, DPressedDuringTheDealIsUsedUp) {
  TGameModeTripeaks& m = Start(LooseCards(28));
  h.Tick(10);
  ASSERT_EQ(m.DealAnimationFinished, 0);
  PressDraw();
  SettleDeal();
  h.Tick(200);
  const TCardList& stock = *m.Stock->Cards;
  EXPECT_EQ(stock.CurrentPosition, stock.Count() - 2) << "only the fan-out's own turn";
  for (const auto& card : stock) EXPECT_FALSE(card->IsMoving);
}

// D on a stock with no card left to turn is used up: when an undo brings
// stock cards back, nothing turns by itself (which would end a streak).
TEST_F(TripeaksStockTest, DOnAnEmptyStockIsUsedUpNotKeptForAnUndo) {
  TGameModeTripeaks& m = Start(LooseCards(28));
  SettleDeal();
  TCardList& stock = *m.Stock->Cards;
  m.AddUndo(TGameModeTripeaks::UndoPoints);
  const int cp = stock.CurrentPosition;
  ASSERT_GT(cp, 0);
  stock.CurrentPosition = -1;  // every card turned
  PressDraw();
  h.Tick(5);
  m.Undo();
  ASSERT_EQ(m.Stock->Cards->CurrentPosition, cp);
  const int ends = Spy().EndBonusCalls;
  h.Tick(100);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, cp);
  for (const auto& card : *m.Stock->Cards) EXPECT_FALSE(card->IsMoving);
  EXPECT_EQ(Spy().EndBonusCalls, ends) << "no turn ended the streak";
}

// The random place a card is put at: after the card Rand names, never first.
TEST_F(TripeaksStockTest, ACardPutAtARandomPlaceNeverGoesFirst) {
  class TScripted : public TGameModeTripeaks {
   public:
    int Next = 0;
    int Rand(int, int) override { return Next; }
  } mode;
  TTripeaksStock stock;
  stock.GameMode = &mode;
  stock.Clear();
  auto card = [](int number) {
    auto c = std::make_shared<TCard>();
    c->CardNumber = number;
    return c;
  };
  stock.InsertCardAtRandomPosition(card(1));  // an empty pile: appended
  mode.Next = 0;
  stock.InsertCardAtRandomPosition(card(2));  // after card 0
  stock.InsertCardAtRandomPosition(card(3));
  mode.Next = 2;
  stock.InsertCardAtRandomPosition(card(4));  // after the last
  std::vector<int> order;
  for (const auto& c : *stock.Cards) order.push_back(c->CardNumber);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 2, 4}));
}

}  // namespace
}  // namespace tripeakstest

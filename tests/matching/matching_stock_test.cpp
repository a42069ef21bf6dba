// The two-card stock: turns, the last single card, recycles, input that
// waits for a flight, and how a paired open card's place is refilled.
#include "core/keys.h"
#include "table/gameplay.h"
#include "tests/matching/matching_fixture.h"

namespace matchingtest {
namespace {

constexpr int kD = 68;

class StockTest : public MatchingTest {
 protected:
  TGameModeMatching* m = nullptr;
  void Start(const std::vector<int>& numbers) {
    m = &StartMode();
    SetStock(*m, numbers);
    h.MoveMouse(700, 550);  // over no card
  }
  TMatchingStock& S() { return *m->Stock; }
  int P() { return S().Cards.CurrentPosition; }
  // Ticks until the card stops moving; the number of ticks it took.
  int TicksUntilStill(const TCard& card, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      h.Tick();
      if (!card.IsMoving) return n;
    }
    return -1;
  }
};

TEST_F(StockTest, ATurnFliesTwoCardsThatLandOnTheSixtySeventhTick) {
  Start({1, 2, 3, 4, 5});
  const auto top = S().Cards.ValueAtIndex(4), under = S().Cards.ValueAtIndex(3);
  h.PressKey(kD);
  h.Tick();
  EXPECT_EQ(top->IsMoving, 1);
  EXPECT_EQ(top->AnimationType, 6);
  EXPECT_EQ(under->AnimationType, 7);
  EXPECT_EQ(P(), 4);  // P falls only as the cards land
  EXPECT_EQ(S().Cards.At(2).x, 230);  // the rest of the pile is fanned anew
  EXPECT_EQ(S().Cards.At(0).x, 220);
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"SWISH"});
  EXPECT_EQ(TicksUntilStill(*top), 67);
  EXPECT_FALSE(under->IsMoving);
  EXPECT_EQ(P(), 2);
  EXPECT_EQ(S().StockCard1, top);
  EXPECT_EQ(S().StockCard2, under);
  EXPECT_EQ(top->x, 330);
  EXPECT_EQ(under->x, 420);
  EXPECT_EQ(top->y, 70);
}

TEST_F(StockTest, TheLastSingleCardGoesToPlaceOneAndPlaceTwoKeepsItsCard) {
  Start({1, 2, 3});
  h.PressKey(kD);
  h.Tick();
  TicksUntilStill(S().Cards.At(2));
  ASSERT_EQ(P(), 0);
  const auto keptInTwo = S().StockCard2, last = S().Cards.ValueAtIndex(0);
  h.PressKey(kD);
  h.Tick();
  EXPECT_EQ(TicksUntilStill(*last), 67);
  EXPECT_EQ(P(), -1);
  EXPECT_EQ(S().StockCard1, last);
  EXPECT_EQ(S().StockCard2, keptInTwo);
}

TEST_F(StockTest, ARecycleDropsTheMarksAndLandsOnTheSeventySecondTick) {
  Start({1, 2, 3});
  for (int turn = 0; turn < 2; ++turn) {
    h.PressKey(kD);
    h.Tick();
    h.Tick(70);
  }
  ASSERT_EQ(P(), -1);
  m->MarkedCard1 = S().StockCard1;
  m->MarkedCard2 = S().StockCard2;
  h.Sounds.ClearPlayed();
  h.PressKey(kD);
  h.Tick();
  EXPECT_FALSE(m->MarkedCard1);
  EXPECT_FALSE(m->MarkedCard2);
  const auto back1 = S().StockCard1, back2 = S().StockCard2;
  ASSERT_TRUE(back1 && back2);
  EXPECT_EQ(back1->CardNumber, 0);
  EXPECT_EQ(back1->AnimationType, 4);
  EXPECT_EQ(back2->AnimationType, 5);
  EXPECT_EQ(h.Sounds.Played(), std::vector<std::string>{"SWISH"});
  EXPECT_EQ(TicksUntilStill(*back1), 72);
  EXPECT_FALSE(back2->IsMoving);
  EXPECT_FALSE(S().StockCard1);
  EXPECT_FALSE(S().StockCard2);
  EXPECT_EQ(P(), 2);
  // The pile is fanned again in its old order and settles from the stock place.
  for (int i = 0; i < 3; ++i) {
    const TCard& card = S().Cards.At(i);
    EXPECT_EQ(card.CardNumber, i + 1);
    EXPECT_EQ(card.AnimationType, 8);
    EXPECT_EQ(card.Bezier->dx, 230 - 5 * (2 - i));
  }
  EXPECT_EQ(TicksUntilStill(S().Cards.At(0)), 72);
}

TEST_F(StockTest, InputWaitsForFlightsAndAnEmptyStockUsesItUp) {
  Start({1, 2, 3, 4, 5, 6});
  h.PressKey(kD);
  h.Tick();
  h.Tick(10);
  h.PressKey(kD);  // while the top card flies
  h.Tick(56);
  EXPECT_EQ(S().Cards.At(5).IsMoving, 1) << "first turn still in flight";
  EXPECT_EQ(S().Cards.At(3).IsMoving, 0);
  h.Tick();  // the 67th tick: the turn lands and the pending D turns again
  EXPECT_EQ(P(), 3);
  EXPECT_EQ(S().Cards.At(3).IsMoving, 1);
  EXPECT_EQ(S().Cards.At(2).IsMoving, 1);

  // A press on an empty stock is used up: once cards are back (as an undo
  // brings them), nothing turns by itself.
  SetStock(*m, {});
  h.PressKey(kD);
  h.Tick(3);
  EXPECT_FALSE(S().StockCard1);
  SetStock(*m, {1, 2, 3});
  h.Tick(3);
  EXPECT_EQ(P(), 2);
  for (const auto& card : S().Cards) EXPECT_FALSE(card->IsMoving);
}

// D pressed while the deal runs does nothing, then or once the stock has
// settled after the deal.
TEST_F(StockTest, DPressedDuringTheDealIsUsedUp) {
  Start({1, 2, 3, 4, 5});
  m->StartDealAnimation();  // no layout card: the deal ends in its first tick
  h.PressKey(kD);
  h.Tick();
  ASSERT_EQ(m->DealAnimationFinished, 1);
  h.Tick(150);
  EXPECT_EQ(P(), 4);
  EXPECT_FALSE(S().StockCard1);
  for (const auto& card : S().Cards) EXPECT_FALSE(card->IsMoving);
}

TEST_F(StockTest, APairedOpenCardsPlaceIsRefilledFromTheTurnBefore) {
  // Pile X; slot 2 holds B (P + 1), slot 1 A (P + 2); the turn before left
  // B' (P + 3) and A' (P + 4).
  enum { X = 1, B = 2, A = 3, Bp = 4, Ap = 5 };
  struct Case {
    const char* Name;
    std::vector<int> Paired;  // in click order
    int Slot1, Slot2;
  } cases[] = {
      {"B with a layout card", {B}, A, Bp},
      {"A with a layout card", {A}, Bp, B},
      {"B then A", {B, A}, Ap, Bp},
      {"A then B", {A, B}, Bp, Ap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start({X, B, A, Bp, Ap});
    S().Cards.CurrentPosition = 0;
    S().StockCard1 = S().Cards.ValueAtIndex(2);
    S().StockCard2 = S().Cards.ValueAtIndex(1);
    S().StockCard1->x = 330;
    S().StockCard2->x = 420;
    for (int number : c.Paired) {
      std::shared_ptr<TCard> card;
      for (const auto& k : S().Cards)
        if (k->CardNumber == number) card = k;
      card->IsMoving = 1;
      card->AnimationType = 1;
      card->Bezier = std::make_shared<TBezier>();
      card->Bezier->Init(330, 70, 615, 50, 615, 50, 615, 50, 0.01f, 0, 0, 0);
      const std::shared_ptr<TBezier> path = card->Bezier;
      S().ProcessMatchedCard(card);
      EXPECT_FALSE(S().Cards.Contains(card.get()));
      ASSERT_TRUE(S().MovingCards.Last());
      EXPECT_EQ(S().MovingCards.Last()->Bezier, path) << "the copy flies on";
      EXPECT_EQ(S().MovingCards.Last()->IsMoving, 1);
      EXPECT_FALSE(card->IsMoving);
    }
    EXPECT_EQ(P(), 0);
    ASSERT_TRUE(S().StockCard1 && S().StockCard2);
    EXPECT_EQ(S().StockCard1->CardNumber, c.Slot1);
    EXPECT_EQ(S().StockCard2->CardNumber, c.Slot2);
    EXPECT_EQ(S().StockCard1->x, 330);
    EXPECT_EQ(S().StockCard2->x, 420);
  }
}

}  // namespace
}  // namespace matchingtest

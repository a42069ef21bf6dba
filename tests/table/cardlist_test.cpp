// Piles: making cards, the stock fan, deep copies, and the two face-up
// recomputations.
#include <gtest/gtest.h>

#include "graphics/imagebank.h"
#include "table/cardimages.h"
#include "table/cardlist.h"
#include "tests/table/table_harness.h"

namespace {

// Tests of the pile as a container and as the owner of its cards. A card is owned by the pile that
// made it, and its Cards and Position refer to that pile even when other lists also hold it.
// Cloning makes new cards owned by the copy, and moving a pile has to carry that ownership along.
// Cover flags are computed first, and the two face-up passes then read them.
class CardListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
  }
  std::shared_ptr<TCard> Add(TCardList& pile, int x, int y, int opened = 0) {
    return pile.AddNew(x, y, images.Find("cardback1"), 1, 1, opened, 0);
  }
  testsupport::TTableHarness h;
};

TEST_F(CardListTest, AddNewMakesAnOwnedNumberedCard) {
  TCardList pile;
  Add(pile, 0, 0);
  auto card = pile.AddNew(10, 20, images.Find("cardback1"), 2, 11, 1, 15.0f);
  EXPECT_TRUE(card->Cards == &pile);
  EXPECT_EQ(card->Position, 1);
  EXPECT_EQ(card->CardSuit, 2);
  EXPECT_EQ(card->CardNumber, 11);
  EXPECT_EQ(card->Opened, 1);
  EXPECT_FLOAT_EQ(card->RotationAngle, 15.0f);
  EXPECT_EQ(card->CardImage, imagesDiamonds.Find("diamonds11")->image);
  EXPECT_EQ(pile.AreAllCardsOpened(), 0);
  // An empty pile counts as fully opened, since it has no face-down card.
  EXPECT_EQ(TCardList().AreAllCardsOpened(), 1);
}

TEST_F(CardListTest, TheStockFanEndsAtTheTopStockCard) {
  TCardList stock;
  for (int i = 0; i < 6; ++i) Add(stock, 500, 500);
  // With -1 no stock card is on top, so UpdateLocation leaves all six where they are.
  stock.CurrentPosition = -1;
  stock.UpdateLocation();
  for (const auto& card : stock) EXPECT_EQ(card->x, 500);

  stock.CurrentPosition = 3;
  stock.UpdateLocation();
  // Cards 0 to 3 are fanned 5 pixels apart, 215 + 5 * 3 = 230 for the top one, at y 70. Cards past
  // CurrentPosition do not move.
  const float expected[] = {215, 220, 225, 230, 500, 500};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(stock.ValueAtIndex(i)->x, expected[i]) << i;
    EXPECT_EQ(stock.ValueAtIndex(i)->y, i <= 3 ? 70 : 500) << i;
  }
}

TEST_F(CardListTest, ACloneOwnsIndependentCopies) {
  TCardList stock;
  for (int i = 0; i < 3; ++i) Add(stock, 100 + 10 * i, 100)->CardNumber = i + 1;
  stock.ValueAtIndex(1)->Bezier = std::make_shared<TBezier>();
  // Any value but 0, to show that a clone starts again from 0 instead of taking it over.
  stock.CurrentPosition = 9;
  TCardList copy = stock.Clone();
  EXPECT_EQ(copy.CurrentPosition, 0);
  ASSERT_EQ(copy.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto card = copy.ValueAtIndex(i);
    EXPECT_NE(card, stock.ValueAtIndex(i));
    EXPECT_TRUE(card->Cards == &copy);
    EXPECT_EQ(card->Position, i);
    EXPECT_EQ(card->CardNumber, i + 1);
  }
  // The path is the one thing shared here: both cards point to the same TBezier, while a change to
  // x stays in the copy.
  EXPECT_EQ(copy.ValueAtIndex(1)->Bezier, stock.ValueAtIndex(1)->Bezier);
  copy.ValueAtIndex(0)->x = 0;
  EXPECT_EQ(stock.ValueAtIndex(0)->x, 100);

  // The copy's cards follow it when it is moved.
  TCardList moved = std::move(copy);
  // The cards hold a plain back reference to their list, so the move must point it at the new
  // object.
  EXPECT_TRUE(moved.ValueAtIndex(2)->Cards == &moved);
}

TEST_F(CardListTest, PlayOnlyTurnsCardsUpWhileASetUpTurnsBothWays) {
  TCardList pile;
  auto covered = Add(pile, 300, 300, 1);    // face up, will be covered
  auto hidden = Add(pile, 500, 300, 0);     // face down, covered
  auto free = Add(pile, 700, 300, 0);       // face down, free
  // These two lie 5 pixels right of and 20 below the first two cards and cover them; nothing lies
  // on the third.
  Add(pile, 305, 320, 1);
  Add(pile, 505, 320, 1);
  pile.UpdatePosition();
  pile.UpdateCardsOnTop();
  EXPECT_EQ(covered->HasCardsOnTop, 1);
  EXPECT_EQ(hidden->HasCardsOnTop, 1);
  EXPECT_EQ(free->HasCardsOnTop, 0);

  // The pass used in play turns up only free cards that are face down, and starts a flip for them.
  // The covered card stays up without a flip.
  pile.UpdateSetOpenedIfNoCardsOnTop();
  EXPECT_EQ(covered->Opened, 1);
  EXPECT_FALSE(covered->FlipAnimation);
  EXPECT_EQ(hidden->Opened, 0);
  EXPECT_EQ(free->Opened, 1);
  EXPECT_TRUE(free->FlipAnimation);

  // The set-up pass makes Opened follow the cover flag both ways, so the covered card goes from 1
  // to 0.
  pile.UpdateOpenedBasedOnCardsOnTop();
  EXPECT_EQ(covered->Opened, 0);
  EXPECT_EQ(hidden->Opened, 0);
  EXPECT_EQ(free->Opened, 1);
}

TEST_F(CardListTest, ListOperationsKeepCardsWhereTheyBelong) {
  TCardList pile;
  auto a = Add(pile, 0, 0), b = Add(pile, 0, 0), c = Add(pile, 0, 0);
  TCardList other;
  other.AddLast(a);
  other.InsertAfter(c, a.get());
  // Inserted after a as well, b pushes c back, giving the order a, b, c.
  other.InsertAfter(b, a.get());
  EXPECT_EQ(other.IndexOf(b.get()), 1);
  EXPECT_EQ(other.IndexOf(c.get()), 2);
  EXPECT_TRUE(c->Cards == &pile);
  EXPECT_EQ(c->Position, 2);
  EXPECT_TRUE(other.Remove(b.get()));
  EXPECT_FALSE(other.Remove(b.get()));
  EXPECT_EQ(other.Count(), 2);
  // An index past the end gives null rather than an error.
  EXPECT_EQ(other.ValueAtIndex(5), nullptr);

  pile.SetAsEmptyCards();
  EXPECT_EQ(a->CardNumber, 0);
  EXPECT_EQ(a->CardSuit, 0);
  // The face picture is kept; only suit and number say that the place is empty.
  EXPECT_EQ(a->CardImage, imagesHearts.Find("hearts1")->image);
}

}  // namespace

// Cards: making and copying them, their faces, the pixel-exact hit and cover
// tests on the generated card art at several angles, and what they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/errors.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "table/card.h"
#include "table/cardimages.h"
#include "table/cardlist.h"
#include "tests/table/table_harness.h"

namespace {

// Every test builds its cards alone or in local piles and drives them through the harness h, which
// ticks the clock, moves the pointer and records what is drawn. A drawing test clears that record,
// makes one draw call and then counts the entries for a given picture. Rotation and alpha are
// global drawing state, so several tests also check that a card's method leaves them as it found
// them. The card's size is read from the loaded art, so points and overlaps are worked out from w
// and hgt instead of fixed numbers.
class CardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so the sizes below are not read from missing pictures
    // and the test body does not run.
    if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
    w = CardBackground1Image->Width();
    hgt = CardBackground1Image->Height();
  }
  // A face-down card owned by the pile at (x, y) turned by angle.
  std::shared_ptr<TCard> Add(TCardList& pile, int x, int y, float angle) {
    // The arguments after the picture are suit, number, Opened and angle: each card is a face-down
    // Ace of Hearts, since these tests depend on place and angle, not on the face.
    return pile.AddNew(x, y, images.Find("cardback1"), 1, 1, 0, angle);
  }
  // The screen offset of a local point of a card turned by angle, as the
  // drawing layer turns it.
  static void Turn(float angle, float lx, float ly, float& sx, float& sy) {
    // The rotation is set only long enough to read the matrix and then put back to 0, because the
    // tests compare the global rotation with 0 afterwards.
    plat::SetRotation(angle);
    float ix, iy, jx, jy;
    plat::GetTransform(ix, iy, jx, jy);
    plat::SetRotation(0);
    sx = lx * ix + ly * iy;
    sy = lx * jx + ly * jy;
  }
  // Counts the mouse-over marks recorded since the last ClearDrawn; 1 means the place is lit.
  int MouseOverDraws() const { return static_cast<int>(h.Drawn(CardMOImage.get()).size()); }

  testsupport::TTableHarness h;
  int w = 0, hgt = 0;
};

TEST_F(CardTest, CreateGivesAFaceDownAceOfHeartsInNoPile) {
  auto card = TCard::Create(images.Find("cardback1"), 10.5f, 20.0f);
  EXPECT_EQ(card->CardImage, imagesHearts.Find("hearts1")->image);
  EXPECT_EQ(card->Opened, 0);
  EXPECT_EQ(card->Position, -1);
  EXPECT_EQ(card->CardNumber, 1);
  EXPECT_EQ(card->CardSuit, 1);
  EXPECT_FALSE(card->Cards);
  EXPECT_FLOAT_EQ(card->x, 10.5f);
}

TEST_F(CardTest, ACloneSharesPathAndTargetButShowsNoFlip) {
  TCardList pile;
  auto target = TCard::Create(images.Find("cardempty"), 0, 0);
  auto card = pile.AddNew(300, 300, images.Find("cardback1"), 3, 12, 0, 33.0f);
  card->Bezier = std::make_shared<TBezier>();
  card->CardRef = target;
  card->TempValue = 7;
  // Started before cloning, so that the missing FlipAnimation on the clone shows that a running
  // flip is not carried over.
  card->StartFlip();

  auto clone = card->Clone();
  EXPECT_EQ(clone->Bezier, card->Bezier);
  // CardRef is a weak reference; the local target keeps the card alive so that lock() can return
  // it.
  EXPECT_EQ(clone->CardRef.lock(), target);
  EXPECT_TRUE(clone->Cards == &pile);
  EXPECT_EQ(clone->CardImage, imagesSpades.Find("spades12")->image);
  EXPECT_EQ(clone->TempValue, 0);
  EXPECT_FLOAT_EQ(clone->RotationAngle, 33.0f);
  EXPECT_FALSE(clone->FlipAnimation);

  h.Tick(20);
  card->DrawOpenedCard(0, 300, 300, 0, 0, nullptr, nullptr);
  EXPECT_EQ(h.Drawn(CardFlipImage.get()).size(), 1u);
  // Without clearing, the original's flip would still be in the record and the clone's count could
  // not be 0.
  h.ClearDrawn();
  clone->DrawOpenedCard(0, 300, 300, 0, 0, nullptr, nullptr);
  EXPECT_EQ(h.Drawn(CardFlipImage.get()).size(), 0u);
}

TEST_F(CardTest, ToStringNamesSuitAndNumber) {
  struct Case {
    int suit, number;
    const char* text;
  } cases[] = {{3, 12, "S12"}, {1, 1, "H1"}, {2, 10, "D10"}, {4, 13, "C13"}, {0, 0, "0"}, {7, 5, "5"}};
  // Suits 1 to 4 give the letters H, D, S and C. A suit outside that range gives no letter, so
  // suit 7 with number 5 reads just 5.
  for (const auto& c : cases) {
    TCard card;
    card.CardSuit = c.suit;
    card.CardNumber = c.number;
    EXPECT_EQ(card.ToString(), c.text);
  }
}

TEST_F(CardTest, AFaceMissingFromTheSuitBankIsFatal) {
  const int graphical = ccGraphicalErrors;
  ccGraphicalErrors = 0;
  auto card = TCard::Create(images.Find("cardback1"), 0, 0);
  // Kings are 13, so 14 is one past the last face and the suit bank has no picture for it.
  card->CardNumber = 14;
  try {
    card->UpdateCardImage();
    // ADD_FAILURE records the failure but does not leave the test, so the global error setting is
    // still restored at the end.
    ADD_FAILURE() << "no error";
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Image 'HEARTS14' was Not found in the ImageBank");
  }
  card->CardSuit = 0;  // an empty place keeps its face
  EXPECT_NO_THROW(card->UpdateCardImage());
  ccGraphicalErrors = graphical;
}

TEST_F(CardTest, TheLastCardIsNeverCoveredAndOverlapCoversAtEveryAngle) {
  for (float angle : {0.0f, 45.0f, 90.0f}) {
    SCOPED_TRACE(angle);
    TCardList pile;
    Add(pile, 300, 300, angle);
    Add(pile, 310, 320, angle);
    Add(pile, 320, 340, angle);
    // HasCardsOnTop is a stored result; it is read below only after this call has recomputed it
    // for the whole pile.
    pile.UpdateCardsOnTop();
    EXPECT_EQ(pile.ValueAtIndex(0)->HasCardsOnTop, 1);
    EXPECT_EQ(pile.ValueAtIndex(1)->HasCardsOnTop, 1);
    EXPECT_EQ(pile.ValueAtIndex(2)->HasCardsOnTop, 0);
    // All three cards are face down and the argument is the Opened value looked for. The first
    // card has nothing beneath it; the last finds a face-down card with 0 but no face-up one with
    // 1.
    EXPECT_EQ(pile.ValueAtIndex(0)->HasOpenedCardBehind(0), 0);
    EXPECT_EQ(pile.ValueAtIndex(2)->HasOpenedCardBehind(0), 1);
    EXPECT_EQ(pile.ValueAtIndex(2)->HasOpenedCardBehind(1), 0);
  }
}

TEST_F(CardTest, BoxesOverlappingOnlyInTransparentCornersDoNotCover) {
  for (float angle : {0.0f, 45.0f, 90.0f}) {
    SCOPED_TRACE(angle);
    const float rad = angle * 3.14159265f / 180.0f;
    // Absolute values keep both terms of the box sums positive. At 0 degrees the box is w by hgt,
    // at 90 degrees about hgt by w, and at 45 degrees both sides are about 0.71 * (w + hgt).
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // The turned card's bounding box; the second card's box overlaps the
    // first's by three pixels each way, at the corner.
    const int boxW = static_cast<int>(w * c + hgt * s), boxH = static_cast<int>(w * s + hgt * c);
    TCardList pile;
    Add(pile, 300, 300, angle);
    Add(pile, 300 + boxW - 3, 300 + boxH - 3, angle);
    pile.UpdateCardsOnTop();
    EXPECT_EQ(pile.ValueAtIndex(0)->HasCardsOnTop, 0);

    // The counterpart: shifted by only a quarter of the box, the solid parts overlap. It shows
    // that the 0 above comes from the transparent corners and not from a cover test that finds
    // nothing.
    TCardList near;
    Add(near, 300, 300, angle);
    Add(near, 300 + boxW / 4, 300 + boxH / 4, angle);
    near.UpdateCardsOnTop();
    EXPECT_EQ(near.ValueAtIndex(0)->HasCardsOnTop, 1);
  }
}

TEST_F(CardTest, APointOnACornerIsNotOnTheCard) {
  for (float angle : {0.0f, 45.0f, 90.0f}) {
    SCOPED_TRACE(angle);
    auto card = TCard::Create(images.Find("cardback1"), 400, 300);
    card->RotationAngle = angle;
    float sx, sy;
    Turn(angle, -w / 2.0f + 1, -hgt / 2.0f + 1, sx, sy);  // the corner pixel
    // The casts cut toward zero, which moves the tested point toward the card's centre by less
    // than a pixel on each axis.
    EXPECT_EQ(card->IsPointOver(400 + static_cast<int>(sx), 300 + static_cast<int>(sy)), 0);
    Turn(angle, -w / 2.0f + 12, -hgt / 2.0f + 12, sx, sy);  // inside the rounding
    EXPECT_EQ(card->IsPointOver(400 + static_cast<int>(sx), 300 + static_cast<int>(sy)), 1);
    EXPECT_EQ(card->IsPointOver(400, 300), 1);
    // The hit test has to leave the global rotation at 0, or whatever is drawn next would come out
    // turned.
    EXPECT_EQ(plat::GetRotation(), 0.0f);
  }
}

TEST_F(CardTest, AFlyingCardCountsAsOnTopButIsNotCollected) {
  TCardList pile;
  auto bottom = Add(pile, 300, 300, 0);
  auto flying = Add(pile, 305, 310, 0);
  flying->IsMoving = 1;
  EXPECT_EQ(bottom->IsAnyCardsOnTop(), 1);
  // The two questions differ on purpose: a card with IsMoving set still covers the one below, but
  // it is left out of the collected list.
  EXPECT_EQ(bottom->GetAllCardsOnTop().Count(), 0);

  auto dragged = Add(pile, 310, 320, 0);
  dragged->Dragging = 1;
  const TCardList onTop = bottom->GetAllCardsOnTop();
  ASSERT_EQ(onTop.Count(), 1);
  EXPECT_EQ(onTop.First(), dragged);
  // Only referred to: the card still belongs to its own pile.
  EXPECT_TRUE(dragged->Cards == &pile);
  // Position stays the index in the owning pile, 2 here, although the card is at index 0 in onTop.
  EXPECT_EQ(dragged->Position, 2);
}

TEST_F(CardTest, NothingDanglesWhenCardsLeaveTheirPile) {
  auto pile = std::make_unique<TCardList>();
  auto first = Add(*pile, 100, 100, 0);
  auto second = Add(*pile, 200, 100, 0);
  TCardList dragged;
  // AddLast shares the card without taking it over: second goes on naming pile as its owner.
  dragged.AddLast(second);

  first->Kill();
  EXPECT_EQ(pile->Count(), 1);
  // Killing the first card closes the gap, so second moves from index 1 to 0.
  EXPECT_EQ(second->Position, 0);
  EXPECT_TRUE(first->Cards == pile.get());  // it keeps naming the pile

  // Destroying the pile must clear the back pointer of every card that names it, including first,
  // which had already left it. The cards themselves live on through the shared pointers held here.
  pile.reset();
  EXPECT_FALSE(first->Cards);
  EXPECT_FALSE(second->Cards);
  EXPECT_EQ(dragged.First()->Position, 0);
  EXPECT_EQ(second->IsAnyCardsOnTop(), 0);  // no pile: nothing to ask
  EXPECT_EQ(first->HasOpenedCardBehind(0), 0);
}

TEST_F(CardTest, AnEmptyColumnLightsOnlyUnderAKing) {
  auto place = TCard::Create(images.Find("cardempty"), 200, 300);
  // Suit 0 and number 0 mark an empty place rather than a card.
  place->CardSuit = place->CardNumber = 0;
  struct Case {
    int candidate;  // 0: none
    bool over;
    int hasCardsOnTop;
    int lit;
  } cases[] = {{13, true, 0, 1}, {12, true, 0, 0}, {1, true, 0, 0},
               {13, false, 0, 0}, {13, true, 1, 0}, {0, true, 0, 0}};
  // Only the first row lights: a King, the pointer over the place and no cards on top. Each other
  // row breaks one of these, as {13, true, 1, 0} does with a card on top.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.candidate << " " << c.over << " " << c.hasCardsOnTop);
    h.MoveMouse(c.over ? 205 : 500, 300);
    // The pointer's new place is taken up by a tick, so it comes before the draw.
    h.Tick();
    place->HasCardsOnTop = c.hasCardsOnTop;
    TCard candidate;
    candidate.CardNumber = c.candidate;
    h.ClearDrawn();
    place->DrawEmptyCard(200, 300, 0, c.candidate ? &candidate : nullptr, 0, 0, nullptr, nullptr);
    EXPECT_EQ(MouseOverDraws(), c.lit);
    // The empty picture is drawn once whether or not the place is lit.
    EXPECT_EQ(h.Drawn(CardEmptyImage.get()).size(), 1u);
  }
}

TEST_F(CardTest, AnEmptyPlaceShowsTheStockPictureWhenBothFlagsAreSet) {
  struct Case {
    int foundation, stock;
    const std::shared_ptr<TImage>* picture;
  } cases[] = {{0, 0, &CardEmptyImage},
               {1, 0, &CardFoundationEmptyImage},
               {0, 1, &CardStockEmptyImage},
               {1, 1, &CardStockEmptyImage}};
  for (const auto& c : cases) {
    // A default card has no suit or number, so DrawOpenedCard shows an empty-place picture chosen
    // by the two flags.
    TCard place;
    place.RotationAngle = 30;
    h.ClearDrawn();
    place.DrawOpenedCard(0, 100, 100, c.foundation, c.stock, nullptr, nullptr);
    const auto drawn = h.Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Image, c.picture->get());
    EXPECT_EQ(drawn[0].Rotation, 30.0f);
    EXPECT_EQ(plat::GetRotation(), 0.0f);
  }
}

// The foundation game answers with the first foundation for every card.
class FirstFoundation : public TFoundationPlacer {
 public:
  // Null stands for no foundation taking the card.
  std::shared_ptr<TCard> Place;
  std::shared_ptr<TCard> PlaceOnFoundation(const std::shared_ptr<TCard>&) override { return Place; }
};

TEST_F(CardTest, AFoundationLightsForOneDraggedCardItMayTake) {
  auto f1 = TCard::Create(images.Find("cardfoundationempty"), 100, 70);
  auto f2 = TCard::Create(images.Find("cardfoundationempty"), 200, 70);
  // The list holds copies of the shared pointers, but they point to the same two cards, so f1 and
  // f2 themselves are changed.
  for (auto& f : {f1, f2}) f->CardSuit = f->CardNumber = 0;
  h.MoveMouse(200, 70);  // over the second
  h.Tick();
  struct Case {
    int draggedCards, number;
    bool placerAnswers;
    int cardType;
    int lit;
  } cases[] = {
      {1, 1, true, 0, 1},   // an Ace lights the second though the first is chosen
      {2, 1, true, 0, 0},   // two cards light none
      {1, 5, true, 0, 0},   // any other card lights only the chosen place
      {1, 1, false, 0, 0},  // no foundation takes it
      {1, 1, true, 3, 0},   // a place marked 3 never lights for an Ace
      {0, 1, true, 0, 0},
  };
  FirstFoundation mode;
  mode.Place = f1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.draggedCards << " " << c.number << " " << c.cardType);
    mode.Place = c.placerAnswers ? f1 : nullptr;
    f2->CardType = c.cardType;
    TCardList dragged;
    for (int i = 0; i < c.draggedCards; ++i) {
      auto card = TCard::Create(images.Find("cardback1"), 200, 70);
      card->CardNumber = c.number;
      dragged.AddLast(card);
    }
    h.ClearDrawn();
    // The pointer is over f2 while the placer answers f1, so f2 can light only through the rule
    // for a single Ace.
    f2->DrawFoundationCard(&dragged, &mode, nullptr, nullptr);
    EXPECT_EQ(MouseOverDraws(), c.lit);
    EXPECT_EQ(h.Drawn(CardFoundationEmptyImage.get()).size(), 1u);
  }
  // The chosen place itself lights for any card.
  mode.Place = f1;
  h.MoveMouse(100, 70);
  h.Tick();
  TCardList one;
  auto five = TCard::Create(images.Find("cardback1"), 0, 0);
  five->CardNumber = 5;
  one.AddLast(five);
  h.ClearDrawn();
  f1->DrawFoundationCard(&one, &mode, nullptr, nullptr);
  EXPECT_EQ(MouseOverDraws(), 1);
}

TEST_F(CardTest, HintAlphaFollowsThePhases) {
  auto hint = TAnimation::Create(100, 0, 0, 0, 0);  // four phases of 20 ticks
  for (int i = 0; i < 3; ++i) hint->AddPhase(100);
  hint->Start();
  auto card = TCard::Create(images.Find("cardback1"), 300, 300);
  card->HintNumber = 1;
  card->RotationAngle = 45;
  // Values unlike the defaults, so that a DrawHint that reset them instead of restoring them would
  // be noticed.
  plat::SetAlpha(0.7f);
  plat::SetRotation(10);
  for (int phase = 0; phase < 4; ++phase) {
    SCOPED_TRACE(phase);
    ASSERT_EQ(hint->CurrentPhase, phase);
    for (int t = 0; t < 5; ++t) hint->Manage();  // a quarter into the phase
    h.ClearDrawn();
    card->DrawHint(300, 300, hint.get(), nullptr);
    const auto drawn = h.Drawn(CardHint1Image.get());
    if (phase == 0) {
      EXPECT_TRUE(drawn.empty());
    } else {
      ASSERT_EQ(drawn.size(), 1u);
      // Phase 1 fades in, so a quarter of the way gives 0.25; phase 3 fades out and gives 1 - 0.25
      // = 0.75. These are absolute and not scaled by the current 0.7, which phase 2 uses as it
      // stands.
      const float expected = phase == 1 ? 0.25f : phase == 3 ? 0.75f : 0.7f;
      EXPECT_NEAR(drawn[0].Alpha, expected, 1e-4);
      EXPECT_EQ(drawn[0].Rotation, 45.0f);
    }
    EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.7f);
    EXPECT_FLOAT_EQ(plat::GetRotation(), 10.0f);
    // 5 + 15 = 20 ticks complete the phase, so the next round starts exactly on the following one.
    for (int t = 0; t < 15; ++t) hint->Manage();
  }
  // The second overlay belongs to the second timer.
  card->HintNumber = 2;
  h.ClearDrawn();
  card->DrawHint(300, 300, hint.get(), nullptr);
  EXPECT_TRUE(h.Drawn().empty());
}

TEST_F(CardTest, TheFlipFadesInHoldsAndFadesOutOverOneAndAHalfSeconds) {
  TCardList pile;
  auto card = Add(pile, 300, 300, 0);
  pile.UpdateSetOpenedIfNoCardsOnTop();
  ASSERT_TRUE(card->FlipAnimation);
  EXPECT_EQ(card->Opened, 1);
  // The flip advances only as the pile is managed, so each harness tick has to pass it on.
  h.OnTick = [&] { pile.Manage(); };
  plat::SetAlpha(0.9f);
  const struct {
    int ticks;
    float alpha;
  } steps[] = {{25, 0.25f}, {100, 0.9f}, {100, 0.75f}};  // phase 0 at 25, phase 1, phase 2 at 25
  // The ticks add up: 25 is a quarter into the fade in, 125 is inside the hold at the current
  // alpha 0.9, and 225 is a quarter into the fade out, 1 - 0.25 = 0.75.
  for (const auto& step : steps) {
    h.Tick(step.ticks);
    h.ClearDrawn();
    card->DrawOpenedCard(0, 10, 10, 0, 0, nullptr, nullptr);  // the flip stays on the card
    const auto drawn = h.Drawn(CardFlipImage.get());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].Alpha, step.alpha, 1e-4);
    EXPECT_EQ(drawn[0].X, 300);
  }
  // 225 + 74 = 299 ticks, one short of the three phases of 100; the next tick ends the flip and
  // the card drops it.
  h.Tick(74);
  EXPECT_TRUE(card->FlipAnimation);
  h.Tick(1);
  EXPECT_FALSE(card->FlipAnimation);
}

}  // namespace

// What a Tri Peaks table draws, read from the recording drawing back end: the
// frame order, the deal, the notices, the score pop-up, the finished game's
// stock, the stock's denied marker and the lift of a hinted stock card.
#include "graphics/imagebank.h"
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "tests/tripeaks/tripeaks_fixture.h"

namespace tripeakstest {
namespace {

using plat::TDrawRecord;

// Finds draws in the recorded frame by their picture. The indices it returns are positions in
// drawing order, so a smaller one was painted earlier and lies underneath; -1 means the picture
// was not drawn.
class TripeaksDrawTest : public TripeaksTableTest {
 protected:
  static const TImage* Picture(const char* name) { return images.FindTImage(name); }
  std::vector<TDrawRecord> Drawn(const char* name) { return h.Drawn(Picture(name)); }
  std::vector<TDrawRecord> Backs() { return h.Drawn(CardBackground1Image.get()); }
  int FirstIndexOf(const TImage* image) {
    const auto& all = h.Drawn();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].Image == image) return static_cast<int>(i);
    return -1;
  }
  int LastIndexOf(const TImage* image) {
    const auto& all = h.Drawn();
    // The index is tested before it is lowered, so the unsigned counter stops after 0 and an empty
    // record skips the loop.
    for (size_t i = all.size(); i-- > 0;)
      if (all[i].Image == image) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(TripeaksDrawTest, FrameOrderStockLayoutPopUpNoticesBonus) {
  TGameModeTripeaks& m = Settled(3);
  // One rank above the waste card, with a King followed by an Ace (13 % 13 + 1 = 1), so the click
  // is a legal play.
  m.Cards->At(1).CardNumber = m.MarkedCard1->CardNumber % 13 + 1;
  // Different suits keep cards 1 and 2 from having the same value, since their draws are told
  // apart by picture.
  m.Cards->At(1).CardSuit = 1;
  m.Cards->At(2).CardSuit = 2;
  Click(m.Cards->At(1));  // card 1 now flies to the waste
  const auto flying = m.Cards->ValueAtIndex(1);
  ASSERT_TRUE(flying->IsMoving);
  h.Tick(30);
  m.ScorePlus(330, 70);
  m.ShowHelpMessage = 1;
  m.HintList.emplace();  // "No Moves Left"
  m.BonusCounter = 5;    // the streak counter, in the bonus band
  h.Frame();
  const int stockBack = FirstIndexOf(CardBackground1Image.get());
  const int resting = FirstIndexOf(m.Cards->At(2).CardImage.get());
  const int flyingAt = FirstIndexOf(flying->CardImage.get());
  const int popUp = FirstIndexOf(Picture("scoreplus"));
  const int info = FirstIndexOf(Picture("helptextback2"));
  // The no-moves notice and the streak counter share this backdrop, so the first draw is taken as
  // the notice and the last as the counter. The two heights checked at the end confirm that they
  // are separate draws.
  const int noMoves = FirstIndexOf(Picture("helptextback"));
  const int bonus = LastIndexOf(Picture("helptextback"));
  EXPECT_LT(stockBack, resting);
  // Card 1 comes before card 2 in the list yet is drawn after it, so a flying card passes over the
  // resting ones.
  EXPECT_LT(resting, flyingAt);
  EXPECT_LT(flyingAt, popUp);
  EXPECT_LT(popUp, info);
  EXPECT_LT(info, noMoves);
  EXPECT_LT(noMoves, bonus);
  EXPECT_EQ(h.Drawn(flying->CardImage.get())[0].ScaleX, 1) << "played cards fly at full size";
  const auto backs = Drawn("helptextback");
  ASSERT_EQ(backs.size(), 2u);
  EXPECT_EQ(backs[0].Y, 422);
  EXPECT_EQ(backs[1].Y, 556);
}

TEST_F(TripeaksDrawTest, TheDealDrawsTheDeckAndTheDealtCardsTurningOnly) {
  TGameModeTripeaks& m = Start({{100, 60, 90}, {300, 60}, {500, 60}});
  // Backs() looks for the picture of background 1, so that one has to be chosen.
  m.CardBackground = 1;
  m.ShowHelpMessage = 1;
  h.Tick(12);  // the first card is half way, t 0.48
  // At 0.04 a tick, the 13th tick takes t from 0.48 to 0.52, past the middle of the flight, where
  // the card's face is drawn.
  h.Tick();
  h.Frame();
  const TCard& first = m.Cards->At(0);
  ASSERT_TRUE(first.IsMoving);
  const auto deck = Backs();
  ASSERT_FALSE(deck.empty());
  EXPECT_EQ(deck[0].X, 230);
  EXPECT_EQ(deck[0].Y, 70);
  EXPECT_EQ(deck[0].Rotation, 0);
  const auto dealt = h.Drawn(first.CardImage.get());
  ASSERT_EQ(dealt.size(), 1u);
  // The angle grows with the flight from 0 at the deck to the card's own 90 degrees; at t 0.52 it
  // is 46.8.
  EXPECT_NEAR(dealt[0].Rotation, first.Bezier->t * 90, 0.01);
  EXPECT_TRUE(h.Drawn(m.Cards->At(1).CardImage.get()).empty()) << "cards still to come are not drawn";
  EXPECT_TRUE(Drawn("helptextback2").empty()) << "nothing else during the deal";
  // At t 0.5 a card of 90 degrees stands at 45.
  first.Bezier->t = 0.5f - TGameModeTripeaks::DealSpeed;
  m.ManageDealAnimation();
  EXPECT_NEAR(first.RotationAngle, 45, 0.01);
}

TEST_F(TripeaksDrawTest, NoticesStandAtTheirPlaces) {
  // The info notice needs just its flag. "No Moves Left" needs a hint list that exists and is
  // empty, and cards in the layout. A finished game shows neither.
  struct Case {
    bool Info, List, EmptyList, EmptyLayout, Finished;
    std::vector<std::pair<const char*, float>> Want;  // backdrop and y
  } cases[] = {
      {true, false, false, false, false, {{"helptextback2", 556}}},
      {false, true, true, false, false, {{"helptextback", 422}}},
      {true, true, true, false, false, {{"helptextback2", 556}, {"helptextback", 422}}},
      {false, true, false, false, false, {}},
      {false, true, true, true, false, {}},
      {true, true, true, false, true, {}},
  };
  for (const Case& c : cases) {
    TGameModeTripeaks& m = Settled(2);
    m.ShowHelpMessage = c.Info ? 1 : 0;
    // No list means that no hint was asked for, which differs from an empty one, so the list is
    // dropped first and made again where the case wants it.
    m.HintList.reset();
    if (c.List) m.HintList.emplace();
    if (c.List && !c.EmptyList) m.HintList->push_back(std::make_unique<TTripeaksHint>());
    if (c.EmptyLayout) m.Cards->Clear();
    states.stateFinished = c.Finished;
    h.Frame();
    std::vector<std::pair<const char*, float>> got;
    for (const auto& r : h.Drawn())
      for (const char* name : {"helptextback2", "helptextback"})
        if (r.Image == Picture(name)) got.emplace_back(name, r.Y);
    EXPECT_EQ(got, c.Want) << c.Info << c.List << c.EmptyList << c.EmptyLayout << c.Finished;
    // The state is global, so it is cleared before the next case settles a new table.
    states.stateFinished = 0;
  }
}

// A pop-up rises a hundred pixels but stops 35 px below the screen's top,
// inside the wooden frame.
TEST_F(TripeaksDrawTest, ScorePopUpsRiseWithinTheFrameAndFadeInTheirSecondHalf) {
  // A pop-up lives 200 steps and rises 0.5 px in each. From y 70, 50 steps give 45; 150 would give
  // -5 and stop at 35, with half of the fade left. From 50, 30 steps reach 35, and at step 199 the
  // alpha is 1 / 100.
  struct Case {
    int Points, Ticks;
    float X, Y, Alpha;
  } cases[] = {{50, 0, 330, 70, 1},       {50, 50, 330, 45, 1},     {50, 150, 330, 35, 0.5f},
               {-60, 0, 615, 50, 1},      {-60, 30, 615, 35, 1},    {-60, 199, 615, 35, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Points * 1000 + c.Ticks);
    TGameModeTripeaks& m = Settled(2);
    if (c.Points == 50)
      m.ScorePlus(330, 70);
    else
      m.ScoreMinus(-60, 0);
    // The animations are stepped directly, so the count is exactly the number of steps the pop-up
    // has seen.
    for (int i = 0; i < c.Ticks; ++i) m.ManageAnimations();
    h.Frame();
    const auto pops = Drawn(c.Points == 50 ? "scoreplus" : "scoreminus1");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0].X, c.X);
    EXPECT_NEAR(pops[0].Y, c.Y, 0.01);
    EXPECT_NEAR(pops[0].Alpha, c.Alpha, 0.01);
  }
}

TEST_F(TripeaksDrawTest, AFinishedGameDropsHintAndNoticesAndFadesTheStockOut) {
  TGameModeTripeaks& m = Settled(2);
  m.ShowHelpMessage = 1;
  h.Frame();
  const size_t stockCards = Backs().size();
  ASSERT_GT(stockCards, 0u);
  states.StartFinished();
  // The first call starts the fade and is not counted: the 50 after it make 250 of the 500 ms,
  // hence alpha 0.5. Another 60 reach 550 ms, past the end.
  m.ManageAnimations();  // the 500 ms fade starts
  for (int i = 0; i < 50; ++i) m.ManageAnimations();
  h.Frame();
  EXPECT_TRUE(Drawn("helptextback2").empty());
  const auto backs = Backs();
  ASSERT_EQ(backs.size(), stockCards);
  EXPECT_NEAR(backs[0].Alpha, 0.5, 0.01);
  for (int i = 0; i < 60; ++i) m.ManageAnimations();
  h.Frame();
  EXPECT_TRUE(Backs().empty());
  EXPECT_TRUE(h.Drawn(m.MarkedCard1->CardImage.get()).empty()) << "nor the waste card";
  // Puts the global state back to its defaults, so the finished flag does not reach later tests.
  states = TState{};
}

TEST_F(TripeaksDrawTest, TheDeniedMarkerStandsWhenNoCardIsLeftToTurn) {
  TGameModeTripeaks& m = Settled(2);
  TCardList& pile = *m.Stock->Cards;
  struct Case {
    int P;
    bool FirstFlying, Denied;
  } cases[] = {{3, false, false}, {0, false, false}, {0, true, true}, {-1, false, true}};
  for (const Case& c : cases) {
    pile.CurrentPosition = c.P;
    pile.At(0).IsMoving = c.FirstFlying;
    h.Frame();
    const auto denied = h.Drawn(CardDeniedImage.get());
    EXPECT_EQ(denied.size(), c.Denied ? 1u : 0u) << c.P << c.FirstFlying;
    if (!denied.empty()) {
      EXPECT_EQ(denied[0].X, 230);
      EXPECT_EQ(denied[0].Y, 70);
    }
  }
  pile.At(0).IsMoving = 0;
}

TEST_F(TripeaksDrawTest, AHintedCardBelowTheTopRisesTheTopAndWasteOnlyGlow) {
  TGameModeTripeaks& m = Settled(2);
  TCardList& pile = *m.Stock->Cards;
  // Turn one more card, so a turned card lies under the waste.
  const auto drawn = pile.ValueAtIndex(pile.CurrentPosition);
  PressDraw();
  ASSERT_GE(TickUntil([&] { return !drawn->IsMoving; }), 0);
  ASSERT_EQ(m.Stock->StockCard1, drawn);
  // Read after the draw: the card just turned is now at P + 1, and the one turned before it, under
  // the waste, at P + 2.
  const int P = pile.CurrentPosition;
  // With P at 3 or more, card 1 is neither the bottom card nor the top, so a raised, an unhinted
  // and a glowing card can be compared.
  ASSERT_GE(P, 3);
  TCard& below = pile.At(1);
  TCard& top = pile.At(P);
  TCard& underWaste = pile.At(P + 2);
  for (TCard* c : {&below, &top, &underWaste, m.Stock->StockCard1.get()}) {
    c->DoDrawHint = 1;
    c->HintNumber = 1;
  }
  m.ResetHintTimer(100);
  struct Step {
    int Ticks, Lift;
  } steps[] = {{0, 0}, {20 + 50, 10}, {50, 20}, {800, 20}, {50, 10}, {50, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Ticks);
    for (int i = 0; i < s.Ticks; ++i) m.ManageAnimations();
    h.Frame();
    const auto backs = Backs();
    // Cards 0 to P are still face down and drawn from the bottom up, so an index into backs is
    // also the card's index in the pile.
    ASSERT_EQ(static_cast<int>(backs.size()), P + 1);
    EXPECT_EQ(backs[1].Y, 70 - s.Lift) << "the hinted card under the top";
    EXPECT_EQ(backs[0].Y, 70) << "an unhinted card stays";
    EXPECT_EQ(backs[P].Y, 70) << "the top card only glows";
    const auto waste = h.Drawn(m.Stock->StockCard1->CardImage.get());
    ASSERT_FALSE(waste.empty());
    EXPECT_EQ(waste.back().Y, 70) << "the waste card only glows";
    // In the hold each of the four hinted cards glows.
    if (s.Lift == 20) {
      EXPECT_EQ(h.Drawn(CardHint1Image.get()).size(), 4u);
    }
    const auto peek = h.Drawn(underWaste.CardImage.get());
    // The turned card under the waste is checked while the slider runs. It rises by the same lift
    // from the waste's place at x 330, and must be drawn before the stock's first back.
    if (m.StockSliderAnimation && m.StockSliderAnimation->Active) {
      ASSERT_FALSE(peek.empty());
      EXPECT_EQ(peek[0].X, 330);
      EXPECT_EQ(peek[0].Y, 70 - s.Lift);
      EXPECT_LT(FirstIndexOf(underWaste.CardImage.get()), FirstIndexOf(CardBackground1Image.get()))
          << "under the rest of the stock";
    }
  }
}

}  // namespace
}  // namespace tripeakstest

// What a Matching table draws, read from the recording drawing back end: the
// frame order, the deal, the notices, the score pop-up, the finished game's
// stock and the hint lift.
#include "common/textshadow.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "table/cardimages.h"
#include "tests/matching/matching_fixture.h"
#include "tests/support/test_display.h"
#include "ui/gametext.h"

namespace matchingtest {
namespace {

using plat::TDrawRecord;

// Checks a Matching table by the records its drawing leaves behind. A test sets up a table with
// Playing, moves it on with h.Tick or with direct ManageAnimations calls, and then calls h.Frame,
// which must come before h.Drawn is asked what was painted. Records are found by image pointer,
// and their order is the painting order, so a higher index lies on top. The global states and
// GameText outlive a table, so tests that change them put them back.
class DrawTest : public MatchingPlayTest {
 protected:
  static const TImage* Picture(const char* name) { return images.FindTImage(name); }
  std::vector<TDrawRecord> Drawn(const char* name) { return h.Drawn(Picture(name)); }
  // Index of the first record drawn with the picture, or -1.
  int FirstIndexOf(const TImage* image) {
    const auto& all = h.Drawn();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].Image == image) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(DrawTest, FlyingCardsLieOverTheRestingOnesAndShrink) {
  auto& mode = Playing(Row({4, 9, 4}));
  const auto first = mode.Cards->ValueAtIndex(0), rest = mode.Cards->ValueAtIndex(1);
  Pair(*first, *mode.Cards->ValueAtIndex(2));
  h.Tick(30);
  h.Frame();
  // Both 4s fly (the second a tick ahead); they are drawn after the 9.
  const auto flying = h.Drawn(first->CardImage.get());
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_NEAR(flying[0].ScaleX, 1 - first->Bezier->t, 1e-6);
  // The two 4s share one picture and FirstIndexOf gives the lower index, so this holds for both
  // flying cards.
  EXPECT_GT(FirstIndexOf(first->CardImage.get()), FirstIndexOf(rest->CardImage.get()));
  EXPECT_EQ(h.Drawn(rest->CardImage.get())[0].ScaleX, 1);
}

TEST_F(DrawTest, TheDealDrawsTheDeckAndMovesACardOnItsTakeOffTick) {
  auto& mode = Playing(Row({4, 9}));
  // Read before the deal starts, while the card still rests at its final place.
  const float placeX = mode.Cards->At(0).x;
  mode.StartDealAnimation();
  h.Tick();
  h.Frame();
  const auto deck = h.Drawn(CardBackground1Image.get());
  ASSERT_EQ(deck.size(), 1u);
  EXPECT_EQ(deck[0].X, 230);
  EXPECT_EQ(deck[0].Y, 70);
  // The first card shows the face it will have, and has left the deck already.
  const auto dealt = h.Drawn(mode.Cards->At(0).CardImage.get());
  ASSERT_EQ(dealt.size(), 1u);
  EXPECT_NE(dealt[0].X, 230);
  EXPECT_NE(dealt[0].X, placeX);
  // The second card has not taken off yet, and a waiting card is not drawn at all.
  EXPECT_TRUE(h.Drawn(mode.Cards->At(1).CardImage.get()).empty());
}

TEST_F(DrawTest, NoticesStandAtTheirPlaces) {
  // A missing hint list and an empty one differ: the no-moves notice needs a list that exists and
  // is empty, cards left in the layout and a game that is not finished. The help notice disappears
  // only when the game is finished.
  struct Case {
    bool List, EmptyList, EmptyLayout, Finished, NoMoves;
  } cases[] = {
      {false, false, false, false, false},
      {true, true, false, false, true},
      {true, false, false, false, false},
      {true, true, true, false, false},
      {true, true, false, true, false},
  };
  for (const Case& c : cases) {
    auto& mode = Playing(Row({4, 9}));
    mode.ShowHelpMessage = 1;
    if (c.List) mode.HintList.emplace();
    if (c.List && !c.EmptyList) mode.HintList->push_back(std::make_unique<TMatchingHint>());
    if (c.EmptyLayout) mode.Cards->Clear();
    states.stateFinished = c.Finished;
    h.Frame();
    const auto backs = Drawn("helptextback");
    std::vector<std::pair<float, float>> at;
    for (const auto& r : backs) at.emplace_back(r.X, r.Y);
    std::vector<std::pair<float, float>> want;
    if (!c.Finished) want.emplace_back(400, 556);
    if (c.NoMoves) want.emplace_back(400, 422);
    EXPECT_EQ(at, want);
  }
  states.stateFinished = 0;
}

TEST_F(DrawTest, NoticeTextsEndOnTheirLastLinesCentredWithShadows) {
  // The build's text table, where both notices have two lines.
  struct TableGuard {
    TableGuard() {
      GameTextPath = testsupport::BuildDir() + "/data/text/";
      GameText = TGameText::Create("gametext.txt");
    }
    ~TableGuard() { GameText.reset(); }
  } table;
  const auto help = GameText->Find("Matching Information"), none = GameText->Find("No Moves Left");
  ASSERT_EQ(help.size(), 2u);
  ASSERT_EQ(none.size(), 2u);
  auto& mode = Playing(Row({4, 9}));
  mode.ShowHelpMessage = 1;
  mode.HintList.emplace();
  const auto records = h.Frame();

  struct Line {
    std::string Text;
    float Y;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> white, shadow;
  for (const TDrawRecord& r : records) {
    if (r.Op != plat::TDrawOp::Text) continue;
    if (r.R == 255 && r.G == 255 && r.B == 255) {
      white.push_back({r.Text, r.Y});
      // Text is recorded by its left edge, so half its width is added to get the centre.
      EXPECT_NEAR(r.X + plat::TextWidth(r.Text) / 2.0f, 400, 0.5) << r.Text;
      EXPECT_EQ(r.Alpha, 1);
    } else if (r.R == 0 && r.G == 0 && r.B == 0) {
      // Taking the shadow's depth off again gives the height of the white text, so both lists can
      // be compared with the same values.
      shadow.push_back({r.Text, r.Y - ccShadowTextDepthY});
    }
  }
  const std::vector<Line> want = {{help[0], 520}, {help[1], 545}, {none[0], 385}, {none[1], 410}};
  EXPECT_EQ(white, want);
  EXPECT_EQ(shadow, want);
}

TEST_F(DrawTest, ScorePopUpsRiseUpToTheFrameAndFadeInTheirSecondHalf) {
  // They would rise a hundred pixels; from y 50 they stop at 35, where the
  // text stays 6 pixels below the wooden frame.
  struct Case {
    // The pop-up rises half a pixel a tick: 10 ticks take it from 50 to 45, and 50 ticks would
    // reach 25 but stop at 35. It stays opaque for 100 ticks and fades over the next 100, so tick
    // 150 gives 0.5 and tick 199 gives 0.01.
    int Points, Ticks;
    float Y, Alpha;
  } cases[] = {{50, 0, 50, 1}, {50, 10, 45, 1}, {50, 50, 35, 1}, {50, 150, 35, 0.5f}, {-60, 0, 50, 1}, {-60, 199, 35, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Points * 1000 + c.Ticks);
    auto& mode = Playing(Row({4, 9}));
    if (c.Points == 50)
      mode.ScorePlus(615, 50);
    else
      mode.ScoreMinus(-60, 0);
    for (int i = 0; i < c.Ticks; ++i) mode.ManageAnimations();
    h.Frame();
    const auto pops = Drawn(c.Points == 50 ? "scoreplus" : "scoreminus1");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0].X, 615);
    EXPECT_NEAR(pops[0].Y, c.Y, 0.01);
    EXPECT_NEAR(pops[0].Alpha, c.Alpha, 0.01);
  }
}

TEST_F(DrawTest, AFinishedGameFadesItsStockOut) {
  auto& mode = Playing(Row({4, 9}), {3, 6, 8});
  states.StartFinished();
  // This call only begins the fade. Each later one takes off about 0.01, so 50 calls leave 0.5 and
  // the 60 after that pass the end, when the backs are no longer drawn.
  mode.ManageAnimations();  // the fade starts
  for (int i = 0; i < 50; ++i) mode.ManageAnimations();
  h.Frame();
  const auto backs = h.Drawn(CardBackground1Image.get());
  ASSERT_EQ(backs.size(), 3u);
  EXPECT_NEAR(backs[2].Alpha, 0.5, 0.01);
  for (int i = 0; i < 60; ++i) mode.ManageAnimations();
  h.Frame();
  EXPECT_TRUE(h.Drawn(CardBackground1Image.get()).empty());
  states = TState{};
}

TEST_F(DrawTest, TheStockPlaceShowsDeniedOrEmpty) {
  auto& mode = Playing(Row({4, 9}));
  h.Frame();
  EXPECT_EQ(h.Drawn(CardDeniedImage.get()).size(), 1u);
  // A stock that has cards but a CurrentPosition of -1 has nothing left to turn, which is shown
  // differently from a stock with no cards.
  SetStock(mode, {3});
  mode.Stock->Cards.CurrentPosition = -1;
  h.Frame();
  const auto empty = h.Drawn(CardStockEmptyImage.get());
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].X, 230);
  EXPECT_TRUE(h.Drawn(CardDeniedImage.get()).empty());
}

TEST_F(DrawTest, HintedStockCardsAreLifted) {
  auto& mode = Playing(Row({11, 12}), {4, 2, 5, 6, 7, 8, 9});
  TCardList& pile = mode.Stock->Cards;
  // P = 2: the 4 at index 0 lies in the pile; the 9 at index 6 is a turned
  // card hidden under the open places.
  pile.CurrentPosition = 2;
  // Card places follow from CurrentPosition, so they must be worked out again after it is changed
  // by hand.
  pile.UpdateLocation();
  pile.At(0).DoDrawHint = 1;
  pile.At(6).DoDrawHint = 1;
  mode.ResetHintTimer(100);
  // Ticks add up from row to row. The lift waits 20 ticks, reaches 10 at tick 70 and 20 at tick
  // 120, holds until tick 920, and is back to 10 at 970 and 0 at 1020.
  struct Step {
    int Ticks;
    float Lift;
  } steps[] = {{0, 0}, {20 + 50, 10}, {50, 20}, {800, 20}, {50, 10}, {50, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Ticks);
    for (int i = 0; i < s.Ticks; ++i) mode.ManageAnimations();
    h.Frame();
    const auto backs = h.Drawn(CardBackground1Image.get());
    ASSERT_FALSE(backs.empty());
    // The lifted height is cut to a whole pixel, so the expected value is cut the same way.
    EXPECT_NEAR(backs[0].Y, static_cast<int>(70 - s.Lift), 0.01) << "the pile card under the top";
    const auto peek = h.Drawn(pile.At(6).CardImage.get());
    if (peek.empty()) continue;  // the slider has ended
    EXPECT_EQ(peek[0].X, 330);
    EXPECT_EQ(peek[0].Y, static_cast<int>(70 - s.Lift));
  }
}

}  // namespace
}  // namespace matchingtest

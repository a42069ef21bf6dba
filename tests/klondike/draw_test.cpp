// What the Klondike table draws, in which order, and the score with its
// popups, from recorded drawing.
#include "graphics/imagebank.h"
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"

namespace klondiketest {
namespace {

class DrawTest : public ClearedTableTest {
 protected:
  // Where the popup picture was drawn in the last frame, with its alpha.
  struct Seen {
    float X = -1, Y = -1, Alpha = -1;
    int Count = 0;
  };
  Seen Popup(const char* name) {
    h.Frame();
    Seen seen;
    for (const auto& r : h.Drawn(images.FindTImage(name))) {
      seen = {r.X, r.Y, r.Alpha, seen.Count + 1};
    }
    return seen;
  }
};

TEST_F(DrawTest, FlyingCardsComeLastAndNeverLightUp) {
  auto ace = Put(Col(0), Row(0), 1, 1);
  auto six = Put(Col(2), Row(0), 4, 6);
  Settle();
  DoubleClick(Col(0), Row(0));
  ASSERT_EQ(ace->IsMoving, 1);
  // Move the ace to the end of the list's drawing: it flies over the six.
  TickChecked(60);
  h.MoveMouse(static_cast<int>(ace->x), static_cast<int>(ace->y));
  TickChecked(1);
  h.Frame();
  const auto all = h.Drawn();
  ASSERT_GE(all.size(), 2u);
  // The last card picture drawn is the flying ace; no highlight at its place.
  int lastCard = -1;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].Image == ace->CardImage.get() || all[i].Image == six->CardImage.get()) lastCard = static_cast<int>(i);
  EXPECT_EQ(all[static_cast<size_t>(lastCard)].Image, ace->CardImage.get());
  for (const auto& r : h.Drawn(CardMOImage.get())) EXPECT_FALSE(r.X == static_cast<int>(ace->x));
}

TEST_F(DrawTest, DraggedCardsFollowThePointerTwentyApartAndHideUnderThePauseMenu) {
  auto nine = Put(Col(0), Row(0), 3, 9);
  auto eight = Put(Col(0), Row(1), 2, 8);
  Settle();
  h.MoveMouse(Col(0) + 10, Row(0) - 40);  // grabbed 10 right of and 40 above the nine's centre
  TickChecked(1);
  h.PressLeft();
  TickChecked(1);
  h.MoveMouse(Col(0) + 14, Row(0) - 40);
  TickChecked(1);
  h.MoveMouse(400, 400);
  TickChecked(1);
  ASSERT_NE(mode->DraggingCards, nullptr);
  // Held at the point pressed, not where the drag was recognised 4 pixels on.
  EXPECT_EQ(mode->DraggingOffsetX, -10);
  EXPECT_EQ(mode->DraggingOffsetY, 40);
  h.Frame();
  auto at = [&](const TCard& c) {
    std::vector<std::pair<int, int>> places;
    for (const auto& r : h.Drawn(c.CardImage.get())) places.push_back({static_cast<int>(r.X), static_cast<int>(r.Y)});
    return places;
  };
  EXPECT_EQ(at(*nine), (std::vector<std::pair<int, int>>{{390, 440}}));
  EXPECT_EQ(at(*eight), (std::vector<std::pair<int, int>>{{390, 460}}));
  bool paused = true;
  mode->IsPauseMenuActive = [&paused] { return paused; };
  h.Frame();
  EXPECT_TRUE(at(*nine).empty());
  EXPECT_NE(mode->DraggingCards, nullptr) << "the drag itself stays";
  paused = false;
  h.ReleaseLeft();
  TickChecked(1);
}

TEST_F(DrawTest, PopupsRiseFromTheFoundationOrTheScoreCornerAndFadeInsideTheFrame) {
  // The pop-ups keep 35 pixels (6 past the wooden frame, and the text's
  // half height) from the top, where +50 stops rising; the minus pop-ups
  // rise from the table's foot, y 575, inside the narrow lip there.
  struct Case {
    const char* image;
    int points;
    float x, y0, y50, y150;
  } cases[] = {{"scoreplus", 50, 550, 70, 45, 35},
               {"scoreminus1", -60, 225, 575, 550, 500},
               {"scoreminus2", -20, 225, 575, 550, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    if (c.points == 50)
      mode->ScorePlus(550, 70);
    else
      mode->ScoreMinus(c.points);
    Seen s = Popup(c.image);
    EXPECT_EQ(s.Count, 1);
    EXPECT_FLOAT_EQ(s.X, c.x);
    EXPECT_FLOAT_EQ(s.Y, c.y0);
    TickChecked(50);
    s = Popup(c.image);
    EXPECT_FLOAT_EQ(s.Y, c.y50);
    EXPECT_FLOAT_EQ(s.Alpha, 1);
    TickChecked(100);  // half way through the fading phase
    s = Popup(c.image);
    EXPECT_FLOAT_EQ(s.Y, c.y150);
    EXPECT_NEAR(s.Alpha, 0.5f, 0.01f);
    TickChecked(50);
    EXPECT_EQ(Popup(c.image).Count, 0);
    GamePlay.Score = GamePlay.ScoreAdder = 0;
  }
}

TEST_F(DrawTest, ASecondPopupReplacesTheFirstAndBothAmountsCount) {
  GamePlay.Score = 100;
  mode->ScorePlus(460, 70);
  TickChecked(20);
  mode->ScoreMinus(-20);
  EXPECT_EQ(Popup("scoreplus").Count, 0);
  EXPECT_EQ(Popup("scoreminus2").Count, 1);
  TickChecked(200);
  EXPECT_EQ(GamePlay.Score, 130);
}

TEST_F(DrawTest, ScoreMovesOnePointATickAndStandsStillWhileADialogIsOpen) {
  GamePlay.ScoreAdder = 50;
  TickChecked(10);
  EXPECT_EQ(GamePlay.Score, 10);
  mode->ScorePlus(460, 70);
  const float counter = mode->ScoreAnimation->Counter;
  states.disableButtons = 1;  // an in-game dialog is open
  TickChecked(30);
  EXPECT_EQ(GamePlay.Score, 10);
  EXPECT_FLOAT_EQ(mode->ScoreAnimation->Counter, counter);
  states.disableButtons = 0;
  TickChecked(5);
  EXPECT_EQ(GamePlay.Score, 15);
  EXPECT_EQ(GamePlay.ScoreAdder, 85);
}

}  // namespace
}  // namespace klondiketest

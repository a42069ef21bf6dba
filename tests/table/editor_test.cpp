// The layout editor: placing on the grid and off it, the play-area test of the
// turned card, turning with Ctrl, removing free cards, the layout checks and
// what it draws, all through the real click tracker and key tables.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "platform/gfx/image.h"
#include "table/cardimages.h"
#include "table/gamemodeeditor.h"
#include "table/gameplay.h"
#include "table/layoutdealtest.h"
#include "table/layoutfile.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

constexpr int kLeftCtrl = 162, kRightCtrl = 163, kLeftShift = 160, kRightShift = 161;

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
    GamePlay.Init(1, -1);
    GamePlay.GameMode->Init("", 0);
    editor = dynamic_cast<TGameModeEditor*>(GamePlay.GameMode.get());
    ASSERT_NE(editor, nullptr);
    w = CardBackground1Image->Width();
    hgt = CardBackground1Image->Height();
  }
  void TearDown() override { SetLayoutDealTest(nullptr); }

  // A left (or right) click at (x, y): pressed for one tick, then released.
  void LeftClick(int x, int y) {
    h.MoveMouse(x, y);
    h.PressLeft();
    h.Tick();
    h.ReleaseLeft();
    h.Tick();
  }
  void RightClick(int x, int y) {
    h.MoveMouse(x, y);
    h.PressRight();
    h.Tick();
    h.ReleaseRight();
    h.Tick();
  }
  int Count() const { return editor->Cards->Count(); }
  TCard& Card(int i) const { return editor->Cards->At(i); }
  // The texts of a new frame that start with prefix (the white text, not its shadow).
  std::vector<std::string> Texts(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& r : h.Frame())
      if (r.Op == plat::TDrawOp::Text && r.Text.rfind(prefix, 0) == 0 && r.R == 255 && r.B == 255)
        out.push_back(r.Text);
    return out;
  }

  testsupport::TTableHarness h;
  TGameModeEditor* editor = nullptr;
  int w = 0, hgt = 0;
};

TEST_F(EditorTest, StartsEmptyAtAngleZeroOnTheGridAndHasNoGameOperations) {
  EXPECT_EQ(states.stateCustomMode, 1);
  EXPECT_EQ(GamePlay.GameMode->GameType, 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(editor->Rotation, 0);
  EXPECT_EQ(editor->UseGrid, 1);
  EXPECT_EQ(editor->FileName, "");
  EXPECT_GE(editor->CardBackground, 1);
  EXPECT_LE(editor->CardBackground, 6);
  // No high scores, never finished, no undo, hint or deal.
  EXPECT_EQ(editor->GetHighscoreList(), nullptr);
  EXPECT_EQ(editor->IsGameFinished(), 0);
  EXPECT_FALSE(editor->Shuffle());
  LeftClick(300, 200);
  editor->Undo();
  editor->ResetHintTimer(0);
  EXPECT_EQ(Count(), 1);
}

TEST_F(EditorTest, ACardGoesOnTheGridUnlessShiftIsHeldAndTheTextsShowThePointer) {
  // (100, 59) is (90, 45) on the grid; a card there would cross the top edge.
  h.MoveMouse(100, 59);
  h.Tick();
  EXPECT_EQ(editor->GetPositionX(), 90);
  EXPECT_EQ(editor->GetPositionY(), 45);
  EXPECT_EQ(editor->IsCardWithinBounds(), 0);
  LeftClick(250, 209);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Card(0).x, 240);
  EXPECT_EQ(Card(0).y, 195);
  EXPECT_EQ(Card(0).Opened, 1);  // a lone card is free
  EXPECT_EQ(Card(0).CardSuit, 1);
  EXPECT_EQ(Card(0).CardNumber, 1);
  EXPECT_EQ(Texts("X: "), std::vector<std::string>{"X: 240"});

  h.PressKey(kRightShift);
  h.MoveMouse(400, 259);
  h.Tick();  // the grid follows Shift from the next tick
  LeftClick(400, 259);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Card(1).x, 400);
  EXPECT_EQ(Card(1).y, 259);
  EXPECT_EQ(Texts("X: "), std::vector<std::string>{"X: 400"});
  EXPECT_EQ(Texts("Y: "), std::vector<std::string>{"Y: 259"});
  h.ReleaseKey(kRightShift);
  h.Tick();
  EXPECT_EQ(editor->UseGrid, 1);
  EXPECT_EQ(Texts("Y: "), std::vector<std::string>{"Y: 255"});
  // The grid is a plain snap down.
  EXPECT_EQ(TGameModeEditor::GetGridX(0), 0);
  EXPECT_EQ(TGameModeEditor::GetGridX(14), 0);
  EXPECT_EQ(TGameModeEditor::GetGridY(15), 15);
}

TEST_F(EditorTest, TheTurnedCardMustLieWhollyInsideThePlayArea) {
  h.PressKey(kLeftShift);  // exact places
  h.Tick();
  // Close under the top edge: upright the card crosses it, turned a quarter
  // it fits (it is wider than tall when turned), and the reverse at the side.
  const int nearTop = 25 + (w + hgt) / 4;  // between half the width and half the height below the edge
  const int nearLeft = 25 + (w + hgt) / 4;
  struct Case {
    int x, y;
    float angle;
    int fits;
  } cases[] = {
      {400, 25 + hgt / 2 + 3, 0, 1},   {400, nearTop, 0, 0},         {400, nearTop, 90, 1},
      {nearLeft, 200, 0, 1},           {nearLeft, 200, 90, 0},       {400, 200, 45, 1},
      {25 + w / 2 + 3, 200, 30, 0},    {775 - w / 2 - 3, 200, 0, 1}, {400, 440 - hgt / 2 + 3, 0, 0},
      {400, 440 - hgt / 2 - 3, 0, 1},  {400, 300, 0, 1},            {400, 399, 0, 0},
  };
  for (const Case& c : cases) {
    editor->Rotation = c.angle;
    h.MoveMouse(c.x, c.y);
    h.Tick();
    EXPECT_EQ(editor->IsCardWithinBounds(), c.fits) << c.x << "," << c.y << " at " << c.angle;
    const int before = Count();
    LeftClick(c.x, c.y);
    EXPECT_EQ(Count(), before + c.fits) << c.x << "," << c.y << " at " << c.angle;
  }
  h.ReleaseKey(kLeftShift);
}

// Cards at the farthest places the editor lets them go, at several angles:
// the layout it writes is one the games take, even read as strictly as
// their own levels, and the editor and the thumbnails take it too.
TEST_F(EditorTest, EveryCardTheEditorCanPlaceLoadsInTheGames) {
  h.PressKey(kLeftShift);  // exact places
  h.Tick();
  auto fits = [&](int x, int y) {
    h.MoveMouse(x, y);
    h.Tick();
    return editor->IsCardWithinBounds() == 1;
  };
  constexpr int kMidX = (TGameModeEditor::AreaLeft + TGameModeEditor::AreaRight) / 2;
  constexpr int kMidY = (TGameModeEditor::AreaTop + TGameModeEditor::AreaBottom) / 2;
  for (const float angle : {0.0f, 30.0f, 45.0f, 90.0f, 135.0f}) {
    editor->Rotation = angle;
    int left = 0, right = 799, top = 0, bottom = 599;
    while (left < kMidX && !fits(left, kMidY)) ++left;
    while (right > kMidX && !fits(right, kMidY)) --right;
    while (top < kMidY && !fits(kMidX, top)) ++top;
    while (bottom > kMidY && !fits(kMidX, bottom)) --bottom;
    for (const auto& [x, y] : {std::pair{left, kMidY}, std::pair{right, kMidY}, std::pair{kMidX, top},
                               std::pair{kMidX, bottom}}) {
      const int before = Count();
      LeftClick(x, y);
      ASSERT_EQ(Count(), before + 1) << x << "," << y << " at " << angle;
    }
  }
  h.ReleaseKey(kLeftShift);
  const std::string path = testsupport::MakeTempDir("editor-far") + "/far.layout";
  ASSERT_TRUE(editor->Cards->SaveCards(path, TGameModeEditor::FileOffsetX, TGameModeEditor::FileOffsetY));
  struct Reader {
    int x, y;
    TLayoutOrigin origin;
  } readers[] = {{LayoutPlayOffsetX, LayoutPlayOffsetY, TLayoutOrigin::Shipped},
                 {TGameModeEditor::FileOffsetX, TGameModeEditor::FileOffsetY, TLayoutOrigin::Player},
                 {0, 0, TLayoutOrigin::Player}};
  for (const Reader& r : readers) {
    TCardList read;
    const TResult<> result = read.ReadCards(path, r.x, r.y, r.origin);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(read.Count(), Count());
  }
}

TEST_F(EditorTest, CtrlAndSidewaysMovementTurnTheAngleWhileThePreviewStays) {
  h.MoveMouse(307, 203);
  h.Tick();
  h.PressKey(kLeftCtrl);
  h.Tick();  // the first tick of the hold compares with 0 and turns once
  EXPECT_EQ(editor->IsRotating, 1);
  EXPECT_EQ(editor->Rotation, 10);
  EXPECT_EQ(editor->OrgRotationX, 307);
  h.Tick();  // no movement, no turn
  EXPECT_EQ(editor->Rotation, 10);
  for (int dx : {1, 40, 2}) {  // any movement to the right is one step
    h.MoveMouse(qmouse.x + dx, 350);
    h.Tick();
  }
  EXPECT_EQ(editor->Rotation, 40);
  h.MoveMouse(qmouse.x - 5, 350);
  h.Tick();
  EXPECT_EQ(editor->Rotation, 30);
  h.PressKey(kRightShift);
  h.MoveMouse(qmouse.x + 5, 350);
  h.Tick();
  EXPECT_EQ(editor->Rotation, 31);

  // The preview stays where Ctrl went down (on the grid) at the new angle,
  // and the texts show that place.
  const TImage* back = images.FindTImage("cardback" + std::to_string(editor->CardBackground));
  h.ReleaseKey(kRightShift);
  h.Tick();
  h.Frame();
  auto previews = h.Drawn(back);
  ASSERT_FALSE(previews.empty());
  EXPECT_EQ(previews.back().X, 300);
  EXPECT_EQ(previews.back().Y, 195);
  EXPECT_FLOAT_EQ(previews.back().Rotation, 31);
  EXPECT_EQ(Texts("X: "), std::vector<std::string>{"X: 307"});

  // Released: the preview follows the pointer at the new angle.
  h.ReleaseKey(kLeftCtrl);
  h.Tick();
  EXPECT_EQ(editor->IsRotating, 0);
  h.Frame();
  previews = h.Drawn(back);
  ASSERT_FALSE(previews.empty());
  EXPECT_EQ(previews.back().X, TGameModeEditor::GetGridX(qmouse.x));
  EXPECT_FLOAT_EQ(previews.back().Rotation, 31);
  EXPECT_EQ(Texts("Angle Field"), std::vector<std::string>{"Angle Field31"});
}

TEST_F(EditorTest, TheAngleWrapsAt360AndZero) {
  struct Case {
    float from;
    int dx;
    bool shift;
    float to;
  } cases[] = {{355, +1, false, 0}, {350, +1, false, 360}, {360, +1, true, 0}, {0, -1, false, 360},
               {0, -1, true, 360},  {5, -1, false, 360},   {359, +1, true, 360}};
  for (const Case& c : cases) {
    editor->Rotation = c.from;
    editor->LastRotationX = 400;
    h.MoveMouse(400, 300);
    if (c.shift) h.PressKey(kLeftShift);
    h.PressKey(kRightCtrl);
    h.Tick();
    EXPECT_EQ(editor->Rotation, c.from);
    h.MoveMouse(400 + c.dx, 300);
    h.Tick();
    EXPECT_EQ(editor->Rotation, c.to) << c.from << " " << c.dx;
    h.ReleaseKey(kRightCtrl);
    h.ReleaseKey(kLeftShift);
    h.Tick();
  }
  // The angle text reads 360.
  editor->Rotation = 360;
  h.Frame();
  bool found = false;
  for (const auto& r : h.Frame())
    if (r.Op == plat::TDrawOp::Text && r.Text.find("360") != std::string::npos) found = true;
  EXPECT_TRUE(found);
}

TEST_F(EditorTest, RightClickOrCtrlClickRemovesOnlyTheFreeCardUnderThePointer) {
  LeftClick(300, 210);
  LeftClick(330, 240);  // overlaps the first
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Card(0).Opened, 0);
  EXPECT_EQ(Card(1).Opened, 1);
  EXPECT_EQ(editor->IsLayoutValid(), 2);

  RightClick(600, 100);  // the bare table
  EXPECT_EQ(Count(), 2);
  // A point on both cards: the free one goes, the one beneath turns up.
  RightClick(315, 225);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Card(0).x, 300);
  EXPECT_EQ(Card(0).Opened, 1);
  EXPECT_EQ(Card(0).Position, 0);

  // Ctrl with the left button removes and places nothing.
  LeftClick(330, 240);
  ASSERT_EQ(Count(), 2);
  h.PressKey(kLeftCtrl);
  h.Tick();
  LeftClick(315, 225);
  h.ReleaseKey(kLeftCtrl);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Card(0).Opened, 1);

  // A covered card alone under the pointer stays.
  editor->Rotation = 0;
  LeftClick(330, 240);
  RightClick(300 - w / 2 + 8, 210 - hgt / 2 + 8);
  EXPECT_EQ(Count(), 2);
}

TEST_F(EditorTest, AClickInTheTickCtrlComesUpTestsTheBoundsAgain) {
  // Turn with Ctrl held where a card fits, then move out of the play area.
  h.MoveMouse(400, 200);
  h.PressKey(kLeftCtrl);
  h.Tick();
  h.MoveMouse(400, 20);
  h.Tick();
  // Ctrl comes up and the left button goes down in the same tick: that click
  // would put a card across the edge if the turning were still counted.
  h.ReleaseKey(kLeftCtrl);
  h.PressLeft();
  h.Tick();
  h.ReleaseLeft();
  h.Tick();
  EXPECT_EQ(Count(), 0);
  // Inside, the same sequence places the card where the pointer is.
  h.PressKey(kLeftCtrl);
  h.Tick();
  h.MoveMouse(402, 210);
  h.Tick();
  h.ReleaseKey(kLeftCtrl);
  h.PressLeft();
  h.Tick();
  h.ReleaseLeft();
  h.Tick();
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Card(0).x, 390);
  EXPECT_EQ(Card(0).y, 210);
}

TEST_F(EditorTest, NothingIsPlacedOrRemovedWhileADialogIsOpenOrBeyondTheCardLimit) {
  LeftClick(300, 200);
  states.disableButtons = 1;
  LeftClick(500, 200);
  RightClick(300, 200);
  EXPECT_EQ(Count(), 1);
  states.disableButtons = 0;

  editor->Cards->Clear();
  for (int i = 0; i < MaxLayoutCards; ++i) editor->Cards->AddNew(400, 200, images.Find("cardback1"), 1, 1, 0, 0);
  LeftClick(600, 300);
  EXPECT_EQ(Count(), MaxLayoutCards);
}

TEST_F(EditorTest, LayoutChecksGiveTheirCodes) {
  int asked = 0, seen = 0;
  SetLayoutDealTest([&](const TCardList& layout) {
    ++asked;
    seen = layout.Count();
    return false;  // a generator that gives up
  });
  EXPECT_EQ(editor->IsLayoutValid(), 1);  // empty
  LeftClick(100, 100);
  LeftClick(300, 100);
  LeftClick(500, 100);
  EXPECT_EQ(editor->IsLayoutValid(), 1);  // three cards
  RightClick(500, 100);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(editor->IsLayoutValid(), 3);  // two apart, but no deal found
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(seen, 2);
  SetLayoutDealTest(nullptr);
  EXPECT_EQ(editor->IsLayoutValid(), 0);  // nothing installed: every layout deals
  // The editor's own cards are untouched by the check.
  EXPECT_EQ(Card(0).CardNumber, 1);
  EXPECT_EQ(Card(1).CardSuit, 1);
}

TEST_F(EditorTest, ClearEmptiesTheLayoutButKeepsNameAndAngle) {
  LeftClick(300, 200);
  editor->FileName = "Mine";
  editor->Rotation = 40;
  editor->Clear();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(editor->FileName, "Mine");
  EXPECT_EQ(editor->Rotation, 40);
  EXPECT_EQ(Texts("Current File").size(), 1u);
  editor->FileName.clear();
  EXPECT_TRUE(Texts("Current File").empty());
}

TEST_F(EditorTest, DrawsTheBoundsFreeCardsFaceUpAndCoveredOnesWithTheModeBack) {
  LeftClick(300, 210);
  LeftClick(330, 240);
  h.MoveMouse(600, 360);
  h.Tick();
  h.Frame();
  const TImage* back = images.FindTImage("cardback" + std::to_string(editor->CardBackground));
  const auto backs = h.Drawn(back);
  ASSERT_EQ(backs.size(), 2u);  // the covered card and the preview
  EXPECT_EQ(backs[0].X, 300);
  EXPECT_EQ(backs[1].X, 600);
  EXPECT_EQ(h.Drawn(imagesHearts.FindTImage("hearts1")).size(), 1u);
  // The darkened border: four rectangles at alpha 0.5 around the play area.
  int rects = 0;
  for (const auto& r : h.Frame())
    if (r.Op == plat::TDrawOp::Rect && r.Alpha == 0.5f) ++rects;
  EXPECT_EQ(rects, 4);
  // Over the free card the mouse-over mark shows.
  h.MoveMouse(345, 255);
  h.Tick();
  h.Frame();
  EXPECT_EQ(h.Drawn(CardMOImage.get()).size(), 1u);
  // Outside the area no preview is drawn.
  h.MoveMouse(400, 590);
  h.Tick();
  h.Frame();
  EXPECT_EQ(h.Drawn(back).size(), 1u);
}

}  // namespace

// Frames drawn only where they changed: a Klondike game on the in-game screen
// drawn for real (Mesa under a private Xvfb) with the game's own art. Each
// step's frame is drawn as the frame loop draws it (from what changed since
// the frame before, where the window kept that one), read back, then drawn
// again whole; the two pictures must agree to the last bit. The steps: a
// card dragged about, a card turned from the stock, the score changing, a
// fade to black, and the pause menu and a question opening and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gameclock.h"
#include "common/pakfile.h"
#include "core/dialog_makers.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/klondike/klondike.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "platform/window/display.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "tests/support/canvas_test.h"
#include "tests/support/game_art.h"
#include "tests/support/test_display.h"
#include "tests/table/ingame_fixture.h"
#include "ui/dialog.h"

namespace testsupport {
namespace {

class DamagePicturesTest : public InGameTest {
 protected:
  static void SetUpTestSuite() { OpenGameArt("Tarnwick damage pictures", BuildDir() + "/data/resources/"); }
  static void TearDownTestSuite() { CloseGameArt(); }
  void SetUp() override {
    if (!GameArtOpen()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(GameArtFault(), "");
    InGameTest::SetUp();
    if (!h->HasArt()) GTEST_SKIP() << "the build's card art is missing";
    if (!plat::BackBufferKept()) GTEST_SKIP() << "this display does not keep its back buffer";
    ASSERT_NO_FATAL_FAILURE(LoadTableBackgrounds());
    plat::SeedRnd(97531);
    RegisterKlondikeMode();
    qmTimeStartClock();
    GamePlay.Init(2, -1);
    GameGUI->Start(1);
    GamePlay.GameMode->Init(BuildDir() + "/layouts/klondike/klondike.layout", 0);
    EnterScreen();
    klondike_ = dynamic_cast<TGameModeKlondike*>(GamePlay.GameMode.get());
    ASSERT_NE(klondike_, nullptr);
    h->MoveMouse(790, 300);
    for (int i = 0; i < 4000 && (klondike_->IsDealing() || klondike_->Stock->AnyFlight()); ++i) Tick();
    ASSERT_FALSE(klondike_->IsDealing());
    // Two frames: the first uploads what the screen draws, the second is
    // drawn whole and stands on the window for the steps to change.
    Step("dealt");
    Step("dealt again");
    plat::ResetDrawStats();
  }

  // The screen as the frame loop draws it, the fade over it.
  static void DrawScreen() {
    plat::ResetDrawState();
    GameScreen->Draw();
    if (Game->GameFade.Active) Game->GameFade.Draw();
  }

  // One frame of the step: presented as the game presents it, then drawn
  // whole; both pictures must be the same. Counts the frames drawn only where
  // they changed and the pixels they drew.
  void Step(const std::string& what) {
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    const plat::TDrawStats before = plat::GetDrawStats();
    DrawScreen();
    plat::Present(false);
    const plat::TDrawStats after = plat::GetDrawStats();
    auto fromDamage = plat::GrabPixmap(0, 0, 800, 600);
    plat::DrawWholeNextFrame();
    DrawScreen();
    plat::Present(false);
    auto whole = plat::GrabPixmap(0, 0, 800, 600);
    plat::SetDrawRecorder(recorder);
    const TPixelDiff diff = ComparePixels(*fromDamage, *whole, 0);
    EXPECT_EQ(diff.Differing, 0) << what << ": " << diff.Differing << " pixels differ, by up to " << diff.Worst;
    if (after.PartialFrames > before.PartialFrames) {
      ++partialFrames_;
      largestPart_ = std::max(largestPart_, after.PartialPixels - before.PartialPixels);
    }
    ++frames_;
  }

  // n logic ticks, then one step.
  void TickAndStep(int n, const std::string& what) {
    Tick(n);
    Step(what);
  }

  TGameModeKlondike* klondike_ = nullptr;
  int frames_ = 0, partialFrames_ = 0;
  long largestPart_ = 0;
};

TEST_F(DamagePicturesTest, ACardDraggedAboutTheTable) {
  // The first column's card, held and moved a few pixels a frame, then let go
  // where it cannot land: it flies back.
  h->MoveMouse(120, 210);
  TickAndStep(1, "pointer on the card");
  h->PressLeft();
  TickAndStep(1, "button down");
  for (int i = 1; i <= 12; ++i) {
    h->MoveMouse(120 + 9 * i, 210 + 6 * i);
    TickAndStep(2, "dragged, move " + std::to_string(i));
  }
  EXPECT_TRUE(klondike_->DraggingCards) << "no drag under way";
  h->ReleaseLeft();
  for (int i = 0; i < 20; ++i) TickAndStep(4, "let go, frame " + std::to_string(i));
  EXPECT_GE(partialFrames_, 12) << "of " << frames_;
  // A card and its shadow moving: far less than the table.
  EXPECT_LT(largestPart_, 800L * 600 / 8);
}

TEST_F(DamagePicturesTest, CardsTurnedFromTheStock) {
  // The stock's top card, clicked three times. (A card face shown for the
  // first time is uploaded in its frame, which is then drawn whole.)
  const int top = klondike_->Stock->Cards.CurrentPosition;
  for (int turn = 0; turn < 3; ++turn) {
    h->MoveMouse(230, 70);
    Tick();
    h->PressLeft();
    Tick();
    h->ReleaseLeft();
    // The turned card lands after 67 ticks.
    for (int i = 0; i < 24; ++i) TickAndStep(3, "turn " + std::to_string(turn) + ", frame " + std::to_string(i));
  }
  EXPECT_NE(klondike_->Stock->Cards.CurrentPosition, top) << "the stock did not turn";
  EXPECT_GE(partialFrames_, 30) << "of " << frames_;
}

TEST_F(DamagePicturesTest, TheScoreChanging) {
  const std::vector<int> scores{5, 15, 115, 110, 0};
  // Once every digit has been drawn (the first time uploads its picture),
  // each change is drawn where the score stands.
  for (int score : scores) {
    GamePlay.Score = score;
    TickAndStep(1, "score " + std::to_string(score) + ", first time");
  }
  partialFrames_ = 0;
  for (int score : scores) {
    GamePlay.Score = score;
    TickAndStep(1, "score " + std::to_string(score));
  }
  EXPECT_EQ(partialFrames_, 5);
  EXPECT_LT(largestPart_, 800L * 600 / 8);
}

TEST_F(DamagePicturesTest, AFadeToBlack) {
  Game->GameFade.Init(300, 1, nullptr, 1, 0, nullptr);
  for (int i = 0; i < 20 && Game->GameFade.Active; ++i) {
    for (int t = 0; t < 4; ++t) {
      Tick();
      Game->GameFade.Manage();
    }
    Step("fade, frame " + std::to_string(i));
  }
  Game->GameFade.Active = 0;
  Step("fade over");
}

TEST_F(DamagePicturesTest, ThePauseMenuAndAQuestionOpeningAndClosing) {
  h->MoveMouse(790, 300);
  PressKey(27);
  for (int i = 0; i < 15; ++i) TickAndStep(3, "pause menu opening, frame " + std::to_string(i));
  ASSERT_EQ(GameMenu->Active, 1);
  PressKey(27);
  for (int i = 0; i < 15; ++i) TickAndStep(3, "pause menu closing, frame " + std::to_string(i));

  GameGUI->ShuffleInput = qmMakeDialogYesNo("Reshuffle");
  for (int i = 0; i < 10; ++i) TickAndStep(3, "question open, frame " + std::to_string(i));
  GameGUI->ShuffleInput.reset();
  for (int i = 0; i < 5; ++i) TickAndStep(3, "question gone, frame " + std::to_string(i));
}

}  // namespace
}  // namespace testsupport

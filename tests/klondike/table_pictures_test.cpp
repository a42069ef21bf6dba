// A Klondike game on the in-game screen drawn for real (Mesa under a private
// Xvfb) with the table's background, frame and card art, and compared with
// the pictures kept beside this test: the stock turned down to its last few
// cards, whose edges show how many are left, with the Menu button and the
// score at the table's foot, and a +50 pop-up risen to the top of the table,
// where it stops inside the wooden frame.
// To renew the kept pictures after a deliberate change, run the test with
// TARNWICK_UPDATE_EXPECTED=1, look at the new pictures, and keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/gameclock.h"
#include "common/pakfile.h"
#include "graphics/imagebank.h"
#include "modes/klondike/klondike.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "table/gamegui.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "tests/support/canvas_test.h"
#include "tests/support/game_art.h"
#include "tests/support/test_display.h"
#include "tests/table/ingame_fixture.h"

namespace testsupport {
namespace {

class KlondikeTablePicturesTest : public InGameTest {
 protected:
  static void SetUpTestSuite() { OpenGameArt("Tarnwick Klondike table pictures", BuildDir() + "/data/resources/"); }
  static void TearDownTestSuite() { CloseGameArt(); }
  void SetUp() override {
    if (!GameArtOpen()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(GameArtFault(), "");
    InGameTest::SetUp();
    if (!h->HasArt()) GTEST_SKIP() << "the build's card art is missing";
    ASSERT_NO_FATAL_FAILURE(LoadTableBackgrounds());
    images.Load("scoreplus", "", -1, 1);
    plat::SeedRnd(1357);
    RegisterKlondikeMode();
    qmTimeStartClock();
    GamePlay.Init(2, 1);
    GameGUI->Start(1);
    GamePlay.GameMode->Init(BuildDir() + "/layouts/klondike/klondike.layout", 0);
    EnterScreen();
    klondike_ = dynamic_cast<TGameModeKlondike*>(GamePlay.GameMode.get());
    ASSERT_NE(klondike_, nullptr);
    h->MoveMouse(790, 300);
    Settle();
    ASSERT_FALSE(klondike_->IsDealing());
  }

  void Settle() {
    for (int i = 0; i < 4000 && (klondike_->IsDealing() || klondike_->Stock->AnyFlight()); ++i) Tick();
  }

  // The screen as the frame loop draws it.
  void Expect(const std::string& name) {
    ExpectFrameMatches([] { GameScreen->Draw(); }, std::string(TARNWICK_EXPECTED_FOLDER) + "/" + name + ".png",
                       BuildDir() + "/klondike_" + name + "_actual.png");
  }

  void TearDown() override {
    images.Items.erase("SCOREPLUS");
    InGameTest::TearDown();
  }

  TGameModeKlondike* klondike_ = nullptr;
};

TEST_F(KlondikeTablePicturesTest, TheStockTurnedDownToItsLastThreeCards) {
  TCardList& pile = klondike_->Stock->Cards;
  for (int turn = 0; turn < 40 && pile.CurrentPosition > 2; ++turn) {
    h->MoveMouse(STOCK_X, STOCK_Y);
    Tick();
    h->PressLeft();
    Tick();
    h->ReleaseLeft();
    Tick();
    Settle();
  }
  ASSERT_EQ(pile.CurrentPosition, 2);
  h->MoveMouse(790, 300);
  Tick();
  Expect("stock_three_left");
}

// The Menu button (y 570-594) and the score (to y 588 with its shadow) stand
// at the table's foot: the felt runs on under them, and the wooden frame's
// bottom rail begins below them, not through them.
TEST_F(KlondikeTablePicturesTest, TheFeltRunsOnUnderTheMenuButtonAndTheScore) {
  plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
  plat::SetDrawRecorder(nullptr);
  plat::ResetDrawState();
  GameScreen->Draw();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::Present(false);
  plat::SetDrawRecorder(recorder);
  ASSERT_TRUE(shot);
  // Between the button and the score, down to the last row of the editor's
  // buttons; the felt's grain and shading change a channel by less than 24
  // over these rows, the rail and its gold edge by far more.
  const std::uint32_t felt = shot->ReadPixel(100, 540);
  for (int y = 541; y <= 594; ++y) {
    const std::uint32_t p = shot->ReadPixel(100, y);
    int worst = 0;
    for (int shift : {16, 8, 0})
      worst = std::max(worst, std::abs(static_cast<int>(p >> shift & 255) - static_cast<int>(felt >> shift & 255)));
    EXPECT_LT(worst, 24) << "not felt at y " << y;
  }
}

TEST_F(KlondikeTablePicturesTest, APlusFiftyPopupStopsInsideTheFrameAtTheTop) {
  klondike_->ScorePlus(550, 70);
  Tick(90);  // risen past the frame's inner edge, not yet fading
  Expect("popup_top");
}

}  // namespace
}  // namespace testsupport

// A Matching table drawn for real (Mesa under a private Xvfb) with the
// game's card art, fonts and text table, and compared with the pictures kept
// beside this test: a hint lighting up a pair, the result of a closed bonus
// chain, the first level dealt with its notice of the rules under it, and a
// table left without a move. To renew the kept pictures after a deliberate change, run the
// test with TARNWICK_UPDATE_EXPECTED=1, look at the new pictures, and keep them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "common/pakfile.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "platform/window/display.h"
#include "table/gameplay.h"
#include "tests/matching/matching_fixture.h"
#include "tests/support/canvas_test.h"
#include "tests/support/game_art.h"
#include "tests/support/test_display.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"

namespace matchingtest {
namespace {

class MatchingScreenshotTest : public MatchingPlayTest {
 protected:
  static void SetUpTestSuite() {
    if (!testsupport::OpenGameArt("Tarnwick Matching test", testsupport::BuildDir() + "/data/resources/")) return;
    GameTextPath = testsupport::BuildDir() + "/data/text/";
    GameText = TGameText::Create("gametext.txt");
  }
  static void TearDownTestSuite() {
    if (!testsupport::GameArtOpen()) return;
    GameText.reset();
    testsupport::CloseGameArt();
  }
  void SetUp() override {
    if (!testsupport::GameArtOpen()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(testsupport::GameArtFault(), "");
    MatchingPlayTest::SetUp();
    plat::SeedRnd(4321);
  }

  // The table as the game draws it, the pointer away from every card; the
  // harness's recorder steps aside for this one frame.
  void ExpectTableMatches(const std::string& name) {
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    testsupport::ExpectDrawingMatches(
        [] {
          GamePlay.Draw();
          return 1;
        },
        TARNWICK_EXPECTED_FOLDER, "matching_" + name);
    plat::SetDrawRecorder(recorder);
  }

};

TEST_F(MatchingScreenshotTest, AHintLightsUpTheOnlyPair) {
  // Five turned cards half under a row of six open ones; of the open cards
  // only the two 4s pair, so the hint can only be theirs.
  std::vector<TDealt> layout;
  for (int i = 0; i < 5; ++i) layout.push_back({140 + 90 * i, 230, 13 - i, 2});
  const int open[] = {4, 9, 12, 4, 7, 2};
  for (int i = 0; i < 6; ++i) layout.push_back({95 + 90 * i, 300, open[i], 1 + i % 4});
  auto& mode = Playing(layout, {3, 6, 8, 10});
  mode.ShowHelpMessage = 1;
  h.MoveMouse(-100, -100);
  mode.ResetHintTimer(100);
  h.Tick(150);  // both hint steps are on
  ASSERT_TRUE(mode.CurrentHint);
  EXPECT_EQ(mode.CurrentHint->FirstCard->CardNumber, 4);
  EXPECT_EQ(mode.CurrentHint->SecondCard->CardNumber, 4);
  ExpectTableMatches("hint");
}

TEST_F(MatchingScreenshotTest, AClosedChainShowsItsBonus) {
  // Five quick pairs, then the chain's window runs out: 150 bonus points
  // show over the two cards left.
  auto& mode = Playing(Row({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, 200));
  // Taken before the pairs: a pair made lands the one before it.
  const std::vector<std::shared_ptr<TCard>> cards(mode.Cards->begin(), mode.Cards->end());
  for (size_t i = 0; i < 5; ++i) {
    Pair(*cards[2 * i], *cards[2 * i + 1]);
    h.Tick();
  }
  h.MoveMouse(-100, -100);
  h.Tick(800);
  ASSERT_TRUE(mode.BonusEndAnimation);
  EXPECT_EQ(mode.BonusTotalPoints, 150);
  ExpectTableMatches("bonus");
}

TEST_F(MatchingScreenshotTest, TheFirstLevelDealtWithItsNotice) {
  auto& mode = StartMode<TGameModeMatching>();
  ASSERT_TRUE(mode.Init(StandardLayoutPath(1), 0));
  mode.CardBackground = 1;
  for (int i = 0; i < 20000 && !mode.DealAnimationFinished; ++i) h.Tick();
  ASSERT_TRUE(mode.DealAnimationFinished);
  h.MoveMouse(-100, -100);
  h.Tick(100);  // the stock's cards have landed
  ASSERT_EQ(mode.ShowHelpMessage, 1);
  ExpectTableMatches("level_start");
}

TEST_F(MatchingScreenshotTest, NoMovesLeft) {
  // Six open cards of six ranks and an empty stock.
  auto& mode = Playing(Row({1, 3, 5, 7, 9, 11}));
  mode.ShowHelpMessage = 0;
  h.MoveMouse(-100, -100);
  mode.ResetHintTimer(100);
  h.Tick(150);
  ASSERT_TRUE(mode.HintList);
  ASSERT_TRUE(mode.HintList->empty());
  ExpectTableMatches("no_moves");
}

}  // namespace
}  // namespace matchingtest

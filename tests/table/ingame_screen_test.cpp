// The in-game screen: the order and gates of its tick, the score and clock
// lines, the game clock across pauses, restarts and wins, the fireworks and
// the background change.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/gameclock.h"
#include "core/game.h"
#include "graphics/crossfade.h"
#include "graphics/victoryparticles.h"
#include "platform/io/clock.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "table/generatescreen.h"
#include "table/tablelinks.h"
#include "tests/table/ingame_fixture.h"
#include "ui/gametext.h"

namespace testsupport {
namespace {

bool Has(const std::vector<std::string>& texts, const std::string& wanted) {
  return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

std::string Text(const char* key) { return GameText->FindString(key); }

class ShownOverlay : public QMGenerateScreen {
 public:
  int Logics = 0;
  int Load() override { return Active = 1, 0; }
  int Logic() override { return ++Logics, 0; }
};

using InGameScreenTest = InGameTest;

TEST_F(InGameScreenTest, WhileTheOverlayIsShownOnlyTheEffectsRun) {
  TScriptedMode& mode = StartGame(2);
  auto overlay = std::make_unique<ShownOverlay>();
  ShownOverlay& shown = *overlay;
  GenerateScreen = std::move(overlay);
  GameScreen->Load();  // the overlay's Load shows it here
  mode.Finished = 1;
  states.StartFinished();  // a won game: the fireworks run
  VictoryParticles = std::make_unique<TParticleList>();
  PressKey(27);
  Tick(10);
  EXPECT_EQ(mode.Logics, 0);
  EXPECT_EQ(GameMenu->Active, 0);
  EXPECT_GT(shown.Logics, 0);
  EXPECT_GT(VictoryParticles->Count(), 0) << "the fireworks run under the overlay";
  h->Clock.Advance(150000);
  Tick();
  EXPECT_TRUE(GameScreen->CrossFade) << "the background changes under the overlay";
}

TEST_F(InGameScreenTest, EscOpensThePauseMenuOnlyWhenInputIsFreeAndNeverInTheEditor) {
  struct Case {
    int type;
    int blocked;
    int opens;
  } cases[] = {{2, 0, 1}, {3, 0, 1}, {2, 1, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.type << " blocked " << c.blocked);
    TScriptedMode& mode = StartGame(c.type);
    states.disableButtons = c.blocked;
    const int logics = mode.Logics;
    PressKey(27);
    EXPECT_EQ(GameMenu->Active, c.opens);
    // The game stands still exactly while the menu is shown.
    EXPECT_EQ(mode.Logics - logics, c.opens ? 0 : 1);
    states.disableButtons = 0;
  }
}

TEST_F(InGameScreenTest, ScoreAndClockLinesStandAtTheirPlaces) {
  struct Case {
    int type;
    int showTimer;
    std::string score, clock;  // "" for no line
  } cases[] = {{2, 1, "@110,557", "@110,517"}, {2, 0, "@110,557", ""}, {3, 1, "@500,25", "@500,65"},
               {4, 1, "@500,25", "@500,65"},   {1, 1, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.type << " timer " << c.showTimer);
    StartGame(c.type);
    GamePlay.ShowTimer = c.showTimer;
    GamePlay.Score = 1234;
    h->Clock.Advance(65000);
    const auto texts = DrawnTexts();
    const std::string scoreText = Text("Score Field") + "1234", clockText = Text("Time Field") + "01:05";
    int lines = 0;
    for (const auto& t : texts) lines += t.rfind(scoreText, 0) == 0 || t.rfind(clockText, 0) == 0;
    if (!c.score.empty()) {
      EXPECT_TRUE(Has(texts, scoreText + c.score)) << testing::PrintToString(texts);
    }
    if (!c.clock.empty()) {
      EXPECT_TRUE(Has(texts, clockText + c.clock)) << testing::PrintToString(texts);
    }
    // Each line is drawn once with its shadow.
    EXPECT_EQ(lines, 2 * (!c.score.empty() + !c.clock.empty())) << testing::PrintToString(texts);
  }
}

TEST_F(InGameScreenTest, TheClockStandsWhileThePauseMenuIsOpenAndGoesOnAfter) {
  StartGame(2);
  h->Clock.Advance(60000);
  Frame();
  PressKey(27);
  Frame();
  h->Clock.Advance(30000);
  Frame();
  EXPECT_EQ(qmTimeGetClock(), "01:00");
  PressKey(27);            // closes: a 200 ms fade-out
  Tick(40);
  Frame();
  ASSERT_EQ(GameMenu->Active, 0);
  EXPECT_EQ(qmTimeGetClock(), "01:00");
  h->Clock.Advance(5000);
  EXPECT_EQ(qmTimeGetClock(), "01:05");
}

TEST_F(InGameScreenTest, AfterAWinTheClockShowsTheWinningTimeWhateverPausesFollow) {
  TScriptedMode& mode = StartGame(2);
  h->Clock.Advance(42000);
  mode.Finished = 1;
  Tick();
  ASSERT_EQ(states.stateFinished, 1);
  for (int i = 0; i < 2; ++i) {
    PressKey(27);
    Frame();
    h->Clock.Advance(10000);
    PressKey(27);
    Tick(40);
    Frame();
    Game->Paused = 1;
    Frame();
    h->Clock.Advance(10000);
    Game->Paused = 0;
    Frame();
  }
  EXPECT_EQ(qmTimeGetClock(), "00:42");
}

// A restart or a load confirmed from the pause menu ends the pause that held
// the old clock: the new clock holds while the menu fades and then runs, and
// later pauses stop it again.
TEST_F(InGameScreenTest, ARestartOrLoadFromThePauseMenuLeavesTheClockWorking) {
  struct Case {
    const char* name;
    int loadedMs;  // -1: a restart (the clock starts at 0); else a load with that reading
  } cases[] = {{"restart", -1}, {"load", 95000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TScriptedMode& mode = StartGame(2);
    mode.OnReset = [&] {
      qmTimeStartClock();
      if (c.loadedMs >= 0) TimeClock = plat::MilliSecs() - c.loadedMs;  // as a loaded game sets it
    };
    h->Clock.Advance(20000);
    PressKey(27);
    Frame();
    h->Clock.Advance(7000);
    ClickMenuButton(*GameMenu->Menu, "restartpuzzle");
    ASSERT_TRUE(GameGUI->RestartInput);
    PressKey('Y');
    EXPECT_EQ(mode.Resets, 1);
    const int start = c.loadedMs < 0 ? 0 : c.loadedMs / 1000;
    Frame();
    Tick(40);  // the menu fades out
    Frame();
    ASSERT_EQ(GameMenu->Active, 0);
    h->Clock.Advance(3000);
    Frame();
    EXPECT_EQ(ClockSeconds(), start + 3);
    // A later pause still stops it.
    PressKey(27);
    Frame();
    h->Clock.Advance(30000);
    Frame();
    EXPECT_EQ(ClockSeconds(), start + 3);
    PressKey(27);
    Tick(40);
    Frame();
  }
}

TEST_F(InGameScreenTest, FireworksBurstFromTheFirstTickAfterAWinInsideTheScreen) {
  TScriptedMode& mode = StartGame(2);
  h->Clock.Advance(400);
  Tick(100);
  EXPECT_FALSE(VictoryParticles);
  mode.Finished = 1;
  Tick();
  ASSERT_TRUE(VictoryParticles);
  // One tick: the win closes the game; the next makes the first burst.
  const int perBurst = 50 * Game->Particles / 100;
  Tick();
  ASSERT_EQ(VictoryParticles->Count(), perBurst);
  std::vector<int> bursts{plat::MilliSecs()};
  for (int i = 0; i < 4000; ++i) {
    Tick();
    if (LastVictoryParticle == bursts.back()) continue;
    bursts.push_back(LastVictoryParticle);
    // The burst's particles are the newest; born at a point 100 pixels
    // inside the edges, a tick has moved them 2 pixels at most.
    auto p = VictoryParticles->Items.rbegin();
    for (int k = 0; k < perBurst; ++k, ++p) {
      ASSERT_GE((*p)->x, 98.0f);
      ASSERT_LE((*p)->x, 702.0f);
      ASSERT_GE((*p)->y, 98.0f);
      ASSERT_LE((*p)->y, 502.0f);
    }
  }
  ASSERT_GT(bursts.size(), 20u);
  for (size_t i = 1; i < bursts.size(); ++i) {
    EXPECT_GE(bursts[i] - bursts[i - 1], 250);
    EXPECT_LE(bursts[i] - bursts[i - 1], 750);
  }
}

TEST_F(InGameScreenTest, TheBackgroundCrossFadesToTheNextEvery150Seconds) {
  StartGame(2);
  GameScreen->LastImage = 5;
  h->Clock.Advance(149990);
  Tick();  // 149995 ms
  EXPECT_FALSE(GameScreen->CrossFade);
  Tick();
  ASSERT_TRUE(GameScreen->CrossFade);
  EXPECT_EQ(GameScreen->LastImage, 1);
  EXPECT_EQ(GameScreen->CrossFade->Image1, backgrounds_[4]);
  EXPECT_EQ(GameScreen->CrossFade->Image2, backgrounds_[0]);
  EXPECT_FLOAT_EQ(GameScreen->CrossFade->X2, 400.0f);
  EXPECT_FLOAT_EQ(GameScreen->CrossFade->Y2, 300.0f);
  Tick(400);  // 2000 ms
  EXPECT_FALSE(GameScreen->CrossFade);
  // Entering the screen anew restarts the 150 seconds.
  h->Clock.Advance(100000);
  EnterScreen();
  h->Clock.Advance(100000);
  Tick();
  EXPECT_FALSE(GameScreen->CrossFade);
}

}  // namespace
}  // namespace testsupport

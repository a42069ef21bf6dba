// The current game and the play-state flags: starting a game through the
// registered mode makers, card backs, the editor flag, the input block and
// counting pending points into the score.
#include <gtest/gtest.h>

#include <set>

#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/table/table_harness.h"

namespace {

// A mode that counts what is asked of it and keeps the base's Init.
class CountingMode : public TGameMode {
 public:
  // The counters are static because the maker builds the mode inside GamePlay.Init, so a test
  // holds no instance of its own to read. They outlive each mode, which is why SetUp sets all four
  // back to zero.
  static inline int Made = 0, Clears = 0, Logics = 0, Draws = 0;
  CountingMode() { ++Made; }
  int Clear() override { return ++Clears, 0; }
  int Logic() override { return ++Logics, 0; }
  int Draw() override { return ++Draws, 0; }
};

class GamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override { CountingMode::Made = CountingMode::Clears = CountingMode::Logics = CountingMode::Draws = 0; }
  // Registered makers are static to TGamePlay and outlast the fixture. Passing nullptr drops the
  // one for mode 3, so that a later Init(3, ...) in another test does not build a CountingMode.
  void TearDown() override { TGamePlay::RegisterGameMode(3, nullptr); }
  testsupport::TTableHarness h;
};

TEST_F(GamePlayTest, TheEditorAndKlondikeDrawTheirBackTheLevelGamesTakeTheirs) {
  std::set<int> klondikeBacks;
  for (int seed = 1; seed <= 40; ++seed) {
    // A fixed seed before each Init makes the drawn back repeatable from run to run.
    plat::SeedRnd(seed);
    GamePlay.Init(2, 5);
    klondikeBacks.insert(GamePlay.GameMode->CardBackground);
    EXPECT_EQ(GamePlay.GameMode->GameType, 2);
  }
  // The set is ordered, so its first and last elements are the smallest and largest back drawn.
  // Over 40 seeds both ends of 1 to 6 must turn up, and the 5 passed to Init does not fix the
  // result.
  EXPECT_EQ(*klondikeBacks.begin(), 1);
  EXPECT_EQ(*klondikeBacks.rbegin(), 6);
  EXPECT_GT(klondikeBacks.size(), 2u);

  GamePlay.Init(3, 5);
  EXPECT_EQ(GamePlay.GameMode->CardBackground, 5);
  EXPECT_EQ(GamePlay.SelectedGameMode, 3);
  GamePlay.Init(4, 2);
  EXPECT_EQ(GamePlay.GameMode->CardBackground, 2);
  EXPECT_EQ(GamePlay.GameMode->GameType, 4);
}

TEST_F(GamePlayTest, TheEditorFlagLastsAsLongAsTheEditor) {
  // A finished flag left by an earlier game is set up here to show that Init clears it.
  states.stateFinished = 1;
  GamePlay.Init(1, -1);
  EXPECT_EQ(states.stateCustomMode, 1);
  EXPECT_EQ(states.stateFinished, 0);
  EXPECT_EQ(GamePlay.GameMode->GameType, 1);
  GamePlay.Init(2, -1);
  EXPECT_EQ(states.stateCustomMode, 0);
}

TEST_F(GamePlayTest, ModesComeFromTheirRegisteredMakers) {
  TGamePlay::RegisterGameMode(3, [] { return std::make_unique<CountingMode>(); });
  GamePlay.Score = 40;
  GamePlay.ScoreAdder = 7;
  GamePlay.Init(3, 4);
  EXPECT_EQ(CountingMode::Made, 1);
  EXPECT_EQ(GamePlay.GameMode->GameType, 3);
  EXPECT_EQ(GamePlay.GameMode->CardBackground, 4);
  EXPECT_EQ(GamePlay.Score, 40);  // the mode's own Init and deal reset these
  EXPECT_EQ(GamePlay.ScoreAdder, 7);

  // The base Init clears and makes no deal; the other operations do nothing.
  EXPECT_FALSE(GamePlay.GameMode->Init("x.layout", 0));
  EXPECT_EQ(CountingMode::Clears, 1);
  EXPECT_FALSE(GamePlay.GameMode->Shuffle());
  EXPECT_EQ(GamePlay.GameMode->GetHighscoreList(), nullptr);
  EXPECT_EQ(GamePlay.GameMode->IsGameFinished(), 0);

  // Three ticks and one frame must give three Logic calls and one Draw, so logic follows the ticks
  // and drawing follows the frames.
  h.Tick(3);
  h.Frame();
  EXPECT_EQ(CountingMode::Logics, 3);
  EXPECT_EQ(CountingMode::Draws, 1);

  // A mode number without a maker gets the base mode, which does nothing.
  GamePlay.Init(4, 1);
  EXPECT_EQ(CountingMode::Made, 1);
  EXPECT_EQ(GamePlay.GameMode->GameType, 4);
  h.Tick();
  EXPECT_TRUE(h.Frame().empty());
}

TEST_F(GamePlayTest, NoModeMeansLogicAndDrawDoNothing) {
  // The checks below mean something only while no Init has run, so the test stops here if a mode
  // exists.
  ASSERT_FALSE(GamePlay.GameMode);
  EXPECT_EQ(GamePlay.Logic(), 0);
  h.Tick(2);
  EXPECT_TRUE(h.Frame().empty());
}

TEST_F(GamePlayTest, StartingOneStateClearsTheOthersButNeverTheInputBlock) {
  // The rows run in order on one TState, so each expected value depends on the rows before it. The
  // disabled column shows this: StartBuildingLevel sets it to 1 and StopBuildingLevel to 0,
  // StartFinished sets it again, then Clear, StartCustom and StopCustom leave it at 1 until
  // StopFinished.
  struct Step {
    int (TState::*op)();
    int custom, building, finished, disabled;
  } steps[] = {
      {&TState::StartCustom, 1, 0, 0, 0},        {&TState::StartBuildingLevel, 0, 1, 0, 1},
      {&TState::StopBuildingLevel, 0, 0, 0, 0},  {&TState::StartFinished, 0, 0, 1, 1},
      {&TState::Clear, 0, 0, 0, 1},              {&TState::StartCustom, 1, 0, 0, 1},
      {&TState::StopCustom, 0, 0, 0, 1},         {&TState::StartFinished, 0, 0, 1, 1},
      {&TState::StopFinished, 0, 0, 0, 0},
  };
  TState s;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    (s.*steps[i].op)();
    EXPECT_EQ(s.stateCustomMode, steps[i].custom);
    EXPECT_EQ(s.stateBuildingLevel, steps[i].building);
    EXPECT_EQ(s.stateFinished, steps[i].finished);
    EXPECT_EQ(s.disableButtons, steps[i].disabled);
  }
  // A new game keeps the block too: whoever set it clears it.
  states.StartFinished();
  GamePlay.Init(2, -1);
  EXPECT_EQ(states.stateFinished, 0);
  EXPECT_EQ(states.disableButtons, 1);
}

TEST_F(GamePlayTest, PendingPointsAreCountedOnePerTick) {
  GamePlay.Score = 0;
  GamePlay.ScoreAdder = 3;
  // The fourth step has nothing pending and leaves the score at 3.
  for (int expected : {1, 2, 3, 3}) {
    GamePlay.ScoreStep();
    EXPECT_EQ(GamePlay.Score, expected);
  }
  EXPECT_EQ(GamePlay.ScoreAdder, 0);

  GamePlay.Score = 30;
  // A penalty larger than the score: 30 steps bring 30 down to 0 with -30 still pending, and 30
  // more use up the rest while the score stays at 0.
  GamePlay.ScoreAdder = -60;
  for (int i = 0; i < 30; ++i) GamePlay.ScoreStep();
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_EQ(GamePlay.ScoreAdder, -30);
  for (int i = 0; i < 30; ++i) GamePlay.ScoreStep();
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
}

TEST_F(GamePlayTest, TheScoreStopsAtItsLargestNumberAndNeverWraps) {
  // The score starts 20 below the largest int with 50 points pending. Only 20 fit, and the other
  // 30 are used up without being counted.
  GamePlay.Score = 2147483647 - 20;
  GamePlay.ScoreAdder = 50;
  for (int i = 0; i < 50; ++i) GamePlay.ScoreStep();
  EXPECT_EQ(GamePlay.Score, 2147483647);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
  // At the limit a penalty still counts, taking the score down by one.
  GamePlay.ScoreAdder = -1;
  GamePlay.ScoreStep();
  EXPECT_EQ(GamePlay.Score, 2147483646);
  // GamePlay is a global that outlives the test, so the huge score is not left in it.
  GamePlay.Score = GamePlay.ScoreAdder = 0;
}

}  // namespace

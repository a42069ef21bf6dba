// The logic clock and the tracked counters, driven by the replaceable clock.
#include <gtest/gtest.h>

#include "common/gamelink.h"
#include "core/fixed_rate_logic.h"
#include "core/game.h"
#include "platform/gfx/recorder.h"
#include "platform/io/clock.h"

namespace {

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock.Set(1000);
    logic.JitterCorrection = 0;
    logic.Create();
    logic.Init();
  }
  void Pass(int ms) {
    clock.Advance(ms);
    logic.Calc();
  }
  plat::TManualClock clock;
  TFixedRateLogic logic;
};

TEST_F(TimingTest, APassTurnsMillisecondsIntoFiveMillisecondTicks) {
  EXPECT_FLOAT_EQ(logic.MS, 5.0f);
  EXPECT_FLOAT_EQ(Delta, 1.0f);
  Pass(12);
  EXPECT_DOUBLE_EQ(logic.NumTicks, 2.4);
  EXPECT_EQ(logic.Current, 2);
  Pass(80);  // capped at 50 ms: a stall is not caught up
  EXPECT_DOUBLE_EQ(logic.TmpMS, 50);
  EXPECT_DOUBLE_EQ(logic.NumTicks, 10);
  EXPECT_EQ(logic.maximum, 10);
}

// A wait the frame loop chose at rest is no stall: the pass after it counts
// it whole, and only time beyond it is capped.
TEST_F(TimingTest, ARestWaitCountsWholeAndOnlyTimeBeyondItIsCapped) {
  struct TCase {
    int passMs, restMs;
    double countedMs;
  };
  for (const TCase& c : {TCase{93, 90, 93}, TCase{95, 60, 95}, TCase{200, 90, 140}, TCase{80, 0, 50}}) {
    clock.Advance(c.passMs);
    logic.Calc(0, 0, c.restMs);
    EXPECT_DOUBLE_EQ(logic.TmpMS, c.countedMs) << c.passMs << " ms, " << c.restMs << " at rest";
    EXPECT_DOUBLE_EQ(logic.NumTicks, c.countedMs / 5) << c.passMs << " ms, " << c.restMs << " at rest";
  }
}

TEST_F(TimingTest, AClockThatRunsBackwardsRepeatsTheLastFigure) {
  clock.Advance(-3);
  logic.Calc();
  EXPECT_DOUBLE_EQ(logic.NumTicks, 1.0);  // right after Init
  Pass(10);
  EXPECT_DOUBLE_EQ(logic.NumTicks, 2.0);
  clock.Advance(-100);
  logic.Calc();
  EXPECT_DOUBLE_EQ(logic.NumTicks, 2.0);
}

TEST_F(TimingTest, TheFirstFivePassesBypassTheHistory) {
  for (int i = 0; i < 5; ++i) {
    Pass(7);
    EXPECT_EQ(logic.HistorySize, 1) << i;
    EXPECT_EQ(logic.History[0], 0) << i;
  }
  Pass(7);
  EXPECT_EQ(logic.History[0], 7);
  EXPECT_EQ(logic.HistorySize, 2);
}

TEST_F(TimingTest, JitterCorrectionAveragesThePassesAfterTheFirstFive) {
  logic.JitterCorrection = 1;
  for (int i = 0; i < 5; ++i) Pass(16);
  Pass(16);
  EXPECT_NEAR(logic.NumTicks, 3.2, 1e-9);
  Pass(17);
  EXPECT_NEAR(logic.NumTicks, 3.3, 1e-9);
  Pass(16);
  EXPECT_NEAR(logic.NumTicks, 49.0 / 3 / 5, 1e-9);
  logic.HistoryClear();
  Pass(30);
  EXPECT_NEAR(logic.NumTicks, 6.0, 1e-9);  // only the new pass's own time
}

TEST_F(TimingTest, WithVSyncAPassFarFromTheAverageIsTakenAsItIs) {
  // Six passes of 16 ms: five that bypass the history, then one in it. The
  // last pass's average is taken over both passes in the history.
  const struct {
    int vsync;
    int lastPass;     // ms
    double expected;  // ticks of the last pass
  } cases[] = {
      {1, 30, 30 / 5.0},             // far above the average (23): the pass's own time
      {0, 30, (16 + 30) / 2.0 / 5},  // without vsync the average stands
      {1, 17, (16 + 17) / 2.0 / 5},  // within 1 ms of the average: averaged
      {1, 12, 12 / 5.0},             // far below the average (14)
  };
  for (const auto& c : cases) {
    TFixedRateLogic pacer;
    pacer.Create();
    pacer.Init();
    for (int i = 0; i < 6; ++i) {
      clock.Advance(16);
      pacer.Calc(0, c.vsync);
    }
    clock.Advance(c.lastPass);
    pacer.Calc(0, c.vsync);
    EXPECT_NEAR(pacer.NumTicks, c.expected, 1e-9) << "vsync " << c.vsync << ", pass " << c.lastPass;
  }
}

TEST_F(TimingTest, DurationsConvertAtNormalSpeedAndInSlowMotion) {
  TQuillmereGame game;
  game.FixedRateLogic.Init();
  EXPECT_FLOAT_EQ(game.CalcAnimLength(500), 100.0f);
  EXPECT_FLOAT_EQ(game.CalcAnimLength(-1), -0.2f);
  EXPECT_EQ(game.CalcMilliSecsFromFrames(7), 35);
  EXPECT_FLOAT_EQ(CalcAnimLength(500), 100.0f);  // through the low link
  game.SlowMotionOn();
  EXPECT_FLOAT_EQ(game.FixedRateLogic.MS, 20.0f);
  EXPECT_FLOAT_EQ(game.CalcAnimLength(500), 100.0f);
  game.SlowMotionOff();
  EXPECT_FLOAT_EQ(game.FixedRateLogic.MS, 5.0f);
}

TEST_F(TimingTest, FastModeRunsOneTickPerPass) {
  TQuillmereGame game;
  game.FixedRateLogic.Init();
  game.FastOn();
  clock.Advance(40);
  game.FixedRateLogic.Calc(game.Fast, game.VSync);
  EXPECT_DOUBLE_EQ(game.FixedRateLogic.NumTicks, 1.0);
  EXPECT_EQ(game.FixedRateLogic.maximum, 0);
}

TEST_F(TimingTest, CountersKeepTheirMaximumAndShowPaddedFigures) {
  TDebugVar var;
  var.Init();
  var.Start();
  clock.Advance(1500);
  var.Calc();
  EXPECT_EQ(var.Current, 1500);
  EXPECT_EQ(var.maximum, 999);

  logic.Label = "Ticks   ";
  logic.Current = 2;
  logic.maximum = 10;
  EXPECT_EQ(logic.GetDisplay(), "Ticks   002/010");

  TFPSCounter fps;
  fps.Label = "FPS     ";
  fps.Init();
  for (int second : {60, 58}) {
    // second - 1 frames 10 ms apart, the last one just past the second.
    for (int i = 0; i < second; ++i) {
      clock.Advance(i + 1 < second ? 10 : 1002 - 10 * (second - 1));
      fps.Calc();
    }
  }
  EXPECT_EQ(fps.GetDisplay(), "FPS     058/058");

  // Display draws that text where it is asked to.
  plat::TDrawRecorder rec;
  plat::SetDrawRecorder(&rec);
  EXPECT_EQ(fps.Display(10, 20), 0);
  logic.Display(10, 40);
  plat::SetDrawRecorder(nullptr);
  ASSERT_EQ(rec.Count(plat::TDrawOp::Text), 2u);
  EXPECT_EQ(rec.Records[0].Text, "FPS     058/058");
  EXPECT_EQ(rec.Records[0].X, 10.0f);
  EXPECT_EQ(rec.Records[0].Y, 20.0f);
  EXPECT_EQ(rec.Records[1].Text, "Ticks   002/010");
  EXPECT_EQ(rec.Records[1].Y, 40.0f);
}

}  // namespace

// The logic clock and the tracked counters, driven by the replaceable clock.
#include <gtest/gtest.h>

#include "common/gamelink.h"
#include "core/fixed_rate_logic.h"
#include "core/game.h"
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
  game.FixedRateLogic.Calc();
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
}

}  // namespace

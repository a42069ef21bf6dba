/*
 * Drives the game clock with a hand-set millisecond counter. The clock lives in two globals:
 * TimeClock, the start, and TimeClockStopValue, which is 0 while running. Continuing after a stop
 * shifts the start by the pause, so elapsed time stays a single subtraction.
 */
#include <gtest/gtest.h>

#include <climits>

#include "common/gameclock.h"
#include "platform/io/clock.h"

namespace {

class GameClock : public ::testing::Test {
 protected:
  // The globals outlive a test, so they are cleared before the next one.
  void SetUp() override {
    TimeClock = 0;
    TimeClockStopValue = 0;
    clock_.Set(10000);  // a stop at exactly 0 would read as running
  }
  plat::TManualClock clock_;
};

TEST_F(GameClock, RunsStopsAndContinues) {
  qmTimeStartClock();
  clock_.Advance(2500);
  EXPECT_EQ(qmTimeGetClock(), "00:02");

  qmTimeStartClock();
  clock_.Advance(1000);
  qmTimeStopClock();
  clock_.Advance(5000);
  // The 5,000 ms after the stop do not count; the later second of running brings the total to
  // 2,000 ms.
  EXPECT_EQ(qmTimeGetClock(), "00:01");
  qmTimeContinueClock();
  clock_.Advance(1000);
  EXPECT_EQ(qmTimeGetClock(), "00:02");
  EXPECT_EQ(TimeClockStopValue, 0);
}

TEST_F(GameClock, SecondStopAddsTheTimeBetweenAndContinueWhileRunningDoesNothing) {
  qmTimeStartClock();
  clock_.Advance(1000);
  qmTimeStopClock();
  clock_.Advance(3000);
  qmTimeStopClock();
  // Stopping again moves the stop to the later moment: 1000 + 3000.
  EXPECT_EQ(qmTimeGetElapsed(), 4000);
  EXPECT_EQ(qmTimeGetClock(), "00:04");

  qmTimeStartClock();
  const int32_t start = TimeClock;
  qmTimeContinueClock();
  EXPECT_EQ(TimeClock, start);
  EXPECT_EQ(TimeClockStopValue, 0);
}

TEST_F(GameClock, MillisecondCounterWrapDoesNotDisturbTheElapsedTime) {
  clock_.Set(INT_MAX - 500);
  qmTimeStartClock();
  // 500 ms reach INT_MAX, one more wraps to INT_MIN, and 999 follow: 1,500 in total.
  clock_.Set(INT_MIN + 999);  // 1,500 ms later, past the wrap
  EXPECT_EQ(qmTimeGetElapsed(), 1500);
  qmTimeStopClock();
  clock_.Set(INT_MIN + 1999);  // paused for 1,000 ms
  qmTimeContinueClock();
  clock_.Set(INT_MIN + 3999);
  EXPECT_EQ(qmTimeGetElapsed(), 3500);

  // A saved game stores the elapsed time; loading sets the clock back by it.
  const int32_t stored = qmTimeGetElapsed();
  clock_.Set(INT_MIN + 10);
  // The difference falls below INT_MIN, so it needs the wrapping subtraction; plain signed
  // overflow is undefined.
  TimeClock = qmTimeSub(plat::MilliSecs(), stored);
  EXPECT_EQ(qmTimeGetElapsed(), 3500);
}

TEST(TimeStrings, MinutesSecondsAndHundredths) {
  struct Case {
    int32_t ms;
    const char* clock;
  };
  // Both fields keep their last two characters: 6,005,000 ms is 100 minutes 5 seconds and shows
  // "00:05".
  for (const Case& c : {Case{65432, "01:05"}, Case{9999, "00:09"}, Case{59999, "00:59"}, Case{60000, "01:00"},
                        Case{0, "00:00"}, Case{6005000, "00:05"}, Case{-5000, "00:-5"}})
    EXPECT_EQ(qmTimeGetString(c.ms), c.clock) << c.ms;
  EXPECT_EQ(qmTimeGetString(INT_MIN).size(), 5u);

  for (auto [ms, text] : {std::pair<int32_t, const char*>{12345, "12.34"}, {999, "0.99"}, {1005, "1.00"},
                          {50, "0.05"}, {0, "0.00"}, {-1500, "-1.50"}})
    EXPECT_EQ(qmTimeGetSecondsString(ms), text) << ms;
  for (auto [ms, text] : {std::pair<int32_t, const char*>{12999, "12"}, {999, "0"}, {0, "0"}, {-12999, "-12"}})
    EXPECT_EQ(qmTimeGetSecondsStringNoDecimals(ms), text) << ms;
  // INT_MIN has no positive counterpart in 32 bits, so simply negating it would overflow.
  EXPECT_EQ(qmTimeGetSecondsString(INT_MIN), "-2147483.64");
}

}  // namespace

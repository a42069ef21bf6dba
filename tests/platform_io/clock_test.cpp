#include "platform/io/clock.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>
#include <set>

namespace {

TEST(Clock, ManualClockDrivesMilliSecsAndDelay) {
  {
    plat::TManualClock clock;
    EXPECT_EQ(plat::MilliSecs(), 0);
    clock.Advance(16);
    EXPECT_EQ(plat::MilliSecs(), 16);
    // An hour's delay passes at once: it moves the manual clock instead of sleeping.
    plat::Delay(3'600'000);
    EXPECT_EQ(plat::MilliSecs(), 3'600'016);
    plat::Delay(-5);
    EXPECT_EQ(clock.Now(), 3'600'016);
    clock.Set(2'000'000'000);
  }
  // The real clock is back: it started with the program, far below the manual value.
  int now = plat::MilliSecs();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 2'000'000'000);
  EXPECT_GE(plat::MilliSecs(), now);
}

TEST(Clock, NestedManualClocksRestoreInOrder) {
  plat::TManualClock outer;
  outer.Set(100);
  {
    plat::TManualClock inner;
    inner.Set(5);
    EXPECT_EQ(plat::MilliSecs(), 5);
    plat::Delay(10);
    EXPECT_EQ(inner.Now(), 15);
    EXPECT_EQ(outer.Now(), 100);
  }
  EXPECT_EQ(plat::MilliSecs(), 100);
  plat::Delay(1);
  EXPECT_EQ(outer.Now(), 101);
}

TEST(Clock, CustomSourceAndReset) {
  plat::SetClockSource([] { return 1234; });
  EXPECT_EQ(plat::MilliSecs(), 1234);
  plat::SetClockSource({});
  EXPECT_LT(plat::MilliSecs(), 1234 * 1000);
}

// The real clock counts from the program's start, so a seed taken from it
// at the same step of two runs would deal the same cards in both.
TEST(Clock, ASeedRepeatsUnderATestClockAndDiffersBetweenReadingsOfTheRealOne) {
  {
    plat::TManualClock clock;
    clock.Set(250);
    EXPECT_EQ(plat::ClockSeed(), 250);
    EXPECT_EQ(plat::ClockSeed(), 250);
  }
  std::set<int> seeds;
  for (int i = 0; i < 16; ++i) seeds.insert(plat::ClockSeed());
  EXPECT_GT(seeds.size(), 1u);
}

TEST(Clock, DateAndTimeTextsUseEnglishMonthsAndTwoDigits) {
  struct Case {
    plat::TLocalTime t;
    const char *date, *time;
  };
  const Case cases[] = {
      {{2026, 12, 14, 18, 5, 9}, "14 Dec 2026", "18:05:09"},
      {{2027, 3, 5, 9, 15, 0}, "05 Mar 2027", "09:15:00"},
      {{2025, 1, 31, 0, 0, 0}, "31 Jan 2025", "00:00:00"},
      {{2024, 5, 1, 23, 59, 59}, "01 May 2024", "23:59:59"},
  };
  // Whatever locale the process has, the month names stay English.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  for (const auto& c : cases) {
    plat::SetLocalTimeSource([&] { return c.t; });
    EXPECT_EQ(plat::CurrentDate(), c.date);
    EXPECT_EQ(plat::CurrentTime(), c.time);
  }
  std::setlocale(LC_ALL, "C");
  plat::SetLocalTimeSource({});
}

TEST(Clock, RealLocalTimeHasTheExpectedForm) {
  plat::TLocalTime t = plat::LocalNow();
  EXPECT_GE(t.Year, 2024);
  EXPECT_TRUE(t.Month >= 1 && t.Month <= 12);
  EXPECT_TRUE(std::regex_match(plat::CurrentDate(), std::regex("[0-3][0-9] [A-Z][a-z]{2} [0-9]{4}")));
  EXPECT_TRUE(std::regex_match(plat::CurrentTime(), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]")));
}

}  // namespace

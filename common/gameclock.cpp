/*
 * Measures play time from two readings of the millisecond counter, with no per-tick work. Starting
 * stores a reading, stopping freezes the end point, and continuing moves the start forward by the
 * length of the stop. The elapsed time is then always one subtraction, which the text functions
 * format.
 */
#include "common/gameclock.h"

#include "common/stringhelpers.h"
#include "platform/io/clock.h"

int32_t TimeClock = 0;
int32_t TimeClockStopValue = 0;

int32_t qmTimeSub(int32_t a, int32_t b) {
  // Unsigned subtraction wraps by definition, whereas signed overflow would be undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t qmTimeStartClock() {
  TimeClockStopValue = 0;
  TimeClock = plat::MilliSecs();
  return 0;
}

int32_t qmTimeStopClock() {
  TimeClockStopValue = plat::MilliSecs();
  return 0;
}

int32_t qmTimeContinueClock() {
  if (TimeClockStopValue != 0) {
    // Started at 1000, stopped at 4000 and continued at 9000, the start becomes 9000 - 3000 =
    // 6000, so the clock resumes at 3000 ms. A running clock is left untouched.
    TimeClock = qmTimeSub(plat::MilliSecs(), qmTimeSub(TimeClockStopValue, TimeClock));
    TimeClockStopValue = 0;
  }
  return 0;
}

int32_t qmTimeGetElapsed() {
  return TimeClockStopValue != 0 ? qmTimeSub(TimeClockStopValue, TimeClock) : qmTimeSub(plat::MilliSecs(), TimeClock);
}

std::string qmTimeGetClock() { return qmTimeGetString(qmTimeGetElapsed()); }

std::string qmTimeGetString(int32_t ms) {
  // Truncates to whole seconds: 83456 ms gives 83, shown as "01:23".
  const int32_t t = (ms / 10) / 100;
  const int32_t minutes = t / 60;
  const int32_t seconds = t - 60 * minutes;
  auto two = [](int32_t v) {
    const std::string s = "00" + ccIntToString(v);
    return s.substr(s.size() - 2);
  };
  return two(minutes) + ":" + two(seconds);
}

std::string qmTimeGetSecondsString(int32_t ms) {
  // A negative time is written as "-" and the text of its size.
  const int64_t m = ms;
  // Widened to 64 bits so the lowest 32-bit value can be negated. 1050 ms gives 105 hundredths,
  // which needs the extra zero to read "1.05".
  const int64_t h = (m < 0 ? -m : m) / 10;
  const int64_t hundredths = h % 100;
  const std::string text = ccIntToString(h / 100) + "." + (hundredths < 10 ? "0" : "") + ccIntToString(hundredths);
  // The sign is dropped when the size truncates to zero, so -9 ms reads "0.00".
  return m < 0 && h != 0 ? "-" + text : text;
}

std::string qmTimeGetSecondsStringNoDecimals(int32_t ms) {
  const int64_t m = ms;
  const std::string digits = ccIntToString((m < 0 ? -m : m) / 10);
  // The digits count hundredths, so two or fewer mean less than a second. -12345 gives "1234" and
  // then "-12".
  if (digits.size() <= 2) return "0";
  const std::string whole = digits.substr(0, digits.size() - 2);
  return m < 0 ? "-" + whole : whole;
}

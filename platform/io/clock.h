#pragma once
// Time: a monotonic millisecond clock that tests replace, sleeping, and the
// current date and time as text (English names whatever the locale).
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Milliseconds since the program started (wraps like a 32-bit counter would
// only after ~24 days; callers treat it as int).
int MilliSecs();

// A seed for the random generator. With a replaced clock (tests) it is that
// clock's reading, so a seeded run repeats; with the real one it comes from
// the date and time to the nanosecond, so that two starts reaching it at the
// same moment of their runs deal differently.
int ClockSeed();

// Replaces the clock (tests); an empty function restores the real one.
void SetClockSource(std::function<int()> source);

// A clock a test drives by hand: install it, then Advance().
class TManualClock {
 public:
  TManualClock();   // installs itself as the clock source, starting at 0
  ~TManualClock();  // restores the clock that was in place before it
  TManualClock(const TManualClock&) = delete;
  TManualClock& operator=(const TManualClock&) = delete;
  void Set(int ms) { now_ = ms; }
  void Advance(int ms) { now_ += ms; }
  int Now() const { return now_; }

 private:
  int now_ = 0;
  std::function<int()> previousSource_;
  TManualClock* previousManual_ = nullptr;
};

// Sleeps; with a replaced clock it advances that clock instead of sleeping
// when the source was installed by TManualClock.
void Delay(int ms);
// Like Delay, with the sleep left to `wait` (given the milliseconds), which
// may end it early: a wait for input. A TManualClock is advanced by ms and
// `wait` is not called.
void DelayWith(int ms, const std::function<void(int)>& wait);

// "14 Dec 2026" and "18:05:09" for the current local date and time.
std::string CurrentDate();
std::string CurrentTime();

// Local date and time as numbers (year, month 1-12, day, hour, minute, second).
struct TLocalTime {
  int Year, Month, Day, Hour, Minute, Second;
};
TLocalTime LocalNow();
// Replaces the wall clock (tests); an empty function restores it.
void SetLocalTimeSource(std::function<TLocalTime()> source);

}  // namespace plat

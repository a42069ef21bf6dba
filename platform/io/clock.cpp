// The millisecond clock, sleeping, and the local date and time.
#include "platform/io/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

namespace plat {

namespace {

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

// Guarded by ClockMutex().
std::function<int()>& ClockSource() {
  static std::function<int()> source;
  return source;
}
TManualClock* g_manual = nullptr;

std::function<TLocalTime()>& LocalSource() {
  static std::function<TLocalTime()> source;
  return source;
}

int RealMilliSecs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  // Wraps like a 32-bit counter rather than overflowing.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

// Starts the real clock when the program loads, not at its first reading.
[[maybe_unused]] const int g_clockStarted = RealMilliSecs();

TLocalTime RealLocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

int MilliSecs() {
  std::function<int()> source;
  {
    std::lock_guard lock(ClockMutex());
    source = ClockSource();
  }
  // Called outside the lock: a source may itself read the clock.
  return source ? source() : RealMilliSecs();
}

int ClockSeed() {
  std::function<int()> source;
  {
    std::lock_guard lock(ClockMutex());
    source = ClockSource();
  }
  if (source) return source();
  using namespace std::chrono;
  const auto ns = static_cast<uint64_t>(duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count());
  // Both halves count: the seed is 32 bits.
  return static_cast<int>(static_cast<uint32_t>(ns ^ (ns >> 32)));
}

void SetClockSource(std::function<int()> source) {
  std::lock_guard lock(ClockMutex());
  ClockSource() = std::move(source);
  g_manual = nullptr;
}

TManualClock::TManualClock() {
  std::lock_guard lock(ClockMutex());
  previousSource_ = std::move(ClockSource());
  previousManual_ = g_manual;
  ClockSource() = [this] { return now_; };
  g_manual = this;
}

TManualClock::~TManualClock() {
  std::lock_guard lock(ClockMutex());
  // Only undo what this clock installed; a later SetClockSource wins.
  if (g_manual == this) {
    ClockSource() = std::move(previousSource_);
    g_manual = previousManual_;
  }
}

void Delay(int ms) {
  if (ms <= 0) return;
  {
    std::lock_guard lock(ClockMutex());
    if (g_manual) {
      g_manual->Advance(ms);
      return;
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void DelayWith(int ms, const std::function<void(int)>& wait) {
  if (ms <= 0) return;
  {
    std::lock_guard lock(ClockMutex());
    if (g_manual) {
      g_manual->Advance(ms);
      return;
    }
  }
  if (wait)
    wait(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TLocalTime LocalNow() {
  std::function<TLocalTime()> source;
  {
    std::lock_guard lock(ClockMutex());
    source = LocalSource();
  }
  return source ? source() : RealLocalNow();
}

void SetLocalTimeSource(std::function<TLocalTime()> source) {
  std::lock_guard lock(ClockMutex());
  LocalSource() = std::move(source);
}

std::string CurrentDate() {
  // English abbreviations whatever the locale: other code parses this text.
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  TLocalTime t = LocalNow();
  const char* month = (t.Month >= 1 && t.Month <= 12) ? kMonths[t.Month - 1] : "Jan";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d %s %04d", t.Day, month, t.Year);
  return buf;
}

std::string CurrentTime() {
  TLocalTime t = LocalNow();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
  return buf;
}

}  // namespace plat

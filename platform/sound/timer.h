#pragma once
// Repeating timers whose ticks reach the program's one thread as events while
// it drains its event queue: the drain calls RunTimers(), each timer that is
// due emits one tick, and the tick passes through every registered hook.
#include <functional>

namespace plat {

enum : int { EVENT_TIMERTICK = 2049 };

class TTimer {
 public:
  explicit TTimer(int hz);  // starts counting now
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  int Hz() const { return hz_; }
  int Ticks() const { return ticks_; }  // ticks emitted so far

 private:
  friend void RunTimers();
  int hz_;
  int ticks_ = 0;
  double next_;  // clock time of the next tick, in ms
};

// A hook sees every emitted event: its id and the timer that emitted it.
using TEventHook = std::function<void(int id, TTimer& source)>;

// Hooks run by priority (higher first), then in the order they were added.
// Returns a handle for RemoveEventHook (never 0).
int AddEventHook(TEventHook hook, int priority = 0);
// Safe from inside a hook, also for the hook that is running or one still to run.
void RemoveEventHook(int handle);

// Called by the event drain. Every timer whose time has come emits one tick;
// ticks missed while the program was busy are merged into that one.
void RunTimers();

}  // namespace plat

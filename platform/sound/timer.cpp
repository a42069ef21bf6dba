#include "platform/sound/timer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/io/clock.h"

namespace plat {
namespace {

struct THookEntry {
  int handle;
  int priority;
  TEventHook hook;
  bool alive = true;
};

struct TRegistry {
  std::vector<std::shared_ptr<THookEntry>> hooks;
  std::vector<TTimer*> timers;
  int nextHandle = 1;
};

TRegistry& Registry() {
  static TRegistry* registry = new TRegistry;  // outlives every static object that removes a hook
  return *registry;
}

void Emit(int id, TTimer& source) {
  // A copy: hooks may add or remove hooks while the event passes through.
  auto hooks = Registry().hooks;
  for (auto& entry : hooks)
    if (entry->alive) entry->hook(id, source);
}

}  // namespace

TTimer::TTimer(int hz) : hz_(hz > 0 ? hz : 1), next_(MilliSecs() + 1000.0 / hz_) {
  Registry().timers.push_back(this);
}

TTimer::~TTimer() {
  auto& timers = Registry().timers;
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

int AddEventHook(TEventHook hook, int priority) {
  auto& r = Registry();
  auto entry = std::make_shared<THookEntry>(THookEntry{r.nextHandle++, priority, std::move(hook)});
  auto at = std::find_if(r.hooks.begin(), r.hooks.end(), [&](auto& e) { return e->priority < priority; });
  r.hooks.insert(at, entry);
  return entry->handle;
}

void RemoveEventHook(int handle) {
  auto& hooks = Registry().hooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if ((*it)->handle == handle) {
      (*it)->alive = false;
      hooks.erase(it);
      return;
    }
  }
}

void RunTimers() {
  auto timers = Registry().timers;
  for (TTimer* timer : timers) {
    // A hook may have destroyed a timer that was due.
    auto& live = Registry().timers;
    if (std::find(live.begin(), live.end(), timer) == live.end()) continue;
    double now = MilliSecs();
    double period = 1000.0 / timer->hz_;
    if (timer->next_ - now > 2 * period) timer->next_ = now;  // the clock was set back: start again
    if (now < timer->next_) continue;
    timer->next_ += period;
    if (timer->next_ <= now) timer->next_ = now + period;
    ++timer->ticks_;
    Emit(EVENT_TIMERTICK, *timer);
  }
}

}  // namespace plat

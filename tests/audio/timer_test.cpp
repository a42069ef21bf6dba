// Timer ticks delivered through the hook list by the event drain.
#include <gtest/gtest.h>

#include <vector>

#include "platform/io/clock.h"
#include "platform/sound/timer.h"

namespace {

TEST(TimerHooks, TicksAreDueByTheClockAndMissedOnesMerge) {
  plat::TManualClock clock;
  plat::TTimer timer(120);
  int ticks = 0;
  int hook = plat::AddEventHook([&](int id, plat::TTimer& source) {
    if (id == plat::EVENT_TIMERTICK && &source == &timer) ++ticks;
  });
  plat::RunTimers();
  EXPECT_EQ(ticks, 0);
  clock.Advance(8);
  plat::RunTimers();
  EXPECT_EQ(ticks, 0);
  clock.Advance(1);
  plat::RunTimers();
  plat::RunTimers();
  EXPECT_EQ(ticks, 1) << "one tick per period";

  clock.Advance(1000);  // a long stall
  plat::RunTimers();
  plat::RunTimers();
  EXPECT_EQ(ticks, 2) << "the missed ticks come as one";

  // Over a second of 5 ms drains, about 120 ticks arrive.
  for (int i = 0; i < 200; ++i) {
    clock.Advance(5);
    plat::RunTimers();
  }
  EXPECT_NEAR(ticks - 2, 120, 1);
  plat::RemoveEventHook(hook);
}

TEST(TimerHooks, HooksMayRemoveThemselvesAndOthersWhileATickPasses) {
  plat::TManualClock clock;
  plat::TTimer timer(100);
  std::vector<int> calls;
  int second = 0;
  int first = 0;
  // Other timers of the process may tick too: only this one counts.
  first = plat::AddEventHook([&](int, plat::TTimer& source) {
    if (&source != &timer) return;
    calls.push_back(1);
    plat::RemoveEventHook(first);
    plat::RemoveEventHook(second);
  });
  auto record = [&](int value) {
    return [&calls, &timer, value](int, plat::TTimer& source) {
      if (&source == &timer) calls.push_back(value);
    };
  };
  second = plat::AddEventHook(record(2));
  int third = plat::AddEventHook(record(3));
  int urgent = plat::AddEventHook(record(0), 10);
  clock.Advance(10);
  plat::RunTimers();
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 3})) << "priority first; a removed hook is not called";
  calls.clear();
  clock.Advance(10);
  plat::RunTimers();
  EXPECT_EQ(calls, (std::vector<int>{0, 3}));
  plat::RemoveEventHook(third);
  plat::RemoveEventHook(urgent);
  plat::RemoveEventHook(12345);  // unknown handles are ignored
}

}  // namespace

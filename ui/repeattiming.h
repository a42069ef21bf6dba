#pragma once
// What the key and mouse repeat trackers share. The two types stand apart
// (neither derives from the other), so the shared parts are templates over
// their identical fields.
#include <cstdint>
#include <memory>

#include "common/gamelink.h"

namespace ui::detail {

// A new tracker with the two delays in milliseconds, everything else at rest.
template <class Tracker>
std::unique_ptr<Tracker> CreateRepeat(int32_t initialDelay, int32_t repeatDelay) {
  auto r = std::make_unique<Tracker>();
  r->InitialDelayLength = initialDelay;
  r->DelayLength = repeatDelay;
  return r;
}

template <class Tracker>
void ClearRepeatDelays(Tracker& t) {
  t.InitialDelayCounter = 0;
  t.DelayCounter = 0;
}

template <class Tracker>
int32_t PollRepeat(Tracker& t, bool down, int32_t repeat) {
  if (!down) {
    t.ClearDelays();
    t.LastState = 0;
    return 0;
  }
  int32_t result = 0;
  if (t.LastState == 0) {
    // The delay is converted when it starts, so a speed change affects the next one.
    t.InitialDelayCounter = CalcAnimLength(static_cast<float>(t.InitialDelayLength));
    result = 1;
  } else if (t.InitialDelayCounter > 0) {
    t.InitialDelayCounter -= Delta;
    if (t.InitialDelayCounter <= 0) {
      t.InitialDelayCounter = 0;
      t.DelayCounter = static_cast<int32_t>(CalcAnimLength(static_cast<float>(t.DelayLength)));
      result = repeat;
    }
  } else if (t.DelayCounter > 0) {
    // Truncated after each step: one per tick for any Delta in (0, 1].
    t.DelayCounter = static_cast<int32_t>(static_cast<float>(t.DelayCounter) - Delta);
    if (t.DelayCounter <= 0) {
      t.DelayCounter = static_cast<int32_t>(CalcAnimLength(static_cast<float>(t.DelayLength)));
      result = repeat;
    }
  }
  t.LastState = 1;
  return result;
}

}  // namespace ui::detail

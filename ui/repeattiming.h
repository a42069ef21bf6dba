#pragma once
// The poll shared by the key and mouse repeat trackers.
#include <cstdint>

#include "common/gamelink.h"

namespace ui::detail {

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

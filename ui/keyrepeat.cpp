/*
 * Polls one key through the host and leaves the repeat timing to shared helpers that keep their
 * state in the tracker.
 */
#include "ui/keyrepeat.h"

#include "ui/repeattiming.h"
#include "ui/uihost.h"

std::unique_ptr<TKeyRepeat> TKeyRepeat::Create(int32_t initialDelay, int32_t repeatDelay) {
  return ui::detail::CreateRepeat<TKeyRepeat>(initialDelay, repeatDelay);
}

int32_t TKeyRepeat::ClearDelays() {
  ui::detail::ClearRepeatDelays(*this);
  return 0;
}

int32_t TKeyRepeat::GetKey(int32_t key) {
  // A negative key counts as released.
  const bool down = key >= 0 && UiHost().KeyDown(key) != 0;
  return ui::detail::PollRepeat(*this, down, 1);
}

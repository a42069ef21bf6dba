#include "ui/keyrepeat.h"

#include "ui/repeattiming.h"
#include "ui/uiinput.h"

std::unique_ptr<TKeyRepeat> TKeyRepeat::Create(int32_t initialDelay, int32_t repeatDelay) {
  auto r = std::make_unique<TKeyRepeat>();
  r->InitialDelayLength = initialDelay;
  r->DelayLength = repeatDelay;
  return r;
}

int32_t TKeyRepeat::ClearDelays() {
  InitialDelayCounter = 0;
  DelayCounter = 0;
  return 0;
}

int32_t TKeyRepeat::GetKey(int32_t key) {
  const bool down = key >= 0 && UiInput().KeyDown(key) != 0;
  return ui::detail::PollRepeat(*this, down, 1);
}

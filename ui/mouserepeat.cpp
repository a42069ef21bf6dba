#include "ui/mouserepeat.h"

#include "ui/repeattiming.h"
#include "ui/uiinput.h"

std::unique_ptr<TMouseRepeat> TMouseRepeat::Create(int32_t initialDelay, int32_t repeatDelay) {
  auto r = std::make_unique<TMouseRepeat>();
  r->InitialDelayLength = initialDelay;
  r->DelayLength = repeatDelay;
  return r;
}

int32_t TMouseRepeat::ClearDelays() {
  InitialDelayCounter = 0;
  DelayCounter = 0;
  return 0;
}

int32_t TMouseRepeat::GetButton() { return ui::detail::PollRepeat(*this, UiInput().MouseButtonsHeld() != 0, 2); }

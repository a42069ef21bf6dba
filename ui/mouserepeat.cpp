/*
 * Feeds the pointer's total of held buttons to the shared repeat timer, so switching buttons
 * without a gap between polls is not a new press.
 */
#include "ui/mouserepeat.h"

#include "ui/mousepointer.h"
#include "ui/repeattiming.h"
#include "ui/uihost.h"

std::unique_ptr<TMouseRepeat> TMouseRepeat::Create(int32_t initialDelay, int32_t repeatDelay) {
  return ui::detail::CreateRepeat<TMouseRepeat>(initialDelay, repeatDelay);
}

int32_t TMouseRepeat::ClearDelays() {
  ui::detail::ClearRepeatDelays(*this);
  return 0;
}

int32_t TMouseRepeat::GetButton() { return ui::detail::PollRepeat(*this, GameMouse().mb != 0, 2); }

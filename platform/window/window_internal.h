#pragma once
// Links between the parts of the window library (not for the game).
#include <cstdint>

#include "platform/window/events.h"

namespace plat::detail {

// Starts SDL's video subsystem if it is not running; false when it cannot.
bool EnsureVideo();
// True when SDL video runs on a real window system (not offscreen or dummy).
bool HasWindowSystem();
// SDL's id of the open window, 0 when none.
uint32_t CurrentWindowID();
// The window's drawable changed size: recompute the letterbox and viewport.
void OnWindowSizeChanged();
// Part of the window was uncovered: its picture has to be shown again.
void OnWindowExposed();
unsigned& WindowChangeCount();
// Hands one translated event to the polled input state (when it is on).
void FeedPolledInput(const TEvent& ev);

}  // namespace plat::detail

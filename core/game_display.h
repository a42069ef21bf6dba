#pragma once
// The display calls the game object makes when it opens and re-opens its
// window, gathered so that tests can stand in for a system on which a
// full-screen mode does not open (the platform's own calls by default).
#include <functional>
#include <string>
#include <vector>

#include "platform/window/display.h"

struct TDisplayBackend {
  std::function<std::vector<plat::TGraphicsMode>()> Modes;
  std::function<bool(int width, int height, int depth, int hz)> ModeExists;
  std::function<bool(int width, int height, int depth, int hz, const std::string& title)> Open;
  std::function<void()> Close;
  // Switches the open window to the mode of that depth (0: windowed) in
  // place, keeping it and its context; false where a mode change opens a new
  // window instead.
  std::function<bool(int depth)> SwitchFullScreen;
  // Lets the system deliver its pending window events (after a close).
  std::function<void()> PumpEvents;
};

// The backend in use; Reset puts the platform's calls back.
TDisplayBackend& DisplayBackend();
void ResetDisplayBackend();

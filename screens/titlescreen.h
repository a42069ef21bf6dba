#pragma once
// STAND-IN for the title screen in the small form start-up needs: the
// background "titlescreen" from the image bank, the music started on the
// first arrival, a "play" button (Enter presses it) leading to the mode
// choice, and Esc to leave the program. The rest of the menu, the logo, the
// greeting and the player choice come with the full screen later.
#include <memory>

#include "core/screen.h"

class TImage;

class TTitleScreen : public TScreen {
 public:
  int FirstArrival = 0;
  std::shared_ptr<TImage> Background;

  // On the first arrival (no screen or the loading screen current) the music
  // starts; then the screen is built.
  int Load() override;
  // The base Start, then a fade-in over FADE_SPEED.
  int Start() override;
  int Logic() override;
  int Draw() override;
  int Kill() override;
};

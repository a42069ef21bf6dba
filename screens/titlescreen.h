#pragma once
// STAND-IN for the title screen in the small form start-up needs: the
// background "titlescreen" from the image bank, the music started on the
// first arrival, and Esc to leave the program. The menu, the logo, the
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
  int Draw() override;
  int Kill() override;
};

#pragma once
// The loading screen start-up shows while it loads the sounds, the music and
// the images: the widgets' loading parts (a progress bar and a centred text
// picture, ui/loadingscreen.h) on a real screen of the game. The loader steps
// it directly (MoveBar draws and presents one frame); the frame loop has not
// started yet.
#include <string>

#include "core/screen.h"
#include "ui/loadingscreen.h"

class QMLoadingScreen : public TScreen, public TLoadingParts {
 public:
  QMLoadingScreen();
  ~QMLoadingScreen() override;

  int Kill() override;
  // Once loaded, leaves at once, or with a button on a click on it or a press
  // anywhere (which clicks it); the fade-out does not take the music along.
  int Logic() override;
  int Draw() override;

  // Pictures from the image folder; an empty name loads nothing.
  int SpecialLoad(const std::string& background, const std::string& bar, const std::string& text);
  // One step: Progress, Draw, and the frame presented.
  int MoveBar();
};

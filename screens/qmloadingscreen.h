#pragma once
// The loading screen start-up shows while it loads the sounds, the music and
// the images: a progress bar and a centred text picture on a cleared screen.
// The loader steps it directly (MoveBar draws and presents one frame); the
// frame loop has not started yet.
#include <functional>
#include <memory>
#include <string>

#include "core/screen.h"

class TButton;
class TImage;
class TLoadingBar;

class QMLoadingScreen : public TScreen {
 public:
  std::shared_ptr<TLoadingBar> LoadingBar;
  std::shared_ptr<TButton> ClickHereButton;  // optional: leave only on a click once finished
  int Finished = 0;
  std::unique_ptr<TImage> LoadingTextImage;
  int LoadingX = 0, LoadingY = 0;
  int DrawLoadingTextImage2 = 0;
  std::unique_ptr<TImage> LoadingTextImage2;
  std::function<int()> CustomDrawFunction;
  std::function<int()> CustomKillFunction;

  QMLoadingScreen();
  ~QMLoadingScreen() override;

  int Kill() override;
  int Logic() override;
  int Draw() override;

  // Pictures from the image folder; an empty name loads nothing. The bar's
  // optional empty and final pictures are its name with "empty." or "final."
  // in place of its ".".
  int SpecialLoad(const std::string& background, const std::string& bar, const std::string& text);
  int SetSteps(int n);
  int SetClickHereButton(const std::string& image, const std::string& mouseOverImage,
                         const std::string& mouseOverSound, const std::string& clickSound, int y);
  // Mode 0: the text picture only; other modes clear and present a frame of
  // their own (mode 1 shows the picture only while music is on).
  int DrawLoading(int mode);
  int Progress();
  // One step: Progress, Draw, and the frame presented.
  int MoveBar();
};

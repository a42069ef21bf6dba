#pragma once
// The options: full screen or a window, the in-game clock on or off, and the
// music and sound volumes on two sliders. Changes take effect at once; "ok"
// saves the config file and the settings file before going back to the
// title, Esc goes back without saving (a full-screen switch saves the
// settings file itself). The full-screen box follows the game's mode however
// it changes while the screen is open. Dragging the sound slider plays a test
// click at the new volume at most every 250 ms.
#include <memory>

#include "screens/menuscreen.h"

class TSlider;

class TOptionsScreen : public TMenuScreen {
 public:
  // The shortest time between two test clicks of the sound slider.
  static constexpr int TEST_CLICK_GAP_MS = 250;

  TOptionsScreen();

  std::unique_ptr<TMenu> OptionsMenu;  // the check buttons "fullscreen" and "showtimer"
  std::shared_ptr<TSlider> MusicSlider;
  std::shared_ptr<TSlider> SoundSlider;
  int LastClickTime = 0;    // milliseconds clock at the last test click
  float x = 0, y = 0;       // offset of the background from the screen centre
  int FullScreenShown = 0;  // the mode the "fullscreen" box shows

  int Load() override;
  int Start() override;
  int Logic() override;
  int Draw() override;
  int SetEscDestination() override;
  // The "ok" button's click sound at the current sound volume.
  int ClickSound();
  // Re-images the "fullscreen" box when the game's mode is no longer the one
  // it shows.
  void ShowFullScreen();

 protected:
  std::vector<const TMenu*> ExtraMenus() const override { return {OptionsMenu.get()}; }
};

#pragma once
// The pause menu: a column of image buttons that fades in over the dimmed
// table in the middle of a game ("menu" button or Esc) and offers to resume,
// restart, reshuffle, save, load (Klondike only) and leave. It is a screen by
// type but never the current screen: the in-game screen loads, runs and draws
// it beside the table. The menu only opens the in-game controls' dialogs;
// their answers are carried out there. While Active the game underneath
// stands still and its clock is held.
#include <memory>

#include "core/screen.h"

class TAnimation;
class TGameSound;

class TGameMenu : public TScreen {
 public:
  int Active = 0;      // from Show until the fade-out has ended
  int MouseState = 0;  // whether the pointer was shown when the menu opened
  std::shared_ptr<TGameSound> ActivateSound;
  std::shared_ptr<TGameSound> DeactivateSound;  // nothing sets it
  std::unique_ptr<TAnimation> FadeIn;           // 200 ms, counting down
  std::unique_ptr<TAnimation> FadeOut;

  TGameMenu();
  ~TGameMenu() override;

  // Builds the buttons (with "loadgame" only for Klondike), the sound and
  // the timers afresh and leaves the menu closed.
  int Load() override;
  int Kill() override;
  int Logic() override;
  int Draw() override;
  int Show(int playSound);
  // Starts closing: the fade-out lasts as long as the fade-in had run.
  int Hide();
};

extern std::unique_ptr<TGameMenu> GameMenu;

#pragma once
// STAND-IN for the mode choice in the small form a Klondike game needs: the
// background "playscreen" with the buttons "klondike" and "custom". Klondike
// starts its game and fades to the in-game screen; "custom" does nothing
// until the layout editor exists; Esc goes back to the title. The full screen
// (every mode, help and the way back) comes with the front-end screens.
#include <memory>

#include "core/screen.h"

class TImage;

class TPlayScreen : public TScreen {
 public:
  std::shared_ptr<TImage> Background;

  int Load() override;
  // Forgets the level of the last game, then starts as every screen does and
  // fades in.
  int Start() override;
  int Logic() override;
  int Draw() override;
  int Kill() override;
  int SetEscDestination() override;

  // Deals a Klondike game from the shipped layout and fades to the in-game screen.
  static void StartKlondike();
};

#pragma once
// The mode choice: Klondike, Matching and Tri Peaks in a row of large
// buttons, the layout editor ("custom") and the way back in a row of small
// ones, and two lines of hover text about the button under the pointer.
// Klondike and the editor start here and fade to the in-game screen;
// Matching and Tri Peaks lead to their level choosers. Every visit forgets
// the level of the last game.
#include <memory>

#include "screens/menuscreen.h"

class TPlayScreen : public TMenuScreen {
 public:
  TPlayScreen();

  float x = 0, y = 0;  // offset of the background from the screen centre
  std::unique_ptr<TMenu> MainMenu;  // "custom" and "back"
  std::unique_ptr<TMenu> GameMenu;  // the three games

  int Load() override;
  // Starts as every menu screen does, then forgets the remembered level.
  int Start() override;
  int Logic() override;
  int Draw() override;
  int SetEscDestination() override;

  // Deals a Klondike game from the shipped layout and fades to the in-game screen.
  void StartKlondike();
  // Opens the layout editor on an empty table and fades to the in-game screen.
  void StartEditor();

 protected:
  std::vector<const TMenu*> ExtraMenus() const override { return {GameMenu.get(), MainMenu.get()}; }
};

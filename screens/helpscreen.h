#pragma once
// The rules of the three games, one page each (a picture and a block of
// text), chosen with three tabs; "ok" and Esc go back to the title. The page
// shown is kept from visit to visit: the first visit of a run shows
// Matching. The text takes the drop shadow in force, which the title screen
// (the only way in) sets on every frame it draws.
#include <memory>

#include "screens/menuscreen.h"

class THelpScreen : public TMenuScreen {
 public:
  THelpScreen();

  std::unique_ptr<TMenu> GameMenu;  // the tabs "matching", "tripeaks", "klondike"
  int CurrentGameMode = 3;          // 2 Klondike, 3 Matching, 4 Tri Peaks
  float x = 0, y = 0;               // offset of the background from the screen centre

  int Load() override;
  int Start() override;
  int Logic() override;
  int Draw() override;
  int SetEscDestination() override;

 protected:
  std::vector<const TMenu*> ExtraMenus() const override { return {GameMenu.get()}; }
};

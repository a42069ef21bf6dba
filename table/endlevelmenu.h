#pragma once
// The panel shown over the table once a game is won: a background picture
// and a column of up to three buttons, "nextpuzzle", "restartpuzzle" and
// "backtomenu". It only reports the choice of the tick in Selected; its owner
// (the in-game controls) decides what the choice leads to.
#include <memory>

class TMenu;

class QMEndLevelMenu {
 public:
  std::unique_ptr<TMenu> Menu;
  int X;          // centre of the background picture
  int Y;
  int orgX = 0;   // asked for by Init; -1 or less centres the menu
  int orgY = 0;
  int Selected = 0;  // this tick's choice: 0 none, 1 next, 2 restart, 3 back
  int Show = 0;      // 1 once Init has run; Logic and Draw do nothing before

  QMEndLevelMenu();
  ~QMEndLevelMenu();

  // Builds the three-button column anew (also after a button was removed),
  // places it, loads the background picture and shows the menu.
  int Init(int orgX, int orgY);
  int PositionMenu();
  // A flag of 0 means that choice is not offered.
  int Logic(int showNext, int showRestart, int showBack);
  // Removes the buttons of choices not offered (until the next Init) and
  // centres the rest anew.
  int Draw(int showNext, int showRestart, int showBack);
};

#pragma once
// The three games' top-ten tables, one at a time behind three tabs (Matching
// on every entry). The rows slide in from alternating sides one after
// another, then flash from green to white. "clear" asks before it resets the
// shown table to its defaults; once that question is answered, Esc no longer
// leaves the screen until it is entered again ("ok" and Enter still do).
#include <memory>

#include "graphics/slideline.h"
#include "screens/menuscreen.h"

class TDialogYesNo;
class TSolitaireHighScoreList;

class THighScoreScreen : public TMenuScreen {
 public:
  // Timing of a row: it waits ROW_DELAY_MS times its index, slides for
  // SLIDE_MS, then flashes for FLASH_MS.
  static constexpr int ROW_DELAY_MS = 30;
  static constexpr int SLIDE_MS = 600;
  static constexpr int FLASH_MS = 500;
  static constexpr int ROW_HEIGHT = 25;

  THighScoreScreen();
  ~THighScoreScreen() override;

  std::unique_ptr<TMenu> GameMenu;  // the tabs "matching", "tripeaks", "klondike"
  TSlideLineList SlideLines;        // one line per shown row, the entry attached
  float x = 0, y = 0;               // offset of the background from the screen centre
  int StartY = 200;                 // y of the first row
  int col1 = 150;                   // where names start and rows come to rest
  int col2 = 650;                   // where scores end
  int col3 = 720;                   // gives the slide distance w
  int w = 0;                        // col3 - col1: rows from the left start at -w
  int height = 0;                   // ROW_HEIGHT x the number of rows
  TSolitaireHighScoreList* CurrentHighScoreList = nullptr;
  std::unique_ptr<TDialogYesNo> ClearHighscore;  // the open "clear" question
  int ShowingInput = 0;                          // 1 while the question is open

  int Load() override;
  int Start() override;
  int Logic() override;
  int Draw() override;
  int SetEscDestination() override;
  // Rebuilds the rows for the shown table and starts them.
  virtual int SetSlideLines();

 protected:
  std::vector<const TMenu*> ExtraMenus() const override { return {GameMenu.get()}; }
};

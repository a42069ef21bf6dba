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
  // Rows are 30 apart in the 25-pixel font (with the 34-pixel font of the
  // headings 25 apart, ten rows neither fit the panel nor keep apart).
  static constexpr int ROW_HEIGHT = 30;
  // The rows' panel, the picture "blackback" drawn centred on (400, 284):
  // its card is 600 wide and spans y 170 to 532 (the rest of the picture is
  // clear), below the tabs and above the buttons.
  static constexpr int PANEL_LEFT = 100, PANEL_TOP = 170, PANEL_WIDTH = 600, PANEL_HEIGHT = 362;
  // The headings stand this far above the first row.
  static constexpr int HEADING_RISE = 36;

  THighScoreScreen();
  ~THighScoreScreen() override;

  std::unique_ptr<TMenu> GameMenu;  // the tabs "matching", "tripeaks", "klondike"
  TSlideLineList SlideLines;        // one line per shown row, the entry attached
  float x = 0, y = 0;               // offset of the background from the screen centre
  int StartY = 216;                 // y of the first row
  int col1 = 150;                   // where names start and rows come to rest
  int col2 = 650;                   // where scores end
  int col3 = 720;                   // gives the slide distance w
  int w = 0;                        // col3 - col1: rows from the left start at -w
  int height = 0;                   // ROW_HEIGHT x the number of rows
  TSolitaireHighScoreList* CurrentHighScoreList = nullptr;
  std::unique_ptr<TDialogYesNo> ClearHighscore;  // the open "clear" question
  int ShowingInput = 0;                          // 1 while the question is open
  bool RowsSettled = false;                      // every row of the last slide-in has come to rest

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

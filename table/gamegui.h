#pragma once
// The in-game controls: the game buttons ("undo", "hint", "menu"), the
// editor's button row, every in-game dialog and the end-of-level menu. Each
// logic tick it notices a won game and closes it (applause, clock, completion
// record, high score, end-of-level menu), runs the buttons and the open
// dialogs; each frame it draws the buttons, the finished message, the
// end-of-level menu and the dialogs. Dialogs never block: a dialog is open
// exactly while its field holds it.
#include <memory>
#include <string>

#include "table/endlevelmenu.h"
#include "storage/savegamemanager.h"

class TDialog;
class TDialogOK;
class TDialogTextInput;
class TDialogYesNo;
class TMenu;

class TGameGUI {
 public:
  std::unique_ptr<TDialogYesNo> ShuffleInput;
  std::unique_ptr<TDialogYesNo> RestartInput;
  std::unique_ptr<TDialogYesNo> QuitInput;
  std::unique_ptr<TDialogYesNo> ResetInput;
  std::unique_ptr<TDialogOK> OKInput;
  std::unique_ptr<TDialogTextInput> SaveGameNameInput;
  std::unique_ptr<TSaveGameManager> SaveGameManager;  // the saved-game or layout chooser
  std::string LastFileName;                  // the editor's last saved layout name
  std::unique_ptr<QMEndLevelMenu> endLevelMenu;
  std::unique_ptr<TMenu> MainMenu;    // "undo", "hint", "menu"
  std::unique_ptr<TMenu> CustomMenu;  // the editor's row

  TGameGUI();
  ~TGameGUI();

  // Drops every dialog and makes a new, hidden end-of-level menu (each load
  // of the in-game screen).
  int Load();
  // Builds both button menus for the game that starts (isKlondike 1 for
  // Klondike, else 0).
  int Start(int isKlondike);
  int Logic();
  int CheckEndGameMenu();
  int CheckInputDialogs();
  // Next level and reshuffle behind the generating overlay, and the file
  // chooser (nothing until the chooser exists).
  int MatchingTripeaksNext();
  int Shuffle();
  int CheckButtonClicks();
  int Draw();
  int DrawMenus();
  int DrawDialogs();
  int ShowSaveGameManager();

  // What a chosen file leads to: in the editor the layout name + ".layout"
  // replaces the table, in a game the saved game name + ".ksave" is loaded;
  // then the pause menu goes. A file that cannot be read is reported in an OK
  // dialog and changes nothing.
  int LoadChosenFile(const std::string& name);
  // What a name typed in the prompt leads to: the editor's layout or the
  // game is saved under it in the profiles folder. A name that cannot be a
  // file name, or a file that cannot be written, is reported in an OK dialog.
  int SaveUnderName(const std::string& name);
  // A next level or a new deal that could not be made: the overlay goes, the
  // message shows in an OK dialog, and its OK leads back to the game's level
  // chooser.
  int LevelFailed(const std::string& message);
  int LeaveAfterOK = 0;  // the OK dialog's OK leaves the game

 private:
  // The end of a won game, all in one tick.
  void CloseFinishedGame();
  // True while the current mode runs a move of its own that input must not
  // disturb (Klondike's auto-complete).
  static bool ModeBusy();
};

extern std::unique_ptr<TGameGUI> GameGUI;

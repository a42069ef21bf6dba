#pragma once
// The level-select screens of Matching and Tri Peaks: two radio buttons pick
// the shipped levels or the player's own layouts, a paged chooser of
// thumbnails picks one level, and "playsmall" (or Enter, or a double click
// on a level) starts it behind the generating overlay; "load" opens the
// chooser of the mode's saved games; "back" and Esc lead to the mode choice.
// The two screens differ only in a few values (TLevelSelectGame), so both are
// thin types over TLevelSelectScreen.
//
// A level that cannot be started (no level shown, a layout that did not
// open, a deal not made, a saved game refused) never leaves the screen:
// nothing happens, or the overlay goes and an OK dialog owned by the screen
// tells why.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/menuscreen.h"
#include "table/levelstart.h"

class QMLevelList;
class TDialogOK;
class TSaveGameManager;
enum class TSaveGameKind;

// What one of the two games gives its level-select screen.
struct TLevelSelectGame {
  const char* ScreenName;      // the screen's name ("matching", "tripeaks")
  int Mode;                    // the game's number for GamePlay.Init
  const char* LevelFolder;     // below the data folder, ending in "/"
  const char* StandardRecord;  // record suffix of the shipped levels
  const char* CustomRecord;    // record suffix of the player's layouts
  TSaveGameKind SaveKind;      // which saved games "load" lists
  const char* ModeNameKey;     // the text drawn top left
  int (*Generator)();          // the level function run behind the overlay
};

extern const TLevelSelectGame MatchingLevelSelect;
extern const TLevelSelectGame TripeaksLevelSelect;

class TLevelSelectScreen : public TMenuScreen {
 public:
  explicit TLevelSelectScreen(const TLevelSelectGame& game);
  ~TLevelSelectScreen() override;

  float x = 0, y = 0;                    // offset of the background from the screen centre
  std::shared_ptr<TImage> NamePlate;     // the dark plate in the corner under the game's name
  std::unique_ptr<TMenu> MainMenu;       // "playsmall", "load", "back"
  std::unique_ptr<TMenu> LevelTypeMenu;  // "standardlevel", "customlevel"
  std::string CurrentLevelType;          // the radio button that is on
  std::unique_ptr<TSaveGameManager> SaveGameManager;
  std::unique_ptr<QMLevelList> StandardLevelList;
  std::unique_ptr<QMLevelList> CustomLevelList;
  std::unique_ptr<TDialogOK> ErrorDialog;  // why a level or a saved game did not start

  int Load() override;
  int Start() override;
  int Logic() override;
  int Draw() override;
  int SetEscDestination() override;

  void ShowStandardLevelList();
  void ShowCustomLevelList();
  // Starts the chosen level behind a new overlay; nothing during a screen
  // fade or when no startable level is chosen.
  void StartLevel();
  void ShowSaveGameManager();

  // The list shown (null before the first Start).
  QMLevelList* ShownList() const;
  // The level chosen in the list shown, for the level function; none when
  // the list holds no level.
  std::optional<TLevelChoice> Choice() const;
  // A level start failed: the overlay goes, the message shows in an OK dialog.
  void LevelFailed(const std::string& message);

  const TLevelSelectGame& GameValues() const { return game_; }

 protected:
  std::vector<const TMenu*> ExtraMenus() const override { return {MainMenu.get(), LevelTypeMenu.get()}; }

 private:
  void ShowLevelList(bool custom);
  void ManageSaveGameManager();
  void ReportSelection();

  const TLevelSelectGame& game_;
  std::string reported_;  // the selection last written to the test report
};

class TMatchingPlayScreen : public TLevelSelectScreen {
 public:
  TMatchingPlayScreen() : TLevelSelectScreen(MatchingLevelSelect) {}
};

class TTripeaksPlayScreen : public TLevelSelectScreen {
 public:
  TTripeaksPlayScreen() : TLevelSelectScreen(TripeaksLevelSelect) {}
};

#pragma once
// The in-game screen with its controls and menus, headless: the table
// harness (manual clock, recorded drawing and sounds, the real click tracker)
// plus the game's data folder for buttons, dialogs and texts, a private
// per-user folder, blank backgrounds, and a scripted game mode. Logic ticks
// run GameScreen->Logic(), frames GameScreen->Draw().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/screen.h"
#include "storage/solitairehighscorelist.h"
#include "table/gamemode.h"
#include "tests/table/table_harness.h"

class TButton;
class TMenu;

namespace testsupport {

// A mode whose answers the test sets and whose calls it counts.
class TScriptedMode : public TGameMode {
 public:
  static inline TScriptedMode* Current = nullptr;
  int Finished = 0, Busy = 0;
  int Logics = 0, Undos = 0, Hints = 0, Resets = 0, Draws = 0;
  int LastHintMs = 0;
  TSolitaireHighScoreList* Table = nullptr;  // null: no high-score table
  std::function<void()> OnReset;

  TScriptedMode() { Current = this; }
  ~TScriptedMode() override {
    if (Current == this) Current = nullptr;
  }
  int Inits = 0;
  std::string InitPath;
  bool Init(const std::string& layoutPath, int isCustom) override {
    ++Inits;
    InitPath = layoutPath;
    return TGameMode::Init(layoutPath, isCustom);
  }
  int Logic() override { return ++Logics, 0; }
  int Draw() override { return ++Draws, 0; }
  int IsGameFinished() override { return Finished; }
  int Undo() override { return ++Undos, 0; }
  int ResetHintTimer(int ms) override { return LastHintMs = ms, ++Hints, 0; }
  int Reset() override {
    ++Resets;
    if (OnReset) OnReset();
    return 0;
  }
  TSolitaireHighScoreList* GetHighscoreList() override { return Table; }
  bool IsBusy() const override { return Busy != 0; }
  // A saved game loads (1) or is refused (0) as the test says.
  int LoadResult = 1, Loads = 0;
  std::function<void()> OnLoad;  // runs for a load that succeeds
  int LoadGame(const std::string&) override {
    ++Loads;
    if (LoadResult && OnLoad) OnLoad();
    return LoadResult;
  }
  int SaveGame(const std::string&) override { return ++Saves, 1; }
  int Saves = 0;
};

class InGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts a game of the mode number as the front end does (clock, current
  // game, controls) and enters the in-game screen.
  TScriptedMode& StartGame(int type, int isCustom = 0);
  // Enters the in-game screen again (a next level or a reshuffle).
  void EnterScreen();
  // The real table backgrounds from data.pak in place of the fixture's blank
  // ones (for tests that open the game's art).
  void LoadTableBackgrounds();

  void Tick(int n = 1) { h->Tick(n); }
  void Frame() { h->Frame(); }
  // A left click on the point: the pointer moves there for a tick, then one
  // press; the press is gone after the tick.
  void Click(int x, int y);
  void ClickButton(const TButton& button);
  void ClickMenuButton(TMenu& menu, const std::string& name);
  void PressKey(int code);
  // The text draws of the last frame, as "text@x,y".
  std::vector<std::string> DrawnTexts() const;
  // The game clock's reading in whole seconds.
  int ClockSeconds() const;

  // The sound-effect starts through Game->SoundPlay since SetUp.
  int SoundPlays() const;

  std::unique_ptr<TTableHarness> h;
  TScreen PlayChoice, MatchingChoice, TripeaksChoice;
  std::string home_;
  std::shared_ptr<TImage> backgrounds_[5];
};

}  // namespace testsupport

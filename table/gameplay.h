#pragma once
// The current game (the one TGamePlay in GamePlay) and the play-state flags
// (the one TState in states).
//
// The card table knows no game mode: the program entry registers a maker per
// mode number, and TGamePlay::Init makes the mode through it. A number with no
// maker (a mode not built yet) gets the base mode, which does nothing; mode 1,
// the layout editor, is the card table's own and needs no maker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "storage/solitairehighscorelist.h"
#include "table/gamemode.h"

class TState {
 public:
  int32_t stateCustomMode = 0;     // the layout editor is the current mode
  int32_t stateBuildingLevel = 0;  // a deal animation runs
  int32_t stateFinished = 0;       // the game is won and its end handled
  int32_t disableButtons = 0;      // player input to the table and the in-game buttons is blocked
  int32_t isMakingLevel = 0;       // unused
  int32_t isReShuffling = 0;       // unused

  // Clears the first three flags; disableButtons stays (whoever sets it clears it).
  int Clear();
  int StartCustom();
  int StopCustom();
  int StartBuildingLevel();  // also blocks input
  int StopBuildingLevel();   // and frees it
  int StartFinished();       // also blocks input
  int StopFinished();        // and frees it
};

extern TState states;

// Makes a new mode object for one mode number.
using TGameModeMaker = std::function<std::unique_ptr<TGameMode>()>;

class TGamePlay {
 public:
  std::unique_ptr<TGameMode> GameMode;  // null before the first game
  int32_t SelectedGameMode = 2;
  std::string CurrentLevel;       // the layout file of the level being played
  int32_t IsCustomLevel = 0;      // 1 for a layout made in the editor
  int32_t ShowVictoryParticles = 0;
  int32_t ShowTimer = 0;          // from the config file
  int32_t FirstRun = 1;           // from the config file
  int32_t Score = 0;              // never below 0
  int32_t ScoreAdder = 0;         // points won or lost, not yet counted into Score
  TSolitaireHighScoreList HighscoreListSolitaire;
  TSolitaireHighScoreList HighscoreListMatching;
  TSolitaireHighScoreList HighscoreListTripeaks;

  // Starts a new current game object of mode number 1 (editor), 2 (Klondike),
  // 3 (Matching) or 4 (Tri Peaks). Modes 1 and 2 draw their card back at
  // random; the others take cardBack. The caller then runs the mode's Init
  // or LoadGame. Returns 0.
  int Init(int mode, int cardBack);
  // The mode's Logic and Draw; nothing before the first game.
  int Logic();
  int Draw();
  // One logic tick of counting pending points into the score: one point
  // toward ScoreAdder's sign, Score held at 0 or above. Every mode calls it
  // from its Logic. Pending points are kept across games on purpose.
  void ScoreStep();

  // Names the maker of a mode number (the program entry does this once);
  // an empty maker removes it.
  static void RegisterGameMode(int mode, TGameModeMaker maker);
};

extern TGamePlay GamePlay;

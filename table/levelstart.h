#pragma once
// The level functions that run behind the generating overlay: starting a
// Matching or Tri Peaks level chosen in its level chooser, the next standard
// level after a win, and a new deal of the game in hand. Each makes the game,
// then restarts the game clock and fades to the in-game screen.
//
// The card table does not know the level choosers: they (or the program
// entry) fill LevelLinks. A level that cannot be started (its layout unreadable, or no
// deal made) does not end the game: the failure goes to the link named for
// it, and no fade starts.
#include <functional>
#include <optional>
#include <string>

// What a level chooser tells about the level picked in the list it shows.
struct TLevelChoice {
  std::string FolderPath;              // the list's folder, ending in "/"
  std::string FilePrefix = "layout";   // the extension without the dot
  std::string CurrentLevel;            // the level's file name without folder and extension
  int CurrentPagePosition = 0;         // list index of the first level on the page shown
  int CurrentLevelID = 0;              // the level's index on that page
  int IsCustom = 0;                    // 1 for the player's own layouts
};

struct TLevelLinks {
  // The list each chooser shows; unset or empty when it shows none.
  std::function<std::optional<TLevelChoice>()> MatchingChoice, TripeaksChoice;
  // A level picked in a chooser could not be started: the chooser stays,
  // hides the overlay and shows the message. mode is 3 or 4.
  std::function<void(int mode, const std::string& message)> ChosenLevelFailed;
  // The next level or a new deal could not be made in a game. Unset: the
  // in-game controls show the message in an OK dialog, then go back to that
  // game's level chooser.
  std::function<void(const std::string& message)> InGameLevelFailed;
};

extern TLevelLinks LevelLinks;

// The four level functions; each returns 0.
int GenerateMatchingLevel();
int GenerateTripeaksLevel();
int NextLevel();
int ShuffleLevel();

// The number a level's file name starts with ("012" in ".../012.layout"); 0 when none.
int LevelNumberOf(const std::string& path);
// The card back a level shows: 1 to 6 round the list, from the level's list
// index (0 based).
int LevelCardBack(int listIndex);

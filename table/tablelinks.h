#pragma once
// What the card table reaches of the layers above it, handed in by the
// program entry: the screens a game returns to, the generating overlay, the
// current player's name and the completion records.
#include <functional>
#include <memory>
#include <string>

class TScreen;

struct TTableLinks {
  // The mode choice (Klondike and the editor return to it) and the Matching
  // and Tri Peaks level choosers; null until the entry sets them.
  TScreen* PlayScreen = nullptr;
  TScreen* MatchingPlayScreen = nullptr;
  TScreen* TripeaksPlayScreen = nullptr;
  // The current player's name for the high-score tables; unset: the name in
  // the settings (Game.ProfileName).
  std::function<std::string()> CurrentPlayerName;
  // Marks a level completed in the record file base + ".ini"; unset: the
  // player's record in the profiles folder (tests spy on it here).
  std::function<void(const std::string& base, const std::string& levelPath, const std::string& value)>
      AddLevelAsCompleted;
};

extern TTableLinks TableLinks;

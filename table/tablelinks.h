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


// The overlay shown while a level is made: while Active the in-game screen
// runs only its effects and the overlay. The front-end screens make the real
// one; the table knows only this face of it.
class TGenerateOverlay {
 public:
  virtual ~TGenerateOverlay() = default;
  int Active = 0;
  // Makes the overlay ready and hidden (Active 0).
  virtual int Load() {
    Active = 0;
    return 0;
  }
  virtual int Logic() { return 0; }
  virtual int Draw() { return 0; }
};

// The overlay in use, or null.
extern std::unique_ptr<TGenerateOverlay> GenerateScreen;

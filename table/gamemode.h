#pragma once
// The base of the four game modes (1 editor, 2 Klondike, 3 Matching, 4 Tri
// Peaks): two fields and twelve operations that do nothing here. The game
// modes override all twelve; the editor only Clear, Draw, Init and Logic.
#include <cstdint>
#include <string>

class TSolitaireHighScoreList;

class TGameMode {
 public:
  int32_t GameType = 0;        // the mode number, set by TGamePlay::Init
  int32_t CardBackground = 0;  // back design 1 to 6 of the face-down cards

  virtual ~TGameMode() = default;

  virtual int Clear() { return 0; }
  virtual int Draw() { return 0; }
  // The mode's own table in GamePlay; null for the editor.
  virtual TSolitaireHighScoreList* GetHighscoreList() { return nullptr; }
  // Stores the level, clears, reads the layout with the offset (25, 125) and
  // deals; true when a deal was made. The base only clears.
  virtual bool Init(const std::string& layoutPath, int isCustom);
  virtual int IsGameFinished() { return 0; }
  virtual int LoadGame(const std::string& path) { (void)path; return 0; }
  virtual int Logic() { return 0; }
  virtual int Reset() { return 0; }
  virtual int ResetHintTimer(int ms) { (void)ms; return 0; }
  // path has no extension: each mode adds its own.
  virtual int SaveGame(const std::string& path) { (void)path; return 0; }
  // A new deal of the same layout; true when a deal was made.
  virtual bool Shuffle() { return false; }
  virtual int Undo() { return 0; }

  // True while the mode runs a move of its own that player input must not
  // disturb (Klondike's auto-complete flights): the in-game controls then
  // take no undo, hint or H, and the pause menu does not open.
  virtual bool IsBusy() const { return false; }
  // Why the last SaveGame or LoadGame failed (they return 0 then), for the
  // dialog the caller shows; empty when nothing failed.
  virtual const std::string& LastFileMessage() const {
    static const std::string none;
    return none;
  }
};

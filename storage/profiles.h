#pragma once
// Players. A player is a name with a small file in the profile folder,
// Game.ProfilePath + name + ".dat", holding the 32-bit integer 1; the set of
// those files is the list of players. The current player's name is
// Game.ProfileName (the settings key "PROFILE NAME") and its profile is
// currentProfile. Every path comes from PlayerFilePath: a name that fails the
// player-name check is no player, and nothing is read, written or deleted
// under it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"

class TStream;

constexpr int MAX_HINTS = 100;

// The framework's profile with its binary file (the game does not use it):
// five offset integers, the time taken as a double, three flags and the 100
// hint flags, 440 bytes, then whatever SaveUserFunction appends.
class TProfile {
 public:
  virtual ~TProfile() = default;

  std::string Name;
  int32_t CurrentLevel = 0;
  int32_t LockedLevel = 0;
  int32_t Score = 0;
  int32_t Lives = 0;
  int32_t Kills = 0;
  double TimeTaken = 0.0;
  int32_t Difficulty = 0;
  int32_t TipsFlag = 0;
  int32_t InstructionsFlag = 0;
  std::array<int32_t, MAX_HINTS> HintsShown{};
  std::function<int(TStream&)> SaveUserFunction;
  std::function<int(TStream&)> LoadUserFunction;

  // Called by Create with each new profile when set.
  static std::function<void(TProfile&)> CreateUserFunction;
  static std::unique_ptr<TProfile> Create(const std::string& name);

  // Name, level 1, locked level 2, 3 lives, tips and instructions on, no hints shown.
  virtual int Init(const std::string& name);
  virtual int ClearHints();
  // Writes the file atomically; a failure keeps the old file and carries
  // "Could not create file '" + path + "'".
  virtual TResult<> Save();
  // Reads the file: 1 when read, 0 when it was missing (then saved).
  // Hint flags are read up to the file's end; those not in the file stay 0.
  virtual TResult<int> Load();
  virtual int HintsSet(int value);
  // 1 when hint index had not been shown (it is marked now, and with
  // save not 0 the profile is saved), else 0.
  virtual TResult<int> ShowHint(int index, int save);

  // Game.ProfilePath + Name + ".dat", or "" for a name that is no player's.
  std::string FilePath() const;
};

// Nothing is kept in it; each game profile has one.
class TSaveData {
 public:
  static std::unique_ptr<TSaveData> Create() { return std::make_unique<TSaveData>(); }
};

// The game's profile: saving and loading go through the two hooks, which the
// game sets to SaveProfile and LoadProfile.
class QMProfile : public TProfile {
 public:
  std::function<TResult<>()> SaveFunction;
  std::function<TResult<int>()> LoadFunction;
  std::unique_ptr<TSaveData> savedata;

  static std::unique_ptr<QMProfile> Create(const std::string& name);
  TResult<> Save() override;  // SaveFunction's result; success when unset
  TResult<int> Load() override;  // LoadFunction's result; 0 when unset
};

// The current player's profile; null until a player is chosen.
extern std::unique_ptr<QMProfile> currentProfile;

// The player list of a folder: every regular file (no folder, no symbolic
// link) whose name is a valid player name followed by ".dat" (the extension
// compared case-sensitively), as the player's name, in the order the folder
// listing gives them.
std::vector<std::string> ListPlayerNames(const std::string& folder);

// Makes the name the current player (Game.ProfileName and currentProfile),
// creates its file when missing and saves the settings file. A name that is
// no valid player name changes nothing and is refused with "Name Error".
TResult<int> CreateProfile(const std::string& name);
// Writes currentProfile's file (01 00 00 00). A failure keeps any
// old file and carries the text of "Could Not Create File" + path + "'".
TResult<> SaveProfile();
// 1 when currentProfile's file is there, 0 when it was missing and has
// been created.
TResult<int> LoadProfile();
// The name prompt's check: 1 and error empty for a name that can be a new
// player; -1 and error = the text of "Name Error" when the name fails the
// player-name check or anything (file, folder, link) is at its path.
int CheckPlayerName(const std::string& name, std::string& error);
// The delete hook of the player chooser: removes the player's completion
// records, name + "ms", "mc", "ts", "tc" + ".ini", and nothing else.
TResult<> CustomDeleteProfile(const std::string& name);
// Removes a player: its ".dat" file (a regular file only), then its records.
TResult<> DeletePlayer(const std::string& name);

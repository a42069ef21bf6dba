#pragma once
// A game's top-ten table of names and scores, best first, kept in a small
// file of bytes in the profiles folder ("klondike", "matching" or "tripeaks"
// + ".hsdat"): per entry the name (each byte shifted by NameOffset, so the
// file is not plain text), a 0 byte and the score as a 32-bit little-endian
// integer. The tables are shared by every player of the per-user folder.
#include <cstdint>
#include <list>
#include <string>

#include "common/result.h"

struct TSolitaireHighScore {
  std::string name;
  int32_t score = 0;
};

class TSolitaireHighScoreList {
 public:
  // Added to every name byte. Names are UTF-8; with an offset from 1 to 11
  // only bytes that never occur in UTF-8 (0xF5 to 0xFF) would wrap to the
  // ending 0.
  static constexpr uint8_t NameOffset = 1;
  static constexpr int numPositions = 10;

  std::list<TSolitaireHighScore> Entries;
  std::string filepath;
  // Set by a Load that found the file there but could not read it: the file
  // is the player's and is never written over this session (Save refuses).
  bool LeftAlone = false;
  int32_t MaxNameLength = 10;  // kept for the caller; the table does not enforce it

  // Empties the table; the file is Game.ProfilePath + name + ".hsdat".
  int Create(const std::string& name, int maxNameLength);
  // Appends an entry at the end, with no ordering and no limit.
  int Add(const std::string& name, int score);
  // Enters the score behind every entry scoring as much or more, then cuts the
  // table back to ten places. 1 when the table changed, 0 when the score got
  // no place (ten entries, none lower).
  int Insert(const std::string& name, int score);
  // The place (1 to 10) the score would take, or 0.
  int GetPosition(int score) const;

  // Empties the table and reads the file. Only a missing file gets the
  // default table, which is saved. A file that is there but cannot be read
  // (a folder, no permission) is left alone and the table stays empty; a file
  // cut short keeps its whole entries before the cut (the next save rewrites
  // it whole). Both report the problem; the unreadable one also sets
  // LeftAlone.
  TResult<> Load();
  // Rewrites the file through a temporary file renamed over it; on a failure
  // the old file stays and the result carries the text of "Failed Save File"
  // followed by the path. A table LeftAlone writes nothing and fails with
  // kTableNotSaved.
  static constexpr int kTableNotSaved = 2;
  TResult<> Save() const;
  // Appends the ten default entries (names from the text table).
  void AddDefaults();
  // AddDefaults, then saves.
  TResult<> CreateDefault();
  // Empties the table, appends count entries "Empty" with score 0 and saves.
  TResult<> Zero(int count);

  // The file's bytes for the table, and the entries read back from bytes
  // (false when the bytes end inside an entry).
  std::string Encode() const;
  bool Decode(const std::string& bytes);
};

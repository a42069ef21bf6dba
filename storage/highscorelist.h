#pragma once
// The framework's high-score table with a level column, kept in a ".dat"
// file: per entry the name (each byte shifted down by NameOffset), a 0 byte,
// the score and the level as 32-bit little-endian integers. The game keeps
// its own tables (TSolitaireHighScoreList); this one is complete but unused.
#include <cstdint>
#include <list>
#include <string>

#include "common/result.h"

struct THighScore {
  std::string name;
  int32_t score = 0;
  int32_t level = 0;
};

class THighScoreList {
 public:
  // Taken off every name byte when writing. Names are UTF-8; with an offset
  // from 0xF5 to 0xFF only a byte that never occurs in UTF-8 would become the
  // ending 0.
  static constexpr uint8_t NameOffset = 0xF7;

  std::list<THighScore> Entries;
  std::string filepath;
  int32_t MaxNameLength = 10;  // not enforced by the list

  // Empties the list; the file is path + ".dat".
  int Create(const std::string& path, int maxNameLength);
  int Add(const std::string& name, int score, int level);
  // Puts the entry in front of the first one scoring the same or less; no
  // size limit. Returns 0.
  int Insert(const std::string& name, int score, int level);
  // Empties the list and reads the file; a missing file gets the defaults,
  // which are saved. A file there but unreadable is left alone; one cut short
  // keeps its whole entries. Both report the problem.
  TResult<> Load();
  // Rewrites the file atomically; a failure keeps the old file and carries
  // "Failed to save file " + the path.
  TResult<> Save() const;
  // Ten built-in entries, 10000 at level 10 down to 1000 at level 1, then saves.
  TResult<> CreateDefault();
  // Empties the list, appends count entries "Empty" 0 0 and saves.
  TResult<> Zero(int count);

  std::string Encode() const;
  bool Decode(const std::string& bytes);
};

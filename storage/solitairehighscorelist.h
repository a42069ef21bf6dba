#pragma once
// A game's top-ten table of names and scores, best first, kept in a small
// file of bytes in the profiles folder: per entry the name (each byte shifted
// by a fixed offset, so the file is not plain text), a 0 byte and the score
// as a 32-bit little-endian integer. This is the smallest form start-up
// needs: making, loading (with the default table on a first run) and saving.
#include <cstdint>
#include <list>
#include <string>

struct TSolitaireHighScore {
  std::string name;
  int32_t score = 0;
};

class TSolitaireHighScoreList {
 public:
  // The byte offset added to every name byte. With 1, only the byte 255 (never
  // part of UTF-8 text) would wrap to the end-of-name 0.
  static constexpr uint8_t NameOffset = 1;

  std::list<TSolitaireHighScore> Entries;
  std::string filepath;
  int32_t MaxNameLength = 10;

  // Empties the table; the file is Game.ProfilePath + name + ".hsdat".
  int Create(const std::string& name, int maxNameLength);
  int Add(const std::string& name, int score);
  // Enters the score behind every entry scoring as much or more, then cuts the
  // table back to ten places. 1 when the table changed, 0 when the score got
  // no place (ten entries, none lower).
  int Insert(const std::string& name, int score);
  // The place (1 to 10) the score would take, or 0.
  int GetPosition(int score) const;
  // Empties the table and reads the file; a missing file gives the default
  // table, which is saved. A damaged file keeps the whole entries before the
  // damage.
  int Load();
  // Rewrites the file (a temporary file renamed over it); a failure is fatal
  // with the text of "Failed Save File" and the path.
  int Save();
  // Appends the ten default entries (names from the text table) and saves.
  int CreateDefault();

  // The file's bytes for the table, and the entries read back from bytes.
  std::string Encode() const;
  void Decode(const std::string& bytes);
};

#pragma once
// The text table: every sentence the game shows, looked up by key, read once
// at start-up from "gametext.txt" so that the wording lives in a data file.
//
// File: sections headed by a "[TEXT]" line (any case); a section's first line
// is its key (upper-cased), the rest up to the next line starting with "["
// are the value's lines. The encoding comes from the byte-order mark (UTF-16
// either way or UTF-8); a file without one is read one character per byte.
// Texts are kept as UTF-8.
#include <map>
#include <memory>
#include <string>
#include <vector>

// The folder the table is read from, ending in "/" (the game object's
// TextPath); the core sets it before the table is made.
extern std::string GameTextPath;

class TGameText {
 public:
  std::map<std::string, std::vector<std::string>> Items;  // upper-cased key -> lines

  virtual ~TGameText() = default;

  static std::unique_ptr<TGameText> Create(const std::string& fileName);
  // Empties the table and loads GameTextPath + fileName; any fault in the file
  // is fatal (ccRunTimeError).
  void Read(const std::string& fileName);
  // The lines under the key in any case; empty when absent.
  std::vector<std::string> Find(const std::string& key) const;
  // The lines joined with CR LF between them; "" when absent.
  std::string FindString(const std::string& key) const;

 protected:
  // Fills the table from the file's raw bytes.
  void ReadBytes(const std::vector<uint8_t>& bytes);
};

// The same table, able to read its file from the packed resources instead.
class QMGameText : public TGameText {
 public:
  static std::unique_ptr<QMGameText> Create(const std::string& fileName, int fromPak);
  // fromPak != 0: the pak item of that name (fatal "Could not read file '...'"
  // when missing); else the loose file as TGameText reads it.
  void Read(const std::string& fileName, int fromPak);
};

// The one table of the game.
extern std::unique_ptr<TGameText> GameText;

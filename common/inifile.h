#pragma once
// Ini files: a fixed set of declared NAME=value lines kept in a small UTF-8
// text file (no byte-order mark, CR LF line ends), in declaration order.
// The owner declares each key with its default (Add), loads the file once
// (which rewrites it) and saves it again after each change.
#include <list>
#include <string>

#include "common/result.h"

// One line: the upper-cased key and its value, read and changed directly.
struct TIniLine {
  std::string Name;
  std::string Value;
};

// The lines shared by both ini types, in declaration order.
class TIniLineList {
 public:
  std::string FileName;  // full path without ".ini"
  std::list<TIniLine> Lines;

  // Appends a line with the name upper-cased; a key declared twice gets two lines.
  int Add(const std::string& name, const std::string& value);
  // The first line declared under the name (any case), or nullptr.
  TIniLine* Find(const std::string& name);
  const TIniLine* Find(const std::string& name) const;
  // Removes every line declared under the name (any case).
  void Remove(const std::string& name);
  void Clear() { Lines.clear(); }

  auto begin() { return Lines.begin(); }
  auto end() { return Lines.end(); }
  auto begin() const { return Lines.begin(); }
  auto end() const { return Lines.end(); }

 protected:
  ~TIniLineList() = default;
  // Gives every line declared under the line's key (upper-cased) its value.
  void ApplyLine(const std::string& line);
  // "utf8::" + FileName + ".ini", the path the messages show.
  std::string StreamPath() const;
  // Writes every line atomically; false (DebugInt at 5007) when the file
  // could not be written, the old one then left as it was.
  bool WriteLines();

 public:
  // The recoverable save: every line written atomically, or the message
  // "Failed to save file " + stream path with the old file left as it was.
  // Save below is this write with the failure made fatal.
  TResult<> Write();
};

class TIniFile : public TIniLineList {
 public:
  // Writes the whole file, replacing the old one only once the new one is
  // complete. A failure throws TIniSaveError("(" + DebugInt + ") Failed to
  // save the file: " + stream path) after the report of a file that cannot
  // be created. Returns 0.
  int Save();
  // Takes over the stored values of the declared keys (last line wins, keys
  // of any case), then saves; a missing file is made from the declared
  // values. Returns 0. A file that is there but cannot be read (not a regular
  // file, over kMaxPlayerFileBytes, a read error) is left as it is, and the
  // declared values stand: returns 1, and from then on Save leaves the file
  // alone too (the player's file is never replaced by defaults).
  int Load();
  bool LeftAlone = false;  // the last Load could not read the file
};

// An ini file that can also be read from the packed-resource store.
class QMIniFile : public TIniLineList {
 public:
  // Like TIniFile::Save, but a failure is only the report "Failed to save
  // file " + stream path (fatal). Returns 0.
  int Save();
  // Reads FileName + ".ini" from the disk (fromStore 0; a missing file is
  // fatal) or from the global pakManager (a missing item is fatal), then
  // saves when save is not 0. Returns 0.
  int Load(int save, int fromStore);
};

#pragma once
// Level files and the completion records of the level choosers.
//
// A level's name is its layout file name without folder and extension;
// standard levels are numbered "001", "002", ... A completion record is an
// ini text file in the profile folder, the player's name + "ms", "mc", "ts"
// or "tc" + ".ini" (Matching or Tri Peaks, standard or custom levels): one
// line per completed level, its name upper-cased, "=", "1"; UTF-8, CR LF,
// ordered by completion with the latest last. Reading a record never writes
// it; the first completed level creates it.
#include <string>

#include "common/inifile.h"
#include "common/result.h"

// The layout after the current level: folder + the next number (three digits)
// + "." + extension when that file exists and the current number is above 0
// and below limit, else folder + fallback + "." + extension.
std::string qmGetNextLevelFileName(const std::string& current, const std::string& folder, const std::string& extension,
                                   int limit, const std::string& fallback);
// The text without its leading "0" characters ("007" gives "7").
std::string qmTrimLeadingZeros(const std::string& text);

// The record base of a player, Game.ProfilePath + player + suffix (without
// ".ini"); "" when the name is no valid player name.
std::string CompletionRecordBase(const std::string& player, const std::string& suffix);

// Reads the record base + ".ini" into record (FileName = base), every line in
// file order, each split at its LAST "=" (a level name may hold "=") with the
// key upper-cased; nothing is written. A missing record (or an empty base)
// is an empty record. A record that is there but cannot be read (not a
// regular file, over kMaxPlayerFileBytes, a read error) gives the message and
// an empty record; its file is left as it is.
TResult<> qmCreateCompletedIniFileObject(const std::string& base, TIniFile& record);
// Marks the level of levelPath with value in the record base + ".ini": a
// line of the level with another value leaves the record as read; otherwise
// the level's lines are replaced by one at the end and the record written.
// A record that cannot be read is not written over: its message comes back.
TResult<> qmAddLevelAsCompleted(const std::string& base, const std::string& levelPath, const std::string& value);
// True when the first line bearing the level's upper-cased name has the value "1".
bool qmIsLevelCompleted(const TIniFile& record, const std::string& levelName);

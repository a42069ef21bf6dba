#pragma once
// The one check for names that become file names (player names, and the save
// and layout names typed by the player), and the one place where a player's
// files get their paths. A name that fails the check is no player: nothing is
// read, written or deleted under it.
#include <string>

// The longest player name the name prompt takes, in characters.
constexpr int MaxPlayerNameLength = 10;

// What keeps a name from becoming part of a file name.
enum class TFileNameFault { None, Empty, LeadingDot, SurroundingBlank, BadCharacter };
TFileNameFault FileNamePartFault(const std::string& name);

// True when the name can become part of a file name: not empty, no "/" or
// "\", no control characters (DEL included), no leading "." and no
// surrounding blanks.
bool IsSafeFileNamePart(const std::string& name);

// A safe file-name part of at most MaxPlayerNameLength characters (UTF-8
// code points).
bool IsValidPlayerName(const std::string& name);

// folder + name + tail (tail holds any suffix and the extension, for example
// ".dat" or "ms.ini"); "" when the name is no valid player name.
std::string PlayerFilePath(const std::string& folder, const std::string& name, const std::string& tail);

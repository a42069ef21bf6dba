/*
 * Each check builds on the one before: a name is first tested for faults, then for length, and
 * only then joined into a path.
 */
#include "core/player_names.h"

TFileNameFault FileNamePartFault(const std::string& name) {
  if (name.empty()) return TFileNameFault::Empty;
  // Unsigned, so that UTF-8 bytes of 128 and above never compare as negative and below 32.
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\') return TFileNameFault::BadCharacter;
  if (name.front() == '.') return TFileNameFault::LeadingDot;
  if (name.front() == ' ' || name.back() == ' ') return TFileNameFault::SurroundingBlank;
  return TFileNameFault::None;
}

bool IsSafeFileNamePart(const std::string& name) { return FileNamePartFault(name) == TFileNameFault::None; }

bool IsValidPlayerName(const std::string& name) {
  if (!IsSafeFileNamePart(name)) return false;
  int characters = 0;
  for (unsigned char c : name)
    if ((c & 0xC0) != 0x80) ++characters;  // continuation bytes belong to the character before
  // Ten two-byte letters take 20 bytes but count as 10, and pass.
  return characters <= MaxPlayerNameLength;
}

std::string PlayerFilePath(const std::string& folder, const std::string& name, const std::string& tail) {
  if (!IsValidPlayerName(name)) return std::string();
  return folder + name + tail;
}

#pragma once
// Turning raw file bytes into the game's text (UTF-8 std::string).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Each byte as one character with that code (0-255), encoded as UTF-8.
std::string ccBytesToLatin1Text(const uint8_t* bytes, size_t size);

// Text by its byte-order mark: FF FE UTF-16 little-endian, FE FF UTF-16
// big-endian, EF BB BF UTF-8 (each mark dropped). Without a mark, bytes that
// form valid UTF-8 are taken as UTF-8 (what the game itself writes), anything
// else one character per byte. Invalid UTF-16 units become U+FFFD.
std::string ccDecodeTextBytes(const uint8_t* bytes, size_t size);

// Splits at LF; every CR directly before a LF is dropped. A last line without
// a line end counts; nothing after a final LF does.
std::vector<std::string> ccSplitTextLines(const std::string& text);

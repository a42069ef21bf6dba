#pragma once
// The byte form shared by both high-score formats: per entry the name, one
// byte per byte of its UTF-8 text shifted by a fixed offset, a 0 byte ending
// the name, then a few 32-bit little-endian integers. No header, no count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace scorefile {

// Appends one entry. A name byte that the offset would turn into the ending 0
// cannot be held and is left out (no byte of valid UTF-8 is such a byte for
// the offsets the game uses).
void AppendEntry(std::string& out, const std::string& name, uint8_t offset, const std::vector<int32_t>& numbers);

// Reads entries up to the end, or until maxEntries were handed over, handing
// each name (offset taken off) and its numbers to add. An entry cut short ends
// the reading: the whole entries before it are kept. True when the bytes ended
// exactly after an entry, or maxEntries whole entries were read.
bool ReadEntries(const std::vector<uint8_t>& bytes, uint8_t offset, size_t numberCount,
                 const std::function<void(std::string name, const std::vector<int32_t>& numbers)>& add,
                 size_t maxEntries = SIZE_MAX);

// A table's load: a missing file gets makeDefault(); a file that is there but
// cannot be read (a folder, a FIFO, a read error, over kMaxPlayerFileBytes)
// is left alone and reported with the code kTableLeftAlone; decode is handed
// the bytes and a cut-short file (decode false) is reported too.
inline constexpr int kTableLeftAlone = 1;
TResult<> LoadTable(const std::string& path, const std::function<bool(const std::string& bytes)>& decode,
                    const std::function<TResult<>()>& makeDefault);

}  // namespace scorefile

/*
 * Finds the layout that follows a numbered level and keeps each player's record of completed
 * levels. CompletionRecordBase gives the path the other record functions work on. Marking a level
 * reads the whole record, changes it in memory and saves it, so a failed read ends the work before
 * anything is written. Querying works on a record already read.
 */
#include "storage/levelrecords.h"

#include <exception>
#include <vector>

#include "common/errors.h"
#include "common/inilines.h"
#include "common/stringhelpers.h"
#include "common/textbytes.h"
#include "core/game.h"
#include "core/player_names.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"

std::string qmGetNextLevelFileName(const std::string& current, const std::string& folder, const std::string& extension,
                                   int limit, const std::string& fallback) {
  const std::string name = plat::StripAll(current);
  long long n = 0;
  // Only leading digits count, and reading stops once n exceeds limit, so a long run of digits
  // cannot overflow.
  for (size_t i = 0; i < name.size() && name[i] >= '0' && name[i] <= '9' && n <= limit; ++i) n = n * 10 + (name[i] - '0');
  if (n > 0 && n < limit) {
    const long long m = n + 1;
    const std::string digits = std::to_string(m);
    // With limit 100, "007" leads to "008" and "099" to "100"; "100" itself takes the fallback.
    const std::string candidate = folder + (m < 10 ? "00" : m < 100 ? "0" : "") + digits + "." + extension;
    if (ccFileExists(candidate)) return candidate;
  }
  return folder + fallback + "." + extension;
}

std::string qmTrimLeadingZeros(const std::string& text) {
  // A text of zeros only, such as "000", gives an empty string.
  const size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string CompletionRecordBase(const std::string& player, const std::string& suffix) {
  return PlayerFilePath(Game ? Game->ProfilePath : std::string(), player, suffix);
}

namespace {

TResult<> SaveRecord(TIniFile& record) {
  try {
    record.Save();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return {};
}

}  // namespace

TResult<> qmCreateCompletedIniFileObject(const std::string& base, TIniFile& record) {
  record.FileName = base;
  // Cleared before the read, so each early return leaves an empty record.
  record.Clear();
  if (base.empty()) return {};
  const std::string path = base + ".ini";
  std::vector<uint8_t> bytes;
  switch (plat::ReadWholeFile(path, bytes, plat::kMaxPlayerFileBytes)) {
    case plat::FileRead::Missing:
      return {};  // no level completed yet
    case plat::FileRead::Read:
      break;
    default:  // a folder, a FIFO, a read error, a file no record comes near: left as it is
      return Fail("Could not read file '" + path + "'");
  }
  // Lines end at LF; every CR is dropped.
  const std::string text = ccDecodeTextBytes(bytes.data(), bytes.size());
  for (const std::string& line : ccIniByteLines(std::vector<uint8_t>(text.begin(), text.end()))) {
    const size_t split = line.rfind('=');
    if (split == std::string::npos) record.Add(line, "");
    else record.Add(line.substr(0, split), line.substr(split + 1));
  }
  return {};
}

TResult<> qmAddLevelAsCompleted(const std::string& base, const std::string& levelPath, const std::string& value) {
  // The keys of a record are upper-cased when read, so the level's name must be too, or it would
  // not match.
  const std::string key = ccUpper(plat::StripAll(levelPath));
  if (key.empty()) return {};  // no level: nothing to mark
  TIniFile record;
  TResult<> read = qmCreateCompletedIniFileObject(base, record);
  if (!read || base.empty()) return read;
  for (auto it = record.Lines.begin(); it != record.Lines.end();) {
    if (it->Name != key) {
      ++it;
    } else if (it->Value != value) {
      // Lines erased so far are gone only from the local copy; the file stays untouched because
      // nothing is saved.
      return {};
    } else {
      it = record.Lines.erase(it);
    }
  }
  record.Add(key, value);
  return SaveRecord(record);
}

bool qmIsLevelCompleted(const TIniFile& record, const std::string& levelName) {
  const TIniLine* line = record.Find(levelName);
  // The comparison is on text, so "01" does not count as completed.
  return line && line->Value == "1";
}

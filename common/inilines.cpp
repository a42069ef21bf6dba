/*
 * Reads and edits KEY=value lines in small text files and walks text divided by bracketed headers.
 * The file helpers share one route: OpenSource opens the file, ccIniByteLines splits its bytes,
 * and the upper-cased ccIniFirstString of a line is compared with the upper-cased key. The section
 * helpers keep no position of their own; the caller's index, or the last line handed back, carries
 * it from one call to the next.
 */
#include "common/inilines.h"

#include "common/errors.h"
#include "common/stringhelpers.h"
#include "platform/io/files.h"
#include "platform/io/stream.h"

std::vector<std::string> ccIniByteLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string current;
  // Set once the current line has received a byte, even a dropped CR, so "A" LF gives one line and
  // not a second empty one, while "A" LF CR gives "A" and "".
  bool open = false;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      open = false;
    } else {
      if (b != '\r') current += static_cast<char>(b);
      open = true;
    }
  }
  if (open) lines.push_back(std::move(current));
  return lines;
}

namespace {

// The ini-line helpers need a source the player may write (as the settings
// file's recovery expects); a read-only file counts as missing.
// A file far over any settings file's size is refused like a missing one.
std::unique_ptr<TStream> OpenSource(const std::string& path) {
  auto stream = plat::OpenFile(path);
  if (stream && stream->Size() > static_cast<int64_t>(plat::kMaxPlayerFileBytes)) return nullptr;
  return stream;
}

}  // namespace

// Nothing is trimmed and only the first "=" splits: "A=B=C" gives "A" here and "B=C" from
// ccIniLastString.
std::string ccIniFirstString(const std::string& line) {
  const size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string ccIniLastString(const std::string& line) {
  const size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// A key stored with an empty value gives the same "" as a missing key.
std::string ccReadIniLine(const std::string& file, const std::string& key) {
  const std::string wanted = ccUpper(key);
  auto stream = OpenSource(file);
  if (!stream) return "";
  for (const std::string& line : ccIniByteLines(stream->ReadAll())) {
    if (ccUpper(ccIniFirstString(line)) == wanted) return ccIniLastString(line);
  }
  return "";
}

int ccWriteIniLine(const std::string& source, const std::string& destination, const std::string& key,
                   const std::string& value) {
  const std::string wanted = ccUpper(key);
  std::vector<std::string> lines;
  {
    // The block closes the source before the write below, so source and destination may be the
    // same path.
    auto stream = OpenSource(source);
    if (!stream) return 0;
    lines = ccIniByteLines(stream->ReadAll());
  }
  std::string out;
  for (const std::string& line : lines) {
    // Every duplicate of the key is replaced; when no line matches, nothing is appended and the
    // result is still 1.
    out += ccUpper(ccIniFirstString(line)) == wanted ? wanted + "=" + value : line;
    out += "\r\n";
  }
  // The destination is a file the player owns (the settings file): a crash or
  // a full disk must leave the old copy whole, and a failed write is no success.
  if (!plat::AtomicWriteFile(destination, out)) return 0;
  ccShareFileOSX(destination);
  return 1;
}

int ccWriteIniNumber(TStream& stream, const std::string& key, int32_t number) {
  stream.WriteLine(ccUpper(key) + "=" + std::to_string(number));
  return 0;
}

int ccWriteIniString(TStream& stream, const std::string& key, const std::string& value) {
  stream.WriteLine(ccUpper(key) + "=" + value);
  return 0;
}

// Only the line is upper-cased, so name must already be in upper case.
int ccTestSectionHeader(const std::string& name, const std::string& line) {
  const std::string header = "[" + name + "]";
  if (ccUpper(line) != header) ccFatalError(header + " header hot found");
  return 0;
}

std::vector<std::string> ccLoadSectionArrayFromArray(const std::vector<std::string>& lines, int& index) {
  std::vector<std::string> section;
  // A header at index stops the loop at once, so the caller must step past it first.
  while (index >= 0 && static_cast<size_t>(index) < lines.size() &&
         (lines[index].empty() || lines[index][0] != '[')) {
    section.push_back(lines[index]);
    ++index;
  }
  return section;
}

std::string ccLoadSectionStringFromArray(const std::vector<std::string>& lines, int& index) {
  std::string line;
  if (index >= 0 && static_cast<size_t>(index) < lines.size()) line = lines[index];
  ++index;
  return line;
}

std::vector<std::string> ccLoadSectionArrayFromFile(TStream& stream, std::string& line) {
  std::vector<std::string> section;
  std::string current = stream.ReadLine();
  while ((current.empty() || current[0] != '[') && !stream.Eof()) {
    section.push_back(current);
    current = stream.ReadLine();
  }
  line = current;
  // The line that reached the end of the stream never enters the loop body, so it is added here
  // unless empty.
  if (!current.empty() && current[0] != '[') section.push_back(current);
  return section;
}

std::string ccLoadSectionStringFromFile(TStream& stream, std::string& line) {
  std::string first = stream.ReadLine();
  line = stream.ReadLine();
  return first;
}

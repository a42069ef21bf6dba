#pragma once
// What every layout game's saved-game tests use and ask of its files alike:
// reading and writing whole files and splitting their lines; the hostile files no game takes (a frame out of range, sizes past the limits,
// bytes that are no text, a header not its own), refused with the game left
// as it was, and the unsafe names and failed writes that keep the old file.
// Each game adds the cases of its own block layout to the table.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "table/gameplay.h"
#include "tests/support/test_display.h"

namespace testsupport {

struct THostileSave {
  std::string Name;
  std::string Bytes;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The lines, each ended by CR LF.
inline std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines of a text, a CR before each LF dropped.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The cases alike for both games. good: a file the game wrote; start: the
// first block as a file holds it after the frame; overFull and manyLines: a
// file whose second block has 1,001 cards, and one of 100,000 lines;
// otherHeader: the other game's header line; anyHeader: a line no game's.
inline std::vector<THostileSave> CommonHostileSaves(const std::string& good, const std::string& start,
                                                    const std::string& overFull, const std::string& manyLines,
                                                    const std::string& otherHeader, const std::string& anyHeader) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
  const std::string afterHeader = good.substr(good.find('\r'));
  return {
      {"a negative elapsed time", "T\r\n-5\r\n20\r\n" + start},
      {"a score the game could overflow", "T\r\n100\r\n2100000000\r\n" + start},
      {"an elapsed time past 2^31 - 1", "T\r\n2147483648\r\n20\r\n" + start},
      {"a block of 1,001 cards", overFull},
      {"100,000 lines", manyLines},
      {"a file over 1 MB", good + std::string(1024 * 1024, ' ')},
      {"binary junk", junk},
      {"a NUL byte", good.substr(0, 30) + std::string(1, '\0') + good.substr(30)},
      {"an empty file", ""},
      {"UTF-16 text", std::string("\xff\xfeT\0a\0r\0", 8)},
      {"another game's header", otherHeader + afterHeader},
      {"a header of anything", anyHeader + afterHeader},
  };
}

// Every case written to dir + "bad." + ext and loaded: refused, with the
// message of refused(path), and state() as before. Then a folder, a FIFO
// and no file in the file's place, and a read that fails (the process's own
// memory file fails at offset 0, even for root), alike; last, the good file
// dir + "good." + ext still loads.
template <class Mode>
void ExpectHostileSavesRefused(Mode& m, const std::vector<THostileSave>& cases, const std::string& dir,
                               const std::string& ext, const std::function<std::string(const std::string&)>& refused,
                               const std::function<std::string()>& state) {
  const std::string before = state();
  const std::string path = dir + "bad." + ext;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(path, c.Bytes);
    EXPECT_EQ(m.LoadGame(path), 0);
    EXPECT_EQ(m.LastFileMessage(), refused(path));
    EXPECT_EQ(state(), before);
  }
  std::filesystem::create_directory(dir + "folder." + ext);
  ASSERT_EQ(mkfifo((dir + "fifo." + ext).c_str(), 0644), 0);  // never waited on
  for (const std::string& bad :
       {dir + "folder." + ext, dir + "fifo." + ext, dir + "gone." + ext, std::string("/proc/self/mem")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(m.LoadGame(bad), 0);
    EXPECT_EQ(m.LastFileMessage(), refused(bad));
    EXPECT_EQ(state(), before);
  }
  EXPECT_EQ(m.LoadGame(dir + "good." + ext), 1);
}

// Unsafe names are refused and nothing is written; outside the profile
// folder nothing is written; a write stopped by the file-size limit and a
// rename onto a folder keep the old file and leave no temporary one.
template <class Mode>
void ExpectUnsafeNamesAndFailedWritesKeepTheOldFile(Mode& m, const std::string& dir, const std::string& ext) {
  for (const std::string name : {"a/b", "..", ".x", "", " x", "a\\b"}) {
    SCOPED_TRACE("name '" + name + "'");
    EXPECT_EQ(m.SaveGame(dir + name), 0);
    EXPECT_EQ(m.LastFileMessage(), "Could Not Create File" + dir + name + "." + ext + "'");
  }
  EXPECT_EQ(m.SaveGame(MakeTempDir("elsewhere") + "/x"), 0) << "only in the profile folder";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 0);

  ASSERT_EQ(m.SaveGame(dir + "kept"), 1);
  const std::string kept = dir + "kept." + ext;
  const std::string old = ReadAll(kept);
  GamePlay.Score = 999;
  {
    // The write fails: the file-size limit stops it (root or not).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = m.SaveGame(dir + "kept");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m.LastFileMessage(), "Could Not Create File" + kept + "'");
    EXPECT_EQ(ReadAll(kept), old);
  }
  // The rename fails: a folder that holds a file stands in the file's place.
  std::filesystem::create_directories(dir + "taken." + ext + "/inside");
  EXPECT_EQ(m.SaveGame(dir + "taken"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "taken." + ext));
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left";
  EXPECT_EQ(m.SaveGame(dir + "kept"), 1);
}

}  // namespace testsupport

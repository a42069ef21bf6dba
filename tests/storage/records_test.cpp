// Level files and completion records.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game.h"
#include "storage/levelrecords.h"
#include "tests/storage/storage_fixture.h"

namespace {

class RecordsTest : public StorageFixture {
 protected:
  // The record functions take this path without its extension and add ".ini" themselves.
  std::string Base() const { return profile_ + "Acems"; }
  std::string File() const { return Base() + ".ini"; }
};

TEST_F(RecordsTest, TheNextLevelFollowsTheNumberingAndFallsBackToTheFirst) {
  const std::string folder = home_ + "/levels/";
  // The gaps are deliberate: 003 is absent to test a missing successor, while 033 is present so
  // that stopping at 032 with a limit of 32 can only come from the limit.
  for (int n : {1, 2, 9, 10, 32, 33, 79, 80, 99, 100}) {
    char name[8];
    std::snprintf(name, sizeof name, "%03d", n);
    Write(folder + name + ".layout", "");
  }
  struct Case {
    std::string current;
    int limit;
    std::string next;
  } cases[] = {
      {"001", 80, "002"},
      {folder + "009.layout", 80, "010"},  // a whole path works as well as a name
      {"079", 80, "080"},
      {"080", 80, "001"},  // 80 is not below the limit
      {"032", 32, "001"},
      {"099", 200, "100"},
      {"002", 80, "001"},  // 003 is missing: a gap starts again at 001
      {"abc", 80, "001"},  // no leading digits
      {"000", 80, "001"},
      {"9x", 80, "010"},   // the leading digits count
  };
  // The successor is used when the current number is below the limit and the next file exists. So
  // 079 with limit 80 gives 080, while 080 goes back to 001.
  for (const Case& c : cases)
    EXPECT_EQ(qmGetNextLevelFileName(c.current, folder, "layout", c.limit, "001"), folder + c.next + ".layout")
        << c.current;
}

// Zeros are dropped from the front alone, so "010" keeps its last one. A text made up of zeros
// becomes empty, with no digit left over.
TEST_F(RecordsTest, LabelsDropLeadingZeros) {
  const std::pair<std::string, std::string> cases[] = {
      {"007", "7"}, {"010", "10"}, {"000", ""}, {"120", "120"}, {"", ""}, {"0a0", "a0"}};
  for (const auto& [text, label] : cases) EXPECT_EQ(qmTrimLeadingZeros(text), label) << text;
}

TEST_F(RecordsTest, MarkingALevelWritesOneLineAndMovesItLastWhenWonAgain) {
  Write(File(), "");
  // The folder and the extension are both stripped, so this full path and the bare name "007" used
  // below mark the same level.
  ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "/levels/007.layout", "1").has_value());
  EXPECT_EQ(Read(File()), "007=1\r\n");
  ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "008", "1").has_value());
  ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "007", "1").has_value());
  // Winning 007 again removes its old line and appends a new one, which is why 008 now comes
  // first.
  EXPECT_EQ(Read(File()), "008=1\r\n007=1\r\n");

  // A line with another value keeps the level unmarked.
  Write(File(), "007=0\r\n");
  ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "007", "1").has_value());
  EXPECT_EQ(Read(File()), "007=0\r\n");
  TIniFile record;
  ASSERT_TRUE(qmCreateCompletedIniFileObject(Base(), record).has_value());
  EXPECT_FALSE(qmIsLevelCompleted(record, "007"));
}

TEST_F(RecordsTest, ReadingNeverWritesTheRecord) {
  TIniFile record;
  // A missing record is not an error: the call succeeds and leaves the object without lines.
  ASSERT_TRUE(qmCreateCompletedIniFileObject(Base(), record).has_value());
  EXPECT_FALSE(Exists(File())) << "a missing record is made by the first completed level only";
  EXPECT_TRUE(record.Lines.empty());

  // LF or CR LF, a line without "=", duplicates kept, keys upper-cased, CR dropped anywhere.
  Write(File(), "abc=1\nNOEQ\r\nABC=0\r\nx\ry=1");
  ASSERT_TRUE(qmCreateCompletedIniFileObject(Base(), record).has_value());
  // Upper-casing the keys and dropping CR happen in memory; the bytes on disk must stay exactly as
  // they were.
  EXPECT_EQ(Read(File()), "abc=1\nNOEQ\r\nABC=0\r\nx\ry=1");
  EXPECT_TRUE(qmIsLevelCompleted(record, "abc"));  // the first line of the name decides
  EXPECT_FALSE(qmIsLevelCompleted(record, "noeq"));
}

TEST_F(RecordsTest, NamesOutsideAsciiAndNamesWithEqualsSignsSurvive) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "Brücke", "1").has_value());
  // Upper-casing touches ASCII letters and leaves the bytes of "ü" alone. The key therefore comes
  // out the same on each win, and three wins still give one line.
  EXPECT_EQ(Read(File()), "BRüCKE=1\r\n");
  TIniFile record;
  ASSERT_TRUE(qmCreateCompletedIniFileObject(Base(), record).has_value());
  EXPECT_TRUE(qmIsLevelCompleted(record, "Brücke"));

  // A layout named "a=b" won twice: one line, and shown as completed.
  ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "a=b.layout", "1").has_value());
  ASSERT_TRUE(qmAddLevelAsCompleted(Base(), "a=b.layout", "1").has_value());
  // The key here is "A=B" and the value "1". Splitting the line at its first "=" would read key
  // "A" with value "B=1", and the level would look unfinished.
  EXPECT_EQ(Read(File()), "BRüCKE=1\r\nA=B=1\r\n");
  ASSERT_TRUE(qmCreateCompletedIniFileObject(Base(), record).has_value());
  EXPECT_TRUE(qmIsLevelCompleted(record, "a=b"));
}

TEST_F(RecordsTest, ARecordBaseIsThePlayersNameAndTheKind) {
  Game->ProfileName = "Zoë";
  EXPECT_EQ(CompletionRecordBase(Game->ProfileName, "tc"), profile_ + "Zoëtc");
  EXPECT_EQ(CompletionRecordBase("", "tc"), "");
  TIniFile record;
  // An empty player name gives an empty base, and the loader accepts that as a success with no
  // lines, so callers need no separate test for a missing player.
  EXPECT_TRUE(qmCreateCompletedIniFileObject("", record).has_value());  // no player: nothing read or written
  EXPECT_TRUE(record.Lines.empty());
}

TEST_F(RecordsTest, AFailedWriteKeepsTheOldRecord) {
  Write(File(), "001=1\r\n");
  TResult<> marked;
  {
    WriteFailure full;
    marked = qmAddLevelAsCompleted(Base(), "002", "1");
  }
  // Only part of the message is compared, because the path is what has to be right; the whole text
  // is printed if the check fails.
  EXPECT_NE(marked.error().find("Failed to save the file: utf8::" + File()), std::string::npos) << marked.error();
  EXPECT_EQ(Read(File()), "001=1\r\n");
  EXPECT_TRUE(TemporaryFiles(profile_).empty());
  EXPECT_FALSE(AnyWorldWritable(home_));
}

}  // namespace

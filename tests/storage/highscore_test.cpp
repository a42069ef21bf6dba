// The high-score tables: the file's byte form, a first run's default table,
// and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game.h"
#include "platform/io/files.h"
#include "storage/solitairehighscorelist.h"
#include "tests/startup/startup_fixture.h"
#include "ui/gametext.h"

namespace {

class HighScoreTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    std::filesystem::create_directories(Game->ProfilePath);
    GameTextPath = Game->TextPath;
    GameText = TGameText::Create("gametext.txt");
  }
  void TearDown() override {
    GameText.reset();
    StartupFixture::TearDown();
  }
};

TEST_F(HighScoreTest, EntriesAreShiftedNamesEndedByZeroThenLittleEndianScores) {
  TSolitaireHighScoreList list;
  list.Create("klondike", 10);
  EXPECT_EQ(list.filepath, Game->ProfilePath + "klondike.hsdat");
  list.Add("Ab", 258);
  list.Add("", -1);
  const std::string bytes = list.Encode();
  const std::string expected = std::string("Bc\0\x02\x01\0\0", 7) + std::string("\0\xFF\xFF\xFF\xFF", 5);
  EXPECT_EQ(bytes, expected);

  TSolitaireHighScoreList back;
  back.Decode(bytes);
  ASSERT_EQ(back.Entries.size(), 2u);
  EXPECT_EQ(back.Entries.front().name, "Ab");
  EXPECT_EQ(back.Entries.front().score, 258);
  EXPECT_EQ(back.Entries.back().name, "");
  EXPECT_EQ(back.Entries.back().score, -1);
}

TEST_F(HighScoreTest, AFirstRunWritesTheDefaultTableAndASecondReadsItBack) {
  TSolitaireHighScoreList list;
  list.Create("matching", 10);
  list.Load();
  ASSERT_EQ(list.Entries.size(), 10u);
  EXPECT_EQ(list.Entries.front().name, GameText->FindString("Highscore Name 1"));
  EXPECT_EQ(list.Entries.front().score, 200);
  EXPECT_EQ(list.Entries.back().score, 10);
  ASSERT_TRUE(std::filesystem::is_regular_file(list.filepath));

  TSolitaireHighScoreList again;
  again.Create("matching", 10);
  again.Load();
  ASSERT_EQ(again.Entries.size(), 10u);
  EXPECT_EQ(again.Encode(), list.Encode());
}

TEST_F(HighScoreTest, ADamagedFileKeepsTheWholeEntriesBeforeTheDamage) {
  TSolitaireHighScoreList list;
  list.Create("tripeaks", 10);
  list.Add("Nell", 99);
  list.Add("Otto", 42);
  const std::string whole = list.Encode();
  // Cut inside the second entry's score, inside its name, and right after the first entry.
  for (const std::string& cut : {whole.substr(0, whole.size() - 2), whole.substr(0, 9 + 2), whole.substr(0, 9)}) {
    ASSERT_TRUE(plat::AtomicWriteFile(list.filepath, cut));
    TSolitaireHighScoreList read;
    read.Create("tripeaks", 10);
    read.Load();
    ASSERT_EQ(read.Entries.size(), 1u) << cut.size();
    EXPECT_EQ(read.Entries.front().name, "Nell");
    EXPECT_EQ(read.Entries.front().score, 99);
  }
}

}  // namespace

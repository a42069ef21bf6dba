// The high-score tables: the file's byte form, a first run's default tables,
// entering scores, damaged and unreadable files, failed writes, and the
// framework's table with a level column.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "core/game.h"
#include "storage/highscorelist.h"
#include "storage/solitairehighscorelist.h"
#include "tests/storage/storage_fixture.h"
#include "ui/gametext.h"

namespace {

using HighScoreTest = StorageFixture;

// Builds one expected entry by hand, so the tests do not measure Encode against itself: the name
// as already shifted, a 0 byte, then the score's four bytes, lowest first. A score of 200 becomes
// C8 00 00 00.
std::string Entry(const std::string& shiftedName, uint32_t score) {
  std::string out = shiftedName;
  out.push_back('\0');
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((score >> (8 * k)) & 0xFF));
  return out;
}

// The offset is added to each byte, not to each character, so both bytes of an accented letter
// move. The cast to uint8_t makes the sum start from 0 to 255 where char is signed. With offset 1,
// "Ab" becomes "Bc".
std::string Shifted(const std::string& name, int offset) {
  std::string out;
  for (char c : name) out.push_back(static_cast<char>(static_cast<uint8_t>(c) + offset));
  return out;
}

TEST_F(HighScoreTest, EntriesAreShiftedNamesEndedByZeroThenLittleEndianScores) {
  TSolitaireHighScoreList list;
  list.Create("klondike", 10);
  EXPECT_EQ(list.filepath, Game->ProfilePath + "klondike.hsdat");
  list.Add("Ab", 258);
  list.Add("", -1);  // an empty name is the single 0 byte, then the score
  const std::string bytes = list.Encode();
  // The lengths 7 and 5 are given because both literals hold zero bytes, and a string built
  // without a length would stop at the first one. 258 is 0x0102, so its bytes are 02 01 00 00; -1
  // is four FF bytes.
  EXPECT_EQ(bytes, std::string("Bc\0\x02\x01\0\0", 7) + std::string("\0\xFF\xFF\xFF\xFF", 5));

  TSolitaireHighScoreList back;
  EXPECT_TRUE(back.Decode(bytes));
  ASSERT_EQ(back.Entries.size(), 2u);
  EXPECT_EQ(back.Entries.front().name, "Ab");
  EXPECT_EQ(back.Entries.front().score, 258);
  EXPECT_EQ(back.Entries.back().name, "");
  EXPECT_EQ(back.Entries.back().score, -1);
}

TEST_F(HighScoreTest, AFirstRunWritesTheThreeDefaultTablesByteForByte) {
  static const int scores[10] = {200, 170, 150, 130, 110, 90, 70, 50, 30, 10};
  std::string expected;
  // Places count from 1 in the text keys and from 0 in the array, hence place - 1. The names come
  // from the game's text, so the expected bytes follow it when it changes.
  for (int place = 1; place <= 10; ++place)
    expected += Entry(Shifted(GameText->FindString("Highscore Name " + std::to_string(place)), 1), scores[place - 1]);
  for (const char* game : {"klondike", "matching", "tripeaks"}) {
    TSolitaireHighScoreList list;
    list.Create(game, 10);
    // No table file exists yet, so Load has to fill in the defaults and also save them, which the
    // read of the file below proves.
    ASSERT_TRUE(list.Load().has_value());
    ASSERT_EQ(list.Entries.size(), 10u);
    EXPECT_EQ(Read(profile_ + game + ".hsdat"), expected) << game;

    // A second object starts from the file just written. Encoding it again must give the same
    // bytes, so neither loading nor saving alters a table.
    TSolitaireHighScoreList again;
    again.Create(game, 10);
    ASSERT_TRUE(again.Load().has_value());
    EXPECT_EQ(again.Encode(), expected);
  }
  EXPECT_FALSE(AnyWorldWritable(home_));
}

TEST_F(HighScoreTest, InsertAndGetPositionAgreeOnEveryPlace) {
  // Ten entries, with 150 at both third and fourth place so that a new 150 shows on which side of
  // its equals it lands.
  auto full = [] {
    TSolitaireHighScoreList list;
    for (int s : {200, 170, 150, 150, 110, 90, 70, 50, 30, 10}) list.Add("old", s);
    return list;
  };
  struct Case {
    std::vector<int> table;  // empty: the ten-entry table above
    int score;
    // Counted from 1; 0 means that the score gets no place.
    int position;
    // What Insert returns: 1 when the score was taken, 0 when the table stays as it was.
    int inserted;
    std::vector<int> after;
  } cases[] = {
      {{0}, 5, 1, 1, {5}},                                               // {0} marks an empty table
      {{}, 10, 0, 0, {200, 170, 150, 150, 110, 90, 70, 50, 30, 10}},    // equal to the tenth: no place
      {{}, 11, 10, 1, {200, 170, 150, 150, 110, 90, 70, 50, 30, 11}},   // one more pushes the tenth out
      {{}, 150, 5, 1, {200, 170, 150, 150, 150, 110, 90, 70, 50, 30}},  // behind the older equal scores
      {{}, 999, 1, 1, {999, 200, 170, 150, 150, 110, 90, 70, 50, 30}},
      {{100, 50}, 1, 3, 1, {100, 50, 1}},                                // a short table takes any score
  };
  for (const Case& c : cases) {
    // Create is not called here, yet the cases still expect the limit of ten, so that limit does
    // not depend on it.
    TSolitaireHighScoreList list;
    if (c.table.empty()) {
      list = full();
    } else if (c.table != std::vector<int>{0}) {
      for (int s : c.table) list.Add("old", s);
    }
    // The position has to be asked for before Insert changes the table. A new 150 is given place
    // 5; asked again afterwards, it would stand behind its own entry as well.
    EXPECT_EQ(list.GetPosition(c.score), c.position) << c.score;
    EXPECT_EQ(list.Insert("new", c.score), c.inserted) << c.score;
    std::vector<int> after;
    // newPlace stays 0 when no entry is called "new", which matches the position 0 expected for a
    // refused score.
    int newPlace = 0, place = 0;
    for (const auto& e : list.Entries) {
      after.push_back(e.score);
      ++place;
      if (e.name == "new") newPlace = place;
    }
    EXPECT_EQ(after, c.after) << c.score;
    EXPECT_EQ(newPlace, c.position) << c.score;
  }

  // A file of more than ten entries is kept whole until the next entry.
  TSolitaireHighScoreList twelve;
  // Scores run from 120 down to 10, two entries more than the limit. Add does not trim them.
  for (int i = 12; i >= 1; --i) twelve.Add("x", i * 10);
  EXPECT_EQ(twelve.Insert("low", 1), 1);
  EXPECT_EQ(twelve.Entries.size(), 10u);
  // The ten kept run from 120 to 30, so 20, 10 and the new 1 all fall off. Insert still returns 1,
  // because it tells that the score was entered, not that it survived the trimming.
  EXPECT_EQ(twelve.Entries.back().score, 30);
}

TEST_F(HighScoreTest, AnEmptyFileIsAnEmptyTableAndIsNotRewritten) {
  Write(profile_ + "matching.hsdat", "");
  struct stat before, after;
  ASSERT_EQ(stat((profile_ + "matching.hsdat").c_str(), &before), 0);
  TSolitaireHighScoreList list;
  list.Create("matching", 10);
  EXPECT_TRUE(list.Load().has_value());
  EXPECT_TRUE(list.Entries.empty());
  ASSERT_EQ(stat((profile_ + "matching.hsdat").c_str(), &after), 0);
  // Saving by putting a new file in the old one's place would change the inode number even if the
  // size stayed 0, so the size alone would not show a rewrite.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, 0);
}

TEST_F(HighScoreTest, AFileCutAtAnyByteKeepsTheWholeEntriesBeforeTheCut) {
  TSolitaireHighScoreList list;
  list.Create("tripeaks", 10);
  list.Add("Nell", 99);
  list.Add("Zoë", 42);
  list.Add("", 7);
  const std::string whole = list.Encode();
  // "Nell" takes 4 name bytes, a 0 and 4 score bytes. "Zoë" also has 4 name bytes, since ë takes
  // two in UTF-8. The empty name adds 5, which makes 23 in all.
  const size_t ends[] = {9, 9 + 9, whole.size()};  // where each entry ends
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    Write(list.filepath, whole.substr(0, cut));
    TSolitaireHighScoreList read;
    read.Create("tripeaks", 10);
    const TResult<> loaded = read.Load();
    size_t whole_entries = 0;
    // An entry counts when its last byte lies before the cut: a cut at 17 keeps one entry, a cut
    // at 18 keeps two.
    for (size_t end : ends) whole_entries += end <= cut ? 1 : 0;
    ASSERT_EQ(read.Entries.size(), whole_entries) << cut;
    // Load succeeds only where the cut falls between entries, and a cut at 0 is simply an empty
    // table. Anywhere else it reports the damage but still keeps the whole entries it read.
    EXPECT_EQ(loaded.has_value(), cut == 0 || cut == ends[0] || cut == ends[1] || cut == ends[2]) << cut;
    if (whole_entries > 0) {
      EXPECT_EQ(read.Entries.front().name, "Nell");
    }
    EXPECT_EQ(Read(list.filepath), whole.substr(0, cut)) << "a damaged table is not rewritten at load";
  }
}

TEST_F(HighScoreTest, AccentedNamesRoundTripWithoutAZeroByte) {
  TSolitaireHighScoreList list;
  list.Create("klondike", 10);
  list.Add("é", 5);
  list.Add("ß", 4);
  list.Add("\xF4\x8F\xBF\xBF", 3);  // the highest code point: its bytes stay clear of the end marker
  ASSERT_TRUE(list.Save().has_value());
  const std::string bytes = Read(list.filepath);
  // é is C3 A9 in UTF-8 and is stored one higher, as C4 AA. Only the byte FF would turn into the
  // end marker 0 when raised by one, and UTF-8 never contains it.
  EXPECT_EQ(bytes.substr(0, 3), std::string("\xC4\xAA\0", 3));
  TSolitaireHighScoreList back;
  back.Create("klondike", 10);
  ASSERT_TRUE(back.Load().has_value());
  ASSERT_EQ(back.Entries.size(), 3u);
  EXPECT_EQ(back.Entries.front().name, "é");
  EXPECT_EQ((++back.Entries.begin())->name, "ß");
  EXPECT_EQ(back.Entries.back().name, "\xF4\x8F\xBF\xBF");
}

// Load has to tell a missing table from an unreadable one. The missing one gets defaults that are
// saved; doing the same here would put them in place of a table the player already has.
TEST_F(HighScoreTest, ATableThatIsThereButCannotBeReadIsNotReplaced) {
  std::filesystem::create_directories(profile_ + "klondike.hsdat");  // no file can be read from a folder
  TSolitaireHighScoreList list;
  list.Create("klondike", 10);
  const TResult<> loaded = list.Load();
  EXPECT_FALSE(loaded.has_value());
  EXPECT_NE(loaded.error().find(profile_ + "klondike.hsdat"), std::string::npos);
  EXPECT_TRUE(list.Entries.empty());
  EXPECT_TRUE(std::filesystem::is_directory(profile_ + "klondike.hsdat"));
}

TEST_F(HighScoreTest, AFailedWriteKeepsTheOldTableAndReportsIt) {
  TSolitaireHighScoreList list;
  list.Create("matching", 10);
  ASSERT_TRUE(list.Load().has_value());
  const std::string before = Read(list.filepath);
  // The table in memory must differ from the file, or an unchanged file would not prove that the
  // write had failed.
  list.Insert("Ace", 1000);
  TResult<> saved;
  {
    // The inner block ends the life of this object before the files are looked at again; saved is
    // declared outside so that the result outlives it.
    WriteFailure full;
    saved = list.Save();
  }
  EXPECT_EQ(saved.error(), GameText->FindString("Failed Save File") + list.filepath);
  EXPECT_EQ(Read(list.filepath), before);
  EXPECT_TRUE(TemporaryFiles(profile_).empty());

  THighScoreList framework;
  framework.Create(profile_ + "scores", 10);
  framework.Add("Ace", 1, 1);
  {
    WriteFailure full;
    saved = framework.Save();
  }
  // The framework table uses a fixed English message and adds ".dat" to the name given to Create,
  // while the game's table takes its message from the game text.
  EXPECT_EQ(saved.error(), "Failed to save file " + profile_ + "scores.dat");
  EXPECT_FALSE(Exists(profile_ + "scores.dat"));
  EXPECT_TRUE(TemporaryFiles(profile_).empty());
}

TEST_F(HighScoreTest, TheFrameworkTableHasALevelColumnAndNoPlaceLimit) {
  THighScoreList list;
  list.Create(profile_ + "scores", 10);
  ASSERT_TRUE(list.Load().has_value());  // a missing file gets the defaults, saved
  ASSERT_EQ(list.Entries.size(), 10u);
  EXPECT_EQ(list.Entries.front().score, 10000);
  EXPECT_EQ(list.Entries.front().level, 10);
  EXPECT_EQ(list.Entries.back().score, 1000);
  EXPECT_EQ(list.Entries.back().level, 1);
  EXPECT_TRUE(Exists(profile_ + "scores.dat"));

  list.Insert("Tie", 5000, 7);  // in front of the equal score
  list.Insert("Low", 1, 1);     // an eleventh and twelfth entry
  // Create was given 10, yet both entries stay: Insert does not trim this table as it does the
  // game's.
  ASSERT_EQ(list.Entries.size(), 12u);
  auto it = list.Entries.begin();
  // Five entries score above 5000, so Tie is at index 5, ahead of the default entry with the same
  // score.
  std::advance(it, 5);
  EXPECT_EQ(it->name, "Tie");
  EXPECT_EQ(list.Entries.back().name, "Low");

  // Name bytes shifted down by the offset; score and level little-endian.
  THighScoreList one;
  one.Add("é", 300, 2);
  const uint8_t k2 = THighScoreList::NameOffset;
  std::string expected;
  expected.push_back(static_cast<char>(0xC3 - k2));
  // The framework table subtracts its offset where the game's table adds one, so the two file
  // forms cannot be swapped. The casts bring the int result back to a single byte.
  expected.push_back(static_cast<char>(static_cast<uint8_t>(0xA9 - k2)));
  // Nine bytes: the 0 that ends the name, 300 as 2C 01 00 00, then level 2 as 02 00 00 00.
  expected += std::string("\0\x2C\x01\0\0\x02\0\0\0", 9);
  EXPECT_EQ(one.Encode(), expected);
  THighScoreList back;
  EXPECT_TRUE(back.Decode(expected));
  ASSERT_EQ(back.Entries.size(), 1u);
  EXPECT_EQ(back.Entries.front().name, "é");
  EXPECT_EQ(back.Entries.front().level, 2);
}

}  // namespace

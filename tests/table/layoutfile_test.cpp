// The layout file: written byte for byte, read from every kind of line, and
// both under a locale whose decimal separator is a comma. A damaged file (a
// line that is no card line, a card off the table, a cut inside a line; for
// a shipped file, a last line without its line end) is refused whole; every
// shipped layout and every file the editor writes reads. Custom layouts that
// cannot be read or written are reported; shipped ones stay fatal.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "common/errors.h"
#include "graphics/imagebank.h"
#include "platform/io/files.h"
#include "table/cardlist.h"
#include "table/gamemodeeditor.h"
#include "table/layoutfile.h"
#include "tests/support/comma_locale.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

std::string ShippedLayoutPath(const std::string& name) { return testsupport::BuildDir() + "/layouts/" + name; }

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every cut of a whole layout file, read as a player's and as a shipped one.
// A player's cut is damaged unless what is left of its last line is still
// three numbers (a cut inside the angle, or exactly after a line end): the
// file holds nothing that tells such a cut from a shorter layout. A shipped
// cut reads only when it ends exactly after a line end, as a shorter level.
void ExpectEveryCutReadsAsItsOriginSays(const std::string& whole) {
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    const std::string cut = whole.substr(0, size);
    const auto lines = static_cast<size_t>(std::count(cut.begin(), cut.end(), '\n'));
    std::string last = cut.substr(cut.rfind('\n') == std::string::npos ? cut.size() : cut.rfind('\n') + 1);
    if (!last.empty() && last.back() == '\r') last.pop_back();
    const bool lastIsCard = lines > 0 && !last.empty() && ParseLayoutLine(last).has_value();
    const bool lastIsWhole = last.empty() || lastIsCard || lines == 0;
    const size_t expected = (lines > 0 ? lines - 1 : 0) + (lastIsCard ? 1 : 0);
    const auto player = ParseLayoutText(cut, TLayoutOrigin::Player);
    if (lastIsWhole && expected > 0) {
      ASSERT_TRUE(player);
      EXPECT_EQ(player->size(), expected);
    } else {
      EXPECT_FALSE(player);
    }
    const auto shipped = ParseLayoutText(cut, TLayoutOrigin::Shipped);
    if (!cut.empty() && cut.back() == '\n' && lines > 1) {
      ASSERT_TRUE(shipped);
      EXPECT_EQ(shipped->size(), lines - 1);
    } else {
      EXPECT_FALSE(shipped);
    }
  }
}

class LayoutFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
    dir = testsupport::MakeTempDir("layout");
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream file(dir + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  testsupport::TTableHarness h;
  testsupport::TCommaLocale comma;
  std::string dir;
};

TEST_F(LayoutFileTest, TheWriterWritesHeaderCardsAndCrLfWhateverTheLocale) {
  EXPECT_TRUE(comma.CLocaleHasComma());
  TCardList pile;
  const auto back = images.Find("cardback1");
  const float angles[] = {0.0f, 90.0f, 360.0f, 33.7f};
  for (int i = 0; i < 4; ++i) pile.AddNew(25 + i, 125 - i, back, 1, 1, 0, angles[i]);
  pile.AddNew(0, 0, back, 1, 1, 0, 0)->x = 100.9f;
  pile.AddNew(0, 125, back, 1, 1, 0, 0)->x = 20.5f;
  ASSERT_TRUE(pile.SaveCards(dir + "/a.layout", 25, 125));
  EXPECT_EQ(Read("a.layout"),
            "Tarnwick Card Layout\r\n"
            "0,0,0.00000000\r\n"
            "1,-1,90.0000000\r\n"
            "2,-2,360.000000\r\n"
            "3,-3,33.7000008\r\n"
            "75,-125,0.00000000\r\n"
            "-4,0,0.00000000\r\n");

  TCardList back2;
  ASSERT_TRUE(back2.ReadCards(dir + "/a.layout", 25, 125, TLayoutOrigin::Player));
  ASSERT_EQ(back2.Count(), 6);
  EXPECT_EQ(back2.ValueAtIndex(3)->RotationAngle, 33.7f);
  EXPECT_EQ(back2.ValueAtIndex(4)->x, 100);
  EXPECT_EQ(back2.ValueAtIndex(5)->x, 21);
  EXPECT_EQ(back2.ValueAtIndex(1)->y, 124);
  for (const auto& card : back2) {
    EXPECT_EQ(card->Opened, 0);
    EXPECT_EQ(card->CardNumber, 1);
    EXPECT_EQ(card->CardSuit, 1);
    EXPECT_EQ(card->image, back);
    EXPECT_TRUE(card->Cards == &back2);
  }

  TCardList empty;
  ASSERT_TRUE(empty.SaveCards(dir + "/empty.layout", 25, 25));
  EXPECT_EQ(Read("empty.layout"), "Tarnwick Card Layout\r\n");
  // A layout without a card is no level: refused, the pile left as it was.
  EXPECT_FALSE(back2.ReadCards(dir + "/empty.layout", 25, 25, TLayoutOrigin::Player));
  EXPECT_EQ(back2.Count(), 6);
}

TEST_F(LayoutFileTest, ACardLineIsExactlyThreeNumbers) {
  struct Case {
    const char* line;
    bool card;
    int x, y;
    float angle;
  } cases[] = {
      {"100,200,45.0000000", true, 100, 200, 45},
      {"100, 200,\t45 \r", true, 100, 200, 45},  // blanks around the numbers
      {"$1F,%101,-2.5e1", true, 31, 5, -25},
      {"-7,+8,.5", true, -7, 8, 0.5f},
      {"0,0,1.00000000e-07", true, 0, 0, 1e-7f},
      {"100000,-100000,0", true, 100000, -100000, 0},
      {"0,0,1e-400", true, 0, 0, 0},
      // Too few or too many pieces, or an empty one.
      {"100,200", false, 0, 0, 0},
      {"100,200,45,7", false, 0, 0, 0},
      {"100,200,45,", false, 0, 0, 0},
      {"100,200,", false, 0, 0, 0},
      {",5,10", false, 0, 0, 0},
      {",,", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      // Pieces that are not all number.
      {"100px,200,45", false, 0, 0, 0},
      {"a,b,c", false, 0, 0, 0},
      {"1,2,nan", false, 0, 0, 0},
      {"1,2,inf", false, 0, 0, 0},
      {"1 2,3,4", false, 0, 0, 0},
      {"12.9,3,1.5", true, 12, 3, 1.5f},  // a coordinate reads as its whole part
      {"$1E,2,0", true, 30, 2, 0},         // a hexadecimal E is a digit
      // A coordinate with an exponent would read as the digits before it.
      {"1e2,3,0", false, 0, 0, 0},
      {"1.9e5,0,0", false, 0, 0, 0},
      {"0,1E2,0", false, 0, 0, 0},
      {"0,25e-1,0", false, 0, 0, 0},
      {"1,2,3e", false, 0, 0, 0},
      {"1,2,-", false, 0, 0, 0},
      {"$,1,2", false, 0, 0, 0},
      {"1,2,3\x01", false, 0, 0, 0},
      // Numbers out of range.
      {"100001,0,0", false, 0, 0, 0},
      {"0,-100001,0", false, 0, 0, 0},
      {"99999999999999999999,0,0", false, 0, 0, 0},
      {"$FFFFFFFF,0,0", false, 0, 0, 0},
      {"0,0,1e39", false, 0, 0, 0},
      {"0,0,-1e400", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto line = ParseLayoutLine(c.line);
    ASSERT_EQ(line.has_value(), c.card);
    if (!line) continue;
    EXPECT_EQ(line->X, c.x);
    EXPECT_EQ(line->Y, c.y);
    EXPECT_EQ(line->Angle, c.angle);
  }
}

TEST_F(LayoutFileTest, AFileWithALineThatIsNoCardLineIsDamaged) {
  const std::string whole =
      "Tarnwick Card Layout\r\n95,80,0.00000000\r\n185,80,33.7000008\r\n275,80,-12.5000000\r\n";
  // 4 KB of random bytes, a few of whose lines hold two commas.
  std::mt19937 random(4748);
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>(random() & 0xff);
  struct Case {
    const char* name;
    std::string bytes;
    int player, shipped;  // the cards read; -1: damaged
  } cases[] = {
      {"as the editor writes it", whole, 3, 3},
      {"LF line ends", "H\n1,2,0\n3,4,0\n", 2, 2},
      {"blank lines and trailing blanks", "H\r\n\r\n1,2,0  \r\n \t\r\n\n3,4,0\t\r\n\r\n  ", 2, -1},
      {"a long line of trailing blanks", "H\n1,2,0" + std::string(10000, ' ') + "\n", 1, 1},
      {"junk", junk, -1, -1},
      {"junk after the header", "Tarnwick Card Layout\r\n" + junk, -1, -1},
      {"letters in a field", "H\r\n1,2,0\r\n3,four,0\r\n", -1, -1},
      {"too few fields", "H\r\n1,2,0\r\n3,4\r\n", -1, -1},
      {"too many fields", "H\r\n1,2,0\r\n3,4,0,1\r\n", -1, -1},
      {"a long line with more than blanks", "H\n1,2,0" + std::string(5000, ' ') + "x\n", -1, -1},
      {"the last card line without its line end", "H\r\n1,2,0\r\n3,4,0", 2, -1},
      {"cut between the last CR and LF", "H\r\n1,2,0\r\n3,4,0\r", 2, -1},
      {"cut inside the last line", "H\r\n1,2,0\r\n3,", -1, -1},
      {"the header alone", "Tarnwick Card Layout\r\n", -1, -1},
      {"blank lines alone", "Tarnwick Card Layout\r\n\r\n  \r\n", -1, -1},
      {"nothing", "", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto player = ParseLayoutText(c.bytes, TLayoutOrigin::Player);
    EXPECT_EQ(player ? static_cast<int>(player->size()) : -1, c.player);
    const auto shipped = ParseLayoutText(c.bytes, TLayoutOrigin::Shipped);
    EXPECT_EQ(shipped ? static_cast<int>(shipped->size()) : -1, c.shipped);
  }
  ExpectEveryCutReadsAsItsOriginSays(whole);
}

TEST_F(LayoutFileTest, EveryCutOfAShippedLayoutInsideALineIsDamagedAPlayersKeepsItsLastLine) {
  // The generator's own files: Klondike's, and a Matching level whose last
  // line a cut can leave as a shorter card line ("100,200,4" of
  // "100,200,45.0000000"), which only a player's layout may keep.
  for (const char* name : {"klondike/klondike.layout", "matching/001.layout"}) {
    SCOPED_TRACE(name);
    const std::string whole = FileBytes(ShippedLayoutPath(name));
    if (whole.empty()) GTEST_SKIP() << "the layouts are not built";
    ASSERT_TRUE(ParseLayoutText(whole, TLayoutOrigin::Shipped));
    ExpectEveryCutReadsAsItsOriginSays(whole);
  }
}

TEST_F(LayoutFileTest, ACardOffTheTableMakesTheLayoutDamagedWhereverItIsLaidOut) {
  // The games lay a file out at (25, 125) on the 800 x 600 table: a card
  // centre must fall on one of its pixels. The editor (25, 25) and the
  // thumbnails (0, 0) refuse the same files, so that nothing they show or
  // offer is a layout the games would refuse.
  struct Case {
    int x, y;
    bool onTable;
  } cases[] = {
      {-25, 200, true},  {-26, 200, false},   {774, 200, true},       {775, 200, false},
      {300, -125, true}, {300, -126, false},  {300, 474, true},       {300, 475, false},
      {-25, -125, true}, {774, 474, true},    {-3000, 9000, false},   {100000, -100000, false},
  };
  for (const Case& c : cases) {
    const std::string line = std::to_string(c.x) + "," + std::to_string(c.y) + ",0.00000000";
    SCOPED_TRACE(line);
    EXPECT_EQ(IsLayoutCardOnTable(*ParseLayoutLine(line)), c.onTable);
    // The card after another that is on the table.
    const std::string bytes = "Tarnwick Card Layout\r\n400,200,0.00000000\r\n" + line + "\r\n";
    Write("place.layout", bytes);
    for (const auto& [ox, oy] : {std::pair{25, 125}, std::pair{25, 25}, std::pair{0, 0}}) {
      SCOPED_TRACE(std::to_string(ox) + "," + std::to_string(oy));
      TCardList pile;
      const TResult<> read = pile.ReadCards(dir + "/place.layout", ox, oy, TLayoutOrigin::Player);
      EXPECT_EQ(read.has_value(), c.onTable);
      EXPECT_EQ(pile.Count(), c.onTable ? 2 : 0);
    }
    EXPECT_EQ(ParseLayoutText(bytes, TLayoutOrigin::Shipped).has_value(), c.onTable);
  }
}

TEST_F(LayoutFileTest, EveryShippedLayoutReads) {
  const std::string root = testsupport::BuildDir() + "/layouts/";
  if (!std::filesystem::exists(root + "klondike/klondike.layout")) GTEST_SKIP() << "the layouts are not built";
  struct Folder {
    const char* name;
    size_t files;
    int fewestCards;
  } folders[] = {{"klondike", 1, 28}, {"matching", 80, 2}, {"tripeaks", 32, 2}};
  for (const Folder& folder : folders) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + folder.name)) {
      SCOPED_TRACE(entry.path().string());
      TCardList pile;
      const TResult<> read = pile.ReadCards(entry.path().string(), 25, 125, TLayoutOrigin::Shipped);
      ASSERT_TRUE(read) << read.error();
      EXPECT_GE(pile.Count(), folder.fewestCards);
      ++files;
    }
    EXPECT_EQ(files, folder.files) << folder.name;
  }
}

TEST_F(LayoutFileTest, WhatTheEditorWritesReadsBackTheSame) {
  // Angles in plain and exponent form, fractions of a pixel, and the corners
  // of the editor's play area, past which no card centre can stand.
  using E = TGameModeEditor;
  TCardList pile;
  const auto back = images.Find("cardback1");
  const float angles[] = {0.0f, 1e-7f, 0.5f, 33.7f, 90.0f, 179.999f, 359.9f, 360.0f, -45.0f, 1e20f};
  const std::pair<float, float> places[] = {{E::AreaLeft, E::AreaTop},
                                            {E::AreaLeft + 0.9f, E::AreaTop - 0.9f},
                                            {E::AreaRight + 0.9f, E::AreaBottom + 0.9f},
                                            {E::AreaLeft, E::AreaBottom},
                                            {E::AreaRight, E::AreaTop},
                                            {400.5f, 300.5f}};
  for (const float angle : angles)
    for (const auto& [x, y] : places) {
      pile.AddNew(0, 0, back, 1, 1, 0, angle);
      pile.Last()->x = x;
      pile.Last()->y = y;
    }
  ASSERT_TRUE(pile.SaveCards(dir + "/round.layout", 25, 25));
  TCardList read;
  ASSERT_TRUE(read.ReadCards(dir + "/round.layout", 25, 25, TLayoutOrigin::Player));
  ASSERT_EQ(read.Count(), pile.Count());
  for (int i = 0; i < pile.Count(); ++i) {
    SCOPED_TRACE(i);
    const TCard& written = *pile.ValueAtIndex(i);
    const TCard& card = *read.ValueAtIndex(i);
    EXPECT_EQ(card.RotationAngle, written.RotationAngle);
    EXPECT_EQ(card.x, static_cast<float>(25 + LayoutCoordinate(written.x, 25)));
    EXPECT_EQ(card.y, static_cast<float>(25 + LayoutCoordinate(written.y, 25)));
  }
  // The games take it too, also as strictly as their own levels.
  TCardList played;
  ASSERT_TRUE(played.ReadCards(dir + "/round.layout", 25, 125, TLayoutOrigin::Shipped));
  EXPECT_EQ(played.Count(), pile.Count());
}

TEST_F(LayoutFileTest, LineEndsHeaderAndOffsetsAsTheFileHasThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::pair<int, int>> cards;
  } cases[] = {
      {"crlf", "Tarnwick Card Layout\r\n1,2,0\r\n3,4,0\r\n", {{26, 27}, {28, 29}}},
      {"lf", "Tarnwick Card Layout\n1,2,0\n3,4,0\n", {{26, 27}, {28, 29}}},
      {"nul", std::string("H\n1,2,0") + '\0' + "3,4,0\n", {{26, 27}, {28, 29}}},
      {"stray cr", "H\r\n1,\r2,0\r\r\n", {{26, 27}}},
      {"no header", "1,2,0\n3,4,0\n", {{28, 29}}},
      {"blank lines", "H\n\n\n1,2,0\n\n", {{26, 27}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("f.layout", c.bytes);
    TCardList pile;
    ASSERT_TRUE(pile.ReadCards(dir + "/f.layout", 25, 25, TLayoutOrigin::Player));
    ASSERT_EQ(pile.Count(), static_cast<int>(c.cards.size()));
    for (size_t i = 0; i < c.cards.size(); ++i) {
      EXPECT_EQ(pile.ValueAtIndex(static_cast<int>(i))->x, c.cards[i].first);
      EXPECT_EQ(pile.ValueAtIndex(static_cast<int>(i))->y, c.cards[i].second);
      EXPECT_EQ(pile.ValueAtIndex(static_cast<int>(i))->Position, static_cast<int>(i));
    }
  }
}

TEST_F(LayoutFileTest, ALayoutOfMoreThanAThousandCardsIsRefused) {
  std::string text = "Tarnwick Card Layout\r\n";
  for (int i = 0; i < MaxLayoutCards; ++i) text += "1,1,0\r\n\r\n";
  Write("full.layout", text);
  Write("over.layout", text + "1,1,0\r\n");
  TCardList pile;
  ASSERT_TRUE(pile.ReadCards(dir + "/full.layout", 0, 0, TLayoutOrigin::Player));
  EXPECT_EQ(pile.Count(), MaxLayoutCards);

  const TResult<> over = pile.ReadCards(dir + "/over.layout", 0, 0, TLayoutOrigin::Player);
  EXPECT_FALSE(over);
  EXPECT_NE(over.error().find(dir + "/over.layout'"), std::string::npos);
  EXPECT_EQ(pile.Count(), MaxLayoutCards);  // left as it was
}

TEST_F(LayoutFileTest, ACustomLayoutThatCannotBeReadOrWrittenIsReported) {
  TCardList pile;
  pile.AddNew(30, 40, images.Find("cardback1"), 1, 1, 0, 0);

  const std::string missing = dir + "/missing.layout";
  const TResult<> read = pile.ReadCards(missing, 0, 0, TLayoutOrigin::Player);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.error(), "Could Not Read File" + missing + "'");
  EXPECT_EQ(pile.Count(), 1);
  EXPECT_FALSE(pile.ReadCards(dir, 0, 0, TLayoutOrigin::Player));  // a folder

  const std::string nowhere = dir + "/no/such/folder/x.layout";
  const TResult<> write = pile.SaveCards(nowhere, 0, 0);
  EXPECT_FALSE(write);
  EXPECT_EQ(write.error(), "Could Not Create File" + nowhere + "'");
  std::filesystem::create_directory(dir + "/taken.layout");
  EXPECT_FALSE(pile.SaveCards(dir + "/taken.layout", 0, 0));

  // A failed write leaves the old file whole.
  ASSERT_TRUE(pile.SaveCards(dir + "/keep.layout", 0, 0));
  const std::string before = Read("keep.layout");
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool refused = !pile.SaveCards(dir + "/keep.layout", 5, 5);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  if (::geteuid() != 0) {
    EXPECT_TRUE(refused);
  }
  if (refused) {
    EXPECT_EQ(Read("keep.layout"), before);
  }
}

TEST_F(LayoutFileTest, ADamagedLayoutOrOneThatIsNoFileIsRefusedAndNeverWaitedOn) {
  Write("header.layout", "Tarnwick Card Layout\r\n");
  Write("nothing.layout", "");
  Write("junk.layout", "Tarnwick Card Layout\r\nx,y\r\n\r\n");
  // Cards before a damaged line, or before a cut inside a line, are no
  // layout either: the file is refused whole.
  Write("cut.layout", "Tarnwick Card Layout\r\n1,2,0\r\n3,4");
  Write("brokenline.layout", "Tarnwick Card Layout\r\n1,2,0\r\nx\r\n5,6,0\r\n");
  Write("exponent.layout", "Tarnwick Card Layout\r\n1,2,0\r\n1e2,3,0\r\n");
  Write("offtable.layout", "Tarnwick Card Layout\r\n1,2,0\r\n300,480,0\r\n");
  ASSERT_EQ(mkfifo((dir + "/fifo.layout").c_str(), 0644), 0);
  std::filesystem::create_directory(dir + "/folder.layout");
  std::filesystem::create_symlink(dir + "/gone", dir + "/dangling.layout");
  // 100 MB of card lines in size (sparse): far over any layout.
  Write("huge.layout", "Tarnwick Card Layout\r\n1,2,0\r\n");
  std::filesystem::resize_file(dir + "/huge.layout", std::uintmax_t{100} << 20);
  for (const char* name :
       {"header", "nothing", "junk", "cut", "brokenline", "exponent", "offtable", "fifo", "folder", "dangling", "huge"}) {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name + ".layout";
    TCardList pile;
    pile.AddNew(30, 40, images.Find("cardback1"), 1, 1, 0, 0);
    const TResult<> read = pile.ReadCards(path, 0, 0, TLayoutOrigin::Player);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "Could Not Read File" + path + "'");
    EXPECT_EQ(pile.Count(), 1);
    // The same file shipped with the game is damaged data.
    const int graphical = ccGraphicalErrors;
    ccGraphicalErrors = 0;
    EXPECT_THROW(pile.LoadCards(path, 25, 125), TRunTimeError);
    ccGraphicalErrors = graphical;
  }
  struct stat st;
  ASSERT_EQ(::lstat((dir + "/fifo.layout").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(LayoutFileTest, AShippedLayoutThatCannotBeReadIsFatal) {
  const int graphical = ccGraphicalErrors;
  ccGraphicalErrors = 0;
  TCardList pile;
  EXPECT_THROW(pile.LoadCards(dir + "/missing.layout", 25, 125), TRunTimeError);
  ccGraphicalErrors = graphical;
  Write("ok.layout", "Tarnwick Card Layout\r\n1,2,3\r\n");
  EXPECT_EQ(pile.LoadCards(dir + "/ok.layout", 25, 125), 1);
  EXPECT_EQ(pile.Count(), 1);
  // A last line without its line end: a player's layout reads it, but the
  // game's own file was cut there.
  Write("unended.layout", "Tarnwick Card Layout\r\n1,2,3\r\n4,5,6");
  TCardList players;
  ASSERT_TRUE(players.ReadCards(dir + "/unended.layout", 25, 125, TLayoutOrigin::Player));
  EXPECT_EQ(players.Count(), 2);
  ccGraphicalErrors = 0;
  try {
    pile.LoadCards(dir + "/unended.layout", 25, 125);
    ADD_FAILURE() << "a cut shipped layout was read";
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(std::string(e.what()), "Could Not Read File" + dir + "/unended.layout'");
  }
  ccGraphicalErrors = graphical;
  EXPECT_EQ(pile.Count(), 1);
}

}  // namespace

// The saved-game codec: the three games' blocks round-trip as plain data,
// the number and line forms, and what the reader refuses.
#include <gtest/gtest.h>

#include <string>

#include "table/savedgame_codec.h"
#include "tests/support/comma_locale.h"

namespace {

// Takes the values in the order a card line has them. The default angle of 0 is also what a
// five-field Matching line reads back as.
TSavedCard Card(int x, int y, int suit, int number, int opened, float angle = 0) {
  return TSavedCard{x, y, suit, number, opened, angle};
}

TEST(SavedGameCodecTest, MatchingBlocksRoundTrip) {
  TMatchingSavedGame game;
  game.Elapsed = 4321;
  game.Score = 90;
  game.First.StockPosition = 2;
  game.First.Stock = {Card(100, 500, 1, 1, 0), Card(105, 500, 2, 13, 0), Card(110, 500, 4, 7, 0)};
  game.First.Layout = {Card(300, 200, 3, 3, 0, 33.25f), Card(-20, 610, 1, 12, 1, -90.0f)};
  // Starts as a copy, then gets a negative stock position and one layout card fewer, so a reader
  // that mixed up the two blocks would be caught.
  game.Second = game.First;
  game.Second.StockPosition = -1;
  game.Second.Layout.pop_back();
  const std::string text = WriteMatchingSave(game);
  // The header is 26 characters; with its line end and the lines for 4321, 90 and 2 that makes 28
  // + 6 + 4 + 3 = 41.
  EXPECT_EQ(text.substr(0, 41), "Tarnwick Matching Savegame\r\n4321\r\n90\r\n2\r\n");
  const auto read = ReadMatchingSave(text);
  ASSERT_TRUE(read.Ok) << read.Problem;
  EXPECT_EQ(read.Value.Elapsed, 4321);
  EXPECT_EQ(read.Value.Score, 90);
  EXPECT_EQ(read.Value.First.StockPosition, 2);
  EXPECT_EQ(read.Value.First.Stock, game.First.Stock);
  EXPECT_EQ(read.Value.First.Layout, game.First.Layout);
  EXPECT_EQ(read.Value.Second.StockPosition, -1);
  EXPECT_EQ(read.Value.Second.Layout, game.Second.Layout);
  // Writing the read game again must give the same bytes, which also covers fields not compared
  // one by one above.
  EXPECT_EQ(WriteMatchingSave(read.Value), text);
}

TEST(SavedGameCodecTest, TripeaksBlocksRoundTripWithTheWasteCard) {
  TTripeaksSavedGame game;
  game.Elapsed = 10;
  game.First.StockPosition = 1;
  game.First.Stock = {Card(1, 2, 1, 1, 0), Card(3, 4, 2, 2, 0)};
  game.First.Waste = Card(400, 520, 3, 9, 1);
  game.First.Layout = {Card(150, 100, 4, 4, 0, 12.5f)};
  game.Second = game.First;
  game.Second.Waste.reset();  // written as an empty line, read back as none
  const std::string text = WriteTripeaksSave(game);
  // Angles carry nine significant digits (12.5000000, 0.00000000), enough for a float to come back
  // unchanged; that is why the card comparisons can be exact.
  EXPECT_NE(text.find("\r\n150,100,4,4,0,12.5000000\r\n-\r\n"), std::string::npos);
  const auto read = ReadTripeaksSave(text);
  ASSERT_TRUE(read.Ok) << read.Problem;
  // Stops the test here if the card is missing, since the next line dereferences it.
  ASSERT_TRUE(read.Value.First.Waste);
  EXPECT_EQ(*read.Value.First.Waste, *game.First.Waste);
  EXPECT_FALSE(read.Value.Second.Waste);
  EXPECT_EQ(read.Value.Second.Layout, game.Second.Layout);
  EXPECT_EQ(WriteTripeaksSave(read.Value), text);
}

TEST(SavedGameCodecTest, KlondikeBlockLayout) {
  TKlondikeSavedBlock block;
  block.StockPosition = 20;
  block.ColumnFlags = std::array<int32_t, 7>{1, 0, 1, 1, 1, 1, 0};
  block.Foundations[1] = Card(550, 70, 2, 3, 1);
  block.Stock = {Card(230, 70, 1, 5, 0)};
  block.Tableau = {Card(120, 205, 4, 13, 1, 90.0f)};
  // The order is stock position, seven column flags, four foundations, stock, tableau, with a dash
  // line after each part from the flags on. Foundations[1] lands on the second foundation line,
  // and the three unset ones are written as cards of zeros.
  EXPECT_EQ(WriteKlondikeBlock(block, true),
            "20\r\n1,0,1,1,1,1,0\r\n-\r\n0,0,0,0,0,0.00000000\r\n550,70,2,3,1,0.00000000\r\n"
            "0,0,0,0,0,0.00000000\r\n0,0,0,0,0,0.00000000\r\n-\r\n230,70,1,5,0,0.00000000\r\n-\r\n"
            "120,205,4,13,1,90.0000000\r\n-\r\n");
}

TEST(SavedGameCodecTest, NumbersIgnoreTheLocale) {
  // Commas separate the fields, so a decimal comma would split the angle 12.5 into two. Both the
  // writer and the reader run while this object lives.
  testsupport::TCommaLocale comma;
  EXPECT_EQ(FormatSavedCard(Card(1, 2, 3, 4, 1, 12.5f)), "1,2,3,4,1,12.5000000");
  const auto read =
      ReadMatchingSave("Tarnwick Matching Savegame\r\n1\r\n2\r\n0\r\n-\r\n-\r\n5,6,1,2,0,7.25\r\n-\r\n-1\r\n-\r\n-\r\n");
  ASSERT_TRUE(read.Ok) << read.Problem;
  EXPECT_EQ(read.Value.First.Layout, (std::vector<TSavedCard>{Card(5, 6, 1, 2, 0, 7.25f)}));
}

TEST(SavedGameCodecTest, LenientForms) {
  // A header of anything, a score that is no number, a short line, a
  // seven-field line, Matching's five fields.
  const std::string text =
      "Tarnwick Matching Savegame\n77\nmany\n0\n-\n1,2,3\n1,2,1,5,0,0.0,extra\n-\n5,6,2,7,1\n-\n3\n-\n-\n9,9,4,4,1,1.5\n";
  const auto read = ReadMatchingSave(text);
  ASSERT_TRUE(read.Ok) << read.Problem;
  EXPECT_EQ(read.Value.Elapsed, 77);
  // "many" is read as 0 and does not fail the file.
  EXPECT_EQ(read.Value.Score, 0);
  // The three-field line is dropped and the seventh field, "extra", is ignored, which leaves one
  // card.
  EXPECT_EQ(read.Value.First.Stock, (std::vector<TSavedCard>{Card(1, 2, 1, 5, 0)}));
  EXPECT_EQ(read.Value.First.Layout, (std::vector<TSavedCard>{Card(5, 6, 2, 7, 1)}));
  EXPECT_EQ(read.Value.Second.StockPosition, 3);
  // The text stops right after this card: the last list of the file needs no closing dash.
  EXPECT_EQ(read.Value.Second.Layout, (std::vector<TSavedCard>{Card(9, 9, 4, 4, 1, 1.5f)}));
  // Klondike asks six fields: the five-field line is skipped there.
  const std::string block = "0\r\n1,1,1,1,1,1,1\r\n-\r\n\r\n\r\n\r\n\r\n-\r\n-\r\n5,6,2,7,1\r\n-\r\n";
  const auto six = ReadKlondikeSave("Tarnwick Klondike Savegame\r\n0\r\n0\r\n" + block + block);
  ASSERT_TRUE(six.Ok) << six.Problem;
  EXPECT_TRUE(six.Value.First.Tableau.empty());
  // The four blank lines after the first dash are the foundations; a blank one is read as no card.
  EXPECT_FALSE(six.Value.First.Foundations[0]);
}

TEST(SavedGameCodecTest, RefusesWhatNoGameCanHold) {
  // The last line, "1,2,1,1,0,0.0" with its two line-end characters, is 15 bytes long. The cases
  // that cut good.size() - 15 swap just that card for a bad one, so changing this line means
  // changing the 15 as well.
  const std::string good =
      "Tarnwick Matching Savegame\r\n5\r\n6\r\n0\r\n-\r\n-\r\n-\r\n0\r\n-\r\n-\r\n1,2,1,1,0,0.0\r\n";
  // The base text has to be accepted first, or the refusals of the cases built from it would prove
  // nothing.
  ASSERT_TRUE(ReadMatchingSave(good).Ok);
  const struct {
    const char* name;
    // Holds a string and not a char pointer because the UTF-16 case has zero bytes inside; its
    // explicit length of 8 keeps them.
    std::string bytes;
  } cases[] = {
      {"negative elapsed", "h\r\n-1\r\n6\r\n"},
      {"score past 2^31 - 1", "h\r\n5\r\n2147483648\r\n"},
      {"coordinate past 100000", good.substr(0, good.size() - 15) + "100001,2,1,1,0,0.0\r\n"},
      {"angle not finite", good.substr(0, good.size() - 15) + "1,2,1,1,0,1e99\r\n"},
      {"angle past 100000", good.substr(0, good.size() - 15) + "1,2,1,1,0,-100000.5\r\n"},
      {"suit past 32 bits", good.substr(0, good.size() - 15) + "1,2,99999999999,1,0,0.0\r\n"},
      {"over 1 MB", good + std::string(MaxSavedGameBytes, '\n')},
      {"an empty file", ""},
      {"another game's header", "Tarnwick Tri Peaks Savegame" + good.substr(good.find('\r'))},
      {"a header with a blank more", "Tarnwick Matching Savegame " + good.substr(good.find('\r'))},
      {"UTF-16 text", std::string("\xff\xfeT\0a\0r\0", 8)},
      {"the frame alone", good.substr(0, good.find("0\r\n-"))},
      {"a list that runs into the end of the file",
       "Tarnwick Matching Savegame\r\n1\r\n2\r\n0\r\n-\r\n-\r\n5,6,1,2,0,7.25\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadMatchingSave(c.bytes).Ok);
  }
  // Each game reads its own header only.
  EXPECT_FALSE(ReadKlondikeSave(WriteMatchingSave(TMatchingSavedGame{})).Ok);
  EXPECT_FALSE(ReadTripeaksSave(WriteKlondikeSave(TKlondikeSavedGame{})).Ok);
  // A default Klondike game is accepted by its own reader, so the refusal just above comes from
  // reading it as another game and not from its being empty.
  EXPECT_TRUE(ReadKlondikeSave(WriteKlondikeSave(TKlondikeSavedGame{})).Ok);
}

}  // namespace

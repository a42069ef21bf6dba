// Tri Peaks' ".tsave" files: the bytes as written, a save loaded back into
// the same game with its waste card as the match target, the reader's
// lenient forms (the waste line taken by place), damaged and hostile files
// refused with the game left as it was, failed writes, unsafe names, and
// saves taken while cards fly.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/gameclock.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "table/gameplay.h"
#include "tests/support/comma_locale.h"
#include "tests/support/saved_game_files.h"
#include "tests/support/test_display.h"
#include "tests/tripeaks/tripeaks_fixture.h"

namespace tripeakstest {
namespace {

using testsupport::Crlf;
using testsupport::Lines;
using testsupport::ReadAll;
using testsupport::WriteAll;

// Two cards with equal text agree in suit, number, face-up flag, place and angle. Flight state and
// images are not part of it, so a comparison by this text says nothing about them.
std::string CardText(const TCard& c) {
  std::ostringstream out;
  out << c.CardSuit << "/" << c.CardNumber << " o" << c.Opened << " @" << c.x << "," << c.y << " r" << c.RotationAngle;
  return out.str();
}

// The cards of a position in order, with the stock position and the waste.
std::string Cards(const TCardList& layout, const TTripeaksStock& stock) {
  // Drawn cards stay in the stock list above CurrentPosition, so the list alone does not tell how
  // far the stock has been turned. The position is therefore part of the text.
  std::string text = "layout";
  for (const auto& c : layout) text += " [" + CardText(*c) + "]";
  text += " stock " + std::to_string(stock.Cards->CurrentPosition);
  for (const auto& c : *stock.Cards) text += " [" + CardText(*c) + "]";
  return text + " waste " + (stock.StockCard1 ? CardText(*stock.StockCard1) : "none");
}

// Each test works in a temporary directory of its own. Small() gives a position whose file can be
// written out by hand, State() sums up a game for comparison before and after a load, and File()
// puts a valid three-line frame before given blocks.
class TripeaksSaveTest : public TripeaksTest {
 protected:
  // Ends with a slash, so a file name is simply appended.
  std::string dir;
  void SetUp() override {
    TripeaksTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be asked for
    // again here before the rest is set up.
    if (IsSkipped()) return;
    dir = testsupport::MakeTempDir("tripeaks-saves") + "/";
    Game->ProfilePath = dir;
    GamePlay.Score = GamePlay.ScoreAdder = 0;
  }
  // A settled game with a hand-made position: four layout cards apart, two
  // face-down stock cards and, in the starting block, no waste card.
  TGameModeTripeaks& Small() {
    // The order matters: the layout and stock are replaced first, the waste is cleared, the
    // starting deal is recorded, and only then is the waste card set. Recorded later, the starting
    // block would hold a waste card as well.
    TGameModeTripeaks& m = Start(LooseCards(4));
    SettleDeal();
    const auto back = images.Find("cardback1");
    m.Cards = std::make_unique<TCardList>();
    // Suit, number and face-up flag of each card. The second card lies face down, so both values
    // of the flag reach the file.
    const int values[][3] = {{1, 5, 1}, {2, 6, 0}, {3, 9, 1}, {4, 10, 1}};
    for (int i = 0; i < 4; ++i) m.Cards->AddNew(100 * (i + 1), 200, back, values[i][0], values[i][1], values[i][2], 0);
    m.Stock->Cards = std::make_unique<TCardList>();
    m.Stock->Cards->AddNew(225, 70, back, 3, 7, 0, 0);
    m.Stock->Cards->AddNew(230, 70, back, 4, 8, 0, 0);
    // Index of the next card to draw, here the last of the two. An empty stock has -1.
    m.Stock->Cards->CurrentPosition = 1;
    m.Stock->StockCard1.reset();
    m.MarkedCard1.reset();
    // Takes the position as it is now for OriginalPuzzle, which the file's first block is written
    // from.
    m.AddOriginalUndo();
    m.Stock->StockCard1 = TCard::Create(back, 330, 70);
    m.Stock->StockCard1->CardSuit = 1;
    m.Stock->StockCard1->CardNumber = 4;
    m.Stock->StockCard1->Opened = 1;
    m.Stock->StockCard1->UpdateCardImage();
    // The match target is the waste card object itself, not a copy, as in a game in play.
    m.MarkedCard1 = m.Stock->StockCard1;
    // Starts the elapsed time anew, so what a test adds to the clock is exactly what the file
    // shows.
    qmTimeStartClock();
    return m;
  }
  // Joins the current position, the starting deal, the score, the clock, the number of undo points
  // and whether a match target exists. A refused load must leave this text unchanged.
  std::string State() const {
    const TGameModeTripeaks& m = Mode();
    std::string text = Cards(*m.Cards, *m.Stock) + "|";
    if (m.OriginalPuzzle) text += Cards(*m.OriginalPuzzle->Cards, *m.OriginalPuzzle->Stock);
    // A missing undo list counts as 0, so it reads the same as an empty one.
    return text + "|" + std::to_string(GamePlay.Score) + "|" + std::to_string(TimeClock) + "|" +
           std::to_string(m.UndoList ? m.UndoList->size() : 0) + "|" + (m.MarkedCard1 ? "marked" : "-");
  }
  // A file of the given blocks after a standard frame.
  static std::string File(const std::string& blocks) { return "Tarnwick Tri Peaks Savegame\r\n100\r\n20\r\n" + blocks; }
};

// A starting block: two stock cards, a waste card, one layout card.
const std::string kStart =
    "1\r\n-\r\n225,70,3,7,0,0.0\r\n230,70,4,8,0,0.0\r\n-\r\n330,70,1,4,1,0.0\r\n-\r\n100,200,1,5,1,0.0\r\n-\r\n";

TEST_F(TripeaksSaveTest, BytesAsWrittenWhateverTheLocale) {
  TGameModeTripeaks& m = Small();
  h.Clock.Advance(61000);
  GamePlay.Score = 350;
  // Angles with different needs: a whole number, an exact fraction, a value with no exact binary
  // form, and one small enough for an exponent. Nine significant digits are written, enough to
  // give back any 32-bit float: -12.3f becomes -12.3000002.
  const float angles[] = {45, 352.5f, -12.3f, 1e-5f};
  for (int i = 0; i < 4; ++i) m.Cards->At(i).RotationAngle = angles[i];
  // Coordinates are written as whole numbers with the fraction dropped, so this gives 300 and not
  // 301.
  m.Cards->At(2).x = 300.7f;
  // The frame is the title, the elapsed milliseconds and the score. Each block is then the stock
  // position, the stock cards, the waste line and the layout cards, with "-" between them. Without
  // a waste card its line stays empty but is still there, since it is read by place. A "-" also
  // parts the two blocks, and none follows the last.
  const std::string expected = Crlf({"Tarnwick Tri Peaks Savegame", "61000", "350",
                                     // the deal as the level started, no waste card yet
                                     "1", "-", "225,70,3,7,0,0.00000000", "230,70,4,8,0,0.00000000", "-", "", "-",
                                     "100,200,1,5,1,0.00000000", "200,200,2,6,0,0.00000000",
                                     "300,200,3,9,1,0.00000000", "400,200,4,10,1,0.00000000", "-",
                                     // the current position
                                     "1", "-", "225,70,3,7,0,0.00000000", "230,70,4,8,0,0.00000000", "-",
                                     "330,70,1,4,1,0.00000000", "-", "100,200,1,5,1,45.0000000",
                                     "200,200,2,6,0,352.500000", "300,200,3,9,1,-12.3000002",
                                     "400,200,4,10,1,9.99999975e-06"});
  // SaveGame takes the name without its ending and adds ".tsave", while LoadGame wants the whole
  // file name.
  ASSERT_EQ(m.SaveGame(dir + "game"), 1);
  EXPECT_EQ(ReadAll(dir + "game.tsave"), expected);
  // From here to the end of the test the decimal sign may be a comma. An angle written that way
  // would split into two fields, as the comma also parts the fields.
  testsupport::TCommaLocale comma;
  ASSERT_EQ(m.SaveGame(dir + "comma"), 1);
  EXPECT_EQ(ReadAll(dir + "comma.tsave"), expected) << "comma locale active: " << comma.CLocaleHasComma();
  // Still under the comma locale, so reading is tested as well: with the point not taken as the
  // decimal sign, 352.5 would lose its fraction.
  ASSERT_EQ(m.LoadGame(dir + "comma.tsave"), 1);
  EXPECT_FLOAT_EQ(m.Cards->At(1).RotationAngle, 352.5f);
}

TEST_F(TripeaksSaveTest, ALoadedGameIsTheSavedOnePlayableAtOnceAndRestartsToItsOwnDeal) {
  TGameModeTripeaks& m = Start(Pyramid({3, 4, 5}), 7);
  SettleDeal();
  PressDraw();
  // Waits until no stock card is in flight, so that the text taken below describes a position at
  // rest.
  ASSERT_GE(TickUntil([&] {
              for (const auto& c : *m.Stock->Cards)
                if (c->IsMoving) return false;
              return true;
            }),
            0);
  m.Cards->At(0).x = 230.7f;
  m.Cards->At(0).RotationAngle = 17.25f;
  GamePlay.Score = 410;
  // Read before the save with no tick in between, so it equals the time in the file.
  const int32_t elapsed = qmTimeGetElapsed();
  m.Cards->At(0).x = 230;
  const std::string position = Cards(*m.Cards, *m.Stock);
  m.Cards->At(0).x = 230.7f;  // written and read back as 230
  const std::string start = Cards(*m.OriginalPuzzle->Cards, *m.OriginalPuzzle->Stock);
  ASSERT_EQ(m.SaveGame(dir + "played"), 1);

  // From here to the load, the stock, clock, score and undo list are all changed, so each check
  // after it can only pass if the load really put the saved value back.
  PressDraw();
  h.Tick(200);
  h.Clock.Advance(5000);
  GamePlay.Score = 3;
  m.AddUndo(-60);
  ASSERT_EQ(m.LoadGame(dir + "played.tsave"), 1);
  EXPECT_EQ(m.LastFileMessage(), "");
  EXPECT_EQ(Cards(*m.Cards, *m.Stock), position);
  ASSERT_TRUE(m.Stock->StockCard1);
  EXPECT_EQ(m.MarkedCard1, m.Stock->StockCard1) << "the waste card is the match target";
  EXPECT_FALSE(m.MarkedCard2);
  EXPECT_EQ(m.Stock->StockCard1->x, 330);
  EXPECT_EQ(m.Stock->StockCard1->y, 70);
  // The stock calls on its game mode, so after a load it must point to the mode that now owns it.
  EXPECT_EQ(m.Stock->GameMode, &m);
  EXPECT_EQ(GamePlay.Score, 410);
  EXPECT_EQ(qmTimeGetElapsed(), elapsed);
  h.Clock.Advance(1000);
  EXPECT_EQ(qmTimeGetElapsed(), elapsed + 1000) << "the clock runs on";
  // Undo points from before the load belong to another position and must not survive it.
  EXPECT_FALSE(m.UndoList.has_value());
  EXPECT_EQ(m.DealAnimationFinished, 1) << "no deal animation";
  EXPECT_EQ(states.disableButtons, 0);
  // Playable at once: a draw turns the next stock card.
  const int top = m.Stock->Cards->CurrentPosition;
  PressDraw();
  // The index was taken before the press, because the position goes down by one with the draw.
  EXPECT_EQ(m.Stock->Cards->At(top).IsMoving, 1);
  h.Tick(200);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, top - 1);
  // A restart goes back to the file's starting deal and waste card.
  EXPECT_EQ(Cards(*m.OriginalPuzzle->Cards, *m.OriginalPuzzle->Stock), start);
  m.Reset();
  // Only suits and numbers are compared, in list order, so places, angles and face-up flags after
  // the restart play no part.
  std::string values, startValues;
  for (const auto& c : *m.Cards) values += std::to_string(c->CardSuit) + "/" + std::to_string(c->CardNumber) + " ";
  for (const auto& c : *m.OriginalPuzzle->Cards)
    startValues += std::to_string(c->CardSuit) + "/" + std::to_string(c->CardNumber) + " ";
  EXPECT_EQ(values, startValues);
  // Saving twice under one name keeps the second.
  GamePlay.Score = 555;
  ASSERT_EQ(m.SaveGame(dir + "played"), 1);
  EXPECT_EQ(Lines(ReadAll(dir + "played.tsave"))[2], "555");
}

TEST_F(TripeaksSaveTest, TheReaderTakesTheFormatsLeniency) {
  TGameModeTripeaks& m = Small();
  // Layout, Stock, Position and Waste are expected of the current block, StartLayout of the
  // starting block.
  struct Case {
    const char* Name;
    std::string Bytes;
    int Layout, Stock, Position, StartLayout;
    int Waste;  // the waste card's number, 0 for none
    float FirstAngle = 0;
  } cases[] = {
      {"line feeds only",
       "Tarnwick Tri Peaks Savegame\n5\n7\n1\n-\n225,70,3,7,0,0.0\n230,70,4,8,0,0.0\n-\n330,70,1,4,1,0.0\n-\n100,200,1,5,1,0.0\n-\n"
       "0\n-\n1,2,1,3,0,0\n-\n9,9,2,11,1,0\n-\n100,200,1,5,1,2.5\n200,200,1,6,0,0\n",
       2, 1, 0, 1, 11, 2.5f},
      {"\"- \" is no separator",
       File(kStart + "0\r\n-\r\n1,2,1,3,0,0\r\n- \r\n1,2,1,4,0,0\r\n-\r\n\r\n-\r\n100,200,1,5,1,0.0\r\n"), 1, 2, 0, 1, 0},
      {"a waste line under five fields: no waste card", File(kStart + "-1\r\n-\r\n-\r\n330,70,1,4\r\n-\r\n100,200,1,5,1\r\n"),
       1, 0, -1, 1, 0},
      {"five fields are a card at angle 0", File(kStart + "-1\r\n-\r\n-\r\n330,70,2,4,1\r\n-\r\n100,200,1,5,1\r\n"), 1,
       0, -1, 1, 4},
      {"a block lacking its waste line and \"-\": the first layout card is the waste, the second lost",
       File(kStart + "-1\r\n-\r\n-\r\n100,200,1,5,1,0\r\n200,200,1,6,1,0\r\n300,200,1,7,1,0\r\n"), 1, 0, -1, 1, 5},
      {"short and surplus fields", File(kStart + "0\r\n-\r\n1,2,1,3,0\r\n-\r\n\r\n-\r\n60,300,1\r\n70,300,1,4,1,3.5,9\r\n"),
       1, 1, 0, 1, 0, 3.5f},
  };
  // The loads follow one another in the same game, each replacing the last. The waste is found by
  // place: where its line and "-" are lacking, the 5 is taken as the waste, the 6 falls where the
  // "-" should be and is lost, and the 7 alone is the layout. In the last case "60,300,1" is too
  // short for a card and is dropped, while the seventh field of the next line is ignored, leaving
  // one card at 3.5 degrees.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(dir + "odd.tsave", c.Bytes);
    ASSERT_EQ(m.LoadGame(dir + "odd.tsave"), 1) << m.LastFileMessage();
    EXPECT_EQ(m.Cards->Count(), c.Layout);
    EXPECT_EQ(m.Stock->Cards->Count(), c.Stock);
    EXPECT_EQ(m.Stock->Cards->CurrentPosition, c.Position);
    EXPECT_EQ(m.OriginalPuzzle->Cards->Count(), c.StartLayout);
    // Card numbers start at 1, so 0 is free to mean no waste card.
    EXPECT_EQ(m.Stock->StockCard1 ? m.Stock->StockCard1->CardNumber : 0, c.Waste);
    // Holds without a waste card too, as both pointers are then null.
    EXPECT_EQ(m.MarkedCard1, m.Stock->StockCard1);
    if (m.Stock->StockCard1) {
      EXPECT_EQ(m.Stock->StockCard1->RotationAngle, 0.0f);
      // The place in the file is not used for the waste card: the first case writes it at 9,9 and
      // it still lies at 330.
      EXPECT_EQ(m.Stock->StockCard1->x, 330);
    }
    if (c.Layout > 0) {
      EXPECT_FLOAT_EQ(m.Cards->At(0).RotationAngle, c.FirstAngle);
    }
  }
}

TEST_F(TripeaksSaveTest, HostileFilesAreRefusedAndTheGameStaysAsItWas) {
  TGameModeTripeaks& m = Small();
  ASSERT_EQ(m.SaveGame(dir + "good"), 1);
  const std::string good = ReadAll(dir + "good.tsave");
  // Builds a file that is valid but for the parts passed in, so a refusal can be put down to the
  // one value under test. With its two stock cards, positions -1 to 1 are valid, and the cases try
  // 2 and -2.
  auto current = [](const std::string& position, const std::string& waste, const std::string& card) {
    return File(kStart + position + "\r\n-\r\n225,70,3,7,0,0.0\r\n230,70,4,8,0,0.0\r\n-\r\n" + waste + "\r\n-\r\n" + card +
                "\r\n");
  };
  const std::string waste = "330,70,1,4,1,0.0", card = "100,200,1,5,1,0.0";
  // The text ends just after the "-" before the layout, so every line added in the loops counts as
  // a layout card. overFull copies it here, before either loop has added a line.
  std::string manyLines = File(kStart + "-1\r\n-\r\n-\r\n\r\n-\r\n"), overFull = manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "9,9,1,1,1\n";
  for (int i = 0; i < 1001; ++i) overFull += card + "\r\n";
  std::vector<testsupport::THostileSave> cases = {
      {"suit 5", current("1", waste, "100,200,5,1,1,0.0")},
      {"suit 0", current("1", waste, "100,200,0,0,1,0.0")},
      {"number 14", current("1", waste, "100,200,1,14,1,0.0")},
      {"face-up flag 2", current("1", waste, "100,200,1,1,2,0.0")},
      {"a waste card of suit 5", current("1", "330,70,5,4,1,0.0", card)},
      {"a waste card of number 0", current("1", "330,70,1,0,1", card)},
      {"stock position past the list", current("2", waste, card)},
      {"stock position below -1", current("-2", waste, card)},
      {"an angle that is not finite", current("1", waste, "100,200,1,1,1,1e60")},
      {"an angle far out", current("1", waste, "100,200,1,1,1,1e30")},
      {"a coordinate beyond 100000", current("1", waste, "100,-200000,1,1,1,0.0")},
      {"a number past 32 bits", current("1", waste, "100,200,1,99999999999,1,0.0")},
      {"a bad card in the starting block", File("-1\r\n-\r\n-\r\n330,70,1,4,1\r\n-\r\n0,0,7,1,1,0\r\n-\r\n")},
      {"a file ending in the first block", File("1\r\n-\r\n225,70,3,7,0,0.0\r\n230,70,4,8,0,0.0\r\n-\r\n330,70")},
      {"a file ending after the first block", File(kStart)},
      {"a file ending at the second block's waste", File(kStart + "-1\r\n-\r\n-\r\n")},
      {"an empty stock at position 5", File(kStart + "5\r\n-\r\n-\r\n" + waste + "\r\n-\r\n" + card + "\r\n")},
      {"an empty stock at position 2147483647",
       File(kStart + "2147483647\r\n-\r\n-\r\n" + waste + "\r\n-\r\n" + card + "\r\n")},
      {"a table already won", File(kStart + "-1\r\n-\r\n-\r\n" + waste + "\r\n-\r\n")},
      {"a deal without a layout", File("-1\r\n-\r\n-\r\n" + waste + "\r\n-\r\n-\r\n-1\r\n-\r\n-\r\n" + waste + "\r\n-\r\n" + card + "\r\n")},
  };
  for (auto& c : testsupport::CommonHostileSaves(good, kStart, overFull, manyLines, "Tarnwick Matching Savegame", "x"))
    cases.push_back(std::move(c));
  // Gives the game an undo point and a score, so that State() would show it if a refused load
  // cleared them.
  m.AddUndo(-60);
  GamePlay.Score = 77;
  // The message depends on the path of each case and the state must be read afresh, so both are
  // passed as functions.
  testsupport::ExpectHostileSavesRefused(
      m, cases, dir, "tsave", [](const std::string& path) { return "Could Not Read File" + path + "'"; },
      [this] { return State(); });
}

TEST_F(TripeaksSaveTest, UnsafeNamesAndFailedWritesAreReportedAndKeepTheOldFile) {
  TGameModeTripeaks& m = Small();
  testsupport::ExpectUnsafeNamesAndFailedWritesKeepTheOldFile(m, dir, "tsave");
}

TEST_F(TripeaksSaveTest, CardsInTheAirLandBeforeWriting) {
  // A played card on its way to the waste: it lands, its copy is the waste
  // card, its points wait unsaved.
  TGameModeTripeaks& m = Start(LooseCards(4));
  SettleDeal();
  // Set through the match target, which is the waste card itself. The 10 below is one rank up, so
  // the click is a play.
  m.MarkedCard1->CardNumber = 9;
  m.Cards->At(1).CardNumber = 10;
  // Keeps the card alive after its landing takes it out of the layout, so it can still be asked
  // about.
  const auto played = m.Cards->ValueAtIndex(1);
  Click(*played);
  // Well short of the 101 ticks a play needs to land, so it is the save that has to end the
  // flight.
  h.Tick(30);
  ASSERT_TRUE(played->IsMoving);
  GamePlay.Score = 100;
  // Taken before the save, so the difference afterwards is just the 50 points booked by the
  // landing. They stay in ScoreAdder, and the file holds the 100 of Score alone.
  const int pending = GamePlay.ScoreAdder;
  ASSERT_EQ(m.SaveGame(dir + "flying"), 1);
  EXPECT_FALSE(m.Cards->Contains(played.get()));
  EXPECT_EQ(GamePlay.ScoreAdder, pending + 50);
  ASSERT_EQ(m.LoadGame(dir + "flying.tsave"), 1);
  // Four cards less the played one, which is now in the file as the waste.
  EXPECT_EQ(m.Cards->Count(), 3);
  ASSERT_TRUE(m.Stock->StockCard1);
  EXPECT_EQ(m.Stock->StockCard1->CardNumber, 10);
  EXPECT_EQ(m.Stock->StockCard1->RotationAngle, 0.0f);
  EXPECT_EQ(Lines(ReadAll(dir + "flying.tsave"))[2], "100");

  // The fan-out after the deal: its first card's landing turns the top card,
  // which lands too; nothing is written in mid-air.
  TGameModeTripeaks& n = Start(LooseCards(6), 3);
  // The deal is over but the stock is still spreading out, and there is no waste card yet.
  ASSERT_GE(TickUntil([&] { return n.DealAnimationFinished == 1; }), 0);
  h.Tick(3);
  bool fanning = false;
  for (const auto& c : *n.Stock->Cards) fanning |= c->IsMoving && c->AnimationType == TTripeaksStock::FanFlight;
  // Without a card in fan flight the save would have nothing to land, and the checks below would
  // prove little.
  ASSERT_TRUE(fanning);
  // Index of the card that the save will turn. It keeps its place in the list as the waste card,
  // while the position moves on to the card below.
  const int top = n.Stock->Cards->CurrentPosition;
  ASSERT_EQ(n.SaveGame(dir + "fanning"), 1);
  for (const auto& c : *n.Stock->Cards) EXPECT_EQ(c->IsMoving, 0);
  ASSERT_TRUE(n.Stock->StockCard1);
  EXPECT_EQ(n.Stock->StockCard1, n.Stock->Cards->ValueAtIndex(top));
  EXPECT_EQ(n.Stock->Cards->CurrentPosition, top - 1);
  EXPECT_EQ(n.MarkedCard1, n.Stock->StockCard1);
  const std::vector<std::string> lines = Lines(ReadAll(dir + "fanning.tsave"));
  const std::string wasteLine = std::to_string(n.Stock->StockCard1->CardSuit) + "," +
                                std::to_string(n.Stock->StockCard1->CardNumber);
  // The file ends with the six layout cards, with a "-" before them and the waste line before
  // that. With N lines the layout starts at N-6, the "-" is at N-7 and the waste at N-8.
  EXPECT_EQ(lines[lines.size() - 6 - 2].substr(0, 7), "330,70,") << "the current waste line";
  EXPECT_NE(lines[lines.size() - 6 - 2].find(wasteLine), std::string::npos);
}

}  // namespace
}  // namespace tripeakstest

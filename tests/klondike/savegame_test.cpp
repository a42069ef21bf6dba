// Klondike's ".ksave" files: written byte for byte as kept, read back into
// the same game, the number and line forms, and damaged or missing files
// refused with the game left as it was. To renew the kept files after a
// deliberate change run with TARNWICK_UPDATE_EXPECTED=1 and look at them.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/gameclock.h"
#include "table/gameplay.h"
#include "table/savedgame_codec.h"
#include "tests/klondike/klondike_fixture.h"
#include "tests/support/saved_game_files.h"
#include "tests/support/test_display.h"

namespace klondiketest {
namespace {

// Within this file these two hide the fixture's functions of the same names and values. A change
// to the table's spacing has to be made in both places.
constexpr int Col(int c) { return 120 + 90 * c; }
constexpr int Row(int r) { return 205 + 20 * r; }

// Binary mode keeps CR LF as it is. A file that can't be opened gives an empty string, so a lost
// kept file appears as a mismatch.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content. The stream closes at the end of the statement, so the bytes are
// written out before the next load.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Kept files lie in the source tree, unlike the saves that the tests write into a temporary
// folder.
std::string Kept(const std::string& name) { return testsupport::SourceDir() + "/tests/klondike/expected/" + name; }

// Replaces the n-th line (from 0) of a CR LF text.
std::string WithLine(std::string text, int n, const std::string& line) {
  // The text must have more than n lines, each ended by CR LF, since a failed find is not caught.
  // The line's own ending stays, so an empty replacement leaves a blank line, and one with a CR LF
  // inside adds a line. In "a, b, c" on three lines, n = 1 replaces just the b.
  size_t start = 0;
  for (int i = 0; i < n; ++i) start = text.find("\r\n", start) + 2;
  const size_t end = text.find("\r\n", start);
  return text.replace(start, end - start, line);
}

using testsupport::Lines;

// Saves go into a temporary folder, are read back as text, often changed in one line, and loaded
// again. A save is three lines (header, elapsed milliseconds, score) and two blocks of the same
// form: first the deal the game started from, then the current position. SaveGame takes a path
// without the ending and adds ".ksave", while LoadGame wants the full name. Both return 1 or 0.
// Tests of refused loads compare State before and after.
class SaveGameTest : public KlondikeTest {
 protected:
  std::string dir;
  void SetUp() override {
    KlondikeTest::SetUp();
    // A skip inside the base SetUp leaves just that function, so it is asked for here before the
    // game is touched.
    if (IsSkipped()) return;
    FinishDeal();
    dir = testsupport::MakeTempDir("klondike-saves");
  }
  void Rest() {
    // Bounded like the other waits: a flight that does not end costs 500 ticks, not a hang.
    for (int n = 0; n < 500 && (mode->IsDraggingCardsMoving || mode->Stock->AnyFlight()); ++n) TickChecked(1);
  }
  // Everything a refused load must leave alone.
  std::string State() {
    // The start deal enters by card names alone, and the undo list by its length. A game without a
    // start deal gives an empty part.
    std::string start;
    if (mode->OriginalPuzzle)
      for (const auto& c : mode->OriginalPuzzle->Cards) start += c->ToString() + " ";
    return mode->CurrentPositionBlock() + "|" + start + "|" + std::to_string(GamePlay.Score) + "|" +
           std::to_string(TimeClock) + "|" + std::to_string(mode->UndoList ? mode->UndoList->size() : 0);
  }
  void ExpectKept(const std::string& text, const std::string& name) {
    // When renewing, the file is written and nothing is compared, so the test then passes whatever
    // the text is.
    if (std::getenv("TARNWICK_UPDATE_EXPECTED")) {
      WriteAll(Kept(name), text);
      return;
    }
    EXPECT_EQ(text, ReadAll(Kept(name))) << "kept " << Kept(name);
  }
};

TEST_F(SaveGameTest, FreshDealSavesAsKeptAndLoadsBackToTheSameGame) {
  ASSERT_EQ(mode->SaveGame(dir + "/fresh"), 1);
  const std::string text = ReadAll(dir + "/fresh.ksave");
  ExpectKept(text, "fresh_deal.ksave");
  const auto lines = Lines(text);
  EXPECT_EQ(lines[0], "Tarnwick Klondike Savegame");
  // The stock position is an index: 24 cards, none turned, so it points at the last one, 23.
  EXPECT_EQ(lines[3], "23");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

  // Play on, then load: the saved position, no undo, the deal again from a restart.
  PressD();
  Rest();
  // Gives the load an undo entry to throw away.
  mode->AddUndo(-20);
  ASSERT_EQ(mode->LoadGame(dir + "/fresh.ksave"), 1);
  EXPECT_TRUE(mode->IsDealing()) << "dealt in with the animation";
  EXPECT_FALSE(mode->UndoList.has_value());
  // Saved while the cards are still being dealt in, yet the text must be the same: a save holds
  // where cards belong, not where the animation has them. No tick passes since the load, so the
  // elapsed time agrees too.
  ASSERT_EQ(mode->SaveGame(dir + "/again"), 1);
  EXPECT_EQ(ReadAll(dir + "/again.ksave"), text);
  FinishDeal();
  const std::string loaded = mode->CurrentPositionBlock();
  // Goes back to the start deal read from the file's first block. This save was made before any
  // move, so that equals the loaded position.
  mode->Reset();
  EXPECT_EQ(mode->CurrentPositionBlock(), loaded);
}

TEST_F(SaveGameTest, ScoreAndClockGoOnFromTheFile) {
  DoubleClick(Col(0), Row(0));  // whatever it does, the game has moved on
  Rest();
  GamePlay.Score = 250;
  ASSERT_EQ(mode->SaveGame(dir + "/moved"), 1);
  const int32_t elapsed = qmTimeGetElapsed();
  std::string text = ReadAll(dir + "/moved.ksave");
  EXPECT_EQ(Lines(text)[1], std::to_string(elapsed));
  // A value the running game could not have reached by itself, so finding it later proves that it
  // came from the file.
  text = WithLine(text, 1, "60000");
  WriteAll(dir + "/moved.ksave", text);
  // Score and clock are moved away from the saved values first; otherwise a load that left them
  // alone would pass.
  GamePlay.Score = 0;
  h.Tick(100);
  ASSERT_EQ(mode->LoadGame(dir + "/moved.ksave"), 1);
  EXPECT_EQ(GamePlay.Score, 250);
  EXPECT_EQ(qmTimeGetElapsed(), 60000);
  // 200 ticks of 5 milliseconds each.
  h.Tick(200);  // one second on the replaceable clock
  EXPECT_EQ(qmTimeGetElapsed(), 61000);
  mode->Undo();
  EXPECT_EQ(GamePlay.ScoreAdder, 0) << "nothing to undo after a load";
}

TEST_F(SaveGameTest, ThreeTurnsSaveTwentyAndShowEntry21OnTheWaste) {
  for (int i = 0; i < 3; ++i) {
    PressD();
    Rest();
  }
  // The turns took entries 23, 22 and 21. The position names the next to turn, 20, and the waste
  // shows the entry just above it, 21.
  ASSERT_EQ(mode->SaveGame(dir + "/turns"), 1);
  const auto lines = Lines(ReadAll(dir + "/turns.ksave"));
  // Comes to 65: three head lines, then a block of 62 with 4 foundations, 24 stock cards and 28
  // tableau cards.
  const size_t second = 3 + 1 + 1 + 1 + 4 + 1 + 24 + 1 + 28 + 1;  // the second block's first line
  // The first block still has the untouched stock of the start deal.
  EXPECT_EQ(lines[3], "23");
  EXPECT_EQ(lines[second], "20");
  ASSERT_EQ(mode->LoadGame(dir + "/turns.ksave"), 1);
  ASSERT_NE(mode->Stock->StockCardTop, nullptr);
  EXPECT_EQ(mode->Stock->StockCardTop->ToString(), mode->Stock->Cards.At(21).ToString());
  EXPECT_FLOAT_EQ(mode->Stock->StockCardTop->x, 330);
}

TEST_F(SaveGameTest, AnglesKeepNineDigitsAndReadBackInBothBlocks) {
  mode->Cards.At(3).RotationAngle = 12.5f;
  // The start deal keeps cards of its own, so the angle is set in both to appear once in each
  // block.
  mode->OriginalPuzzle->Cards.At(3).RotationAngle = 12.5f;
  ASSERT_EQ(mode->SaveGame(dir + "/angle"), 1);
  const std::string text = ReadAll(dir + "/angle.ksave");
  // Nine significant digits, here two before the point and seven after, are enough to bring a
  // float back exactly. The angle ends its line, so the match includes the CR LF.
  size_t at = 0;
  int found = 0;
  while ((at = text.find(",12.5000000\r\n", at)) != std::string::npos) ++found, ++at;
  EXPECT_EQ(found, 2);
  ASSERT_EQ(mode->LoadGame(dir + "/angle.ksave"), 1);
  EXPECT_FLOAT_EQ(mode->Cards.At(3).RotationAngle, 12.5f);
  EXPECT_FLOAT_EQ(mode->OriginalPuzzle->Cards.At(3).RotationAngle, 12.5f);
}

TEST_F(SaveGameTest, LineFormsTheReaderAccepts) {
  ASSERT_EQ(mode->SaveGame(dir + "/base"), 1);
  const std::string text = ReadAll(dir + "/base.ksave");
  const auto lines = Lines(text);
  const int lastLine = static_cast<int>(lines.size()) - 1;
  // The last line is the last tableau card of the second block: x, y, suit, number, face up,
  // angle.
  std::string card = lines[static_cast<size_t>(lastLine)];
  // Seven fields: the seventh is ignored.
  WriteAll(dir + "/seven.ksave", WithLine(text, lastLine, card + ",7"));
  ASSERT_EQ(mode->LoadGame(dir + "/seven.ksave"), 1);
  EXPECT_EQ(mode->Cards.Count(), 28);
  // Five fields: the line is skipped, and the table it leaves short of a card is refused.
  WriteAll(dir + "/five.ksave", WithLine(text, lastLine, card.substr(0, card.rfind(','))));
  // One skipped line leaves 51 cards.
  ASSERT_EQ(mode->LoadGame(dir + "/five.ksave"), 0);
  // Lines ended by LF alone read the same.
  std::string lf = text;
  // Each pass removes one CR, so the search runs out of pairs and the loop ends.
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  WriteAll(dir + "/lf.ksave", lf);
  ASSERT_EQ(mode->LoadGame(dir + "/lf.ksave"), 1);
  ASSERT_EQ(mode->SaveGame(dir + "/lf-again"), 1);
  // Compared by lines, because the second save is written with CR LF again.
  EXPECT_EQ(Lines(ReadAll(dir + "/lf-again.ksave")), lines);
  // A non-number reads as 0.
  WriteAll(dir + "/odd.ksave", WithLine(text, 2, "many"));
  ASSERT_EQ(mode->LoadGame(dir + "/odd.ksave"), 1);
  EXPECT_EQ(GamePlay.Score, 0);
}

TEST_F(SaveGameTest, AFileCutShortAtAnyLineIsRefused) {
  ASSERT_EQ(mode->SaveGame(dir + "/whole"), 1);
  const std::string text = ReadAll(dir + "/whole.ksave");
  const std::string before = State();
  int cuts = 0;
  // Begins with an empty file and then adds one line per pass. The loop ends when the cut would be
  // the whole text, which is the one length that loads.
  for (size_t at = 0; at < text.size(); at = text.find("\r\n", at) + 2) {
    SCOPED_TRACE("cut after " + std::to_string(at) + " bytes");
    WriteAll(dir + "/cut.ksave", text.substr(0, at));
    EXPECT_EQ(mode->LoadGame(dir + "/cut.ksave"), 0);
    EXPECT_EQ(mode->LastFileMessage(), "Could Not Read File" + dir + "/cut.ksave'");
    EXPECT_EQ(State(), before);
    ++cuts;
  }
  // Makes sure that a real save was cut; a nearly empty one would pass the loop without testing
  // much.
  EXPECT_GT(cuts, 100);
  EXPECT_EQ(mode->LoadGame(dir + "/whole.ksave"), 1);
}

TEST_F(SaveGameTest, ElapsedTimeCountsThePauseMenuBeforeSaving) {
  h.Tick(400);
  const int32_t shown = qmTimeGetElapsed();
  // With the clock stopped, another 30 seconds go by, and the saved time has to include them.
  qmTimeStopClock();  // the pause menu opens
  h.Clock.Advance(30000);
  ASSERT_EQ(mode->SaveGame(dir + "/paused"), 1);
  EXPECT_EQ(Lines(ReadAll(dir + "/paused.ksave"))[1], std::to_string(shown + 30000));
}

TEST_F(SaveGameTest, SavingDuringAFlightWritesTheCardLandedAndKeepsItsPointsPending) {
  ClearTable();
  SetFoundation(0, 1, 1);
  Put(Col(0), Row(0), 1, 2);
  Settle();
  GamePlay.Score = 10;
  DoubleClick(Col(0), Row(0));
  TickChecked(10);
  // Ten ticks are well within the flight, so the save meets a card that is in neither pile yet.
  ASSERT_EQ(mode->Cards.At(0).IsMoving, 1);
  ASSERT_EQ(mode->SaveGame(dir + "/flight"), 1);
  const auto lines = Lines(ReadAll(dir + "/flight.ksave"));
  EXPECT_EQ(lines[2], "10") << "the 50 the landing earned waits in ScoreAdder";
  EXPECT_EQ(GamePlay.ScoreAdder + GamePlay.Score, 60);
  // Saving lands the card in the running game too, not just in the file.
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 2);
  EXPECT_EQ(mode->Cards.Count(), 0);
  EXPECT_EQ(mode->EmptyColumnCard[0]->HasCardsOnTop, 0) << "the column it left takes a King";
  // Stock and tableau are both empty in this block, so eight lines remain from the flags on: the
  // flags, the four foundations and three lines between the parts.
  EXPECT_EQ(lines[lines.size() - 8], "0,0,0,0,0,0,0") << "the second block's column flags";
}

TEST_F(SaveGameTest, FailedWriteReturnsZeroWithTheMessage) {
  // The folder does not exist, and SaveGame must not create it.
  const std::string path = dir + "/missing-folder/name";
  EXPECT_EQ(mode->SaveGame(path), 0);
  EXPECT_EQ(mode->LastFileMessage(), "Could Not Create File" + path + ".ksave'");
  EXPECT_EQ(std::filesystem::exists(path + ".ksave"), false);
}

TEST_F(SaveGameTest, DamagedFilesAreRefusedAndTheGameStaysAsItWas) {
  ASSERT_EQ(mode->SaveGame(dir + "/good"), 1);
  const std::string text = ReadAll(dir + "/good.ksave");
  const auto lines = Lines(text);
  // Counted from 0, these come to 11 for the first stock card, 36 for the first tableau card, 65
  // for the second block and 98 for its first tableau card. Apart from the head lines, the cases
  // below damage the second block and leave the first whole.
  const int firstStock = 3 + 1 + 1 + 1 + 4 + 1;       // line of the first stock card
  const int firstTableau = firstStock + 24 + 1;         // of the first block's first tableau card
  const int second = firstTableau + 28 + 1;             // the second block's stock position
  const int secondTableau = second + 1 + 1 + 1 + 4 + 1 + 24 + 1;
  const std::string tableauCard = lines[static_cast<size_t>(secondTableau)];
  // A line in the form of a saved card at the first tableau place, with an angle of 0.
  auto card = [](const char* suit, const char* number, const char* opened = "1") {
    return std::string("120,205,") + suit + "," + number + "," + opened + ",0.00000000";
  };
  // Some cases cut lines by position. substr(8) drops "120,205,", leaving the card to be put on a
  // foundation's place. Cutting one character before the last comma removes the face-up digit.
  // substr(3) drops the x of 120. Stock positions run from -1 to 23 for 24 cards, so 24 and -2 are
  // the nearest wrong values. 1e60 is beyond what a float can hold.
  struct Case {
    const char* name;
    // For 25 stock cards the tableau line is blanked first and its card put into the stock
    // afterwards; the other order would move the tableau line down by one. The deck stays whole,
    // so the count is what is wrong. The UTF-16 case gives its length of 8 because the text
    // contains zero bytes.
    std::string bytes;
  } cases[] = {
      {"suit 5", WithLine(text, secondTableau, card("5", "3"))},
      {"suit 0 in the tableau", WithLine(text, secondTableau, card("0", "0"))},
      {"number 14", WithLine(text, secondTableau, card("1", "14"))},
      {"a card twice", WithLine(text, secondTableau + 1, tableauCard)},
      {"a foundation holding a tableau card",
       WithLine(text, second + 3, "460,70," + lines[static_cast<size_t>(secondTableau)].substr(8))},
      {"opened 2", WithLine(text, secondTableau, tableauCard.substr(0, tableauCard.rfind(',') - 1) + "2,0.0")},
      {"stock position past the stock", WithLine(text, second, "24")},
      {"stock position below -1", WithLine(text, second, "-2")},
      {"column flag 2", WithLine(text, second + 1, "1,1,2,1,1,1,1")},
      {"a coordinate out of range", WithLine(text, secondTableau, "200000" + tableauCard.substr(3))},
      {"an angle that is not finite", WithLine(text, secondTableau, tableauCard.substr(0, tableauCard.rfind(',')) + ",1e60")},
      {"an angle out of range", WithLine(text, secondTableau, tableauCard.substr(0, tableauCard.rfind(',')) + ",250000.0")},
      {"a negative elapsed time", WithLine(text, 1, "-5")},
      {"a score past 2^31 - 1", WithLine(text, 2, "2147483648")},
      {"25 stock cards", WithLine(WithLine(text, secondTableau, ""), second + 8,
                                  tableauCard + "\r\n" + lines[static_cast<size_t>(second + 8)])},
      {"a file over 1 MB", text + std::string(1024 * 1024, ' ')},
      {"a score of 2^31 - 1", WithLine(text, 2, "2147483647")},
      {"another game's header", WithLine(text, 0, "Tarnwick Matching Savegame")},
      {"a header of anything", WithLine(text, 0, "anything")},
      {"an empty file", ""},
      {"junk", "\x7f\x45\x4c\x46 junk\r\n\r\n"},
      {"UTF-16 text", std::string("\xff\xfeT\0a\0r\0", 8)},
      {"a card lost from the second block", WithLine(text, secondTableau, "")},
  };
  // An undo entry and a score other than 0 make it visible if a refused load clears either.
  mode->AddUndo(-20);
  GamePlay.Score = 77;
  const std::string before = State();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/bad.ksave";
    WriteAll(path, c.bytes);
    EXPECT_EQ(mode->LoadGame(path), 0);
    EXPECT_EQ(mode->LastFileMessage(), "Could Not Read File" + path + "'");
    EXPECT_EQ(State(), before);
  }
  // A folder or a FIFO in place of the file (never waited on), and no file at all.
  std::filesystem::create_directory(dir + "/folder.ksave");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a load
  // that opened it plainly would hang the test.
  ASSERT_EQ(mkfifo((dir + "/fifo.ksave").c_str(), 0644), 0);
  for (const std::string& path : {dir + "/folder.ksave", dir + "/fifo.ksave", dir + "/gone.ksave"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(mode->LoadGame(path), 0);
    EXPECT_EQ(mode->LastFileMessage(), "Could Not Read File" + path + "'");
    EXPECT_EQ(State(), before);
  }
  // The untouched file still loads.
  EXPECT_EQ(mode->LoadGame(dir + "/good.ksave"), 1);
}

// The file that crashed the game: an empty stock whose position points far
// past it. Every position but -1 is refused; -1 loads and plays.
TEST_F(SaveGameTest, AnEmptyStockTakesOnlyPositionMinusOne) {
  ASSERT_EQ(mode->SaveGame(dir + "/good"), 1);
  const auto lines = Lines(ReadAll(dir + "/good.ksave"));
  const int second = 3 + 1 + 1 + 1 + 4 + 1 + 24 + 1 + 28 + 1;
  const int secondStock = second + 1 + 1 + 1 + 4 + 1;
  // The second block's stock cards moved to the end of its tableau.
  auto emptied = [&](const std::string& position) {
    std::string text;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      if (i >= secondStock && i < secondStock + 24) continue;
      text += (i == second ? position : lines[static_cast<size_t>(i)]) + "\r\n";
    }
    for (int i = secondStock; i < secondStock + 24; ++i) text += lines[static_cast<size_t>(i)] + "\r\n";
    return text;
  };
  const std::string before = State();
  // Includes both ends of the 32-bit range, where adding or subtracting one would overflow.
  for (const char* position : {"2147483647", "0", "1", "-2", "-2147483648"}) {
    SCOPED_TRACE(position);
    WriteAll(dir + "/empty.ksave", emptied(position));
    EXPECT_EQ(mode->LoadGame(dir + "/empty.ksave"), 0);
    EXPECT_EQ(State(), before);
  }
  WriteAll(dir + "/empty.ksave", emptied("-1"));
  ASSERT_EQ(mode->LoadGame(dir + "/empty.ksave"), 1);
  FinishDeal();
  checkDeck = false;
  EXPECT_EQ(mode->Stock->Cards.Count(), 0);
  PressD();  // turning an empty stock
  Rest();
  TickChecked(5);
  // Turning must not move the position off -1, as there is no entry for it to name.
  EXPECT_EQ(mode->Stock->Cards.CurrentPosition, -1);
}

// A kept ".ksave" loaded, a script of moves played (drags, double clicks,
// the stock key, undo, a hint), saved again and compared.
TEST_F(SaveGameTest, ReplayFromAKeptFileSavesAsKept) {
  ASSERT_EQ(mode->LoadGame(Kept("replay_start.ksave")), 1);
  FinishDeal();
  // Random choices after the load take the lowest value, so the result does not depend on the
  // generator's state.
  mode->Random = [](int lo, int) { return lo; };
  int moves = 0, undos = 0;
  // Ends early once auto-complete is offered.
  for (int gesture = 0; gesture < 60 && !mode->HasAutoCompleteButton(); ++gesture) {
    if (gesture % 9 == 8) {
      mode->Undo();
      ++undos;
      Rest();
      continue;
    }
    if (gesture == 3) {  // a hint, shown and run out
      // The hint is asked for after 100 milliseconds; 1030 ticks are 5150, long enough for it to
      // appear and go.
      mode->ResetHintTimer(100);
      TickChecked(1030);
    }
    mode->CreateHints();
    const TSolitaireHint* pick = nullptr;
    std::vector<TSolitaireHint> playable;
    const auto& top = mode->Stock->StockCardTop;
    // Hints may name cards that can't be picked up yet, so a card must be in the tableau or match
    // the waste top. The latter is matched by suit and number, not by pointer.
    for (const auto& hint : *mode->HintList)
      if (mode->Cards.Contains(hint.FirstCard.get()) ||
          (top && top->CardSuit == hint.FirstCard->CardSuit && top->CardNumber == hint.FirstCard->CardNumber))
        playable.push_back(hint);
    // Using the gesture number as the index varies the choice, but the same game always gives the
    // same script. The pointer stays good because the vector no longer changes.
    if (!playable.empty()) pick = &playable[static_cast<size_t>(gesture) % playable.size()];
    if (!pick) {
      PressD();
      Rest();
      continue;
    }
    const TCard& c = *pick->FirstCard;
    const TCard& t = *pick->SecondCard;
    // The waste place, used when the card is not in the tableau.
    int gx = 330, gy = 70;
    if (mode->Cards.Contains(&c)) {
      gx = static_cast<int>(c.x);
      gy = static_cast<int>(c.y) - (c.HasCardsOnTop ? 40 : 0);
    }
    // Foundations lie at y 70 and the tableau starts at 205, so 100 separates them. Suit 0 is the
    // place of an empty column, which is aimed at nearer its middle than a card is.
    if (t.y < 100)
      DoubleClick(gx, gy);
    else
      Drag(gx, gy, static_cast<int>(t.x), static_cast<int>(t.y) + (t.CardSuit == 0 ? 10 : 30));
    ++moves;
    Rest();
  }
  // Guards against a script that did little but turn the stock; such a run could still match its
  // kept file.
  EXPECT_GT(moves, 10);
  EXPECT_GT(undos, 0);
  TickChecked(1);
  ASSERT_EQ(mode->SaveGame(dir + "/replayed"), 1);
  ExpectKept(ReadAll(dir + "/replayed.ksave"), "replay_after_load.ksave");
}

// A kept nearly won game: the stock key, a hint, the move that turns the
// last face-down card (taken back and made again), the waste top home, then
// the auto-complete; saved and compared.
TEST_F(SaveGameTest, NearlyWonFileEndsByAutoCompleteAndSavesAsKept) {
  ASSERT_EQ(mode->LoadGame(Kept("nearly_won.ksave")), 1);
  FinishDeal();
  checkDeck = false;  // the file's foundations hold the low cards
  EXPECT_FALSE(mode->HasAutoCompleteButton()) << "not offered on loading";
  PressD();
  Rest();
  ASSERT_EQ(mode->Stock->StockCardTop->ToString(), "S10");
  mode->ResetHintTimer(100);
  // 20 ticks are the 100 milliseconds just set, so the hint is due by now.
  TickChecked(20);
  ASSERT_TRUE(mode->CurrentHint);
  EXPECT_EQ(mode->CurrentHint->FirstCard->ToString(), "C10");
  DoubleClick(Col(0), Row(1));
  Rest();
  // The ten of clubs left the last face-down card, which turned up, and that brings the offer. The
  // undo turns it down again and must withdraw the offer.
  EXPECT_TRUE(mode->HasAutoCompleteButton());
  mode->Undo();
  EXPECT_FALSE(mode->HasAutoCompleteButton());
  DoubleClick(Col(0), Row(1));
  Rest();
  DoubleClick(330, 70);
  Rest();
  EXPECT_EQ(mode->Foundation[2]->CardNumber, 10);
  ASSERT_TRUE(mode->HasAutoCompleteButton());
  mode->StartAutoCompleteAnimation();  // what the button's click starts
  // Ticks without the deck check, with a limit so that an animation that never ends fails the next
  // line instead of hanging.
  for (int i = 0; i < 3000 && mode->IsBusy(); ++i) h.Tick();
  EXPECT_EQ(mode->IsGameFinished(), 1);
  ASSERT_EQ(mode->SaveGame(dir + "/won"), 1);
  ExpectKept(ReadAll(dir + "/won.ksave"), "nearly_won_finished.ksave");
}

}  // namespace
}  // namespace klondiketest

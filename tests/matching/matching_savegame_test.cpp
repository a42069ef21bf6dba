// Matching's ".msave" files: the bytes as written, a save loaded back into
// the same game, the reader's lenient forms, damaged and hostile files
// refused with the game left as it was, failed writes, unsafe names, and a
// save taken while a pair flies.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/gameclock.h"
#include "core/game.h"
#include "table/gameplay.h"
#include "tests/matching/matching_fixture.h"
#include "tests/matching/matching_solver.h"
#include "tests/support/comma_locale.h"
#include "tests/support/saved_game_files.h"
#include "tests/support/test_display.h"

namespace matchingtest {
namespace {

// Puts known tables in play, passes them through SaveGame and LoadGame in a temporary folder, and
// compares raw bytes or text descriptions of the card lists. A file is a title, a time and a score
// line, then two blocks of one shape: the starting deal and the current position. Each block gives
// the stock position, the stock cards and the layout cards, parted by "-" lines. SaveGame takes a
// path without its extension, LoadGame the full one. A load starts the deal animation again, which
// FinishDeal runs to its end. kD is the key that turns the stock.
constexpr int kD = 68;

using testsupport::Crlf;
using testsupport::Lines;
using testsupport::ReadAll;
using testsupport::WriteAll;

// The cards' values, faces and angles in order, without places.
std::string Values(const TCardList& list) {
  // CurrentPosition leads the text, so two lists with equal cards but a different number still in
  // the pile do not compare equal.
  std::string text = std::to_string(list.CurrentPosition) + ":";
  for (const auto& c : list) text += " " + c->ToString() + "/" + std::to_string(c->Opened) + "/" + std::to_string(c->RotationAngle);
  return text;
}

// As Values, but with each card's place, for lists whose cards must also lie where they did.
// Angles go through std::to_string, so differences beyond the sixth decimal do not show.
std::string Describe(const TCardList& list) {
  std::string text = std::to_string(list.CurrentPosition) + ":";
  for (const auto& c : list)
    text += " " + c->ToString() + "@" + std::to_string(c->x) + "," + std::to_string(c->y) + "/" +
            std::to_string(c->Opened) + "/" + std::to_string(c->RotationAngle);
  return text;
}

class SaveTest : public MatchingPlayTest {
 protected:
  std::string dir;
  void SetUp() override {
    MatchingPlayTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so the rest of this one has
    // to be left by hand.
    if (IsSkipped()) return;
    // The slash at the end lets tests append a bare file name to dir.
    dir = testsupport::MakeTempDir("matching-saves") + "/";
    Game->ProfilePath = dir;
    h.MoveMouse(700, 550);  // over no card
  }
  // Four face-up layout cards in a row and two face-down stock Threes.
  TScriptedMatching& Small() {
    auto& m = Playing(Row({1, 1, 2, 2}), {3, 3});
    // Starts the game time here, so a later Clock.Advance(61000) is saved as exactly 61000 as long
    // as nothing ticks in between.
    qmTimeStartClock();
    return m;
  }
  // Everything a refused load must leave alone.
  std::string State() const {
    // One string, so a single comparison covers it all. A missing undo list and an empty one both
    // read as 0, and undo entries are only counted, not compared.
    const TGameModeMatching& m = *mode_;
    std::string text = Describe(*m.Cards) + "|" + Describe(m.Stock->Cards) + "|";
    if (m.OriginalPuzzle) text += Describe(*m.OriginalPuzzle->Cards) + "|" + Describe(m.OriginalPuzzle->Stock->Cards);
    return text + "|" + std::to_string(GamePlay.Score) + "|" + std::to_string(TimeClock) + "|" +
           std::to_string(m.UndoList ? m.UndoList->size() : 0) + "|" + std::to_string(m.DoingDealAnimation);
  }
  void FinishDeal() {
    // The bound turns a deal that never ends into a failed expectation later on instead of a test
    // that hangs.
    for (int n = 0; n < 5000 && mode_->DealAnimationFinished == 0; ++n) h.Tick();
    h.Tick(100);  // the stock's settle
  }
};

TEST_F(SaveTest, BytesAsWrittenWhateverTheLocale) {
  auto& m = Small();
  h.Clock.Advance(61000);
  GamePlay.Score = 350;
  // The angles cover the number forms the writer must produce: nine significant digits, enough to
  // bring a float back exactly, a negative value, and one small enough to need an exponent.
  const float angles[] = {45, 352.5f, -12.3f, 1e-5f};
  for (int i = 0; i < 4; ++i) m.Cards->At(i).RotationAngle = angles[i];
  // Coordinates are written as whole numbers, cut and not rounded: 230.7 becomes 230 in the second
  // block below.
  m.Cards->At(2).x = 230.7f;
  // Card fields are x, y, suit, number, face-up flag and angle. The first block keeps angle 0 for
  // every card although the table's cards were turned above, since it comes from the starting deal
  // and not from the cards in play.
  const std::string expected = Crlf({"Tarnwick Matching Savegame", "61000", "350",
                                     // the deal as the level started
                                     "1", "-", "225,70,1,3,0,0.00000000", "230,70,1,3,0,0.00000000", "-",
                                     "60,300,1,1,1,0.00000000", "145,300,1,1,1,0.00000000",
                                     "230,300,1,2,1,0.00000000", "315,300,1,2,1,0.00000000", "-",
                                     // the current position
                                     "1", "-", "225,70,1,3,0,0.00000000", "230,70,1,3,0,0.00000000", "-",
                                     "60,300,1,1,1,45.0000000", "145,300,1,1,1,352.500000",
                                     "230,300,1,2,1,-12.3000002", "315,300,1,2,1,9.99999975e-06"});
  ASSERT_EQ(m.SaveGame(dir + "game"), 1);
  EXPECT_EQ(ReadAll(dir + "game.msave"), expected);
  // Under a locale with a decimal comma, plain number formatting would write 352,500000 and so
  // split one field into two.
  testsupport::TCommaLocale comma;
  ASSERT_EQ(m.SaveGame(dir + "comma"), 1);
  EXPECT_EQ(ReadAll(dir + "comma.msave"), expected) << "comma locale active: " << comma.CLocaleHasComma();
  // The load runs under the comma locale too: a reader that followed it would stop at the point
  // and give 352.
  ASSERT_EQ(m.LoadGame(dir + "comma.msave"), 1);
  EXPECT_FLOAT_EQ(m.Cards->At(1).RotationAngle, 352.5f);
}

TEST_F(SaveTest, ALoadedGameIsTheSavedOneAndRestartsToItsOwnDeal) {
  auto& m = Playing(Row({5, 6, 6, 7, 7, 8, 8, 9}), {1, 2, 5, 9, 10, 11});
  qmTimeStartClock();
  h.Tick(200);
  // Play a little: a pair (landed) and a turn of the stock.
  Pair(m.Cards->At(1), m.Cards->At(2));
  h.Tick(150);
  h.PressKey(kD);
  h.Tick(80);
  // Six cards start at position 5 and one turn takes two, which leaves 3.
  ASSERT_EQ(m.Stock->Cards.CurrentPosition, 3);
  m.Cards->At(0).x = 230;
  m.Cards->At(0).RotationAngle = 17.25f;
  // The layout is described while x is still 230, because that is what the file gives back for the
  // 230.7 set next. The stock is described without places, since its two open cards change theirs
  // on loading.
  const std::string layout = Describe(*m.Cards), stock = Values(m.Stock->Cards);
  m.Cards->At(0).x = 230.7f;  // written and read back as 230
  GamePlay.Score = 410;
  GamePlay.ScoreAdder = 0;
  // No time passes between this reading and the save, so the file must hold the same value.
  const int32_t elapsed = qmTimeGetElapsed();
  const std::string start = Describe(*m.OriginalPuzzle->Cards), startStock = Describe(m.OriginalPuzzle->Stock->Cards);
  ASSERT_EQ(m.SaveGame(dir + "played"), 1);

  // Something else happens before the load: more play, time, points.
  h.PressKey(kD);
  h.Tick(80);
  h.Clock.Advance(5000);
  GamePlay.Score = 3;
  // Leaves an undo step from the position about to be replaced; the load has to drop it.
  m.AddUndo(-60);
  ASSERT_EQ(m.LoadGame(dir + "played.msave"), 1);
  EXPECT_EQ(m.LastFileMessage(), "");
  EXPECT_EQ(GamePlay.Score, 410);
  EXPECT_EQ(qmTimeGetElapsed(), elapsed);
  // Equal times right after the load could also come from a stopped clock, so a second more is let
  // pass.
  h.Clock.Advance(1000);
  EXPECT_EQ(qmTimeGetElapsed(), elapsed + 1000) << "the clock runs on";
  EXPECT_FALSE(m.UndoList.has_value());
  EXPECT_EQ(m.DoingDealAnimation, 1);
  EXPECT_EQ(m.DealAnimationFinished, 0) << "the loaded table is dealt in";
  EXPECT_TRUE(m.HintList.has_value());
  EXPECT_EQ(m.Stock->GameMode, &m);
  FinishDeal();
  // Positions come back truncated, the angle exact; the pile fanned again.
  EXPECT_EQ(Describe(*m.Cards), layout);
  EXPECT_EQ(Values(m.Stock->Cards), stock);
  // The top of the pile, index 3, lies at 230 and each card below it 5 further left: 215, 220,
  // 225, 230.
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(m.Stock->Cards.At(i).x, 215 + 5 * i);
  // Open places by list place: P + 1 in place 1, P + 2 in place 2 (the two
  // cards of the last turn come back exchanged).
  EXPECT_EQ(m.Stock->StockCard1, m.Stock->Cards.ValueAtIndex(4));
  EXPECT_EQ(m.Stock->StockCard2, m.Stock->Cards.ValueAtIndex(5));
  EXPECT_EQ(m.Stock->StockCard1->x, 330);
  EXPECT_EQ(m.Stock->StockCard2->x, 420);
  EXPECT_EQ(m.Stock->StockCard2->y, 70);
  // A restart goes back to the file's starting deal.
  EXPECT_EQ(Describe(*m.OriginalPuzzle->Cards), start);
  EXPECT_EQ(Describe(m.OriginalPuzzle->Stock->Cards), startStock);
  m.Reset();
  EXPECT_EQ(Describe(*m.Cards), start);
  // Saving twice under one name keeps the second.
  GamePlay.Score = 555;
  ASSERT_EQ(m.SaveGame(dir + "played"), 1);
  EXPECT_EQ(Lines(ReadAll(dir + "played.msave"))[2], "555");
}

TEST_F(SaveTest, OpenPlacesComeFromTheListPlaceAfterThePile) {
  auto& m = Small();
  // A loaded file does not say which cards were open, so their places follow from the position P
  // alone: index P + 1 goes to place 1 and P + 2 to place 2. With 5 cards and P = 3, index 4 fills
  // place 1 and index 5 does not exist, so place 2 stays empty. P = -1 means the whole pile has
  // been turned, and the open cards are 0 and 1.
  struct Case {
    int Cards, Position;
    int Slot1, Slot2;  // list index in each open place, -1 for none
  } cases[] = {{6, 3, 4, 5}, {6, -1, 0, 1}, {5, 3, 4, -1}, {4, 3, -1, -1}, {1, -1, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Cards) + " cards, P " + std::to_string(c.Position));
    std::vector<int> numbers;
    for (int i = 0; i < c.Cards; ++i) numbers.push_back(1 + i);
    SetStock(m, numbers);
    m.Stock->Cards.CurrentPosition = c.Position;
    ASSERT_EQ(m.SaveGame(dir + "slots"), 1);
    ASSERT_EQ(m.LoadGame(dir + "slots.msave"), 1);
    EXPECT_EQ(m.Stock->Cards.CurrentPosition, c.Position);
    EXPECT_EQ(m.Stock->StockCard1, m.Stock->Cards.ValueAtIndex(c.Slot1));
    EXPECT_EQ(m.Stock->StockCard2, m.Stock->Cards.ValueAtIndex(c.Slot2));
    // At -1 no card is left in the pile, so there is no top card to look at.
    if (c.Position >= 0) {
      EXPECT_EQ(m.Stock->Cards.At(c.Position).x, 230) << "the pile is fanned to the stock place";
    }
  }
}

TEST_F(SaveTest, TheReaderTakesTheFormatsLeniency) {
  auto& m = Small();
  const std::string frame = "Tarnwick Matching Savegame\r\n100\r\n20\r\n";
  const std::string start = "1\r\n-\r\n225,70,1,3,0,0.0\r\n230,70,1,3,0,0.0\r\n-\r\n60,300,1,1,1,0.0\r\n-\r\n";
  // Layout, Stock and Position are what the current block must give, StartLayout and StartStock
  // what the first block must give. In "short and surplus fields" the five-field stock line counts
  // as a card, the three-field layout line is dropped, and the last line is kept without its
  // seventh field, leaving one layout card at angle 3.5.
  struct Case {
    const char* Name;
    std::string Bytes;
    int Layout, Stock, Position, StartLayout, StartStock;
    float FirstAngle = 0;
  } cases[] = {
      {"line feeds only",
       "Tarnwick Matching Savegame\n5\n7\n1\n-\n225,70,1,3,0,0.0\n230,70,1,3,0,0.0\n-\n60,300,1,1,1,0.0\n-\n0\n-\n"
       "1,2,1,3,0,0\n-\n60,300,1,1,1,2.5\n145,300,1,1,1,0\n",
       2, 1, 0, 1, 2, 2.5f},
      {"\"- \" is no separator",
       frame + "0\r\n-\r\n1,2,1,3,0,0\r\n- \r\n60,300,1,1,1,0\r\n-\r\n225,70,1,3,0,0.0\r\n-\r\n-1\r\n-\r\n-\r\n"
               "70,300,1,4,1,0\r\n",
       1, 0, -1, 1, 2},
      {"a five-field line is a card at angle 0", frame + start + "-1\r\n-\r\n-\r\n60,300,1,1,1\r\n", 1, 0, -1, 1, 2},
      {"short and surplus fields", frame + start + "0\r\n-\r\n1,2,1,3,0\r\n-\r\n60,300,1\r\n70,300,1,4,1,3.5,9\r\n", 1,
       1, 0, 1, 2, 3.5f},
      {"numbers that are not",
       "Tarnwick Matching Savegame\r\nsoon\r\nmany\r\n" + start + "-1\r\n-\r\n-\r\n60,300,1,1,1,0.0\r\n", 1, 0, -1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(dir + "odd.msave", c.Bytes);
    ASSERT_EQ(m.LoadGame(dir + "odd.msave"), 1) << m.LastFileMessage();
    EXPECT_EQ(m.Cards->Count(), c.Layout);
    EXPECT_EQ(m.Stock->Cards.Count(), c.Stock);
    EXPECT_EQ(m.Stock->Cards.CurrentPosition, c.Position);
    EXPECT_EQ(m.OriginalPuzzle->Cards->Count(), c.StartLayout);
    EXPECT_EQ(m.OriginalPuzzle->Stock->Cards.Count(), c.StartStock);
    if (c.Layout > 0) {
      EXPECT_FLOAT_EQ(m.Cards->At(0).RotationAngle, c.FirstAngle);
    }
  }
}

TEST_F(SaveTest, HostileFilesAreRefusedAndTheGameStaysAsItWas) {
  auto& m = Small();
  ASSERT_EQ(m.SaveGame(dir + "good"), 1);
  const std::string good = ReadAll(dir + "good.msave");
  const std::string frame = "Tarnwick Matching Savegame\r\n100\r\n20\r\n";
  const std::string start = "1\r\n-\r\n225,70,1,3,0,0.0\r\n230,70,1,3,0,0.0\r\n-\r\n60,300,1,1,1,0.0\r\n-\r\n";
  // Builds a file that is well formed except for the position or the card passed in, so a refusal
  // can only be due to that one value.
  auto current = [&](const std::string& position, const std::string& card) {
    return frame + start + position + "\r\n-\r\n225,70,1,3,0,0.0\r\n230,70,1,3,0,0.0\r\n-\r\n" + card + "\r\n";
  };
  // Both files start from the same valid opening with an empty stock at -1, and each added line is
  // an acceptable card by itself; only the quantity is wrong. overFull has to copy the opening
  // before the loops add to manyLines.
  std::string manyLines = frame + start + "-1\r\n-\r\n-\r\n", overFull = manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "9,9,1,1,1\n";
  for (int i = 0; i < 1001; ++i) overFull += "60,300,1,1,1,0.0\r\n";
  std::vector<testsupport::THostileSave> cases = {
      {"suit 5", current("1", "60,300,5,1,1,0.0")},
      {"suit 0", current("1", "60,300,0,0,1,0.0")},
      {"number 14", current("1", "60,300,1,14,1,0.0")},
      {"number 0", current("1", "60,300,1,0,1,0.0")},
      {"face-up flag 2", current("1", "60,300,1,1,2,0.0")},
      {"stock position past the list", current("2", "60,300,1,1,1,0.0")},
      {"stock position below -1", current("-2", "60,300,1,1,1,0.0")},
      {"an angle that is not finite", current("1", "60,300,1,1,1,1e60")},
      {"an angle far out", current("1", "60,300,1,1,1,1e30")},
      {"a coordinate beyond 100000", current("1", "200000,300,1,1,1,0.0")},
      {"a number past 32 bits", current("1", "60,300,1,99999999999,1,0.0")},
      {"a bad card in the starting block", frame + "1\r\n-\r\n225,70,4,13,0,0\r\n230,70,1,3,0,0\r\n-\r\n0,0,7,1,1,0\r\n-\r\n"},
      {"a file ending in the first block", frame + "1\r\n-\r\n225,70,1,3,0,0.0\r\n230,70,1,3,0,0.0\r\n-\r\n60,3"},
      {"a file ending after the first block", frame + start},
      {"a file ending in the second block's stock", frame + start + "1\r\n-\r\n225,70,1,3,0,0.0\r\n"},
      {"an empty stock at position 5", frame + start + "5\r\n-\r\n-\r\n60,300,1,1,1,0.0\r\n"},
      {"an empty stock at position 2147483647", frame + start + "2147483647\r\n-\r\n-\r\n60,300,1,1,1,0.0\r\n"},
      {"a table already won", frame + start + "-1\r\n-\r\n-\r\n"},
      {"a deal without a layout", frame + "-1\r\n-\r\n-\r\n-\r\n-1\r\n-\r\n-\r\n60,300,1,1,1,0.0\r\n"},
  };
  for (auto& c : testsupport::CommonHostileSaves(good, start, overFull, manyLines, "Tarnwick Tri Peaks Savegame", "?"))
    cases.push_back(std::move(c));
  // Makes the running game differ from the good file in score and undo list, so a refused load
  // that had already applied part of its data would show in State.
  m.AddUndo(-60);
  GamePlay.Score = 77;
  testsupport::ExpectHostileSavesRefused(
      m, cases, dir, "msave", [](const std::string& path) { return "Could not read file '" + path + "'"; },
      [this] { return State(); });
}

TEST_F(SaveTest, UnsafeNamesAndFailedWritesAreReportedAndKeepTheOldFile) {
  auto& m = Small();
  testsupport::ExpectUnsafeNamesAndFailedWritesKeepTheOldFile(m, dir, "msave");
  EXPECT_EQ(m.LastFileMessage(), "");
}

TEST_F(SaveTest, AGameSavedWhileAPairFliesLoadsAPositionTheSolverClears) {
  // Face-up layout Fours and Sixes; the stock's open place holds a Four.
  auto& m = Playing(Row({4, 6, 6, 9, 9, 4}), {9, 9, 4, 4});
  h.PressKey(kD);
  h.Tick(80);
  // The turn brings up the last stock card, index 3, in place 1 and leaves the pile at position 1.
  ASSERT_EQ(m.Stock->StockCard1->CardNumber, 4);
  GamePlay.Score = 100;
  // The two Sixes, then a layout Four with the open Four: the second pair's
  // snapshot lands the first, so the Fours are in the air when the game is saved.
  Pair(m.Cards->At(1), m.Cards->At(2));
  h.Tick();
  Pair(m.Cards->At(0), *m.Stock->StockCard1);
  h.Tick(5);
  ASSERT_EQ(m.Cards->At(0).IsMoving, 1);
  ASSERT_FALSE(m.Stock->MovingCards.IsEmpty());
  // Both are read before the save, because saving lands the flying pair and thereby changes the
  // points that wait.
  const int pending = GamePlay.ScoreAdder;
  const int counted = GamePlay.Score;
  ASSERT_EQ(m.SaveGame(dir + "flying"), 1);
  EXPECT_EQ(GamePlay.ScoreAdder, pending + 50) << "the flying pair's points wait, unsaved";
  // Six cards less the two Sixes and the layout Four leave 9, 9 and 4; the stock is left with the
  // same three numbers, so every card still has a partner.
  EXPECT_EQ(m.Cards->Count(), 3);
  EXPECT_TRUE(m.Stock->MovingCards.IsEmpty());
  EXPECT_EQ(Lines(ReadAll(dir + "flying.msave"))[2], std::to_string(counted));
  ASSERT_EQ(m.LoadGame(dir + "flying.msave"), 1);
  FinishDeal();
  EXPECT_EQ(m.Cards->Count(), 3);
  EXPECT_EQ(m.Stock->Cards.Count(), 3);
  EXPECT_EQ(TSolver(m).Solve(100000), TOutcome::Cleared);
}

TEST_F(SaveTest, ARecycleInTheAirIsSettledBeforeWriting) {
  auto& m = Playing(Row({1, 1}), {2, 3, 4, 5});
  for (int turn = 0; turn < 2; ++turn) {
    h.PressKey(kD);
    h.Tick(80);
  }
  // Four cards and two turns: 3, 1, -1. With the pile used up, the next press recycles instead of
  // turning.
  ASSERT_EQ(m.Stock->Cards.CurrentPosition, -1);
  h.PressKey(kD);
  // Ten ticks are well short of the 72 such a flight takes, so the save itself has to finish the
  // recycle.
  h.Tick(10);  // the blank cards fly home; their landing starts the settle
  ASSERT_TRUE(m.Stock->StockCard1 && m.Stock->StockCard1->IsMoving);
  ASSERT_EQ(m.SaveGame(dir + "recycle"), 1);
  EXPECT_EQ(m.Stock->Cards.CurrentPosition, 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.Stock->Cards.At(i).IsMoving, 0);
    // The cards must be at their fanned places at once, 215 to 230, not somewhere on the way
    // there.
    EXPECT_EQ(m.Stock->Cards.At(i).x, 230 - 5 * (3 - i));
  }
  EXPECT_FALSE(m.Stock->StockCard1);
  // Both blocks now show the pile as dealt: all four face down, fanned.
  const std::string text = ReadAll(dir + "recycle.msave");
  // The line break in front makes the 3 a whole line, the stock position, and not the end of a
  // longer number.
  const std::string pile = "\r\n3\r\n-\r\n215,70,1,2,0,0.00000000\r\n220,70,1,3,0,0.00000000\r\n";
  const size_t first = text.find(pile);
  ASSERT_NE(first, std::string::npos) << text;
  // Searching from first + 1 skips the match in the starting block, so this one must come from the
  // current position.
  EXPECT_NE(text.find(pile, first + 1), std::string::npos) << text;
}

TEST_F(SaveTest, AReshuffleAfterALoadDealsTheFilesLayoutWhateverItsFaceFlags) {
  auto& m = Small();
  // A chain of ten overlapping places in the starting block, every card face
  // down as a hand-edited file might have it, and the current block the same.
  std::string chain;
  // Every card is the same Five, lying face down. Neither the numbers nor the flags may carry over
  // into the reshuffle; only the places do.
  for (const TPlace& p : ChainPlaces(10)) chain += std::to_string(p.X) + "," + std::to_string(p.Y) + ",2,5,0,0.0\r\n";
  const std::string text =
      "Tarnwick Matching Savegame\r\n0\r\n0\r\n-1\r\n-\r\n-\r\n" + chain + "-\r\n-1\r\n-\r\n-\r\n" + chain;
  WriteAll(dir + "chain.msave", text);
  ASSERT_EQ(m.LoadGame(dir + "chain.msave"), 1);
  // Called with the deal that the load started still running.
  ASSERT_TRUE(m.Shuffle());
  EXPECT_EQ(m.Cards->Count(), 10);
  // The layout takes 10 cards of a 52-card deck and the other 42 form the stock, although the
  // file's stock was empty.
  EXPECT_EQ(m.Stock->Cards.Count(), 42);
  int faceUp = 0;
  // Opened is 0 or 1, so the sum counts the cards that lie face up.
  for (const auto& card : *m.Cards) faceUp += card->Opened;
  EXPECT_EQ(faceUp, 1) << "only the uncovered end of the chain";
  EXPECT_EQ(TSolver(m).Solve(100000), TOutcome::Cleared);
}

}  // namespace
}  // namespace matchingtest

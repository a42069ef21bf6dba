// Hints: what the search offers and in which order of kinds, the marks, the
// timing of a showing and its sounds.
#include <functional>

#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"

namespace klondiketest {
namespace {

class HintsTest : public ClearedTableTest {
 protected:
  // The hints the search finds, as "first>second" names.
  std::vector<std::string> Found() {
    mode->CreateHints();
    std::vector<std::string> names;
    for (const auto& hint : *mode->HintList) names.push_back(Name(*hint.FirstCard) + ">" + Name(*hint.SecondCard));
    return names;
  }
  std::string Name(const TCard& c) {
    for (size_t i = 0; i < 4; ++i)
      if (mode->Foundation[i].get() == &c) return "F" + std::to_string(i + 1);
    for (size_t i = 0; i < 7; ++i)
      if (mode->EmptyColumnCard[i].get() == &c) return "E" + std::to_string(i + 1);
    return c.ToString();
  }
  // Asks for a hint and runs until the search has been made.
  void ShowHint() {
    mode->ResetHintTimer(100);
    TickChecked(20);
  }
};

TEST_F(HintsTest, KindsRankFoundationThenTableauThenStock) {
  struct Case {
    const char* name;
    std::function<void(HintsTest&)> arrange;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a free Ace beats a tableau move",
       [](HintsTest& t) {
         t.Put(Col(0), Row(0), 1, 1);
         t.Put(Col(1), Row(0), 3, 9);
         t.Put(Col(2), Row(0), 1, 10);
       },
       {"H1>F1"}},
      {"only the lowest face-up card of a run moves: the eight could go on the nine of clubs",
       [](HintsTest& t) {
         t.Put(Col(0), Row(0), 2, 3, 0);
         t.Put(Col(0), Row(1), 3, 9);
         t.Put(Col(0), Row(2), 1, 8);
         t.Put(Col(1), Row(0), 1, 10);
         t.Put(Col(2), Row(0), 4, 9);
       },
       {"S9>H10", "C9>H10"}},
      {"a King on face-down cards goes to a free column, one at the bottom not",
       [](HintsTest& t) {
         t.Put(Col(0), Row(0), 2, 3, 0);
         t.Put(Col(0), Row(1), 3, 13);
         t.Put(Col(1), Row(0), 1, 13);
       },
       {"S13>E3"}},
      {"nothing on the tableau: a stock card deep in the pile",
       [](HintsTest& t) {
         t.Put(Col(0), Row(0), 2, 13);
         t.StockEntry(4, 12);
         t.StockEntry(3, 5);
         t.StockEntry(2, 9);
       },
       {"C12>D13"}},
      {"no move anywhere", [](HintsTest& t) { t.Put(Col(0), Row(0), 2, 13); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearTable();
    c.arrange(*this);
    Settle();
    for (auto& e : mode->EmptyColumnCard) e->HasCardsOnTop = 1;
    mode->EmptyColumnCard[2]->HasCardsOnTop = 0;  // one free column, the third
    EXPECT_EQ(Found(), c.expected);
  }
}

TEST_F(HintsTest, StockHintMarksTheCardItsTargetAndTheWasteCopy) {
  Put(Col(0), Row(0), 2, 2);
  Settle();
  StockEntry(3, 7);
  StockEntry(3, 1);  // the Ace of spades, turned onto the waste
  PressD();
  for (int i = 0; i < 80; ++i) TickChecked(1);
  ASSERT_EQ(mode->Stock->StockCardTop->ToString(), "S1");
  ShowHint();
  ASSERT_TRUE(mode->CurrentHint);
  EXPECT_EQ(mode->CurrentHint->FirstCard->ToString(), "S1");
  EXPECT_EQ(mode->CurrentHint->FirstCard->DoDrawHint, 1);
  EXPECT_EQ(mode->CurrentHint->SecondCard, mode->Foundation[0]);
  EXPECT_EQ(mode->Foundation[0]->DoDrawHint, 1);
  EXPECT_EQ(mode->Foundation[0]->HintNumber, 2);
  EXPECT_EQ(mode->Stock->StockCardTop->DoDrawHint, 1);
  EXPECT_EQ(mode->Stock->StockCardTop->HintNumber, 1);
}

TEST_F(HintsTest, ShowingTimesItsSearchOverlaysAndSounds) {
  Put(Col(0), Row(0), 1, 1);
  Settle();
  mode->ResetHintTimer(100);
  TickChecked(19);
  EXPECT_FALSE(mode->CurrentHint);
  EXPECT_TRUE(Played().empty());
  TickChecked(1);  // tick 20: the search, the first mark and "hint1"
  ASSERT_TRUE(mode->CurrentHint);
  EXPECT_EQ(mode->Cards.At(0).DoDrawHint, 1);
  EXPECT_EQ(Played(), std::vector<std::string>{"HINT1"});
  TickChecked(99);
  EXPECT_EQ(Played().size(), 1u);
  TickChecked(1);  // tick 120
  EXPECT_EQ(Played(), (std::vector<std::string>{"HINT1", "HINT2"}));
  TickChecked(899);
  EXPECT_EQ(mode->Cards.At(0).DoDrawHint, 1);
  TickChecked(1);  // tick 1020: all gone
  EXPECT_EQ(mode->Cards.At(0).DoDrawHint, 0);
  EXPECT_EQ(mode->Foundation[0]->DoDrawHint, 0);
  EXPECT_EQ(mode->HintAnimation, nullptr);
}

TEST_F(HintsTest, NoMoveNoMarkNoSound) {
  Put(Col(0), Row(0), 2, 13);
  Settle();
  ShowHint();
  TickChecked(200);
  EXPECT_FALSE(mode->CurrentHint);
  EXPECT_TRUE(Played().empty());
}

TEST_F(HintsTest, AMoveEndsAShowingAndASecondPressRestartsIt) {
  Put(Col(0), Row(0), 1, 1);
  Put(Col(1), Row(0), 2, 1);
  Settle();
  // The pick goes through the generator: the second of the two Aces.
  mode->Random = [](int lo, int hi) {
    EXPECT_EQ(lo, 0);
    return hi;
  };
  ShowHint();
  ASSERT_TRUE(mode->CurrentHint);
  EXPECT_EQ(mode->CurrentHint->FirstCard->ToString(), "D1");
  // A second press starts over: no marks until its own delay has passed.
  mode->Random = [](int lo, int) { return lo; };
  mode->ResetHintTimer(100);
  EXPECT_EQ(mode->Cards.At(1).DoDrawHint, 0);
  TickChecked(20);
  EXPECT_EQ(mode->CurrentHint->FirstCard->ToString(), "H1");
  EXPECT_EQ(mode->Cards.At(0).DoDrawHint, 1);
  h.Sounds.ClearPlayed();
  DoubleClick(Col(1), Row(0));  // a move: the showing ends at once
  EXPECT_EQ(mode->HintAnimation, nullptr);
  EXPECT_EQ(mode->Cards.At(0).DoDrawHint, 0);
  TickChecked(200);
  EXPECT_EQ(std::count(Played().begin(), Played().end(), "HINT2"), 0);
}

TEST_F(HintsTest, HintEndsWhenItsCardsLeaveTheTable) {
  Put(Col(0), Row(0), 1, 1);
  Settle();
  ShowHint();
  ASSERT_TRUE(mode->CurrentHint);
  mode->AddUndo(-20);  // what a move does first
  mode->Undo();
  EXPECT_FALSE(mode->CurrentHint) << "undo replaced the table";
  ShowHint();
  ASSERT_TRUE(mode->CurrentHint);
  mode->Reset();
  EXPECT_FALSE(mode->CurrentHint);
  FinishDeal();
  ShowHint();
  mode->Shuffle();
  EXPECT_FALSE(mode->CurrentHint);
}

}  // namespace
}  // namespace klondiketest

// The player's moves in Matching: picking and pairing free cards and their
// flights, pairs with the stock's open cards, the hints and the bonus chain,
// driven by scripted clicks and keys on the card table's harness.
#include <algorithm>
#include <set>

#include "core/game.h"
#include "graphics/victoryparticles.h"
#include "platform/io/random.h"
#include "tests/matching/matching_fixture.h"

namespace matchingtest {
namespace {

using Names = std::vector<std::string>;

int Pending() { return GamePlay.Score + GamePlay.ScoreAdder; }

// ---- Selection and pairing ----

// No undo snapshot holds a pair in flight: a second pair made while the first
// flies lands the first, so the undo of the second costs exactly its sixty and
// the first pair neither comes back nor counts twice.
TEST_F(MatchingPlayTest, AnUndoAfterAQuickSecondPairCostsExactlyItsPenalty) {
  auto& mode = Playing(Row({5, 5, 7, 7, 9}));
  const auto card = [&](int i) { return mode.Cards->ValueAtIndex(i); };
  const auto a = card(0), b = card(1), x = card(2), y = card(3);
  Pair(*a, *b);
  h.Tick(10);
  ASSERT_TRUE(a->IsMoving) << "the first pair is in the air";
  Pair(*x, *y);
  h.Tick(400);
  ASSERT_EQ(GamePlay.ScoreAdder, 0);
  ASSERT_EQ(GamePlay.Score, 100);
  ASSERT_EQ(mode.Cards->Count(), 1);
  mode.Undo();
  h.Tick(400);
  EXPECT_EQ(GamePlay.Score, 100 - 60);
  EXPECT_EQ(mode.ScorePoints, -60) << "the pop-up shows the penalty";
  EXPECT_EQ(mode.Cards->Count(), 3) << "the second pair is back, the first stays gone";
  for (const auto& c : *mode.Cards) EXPECT_NE(c->CardNumber, 5);
}

TEST_F(MatchingPlayTest, ClicksFollowTheSelectionTable) {
  // Card 0 lies under card 1; the others are free.
  auto& mode = Playing({{100, 300, 5}, {115, 300, 9}, {300, 300, 5}, {400, 300, 7}, {500, 300, 5}});
  const auto card = [&](int i) { return mode.Cards->ValueAtIndex(i); };
  ASSERT_EQ(card(0)->HasCardsOnTop, 1);
  const auto c0 = card(0), c2 = card(2), c3 = card(3), c4 = card(4);

  Click(300, 300);
  EXPECT_EQ(h.Sounds.Played(), Names({"BUTTONCLICK2"}));
  EXPECT_EQ(mode.MarkedCard1, c2);
  Click(300, 300);  // the marked card again: nothing
  EXPECT_EQ(h.Sounds.Played().size(), 1u);
  EXPECT_EQ(mode.MarkedCard1, c2);
  Click(400, 300);  // another rank: it becomes the only mark
  EXPECT_EQ(h.Sounds.Played(), Names({"BUTTONCLICK2", "BUTTONCLICK2"}));
  EXPECT_EQ(mode.MarkedCard1, c3);
  EXPECT_EQ(mode.MarkedCard2, nullptr);

  // A covered card selects nothing; a held button counts only on its first tick.
  Click(68, 300);
  EXPECT_EQ(mode.MarkedCard1, c3);
  h.MoveMouse(300, 300);
  h.PressLeft();
  h.Tick();
  h.MoveMouse(500, 300);  // held over the 5 that would pair
  h.Tick(3);
  h.ReleaseLeft();
  h.Tick();
  EXPECT_EQ(mode.MarkedCard1, c2);
  EXPECT_EQ(h.Sounds.Played().size(), 3u);
  EXPECT_FALSE(c4->IsMoving);

  h.Sounds.ClearPlayed();
  Press(500, 300);  // the pair: c2 first, c4 second
  EXPECT_EQ(h.Sounds.Played(), Names({"BUTTONCLICK3"}));
  EXPECT_EQ(mode.MarkedCard1, nullptr);
  EXPECT_EQ(mode.ShowHelpMessage, 0);
  ASSERT_TRUE(mode.UndoList && mode.UndoList->size() == 1u);
  const TMatchingUndo& entry = *mode.UndoList->back();
  EXPECT_EQ(entry.Cards->Count(), 5);
  EXPECT_FALSE(entry.Cards->At(2).IsMoving) << "the entry holds the position before the click";
  EXPECT_EQ(entry.ScorePoints, -60);
  EXPECT_EQ(c2->AnimationType, 1);
  EXPECT_EQ(c4->AnimationType, 2);
  EXPECT_TRUE(c2->IsMoving && c4->IsMoving);

  // A card in flight takes no clicks.
  Click(static_cast<int>(c4->x), static_cast<int>(c4->y));
  EXPECT_EQ(mode.MarkedCard1, nullptr);
  // The first card moves from the tick after the click (the walk had passed
  // it) and lands on its 101st tick of flight: 32-bit steps of 0.01 add up
  // to just under 1 after 100.
  h.Tick(101 - 2 - 1);
  EXPECT_EQ(Pending(), 0);
  EXPECT_TRUE(mode.Cards->Contains(c2.get()));
  h.Tick();
  EXPECT_EQ(Pending(), 50);
  EXPECT_FALSE(mode.Cards->Contains(c2.get()));
  EXPECT_FALSE(mode.Cards->Contains(c4.get()));
  EXPECT_EQ(mode.ScorePoints, 50);
  EXPECT_EQ(c0->Opened, 0) << "card 1 still lies on it";
}

TEST_F(MatchingPlayTest, OpenStockCardsPairWithTheLayoutAndWithEachOther) {
  auto& mode = Playing({{300, 300, 5}, {500, 300, 11}}, {8, 8, 2, 5, 6, 9});
  TMatchingStock& stock = *mode.Stock;
  for (int turn = 0; turn < 2; ++turn) {
    h.PressKey(68);
    h.Tick();
    h.ReleaseKey(68);
    h.Tick(70);
  }
  ASSERT_EQ(stock.Cards.CurrentPosition, 1);
  ASSERT_EQ(stock.StockCard1->CardNumber, 5);
  ASSERT_EQ(stock.StockCard2->CardNumber, 2);

  // A layout card with open place 1: the 6 turned before comes back there.
  Pair(mode.Cards->At(0), *stock.StockCard1);
  EXPECT_EQ(stock.StockCard1->CardNumber, 6);
  EXPECT_EQ(stock.StockCard1->x, 330);
  EXPECT_EQ(stock.StockCard2->CardNumber, 2);
  h.Tick(110);

  // The last two pile cards are both 8s: they pair with each other, and the
  // turned cards refill both places.
  h.PressKey(68);
  h.Tick();
  h.ReleaseKey(68);
  h.Tick(70);
  ASSERT_EQ(stock.Cards.CurrentPosition, -1);
  h.Sounds.ClearPlayed();
  const int before = Pending();
  Pair(*stock.StockCard1, *stock.StockCard2);
  EXPECT_EQ(h.Sounds.Played(), Names({"BUTTONCLICK2", "BUTTONCLICK3"}));
  ASSERT_EQ(stock.MovingCards.Count(), 2);
  EXPECT_EQ(stock.MovingCards.At(0).AnimationType, 1);
  EXPECT_EQ(stock.StockCard1->CardNumber, 2);
  EXPECT_EQ(stock.StockCard2->CardNumber, 6);
  EXPECT_EQ(stock.Cards.Count(), 3);
  h.Tick(101);
  EXPECT_EQ(stock.MovingCards.Count(), 0);
  EXPECT_EQ(Pending(), before + 50);
}

TEST_F(MatchingPlayTest, MouseOverGoesToTheLastFaceUpCardUnderThePointer) {
  auto& mode = Playing({{300, 300, 4}, {320, 300, 6}, {500, 300, 3}});
  mode.Cards->At(0).Opened = 1;  // face up though covered
  h.MoveMouse(310, 300);
  h.Tick();
  EXPECT_EQ(mode.LastPlayingCardMouseOverPosition, 1);
  h.MoveMouse(700, 500);
  h.Tick();
  EXPECT_EQ(mode.LastPlayingCardMouseOverPosition, -1);
}

// ---- Hints ----

class HintTest : public MatchingPlayTest {
 protected:
  // The hint list as (first, second) layout indices; -1 for a stock card.
  std::vector<std::pair<int, int>> Listed() {
    std::vector<std::pair<int, int>> out;
    for (const auto& hint : *mode_->HintList)
      out.emplace_back(mode_->Cards->IndexOf(hint->FirstCard.get()), mode_->Cards->IndexOf(hint->SecondCard.get()));
    return out;
  }
};

TEST_F(HintTest, SoundsAndMarksFollowTheTimers) {
  auto& mode = Playing(Row({4, 9, 4}));
  mode.Script = {1};  // the second pair found: (0, 2)
  mode.ResetHintTimer(100);
  h.Tick(20);
  EXPECT_TRUE(h.Sounds.Played().empty());
  h.Tick();  // 100 ms
  EXPECT_EQ(h.Sounds.Played(), Names({"HINT1"}));
  EXPECT_EQ(mode.Cards->At(0).DoDrawHint, 1);
  EXPECT_EQ(mode.Cards->At(0).HintNumber, 1);
  EXPECT_EQ(mode.Cards->At(2).HintNumber, 2);
  h.Tick(99);
  EXPECT_EQ(h.Sounds.Played().size(), 1u);
  h.Tick();  // 600 ms
  EXPECT_EQ(h.Sounds.Played(), Names({"HINT1", "HINT2"}));
  h.Tick(1020 - 121);
  EXPECT_EQ(mode.Cards->At(0).DoDrawHint, 1);
  h.Tick();  // 5100 ms
  EXPECT_EQ(mode.Cards->At(0).DoDrawHint, 0);
  EXPECT_EQ(mode.Cards->At(2).DoDrawHint, 0);
  EXPECT_EQ(mode.HintAnimation, nullptr);
}

TEST_F(HintTest, FreeCardsOfOneRankAreListedAsTheSearchFindsThem) {
  struct Case {
    std::vector<int> Numbers;
    std::vector<std::pair<int, int>> Want;
  } cases[] = {
      {{4, 4}, {{1, 0}, {0, 1}}},
      {{4, 4, 4}, {{1, 0}, {0, 1}, {0, 2}}},
      {{4, 9, 2}, {}},
  };
  for (const Case& c : cases) {
    Playing(Row(c.Numbers));
    mode_->CreateHints();
    EXPECT_EQ(Listed(), c.Want);
  }
}

TEST_F(HintTest, TheStockIsSearchedOnlyWhenNothingElsePairs) {
  // The layout pair (0, 1) is all the list holds, though the stock has 4s.
  Playing(Row({4, 4, 9}), {4, 2, 4});
  mode_->CreateHints();
  EXPECT_EQ(mode_->HintList->size(), 2u);

  // Without one, each free card gets a random stock card of its rank.
  auto& mode = Playing(Row({4, 9}), {4, 2, 4, 7});
  std::set<const TCard*> partners;
  for (int seed = 1; seed <= 30; ++seed) {
    plat::SeedRnd(seed);
    mode.CreateHints();
    ASSERT_EQ(mode.HintList->size(), 1u);
    const TMatchingHint& hint = *mode.HintList->front();
    EXPECT_EQ(hint.SecondCard.get(), &mode.Cards->At(0));
    EXPECT_EQ(hint.FirstCard->CardNumber, 4);
    partners.insert(hint.FirstCard.get());
  }
  EXPECT_EQ(partners.size(), 2u) << "both stock 4s are offered";
}

TEST_F(HintTest, AnOpenStockCardLikeAHintedCardIsMarkedToo) {
  // Two decks: the open 5 of spades is the twin of layout card 1.
  auto& mode = Playing({{300, 300, 5, 1}, {400, 300, 5, 3}}, {9, 5});
  mode.Stock->Cards.At(1).CardSuit = 3;
  h.PressKey(68);
  h.Tick();
  h.ReleaseKey(68);
  h.Tick(70);
  const auto open5 = mode.Stock->StockCard1;
  ASSERT_EQ(open5->CardNumber, 5);
  mode.CreateHints();
  // (open, 0), (1, 0), (open, 1), (0, 1): choose (0, 1).
  ASSERT_EQ(mode.HintList->size(), 4u);
  mode.Script = {3};
  mode.ResetHintTimer(100);
  h.Tick(21);
  EXPECT_EQ(mode.Cards->At(1).HintNumber, 2);
  EXPECT_EQ(open5->DoDrawHint, 1);
  EXPECT_EQ(open5->HintNumber, 1);
}

TEST_F(HintTest, NoPairMarksNothingAndShowsNoMovesLeft) {
  auto& mode = Playing(Row({3, 9}));
  mode.ResetHintTimer(100);
  h.Tick(1100);
  EXPECT_TRUE(h.Sounds.Played().empty());
  ASSERT_TRUE(mode.HintList);
  EXPECT_TRUE(mode.HintList->empty());
  EXPECT_EQ(mode.CurrentHint, nullptr);
  for (const auto& card : *mode.Cards) EXPECT_EQ(card->DoDrawHint, 0);
}

TEST_F(HintTest, NothingHappensWhilePaused) {
  auto& mode = Playing(Row({4, 4}));
  mode.ResetHintTimer(100);
  Game->Paused = 1;
  h.Tick(200);
  EXPECT_FALSE(mode.HintList);
  EXPECT_TRUE(h.Sounds.Played().empty());
  Game->Paused = 0;
  h.Tick();
  EXPECT_EQ(mode.Cards->At(0).DoDrawHint, 1) << "shown late, its fade-in sound passed";
  EXPECT_EQ(h.Sounds.Played(), Names({"HINT2"}));
}

TEST_F(HintTest, APairEndsAHintAtOnce) {
  auto& mode = Playing(Row({4, 4, 7, 7}));
  mode.Script = {0};
  mode.ResetHintTimer(100);
  h.Tick(30);
  ASSERT_EQ(mode.Cards->At(1).DoDrawHint, 1);
  Pair(mode.Cards->At(2), mode.Cards->At(3));
  EXPECT_EQ(mode.Cards->At(0).DoDrawHint, 0);
  EXPECT_EQ(mode.Cards->At(1).DoDrawHint, 0);
  EXPECT_EQ(mode.HintAnimation, nullptr);
  h.Tick(200);
  EXPECT_EQ(std::count(h.Sounds.Played().begin(), h.Sounds.Played().end(), "HINT2"), 0);
}

TEST_F(HintTest, TheBlankCardsOfARecycleAreNeverAHint) {
  auto& mode = Playing(Row({4, 9}), {3, 6});
  h.PressKey(68);
  h.Tick();
  h.ReleaseKey(68);
  h.Tick(70);
  h.PressKey(68);
  h.Tick();
  h.ReleaseKey(68);
  ASSERT_TRUE(mode.Stock->StockCard1 && mode.Stock->StockCard1->CardNumber == 0);
  ASSERT_TRUE(mode.Stock->StockCard2 && mode.Stock->StockCard2->CardNumber == 0);
  mode.CreateHints();
  EXPECT_TRUE(mode.HintList->empty()) << "so No Moves Left shows at once";
}

TEST_F(HintTest, MarksOfCardsSinceGoneAreHandledSafely) {
  // Run under the sanitizers: a hint's cards leave the table by a landing, an
  // undo, a restart and a reshuffle, and every later hint step is safe.
  auto& mode = Playing(Row({4, 4, 7, 7, 2, 2}));
  const auto hintThenTick = [&](int ticks) {
    mode.ResetHintTimer(100);
    h.Tick(ticks);
  };
  hintThenTick(30);
  Pair(mode.Cards->At(0), mode.Cards->At(1));  // ends the hint; its cards fly
  hintThenTick(30);                           // a new hint names the flying cards or others
  h.Tick(120);                                // they land while marked
  hintThenTick(30);
  mode.Undo();
  hintThenTick(1100);
  mode.Reset();
  while (mode.DealAnimationFinished == 0) h.Tick();
  hintThenTick(30);
  ASSERT_TRUE(mode.Shuffle());
  while (mode.DealAnimationFinished == 0) h.Tick();
  hintThenTick(1100);
  for (const auto& card : *mode.Cards) EXPECT_EQ(card->DoDrawHint, 0);
}

// ---- The bonus chain ----

class BonusTest : public MatchingPlayTest {
 protected:
  // n pairs, one after another as fast as clicks allow (4 ticks a pair).
  TScriptedMatching& Chain(int n, int extraPairs = 0) {
    std::vector<int> numbers;
    for (int i = 0; i < n + extraPairs; ++i) numbers.insert(numbers.end(), {i % 13 + 1, i % 13 + 1});
    auto& mode = Playing(Row(numbers, 200));
    for (int i = 0; i < n; ++i) {
      // Pick the first two still resting cards.
      std::vector<std::shared_ptr<TCard>> still;
      for (const auto& c : *mode.Cards)
        if (!c->IsMoving) still.push_back(c);
      Pair(*still[0], *still[1]);
      h.Tick();
    }
    return mode;
  }
};

TEST_F(BonusTest, TheWindowIsEightHundredTicksWithTheMatchTick) {
  for (const int gap : {799, 800}) {
    h.Tick();  // lets go of the last press
    auto& mode = Playing(Row({1, 1, 2, 2}));
    const auto third = mode.Cards->ValueAtIndex(2), fourth = mode.Cards->ValueAtIndex(3);
    Pair(mode.Cards->At(0), mode.Cards->At(1));
    EXPECT_EQ(mode.BonusCounter, 1);
    h.Tick(gap - 3);
    Pair(*third, *fourth);
    EXPECT_EQ(mode.BonusCounter, gap == 799 ? 2 : 1) << gap;
  }
}

TEST_F(BonusTest, TheThirdPairsTokenCreditsFiftyOnItsHundredAndThirtyFourthTick) {
  auto& mode = Playing(Row({1, 1, 2, 2, 3, 3}));
  // Taken before the pairs: a pair made lands the one before it.
  const std::vector<std::shared_ptr<TCard>> cards(mode.Cards->begin(), mode.Cards->end());
  Pair(*cards[0], *cards[1]);
  h.Tick();
  Pair(*cards[2], *cards[3]);
  h.Tick();
  EXPECT_TRUE(mode.BonusList.empty());
  Pair(*cards[4], *cards[5]);  // tick 1
  ASSERT_EQ(mode.BonusList.size(), 1u);
  EXPECT_EQ(mode.BonusCounter, 3);
  h.Tick(132);
  EXPECT_EQ(std::count(h.Sounds.Played().begin(), h.Sounds.Played().end(), "BONUS"), 0);
  const int before = Pending();
  h.Tick();  // tick 134
  EXPECT_EQ(Pending(), before + 50);
  EXPECT_EQ(std::count(h.Sounds.Played().begin(), h.Sounds.Played().end(), "BONUS"), 1);
}

TEST_F(BonusTest, AClosedChainShowsItsTotalAndALongOneItsFireworks) {
  struct Case {
    int Pairs, Total;
    bool Applause;
  } cases[] = {{2, 0, false}, {3, 50, false}, {7, 250, false}, {8, 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pairs);
    h.Sounds.ClearPlayed();
    GamePlay.ShowVictoryParticles = 0;
    VictoryParticles.reset();
    auto& mode = Chain(c.Pairs, 1);  // one pair left: the layout is not emptied
    mode.BonusTotalPoints = 0;
    h.Tick(800);
    EXPECT_EQ(mode.BonusCounter, 0);
    EXPECT_EQ(mode.BonusTotalPoints, c.Total);
    EXPECT_EQ(mode.BonusEndAnimation != nullptr, c.Total > 0);
    const auto& played = h.Sounds.Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "APPLAUSE2"), c.Applause ? 1 : 0);
    EXPECT_EQ(GamePlay.ShowVictoryParticles, c.Applause ? 1 : 0);
    EXPECT_EQ(VictoryParticles != nullptr, c.Applause);
    if (!c.Applause) continue;
    h.Tick(400);  // the display's second phase
    EXPECT_EQ(GamePlay.ShowVictoryParticles, 0);
  }
}

TEST_F(BonusTest, UndoingTheFourthPairShowsAHundredAndCostsAHundredAndTen) {
  auto& mode = Chain(4, 1);
  const int adder = GamePlay.ScoreAdder;
  mode.Undo();
  EXPECT_EQ(GamePlay.ScoreAdder - adder, -110);
  EXPECT_EQ(mode.ScorePoints, -60);
  EXPECT_EQ(mode.BonusTotalPoints, 100);
  EXPECT_TRUE(mode.BonusEndAnimation);
  EXPECT_EQ(mode.BonusCounter, 0);
}

TEST_F(BonusTest, TheGameEndsAfterEveryTokenAndTheResultDisplay) {
  auto& mode = Chain(3);
  h.OnFrame = [] { GamePlay.Draw(); };
  int tick = 0, arrived = -1, left = -1, finished = -1;
  for (; tick < 3000 && finished < 0; ++tick) {
    h.Tick();
    if (tick % 3 == 0) h.Frame();  // about 60 frames a second
    if (arrived < 0 && !mode.BonusList.empty() && mode.BonusList.front()->done) arrived = tick;
    if (left < 0 && arrived >= 0 && mode.BonusList.empty()) left = tick;
    if (mode.IsGameFinished() && GamePlay.ScoreAdder == 0) finished = tick;
    if (left < 0) {
      EXPECT_EQ(mode.IsGameFinished(), 0);
    }
  }
  ASSERT_GE(arrived, 0);
  ASSERT_GE(left, 0);
  ASSERT_GE(finished, 0);
  EXPECT_TRUE(mode.Cards->IsEmpty());
  EXPECT_LE(left - arrived, 200) << "the shipped effect runs out within about a second";
  EXPECT_GE(finished - left, 700) << "then the 3.5 s result display";
  EXPECT_LE(finished - left, 702);
}

TEST_F(BonusTest, ARestartDuringAFlightStillGetsTheTokensFifty) {
  auto& mode = Chain(3, 1);
  h.Tick(100);  // the pairs have landed; the token flies on
  ASSERT_EQ(mode.BonusList.size(), 1u);
  ASSERT_EQ(mode.BonusList.front()->done, 0);
  const int pending = GamePlay.ScoreAdder;  // the restart zeroes the score, not what is pending
  mode.Reset();
  EXPECT_EQ(mode.BonusCounter, 0);
  h.Tick(2000);
  EXPECT_EQ(GamePlay.Score, pending + 50);
}

}  // namespace
}  // namespace matchingtest

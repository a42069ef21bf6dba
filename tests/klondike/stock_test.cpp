// The stock and the waste: turning, recycling, the waste top's display copy
// and what the stock place shows.
#include "core/keys.h"
#include "platform/window/events.h"
#include "table/cardimages.h"
#include "table/gameplay.h"
#include "tests/klondike/klondike_fixture.h"

namespace klondiketest {
namespace {

class StockTest : public KlondikeTest {
 protected:
  void SetUp() override {
    KlondikeTest::SetUp();
    if (!IsSkipped()) FinishDeal();
  }
  TStock& stock() { return *mode->Stock; }
  int CP() { return stock().Cards.CurrentPosition; }
  // Ticks until the stock and waste are at rest; the number of ticks taken.
  int TicksToRest() {
    int n = 0;
    while (stock().AnyFlight() && n < 500) {
      TickChecked(1);
      ++n;
    }
    return n;
  }
};

TEST_F(StockTest, ClickOrDTurnsOneCardThatLandsOnTick67) {
  EXPECT_EQ(stock().Cards.Count(), 24);
  EXPECT_EQ(CP(), 23);
  EXPECT_EQ(stock().StockCardTop, nullptr);
  const std::string topValue = stock().Cards.At(23).ToString();
  h.Sounds.ClearPlayed();

  h.MoveMouse(230, 70);
  TickChecked(1);
  h.PressLeft();
  TickChecked(1);  // the click: the flight starts and moves once
  ASSERT_TRUE(stock().Cards.At(23).IsMoving);
  EXPECT_EQ(Played(), std::vector<std::string>{"SWISH"});
  // The rest of the fan closed up at once: the new top on the stock place.
  EXPECT_FLOAT_EQ(stock().Cards.At(22).x, 230);
  h.ReleaseLeft();
  TickChecked(1);
  // A second click while it flies does nothing.
  h.PressLeft();
  TickChecked(1);
  h.ReleaseLeft();
  // The flight moves from the tick after the click and lands on the 67th.
  EXPECT_EQ(2 + TicksToRest(), 67);
  EXPECT_EQ(CP(), 22);
  ASSERT_NE(stock().StockCardTop, nullptr);
  EXPECT_EQ(stock().StockCardTop->ToString(), topValue);
  EXPECT_FLOAT_EQ(stock().StockCardTop->x, 330);
  EXPECT_EQ(stock().StockCardTop->Opened, 1);
  EXPECT_EQ(Played(), std::vector<std::string>{"SWISH"});

  // D turns the next one the same way.
  PressD();
  EXPECT_EQ(TicksToRest(), 67);
  EXPECT_EQ(CP(), 21);
}

// Clicks on the stock as the window gives them, through the event queue and
// the game's drain of it: however late a release comes while the table acts
// on its press (the turned card in flight, or landed), or if it never reaches
// the queue, the button is let go of and the next click turns the next card.
TEST_F(StockTest, EveryClickTurnsACardWheneverItsReleaseComes) {
  enum class TRelease { WithThePress, InFlight, AfterTheLanding, LostInFlight };
  const auto tick = [this](int n) {
    for (int i = 0; i < n; ++i) {
      Game->DoPeekEvent();
      TickChecked(1);
    }
  };
  const auto post = [](int id) {
    plat::TEvent ev;
    ev.id = id;
    ev.data = 1;
    ev.x = 230;
    ev.y = 70;
    plat::PostEvent(ev);
  };
  const auto release = [&](bool lost) {
    post(plat::EVENT_MOUSEUP);
    plat::TEvent taken;
    if (lost) {
      ASSERT_TRUE(plat::TakeQueuedEvent(taken));
    }
  };
  h.MoveMouse(230, 70);
  tick(1);
  for (TRelease when : {TRelease::WithThePress, TRelease::InFlight, TRelease::AfterTheLanding,
                        TRelease::LostInFlight, TRelease::WithThePress}) {
    SCOPED_TRACE(static_cast<int>(when));
    const int before = CP();
    post(plat::EVENT_MOUSEDOWN);
    if (when == TRelease::WithThePress) release(false);
    tick(1);
    ASSERT_TRUE(stock().Cards.At(before).IsMoving) << "the press turned no card";
    tick(10);
    if (when == TRelease::InFlight || when == TRelease::LostInFlight) release(when == TRelease::LostInFlight);
    for (int n = 0; stock().AnyFlight() && n < 500; ++n) tick(1);
    EXPECT_EQ(CP(), before - 1);
    if (when == TRelease::AfterTheLanding) {
      EXPECT_EQ(Game->Mouse.b1, 1);
      release(false);
    }
    tick(2);
    EXPECT_EQ(Game->Mouse.b1, 0);
  }
  EXPECT_EQ(CP(), 18);
}

TEST_F(StockTest, DeeperFanStripsDoNothing) {
  // The top card covers x 194 to 266; left of it only the deeper strips show.
  for (int x : {90, 150, 185, 192}) Click(x, 70);
  EXPECT_EQ(CP(), 23);
  EXPECT_FALSE(stock().AnyFlight());
}

TEST_F(StockTest, ThreeTurnsLeaveTwentyWithTheWasteTopEntry21) {
  for (int i = 0; i < 3; ++i) {
    PressD();
    TicksToRest();
  }
  EXPECT_EQ(CP(), 20);
  EXPECT_EQ(stock().StockCardTop->ToString(), stock().Cards.At(21).ToString());
  // Beneath the waste top while it is away: entry CP + 2.
  EXPECT_EQ(stock().GetPreviousStockCard(), stock().Cards.ValueAtIndex(22));
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
  EXPECT_FALSE(mode->UndoList.has_value());
}

TEST_F(StockTest, PreviousStockCardInItsFourCases) {
  ClearTable();
  EXPECT_EQ(stock().GetPreviousStockCard(), nullptr) << "no card";
  auto a = StockEntry(1, 5);
  EXPECT_EQ(stock().GetPreviousStockCard(), nullptr) << "one card";
  auto b = StockEntry(2, 6);
  auto c = StockEntry(3, 7);
  stock().Cards.CurrentPosition = -1;
  EXPECT_EQ(stock().GetPreviousStockCard(), b) << "stock empty: entry 1";
  stock().Cards.CurrentPosition = 0;
  EXPECT_EQ(stock().GetPreviousStockCard(), c) << "entry CP + 2";
  stock().Cards.CurrentPosition = 1;
  EXPECT_EQ(stock().GetPreviousStockCard(), nullptr) << "no entry CP + 2";
}

TEST_F(StockTest, LastTurnShowsTheEmptyPlaceThenRecycleKeepsTheOrder) {
  std::vector<std::string> firstPass;
  for (int i = 0; i < 23; ++i) {
    PressD();
    TicksToRest();
    firstPass.push_back(stock().StockCardTop->ToString());
  }
  ASSERT_EQ(CP(), 0);
  PressD();
  TickChecked(5);
  h.Frame();
  // The empty-stock place is drawn beneath the card leaving.
  const auto empties = h.Drawn(CardStockEmptyImage.get());
  ASSERT_EQ(empties.size(), 1u);
  TicksToRest();
  firstPass.push_back(stock().StockCardTop->ToString());
  EXPECT_EQ(CP(), -1);
  h.MoveMouse(230, 70);
  TickChecked(1);
  h.Frame();
  EXPECT_EQ(h.Drawn(CardMOImage.get()).size(), 1u) << "the empty place lights up under the pointer";

  // The recycle: the waste flies back and lands on tick 72.
  h.Sounds.ClearPlayed();
  Click(230, 70);
  EXPECT_EQ(Played(), std::vector<std::string>{"SWISH"});
  int ticks = 1;  // the release tick after the click moved it once
  while (stock().StockCardTop && ticks < 500) {
    TickChecked(1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 72) << "lands on the 72nd tick after the click";
  EXPECT_EQ(CP(), 23);
  TicksToRest();  // the fan opens
  for (int i = 0; i < 24; ++i) {
    PressD();
    TicksToRest();
    EXPECT_EQ(stock().StockCardTop->ToString(), firstPass[static_cast<size_t>(i)]) << "turn " << i;
  }
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
  EXPECT_FALSE(mode->UndoList.has_value());
}

TEST_F(StockTest, PlayingTheLastWasteCardTurnsTheStockTopAtOnce) {
  ClearTable();
  StockEntry(3, 9);
  StockEntry(1, 1);  // the top
  PressD();
  TicksToRest();
  ASSERT_EQ(stock().StockCardTop->ToString(), "H1");
  h.Sounds.ClearPlayed();
  DoubleClick(330, 70);
  while (stock().AnyFlight() || mode->IsDraggingCardsMoving) TickChecked(1);
  EXPECT_EQ(mode->Foundation[0]->CardNumber, 1);
  ASSERT_NE(stock().StockCardTop, nullptr);
  EXPECT_EQ(stock().StockCardTop->ToString(), "S9");
  EXPECT_EQ(CP(), -1);
  EXPECT_EQ(std::count(Played().begin(), Played().end(), "SWISH"), 0) << "no turn flight, no sound";
}

TEST_F(StockTest, NothingLeftShowsTheRefusedPictureAndIgnoresInput) {
  ClearTable();
  h.Frame();
  EXPECT_EQ(h.Drawn(CardDeniedImage.get()).size(), 1u);
  h.Sounds.ClearPlayed();
  Click(230, 70);
  PressD();
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(stock().StockCardTop, nullptr);
}

}  // namespace
}  // namespace klondiketest

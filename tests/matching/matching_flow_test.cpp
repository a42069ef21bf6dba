// The game flow: starting a level, the deal animation's timing, restarts,
// undo, the score count-up, the finished test and the registration.
#include <unistd.h>

#include <filesystem>

#include "graphics/imagebank.h"

#include "table/gameplay.h"
#include "table/layoutdealtest.h"
#include "tests/matching/matching_fixture.h"

namespace matchingtest {
namespace {

namespace fs = std::filesystem;

class FlowTest : public MatchingTest {
 protected:
  void TearDown() override {
    MatchingTest::TearDown();
    fs::remove_all(dir_);
    TGamePlay::RegisterGameMode(3, nullptr);
    SetLayoutDealTest(nullptr);
  }
  // A layout file of these places (centres relative to the table offset).
  std::string WriteLayout(const std::vector<TPlace>& places) {
    fs::create_directories(dir_);
    TCardList pile;
    for (const TPlace& p : places) pile.AddNew(p.X, p.Y, nullptr, 1, 1, 0, p.Angle);
    const std::string path = (dir_ / ("l" + std::to_string(files_++) + ".layout")).string();
    EXPECT_TRUE(pile.SaveCards(path, 0, 0).has_value());
    return path;
  }
  TGameModeMatching& Started(const std::vector<TPlace>& places) {
    auto& mode = StartMode();
    EXPECT_TRUE(mode.Init(WriteLayout(places), 0));
    return mode;
  }
  // Ticks until the deal animation has ended.
  int TicksOfDeal(TGameModeMatching& mode) {
    int n = 0;
    while (mode.DealAnimationFinished == 0 && n < 100000) {
      h.Tick();
      ++n;
    }
    return n;
  }

  fs::path dir_ = fs::temp_directory_path() / ("tarnwick-matching-" + std::to_string(::getpid()));
  int files_ = 0;
};

TEST_F(FlowTest, TheDealTakesTwentyFiveTicksACardOrFifteenAboveADeck) {
  // Rows of nine overlapping a little, so that 54 cards stay on the table.
  auto rows = [](int count) {
    std::vector<TPlace> places;
    for (int i = 0; i < count; ++i) places.push_back({50 + 80 * (i % 9), 70 + 80 * (i / 9), 0});
    return places;
  };
  struct Case {
    int Cards, TicksPerCard;
  } cases[] = {{2, 25}, {54, 15}};  // a layout without cards is refused
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cards);
    auto& mode = Started(rows(c.Cards));
    EXPECT_EQ(states.disableButtons, 1);
    EXPECT_EQ(states.stateBuildingLevel, 1);
    if (c.Cards > 0) {
      const TCard& first = mode.Cards->At(0);
      const float endX = first.x;
      h.Tick();
      EXPECT_TRUE(first.IsMoving);
      EXPECT_NE(first.x, endX) << "the take-off tick already moves the card";
      h.Tick(c.TicksPerCard - 2);
      EXPECT_TRUE(first.IsMoving);
      h.Tick();
      EXPECT_FALSE(first.IsMoving);
      EXPECT_EQ(first.x, endX);
      EXPECT_EQ(mode.DealNumber, 0);
    }
    // Each later card takes off the tick after a landing; the deal ends the
    // tick after the last landing (at once for an empty layout).
    const int rest = TicksOfDeal(mode);
    EXPECT_EQ(rest, c.Cards == 0 ? 1 : (c.Cards - 1) * c.TicksPerCard + 1);
    EXPECT_EQ(states.disableButtons, 0);
    EXPECT_EQ(states.stateBuildingLevel, 0);
    ASSERT_GT(mode.Stock->Cards.Count(), 0);
    EXPECT_EQ(mode.Stock->Cards.At(0).AnimationType, 8) << "the stock settles once the deal is over";
    EXPECT_TRUE(mode.Stock->Cards.At(0).IsMoving);
  }
}

struct TDealtPosition {
  std::vector<std::string> Layout, Stock;
  std::vector<float> StockX;
  int P = 0;
  bool operator==(const TDealtPosition&) const = default;
};

TDealtPosition Position(const TGameModeMatching& mode) {
  TDealtPosition p;
  for (const auto& c : *mode.Cards) p.Layout.push_back(c->ToString() + (c->Opened ? "+" : "-"));
  for (const auto& c : mode.Stock->Cards) {
    p.Stock.push_back(c->ToString());
    p.StockX.push_back(c->Bezier ? c->Bezier->dx : c->x);
  }
  p.P = mode.Stock->Cards.CurrentPosition;
  return p;
}

TEST_F(FlowTest, RestartDealsTheSameCardsAgainEveryTime) {
  auto& mode = Started(ScatteredPlaces(20, 5));
  TicksOfDeal(mode);
  h.Tick(80);
  const TDealtPosition dealt = Position(mode);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Play around: a card leaves the layout, the stock turns, points pend.
    mode.Cards->At(0).Kill();
    mode.Stock->Cards.CurrentPosition -= 2;
    GamePlay.Score = 70;
    mode.ShowHelpMessage = 0;
    mode.Reset();
    EXPECT_EQ(mode.Cards->Count(), 20);
    EXPECT_EQ(mode.DoingDealAnimation, 1);
    EXPECT_EQ(mode.ShowHelpMessage, 1);
    EXPECT_EQ(GamePlay.Score, 0);
    TicksOfDeal(mode);
    h.Tick(80);
    EXPECT_EQ(Position(mode), dealt);
  }
}

TEST_F(FlowTest, UndoPutsTheTableBackAndCharges) {
  auto& mode = Started(GridPlaces(6));
  TicksOfDeal(mode);
  h.Tick(80);
  const int stockCount = mode.Stock->Cards.Count();
  struct Case {
    int Bonus, Charge;
  } cases[] = {{0, -60}, {1, -110}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Charge);
    const TDealtPosition before = Position(mode);
    mode.AddUndo(TGameModeMatching::UndoPoints);
    mode.UndoList->back()->BonusMatch = c.Bonus;  // a bonus match, as the pairing will record it
    // The match: two layout cards leave, a stock card with them; a mark stays.
    mode.Cards->At(0).Kill();
    mode.Cards->At(0).Kill();
    mode.Stock->Cards.Remove(mode.Stock->Cards.Last().get());
    mode.Stock->Cards.CurrentPosition = stockCount - 4;
    mode.MarkedCard1 = mode.Cards->ValueAtIndex(0);
    GamePlay.ScoreAdder = 0;
    mode.Undo();
    EXPECT_EQ(Position(mode), before);
    EXPECT_EQ(GamePlay.ScoreAdder, c.Charge);
    EXPECT_EQ(mode.ScorePoints, -60);
    EXPECT_FALSE(mode.MarkedCard1);
    EXPECT_EQ(mode.Stock->GameMode, &mode);
    const int P = mode.Stock->Cards.CurrentPosition;
    EXPECT_EQ(mode.Stock->StockCard1, mode.Stock->Cards.ValueAtIndex(P + 1));
    EXPECT_EQ(mode.Stock->StockCard2, mode.Stock->Cards.ValueAtIndex(P + 2));
  }
  // Turned cards above P come back in the open places, P + 1 in the first.
  mode.AddUndo(TGameModeMatching::UndoPoints);
  mode.UndoList->back()->Stock->Cards.CurrentPosition = stockCount - 3;
  mode.Undo();
  ASSERT_TRUE(mode.Stock->StockCard1 && mode.Stock->StockCard2);
  EXPECT_EQ(mode.Stock->StockCard1->Position, stockCount - 2);
  EXPECT_EQ(mode.Stock->StockCard1->x, 330);
  EXPECT_EQ(mode.Stock->StockCard2->Position, stockCount - 1);
  EXPECT_EQ(mode.Stock->StockCard2->x, 420);
  GamePlay.ScoreAdder = 0;
  mode.Undo();  // nothing left to take back
  EXPECT_EQ(GamePlay.ScoreAdder, 0);
}

TEST_F(FlowTest, PointsBelowZeroAreLostAndAnEmptyLayoutWins) {
  auto& mode = Started(GridPlaces(4));
  TicksOfDeal(mode);
  GamePlay.Score = 20;
  GamePlay.ScoreAdder = -60;
  h.Tick(100);
  EXPECT_EQ(GamePlay.Score, 0);
  EXPECT_EQ(GamePlay.ScoreAdder, 0);

  EXPECT_EQ(mode.IsGameFinished(), 0);
  while (!mode.Cards->IsEmpty()) mode.Cards->At(0).Kill();
  ASSERT_GT(mode.Stock->Cards.Count(), 0);
  EXPECT_EQ(mode.IsGameFinished(), 1);
  EXPECT_EQ(mode.IsGameFinished(), 1) << "the answer stays";
}

TEST_F(FlowTest, TheEntryRegistersTheModeAndTheEditorsDealTest) {
  TCardList chain, grid;
  for (const TPlace& p : ChainPlaces(52)) chain.AddNew(p.X, p.Y, images.Find("cardback1"), 1, 1, 0, 0);
  for (const TPlace& p : GridPlaces(10)) grid.AddNew(p.X, p.Y, images.Find("cardback1"), 1, 1, 0, 0);
  EXPECT_TRUE(LayoutCanBeDealt(chain)) << "nothing installed: every layout passes";
  RegisterMatchingMode();
  GamePlay.Init(3, 4);
  EXPECT_NE(dynamic_cast<TGameModeMatching*>(GamePlay.GameMode.get()), nullptr);
  EXPECT_EQ(GamePlay.GameMode->CardBackground, 4);
  EXPECT_FALSE(LayoutCanBeDealt(chain));
  EXPECT_TRUE(LayoutCanBeDealt(grid));
  EXPECT_EQ(grid.At(0).CardNumber, 1) << "the edited layout itself is not changed";
}

}  // namespace
}  // namespace matchingtest

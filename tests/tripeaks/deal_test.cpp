// The deal: what a new game holds, the play-out test, the deals refused and
// what a refused reshuffle leaves alone, and every accepted deal won by a
// solver of the tests' own.
#include <algorithm>
#include <array>
#include <bitset>
#include <fstream>
#include <map>
#include <unordered_set>

#include "common/errors.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "tests/support/test_display.h"
#include "tests/tripeaks/tripeaks_fixture.h"
#include "tools/datakit/image_io.h"

namespace tripeakstest {
namespace {

// Counts the cards by suit and number over layout and stock together. The waste slot is not added,
// since it is empty on a fresh deal and a turned stock card stays in Stock->Cards anyway. A full
// single deck gives 52 keys of 1, a double deck 52 keys of 2.
std::map<std::pair<int, int>, int> ValueCounts(const TGameModeTripeaks& m) {
  std::map<std::pair<int, int>, int> counts;
  for (const auto& c : *m.Cards) ++counts[{c->CardSuit, c->CardNumber}];
  for (const auto& c : *m.Stock->Cards) ++counts[{c->CardSuit, c->CardNumber}];
  return counts;
}

// The 52 cards less the 28 of the layout leave 24 in the stock.
TEST_F(TripeaksTest, AOneDeckLevelLeavesTwentyFourStockCardsFannedAndTheWasteEmpty) {
  TGameModeTripeaks& m = StartFile(StandardLayout(1));
  ASSERT_EQ(m.Cards->Count(), 28);
  const TCardList& stock = *m.Stock->Cards;
  ASSERT_EQ(stock.Count(), 24);
  // CurrentPosition is the index of the next card to turn, so a full stock of 24 starts at 23, its
  // last card.
  EXPECT_EQ(stock.CurrentPosition, 23);
  for (int i = 0; i < stock.Count(); ++i) {
    // The top card, index 23, stands at 230 and each card below it 5 px further left, so index 0
    // stands at 230 - 5 * 23 = 115.
    EXPECT_EQ(stock.At(i).x, 230 - 5 * (23 - i)) << i;
    EXPECT_EQ(stock.At(i).y, 70) << i;
    EXPECT_EQ(stock.At(i).Position, i);
  }
  EXPECT_EQ(stock.At(0).x, 115);
  EXPECT_FALSE(m.Stock->StockCard1) << "the waste slot stays empty until the first turn";
  EXPECT_FALSE(m.MarkedCard1);
  EXPECT_FALSE(m.UndoList);
  EXPECT_EQ(ValueCounts(m).size(), 52u) << "every card of the deck once";
  for (const auto& c : *m.Cards) EXPECT_EQ(c->Opened, c->HasCardsOnTop ? 0 : 1);

  // The starting position keeps a copy of the top stock card as its waste.
  ASSERT_TRUE(m.OriginalPuzzle);
  // The copy must be a separate card object of equal value: sharing the live one would let play
  // change the starting position. Its stock still counts that card as unturned, with
  // CurrentPosition 23, and has no link to a mode.
  const TTripeaksStock& start = *m.OriginalPuzzle->Stock;
  ASSERT_TRUE(start.StockCard1);
  EXPECT_NE(start.StockCard1.get(), stock.ValueAtIndex(23).get());
  EXPECT_EQ(start.StockCard1->CardNumber, stock.At(23).CardNumber);
  EXPECT_EQ(start.StockCard1->CardSuit, stock.At(23).CardSuit);
  EXPECT_EQ(start.StockCard1->x, 230);
  EXPECT_EQ(start.StockCard1->y, 70);
  EXPECT_EQ(start.Cards->CurrentPosition, 23);
  EXPECT_EQ(start.GameMode, nullptr);

  // Start returns while the deal is still flying, so the level counts as being built and the
  // buttons are off. Tests that need a table at rest call SettleDeal first.
  EXPECT_EQ(m.DoingDealAnimation, 1);
  EXPECT_EQ(states.stateBuildingLevel, 1);
  EXPECT_EQ(states.disableButtons, 1);
  EXPECT_GE(m.LastSolvabilityTests(), 1);
}

TEST_F(TripeaksTest, APlayersLayoutGoneGivesNoDealWhileAReadableOneDeals) {
  GamePlay.Init(4, 1);
  const std::string gone = "/nonexistent-tarnwick-folder/Mine.layout";
  // The second argument 1 marks a player's own layout. The path and the custom flag are kept even
  // though nothing was dealt.
  EXPECT_FALSE(Mode().Init(gone, 1));
  EXPECT_EQ(Mode().Cards->Count(), 0);
  EXPECT_EQ(GamePlay.CurrentLevel, gone);
  EXPECT_EQ(GamePlay.IsCustomLevel, 1);
  plat::SeedRnd(1);
  // The same mode object must still be usable after the failed load, so GamePlay.Init is not
  // called again in between.
  EXPECT_TRUE(Mode().Init(StandardLayout(1), 1));
  EXPECT_GT(Mode().Cards->Count(), 0);
}

// A player's layout is refused when damaged and the game goes on; the same
// file shipped ends the game. A last line without its line end is damaged
// only in a shipped file, which the generator always ends.
TEST_F(TripeaksTest, DamagedLayoutsAreRefusedAsAPlayersAndFatalAsShipped) {
  const std::string dir = testsupport::MakeTempDir("tripeaks-damaged") + "/";
  // Each file starts with a valid header and one good card at (40, 60), so whatever is refused is
  // due to the line passed in.
  auto write = [&dir](const std::string& name, const std::string& cards) {
    std::ofstream(dir + name, std::ios::binary) << "Tarnwick Card Layout\r\n40,60,0.00000000\r\n" << cards;
    return dir + name;
  };
  const std::string unended = write("unended.layout", "114,60,0.00000000");
  const std::string offTable = write("offtable.layout", "-26,60,0.00000000\r\n");
  // 1.14e2 is 114, the same x as in the unended file, so it is the notation that gets this line
  // refused and not the place.
  const std::string exponent = write("exponent.layout", "1.14e2,60,0.00000000\r\n");
  const int graphical = ccGraphicalErrors;
  // This flag is global, so it is cleared for the loads that throw and put back before the last
  // load.
  ccGraphicalErrors = 0;
  for (const std::string& path : {offTable, exponent}) {
    SCOPED_TRACE(path);
    GamePlay.Init(4, 1);
    EXPECT_FALSE(Mode().Init(path, 1));
    EXPECT_EQ(Mode().Cards->Count(), 0);
    // A new GamePlay.Init before the second load keeps the shipped case from starting on what the
    // refused load left behind.
    GamePlay.Init(4, 1);
    EXPECT_THROW(Mode().Init(path, 0), TRunTimeError);
  }
  GamePlay.Init(4, 1);
  EXPECT_THROW(Mode().Init(unended, 0), TRunTimeError);
  ccGraphicalErrors = graphical;
  GamePlay.Init(4, 1);
  plat::SeedRnd(1);
  EXPECT_TRUE(Mode().Init(unended, 1));
  // Two cards: the good one at (40, 60) and the one on the line without an end.
  EXPECT_EQ(Mode().Cards->Count(), 2);
}

TEST_F(TripeaksTest, FiftyThreeCardsDealTwoDecksWithEveryValueTwice) {
  // Loose cards, eleven a row, five rows: as many as the table holds.
  std::vector<TPlace> places;
  // Card 10 ends the first row at x = 35 + 73 * 10 = 765, and card 52 falls in the fifth row at
  // (619, 472).
  for (int i = 0; i < 53; ++i) places.push_back({35 + 73 * (i % 11), 60 + 103 * (i / 11)});
  TGameModeTripeaks& m = Start(places);
  // 53 cards are more than one deck holds, so two decks are dealt: 104 - 53 leaves 51 in the
  // stock, with index 50 on top.
  EXPECT_EQ(m.GetTotalNumberOfCards(), 104);
  EXPECT_EQ(m.Stock->Cards->Count(), 51);
  EXPECT_EQ(m.Stock->Cards->CurrentPosition, 50);
  const auto counts = ValueCounts(m);
  EXPECT_EQ(counts.size(), 52u);
  for (const auto& [value, n] : counts) EXPECT_EQ(n, 2) << value.first << "/" << value.second;
}

// A one-card layout whose 5 can only be played on the stock's bottom card.
TEST_F(TripeaksTest, ThePlayOutNeverTurnsTheBottomStockCardAndChangesNothing) {
  TGameModeTripeaks& m = Start(LooseCards(1));
  SettleDeal();
  TCardList& stock = *m.Stock->Cards;
  // 51 cards were left for the stock, indices 0 to 50. Settling the deal turned index 50, so 49 is
  // the next.
  ASSERT_EQ(stock.CurrentPosition, 49);
  m.Cards->At(0).CardNumber = 5;
  // Kings do not fit the 5, and the loop also reaches the waste card, which is still in this list.
  // The 4 put at index 0 is then the one card that could take the 5.
  for (const auto& c : stock) c->CardNumber = 13;
  stock.At(0).CardNumber = 4;
  // Set beforehand to show that the play-out hands this pointer back as it found it; it is
  // compared again after the winning run.
  m.MarkedCard2 = m.Cards->ValueAtIndex(0);
  const std::string before = Describe(m);
  EXPECT_EQ(m.SolveLevel(), 0) << "winnable only with the bottom card";
  EXPECT_EQ(Describe(m), before);

  // Index 1 is the lowest card a play-out may turn; a 6 there takes the 5, so the level becomes
  // winnable.
  stock.At(1).CardNumber = 6;
  const std::string before2 = Describe(m);
  EXPECT_EQ(m.SolveLevel(), 1);
  EXPECT_EQ(Describe(m), before2);
  EXPECT_EQ(m.MarkedCard2, m.Cards->ValueAtIndex(0));

  // Two stock cards: only the top one is ever turned.
  while (stock.Count() > 2) stock.Remove(&stock.At(stock.Count() - 1));
  stock.CurrentPosition = 1;
  stock.At(0).CardNumber = 4;
  stock.At(1).CardNumber = 13;
  EXPECT_EQ(m.SolveLevel(), 0);
  stock.At(1).CardNumber = 6;
  EXPECT_EQ(m.SolveLevel(), 1);
}

// A mode whose deck can be switched to all sevens, so that no play-out wins.
class TSevensMode : public TGameModeTripeaks {
 public:
  // Static, so the test can switch the deck without holding the mode that the factory makes. It
  // outlives a single game and has to be set back to false when the test is done.
  static inline bool AllSevens = false;
  std::array<int, 2> GetCardNumberAndSuitFromID(int id) const override {
    // A seven is neither one above nor one below another seven, so no layout card can be played on
    // the waste, whatever is turned.
    return AllSevens ? std::array<int, 2>{7, 1} : TGameModeTripeaks::GetCardNumberAndSuitFromID(id);
  }
};

TEST_F(TripeaksTest, ADealNoPlayOutWinsIsGivenUpAndAReshuffleKeepsTheGameInHand) {
  // Registered before Start, so that the mode made for number 4 is this one; with the switch off
  // it deals as usual.
  TGamePlay::RegisterGameMode(4, [] { return std::make_unique<TSevensMode>(); });
  TSevensMode::AllSevens = false;
  TGameModeTripeaks& m = Start(Pyramid({2, 3, 4}));
  SettleDeal();
  // Card 8 is the last of the pyramid's 2 + 3 + 4 cards, in the bottom row with nothing on it. An
  // Ace there fits the 2 on the waste, so the click is a legal play and gives the undo list its
  // first entry.
  m.Cards->At(8).CardNumber = 1;
  m.Cards->At(8).UpdateCardImage();
  m.MarkedCard1->CardNumber = 2;
  Click(m.Cards->At(8));
  ASSERT_TRUE(m.UndoList);
  const std::string before = Describe(m);

  TSevensMode::AllSevens = true;
  // Shuffle gives up after MaxSolvabilityTests play-outs, and must then leave the cards and the
  // undo step of the running game as they were.
  EXPECT_FALSE(m.Shuffle());
  EXPECT_EQ(m.LastSolvabilityTests(), TGameModeTripeaks::MaxSolvabilityTests);
  EXPECT_EQ(Describe(m), before);
  EXPECT_EQ(m.UndoList->size(), 1u);

  // A new level that never deals stays undealt.
  GamePlay.Init(4, 1);
  // Here there is no earlier deal to keep: the places are loaded, but the cards stay without a
  // number and the stock empty.
  EXPECT_FALSE(GamePlay.GameMode->Init(WriteLayout(LooseCards(20)), 0));
  for (const auto& c : *Mode().Cards) EXPECT_EQ(c->CardNumber, 0);
  EXPECT_TRUE(Mode().Stock->Cards->IsEmpty());
  TSevensMode::AllSevens = false;
}

TEST_F(TripeaksTest, AReshuffleBringsBackThePlayedCardsAndDealsAgain) {
  TGameModeTripeaks& m = Start(Pyramid({2, 3, 4}));
  SettleDeal();
  m.Cards->At(8).CardNumber = 1;
  m.MarkedCard1->CardNumber = 2;
  Click(m.Cards->At(8));
  // A played card stays in Cards until its flight to the waste has ended, so the count drops from
  // 9 to 8 some ticks after the click.
  TickUntil([&] { return m.Cards->Count() == 8; });
  ASSERT_EQ(m.Cards->Count(), 8);
  EXPECT_TRUE(m.Shuffle());
  EXPECT_EQ(m.Cards->Count(), 9);
  // 52 - 9 = 43: the played card is back in the layout and the whole deck is dealt anew.
  EXPECT_EQ(m.Stock->Cards->Count(), 43);
  EXPECT_FALSE(m.UndoList);
  EXPECT_FALSE(m.Stock->StockCard1);
  // The starting position's stock has a null GameMode, so the stock in play must be seen to point
  // at its mode after a reshuffle.
  EXPECT_EQ(m.Stock->GameMode, &m);
  EXPECT_EQ(ValueCounts(m).size(), 52u);
}

// ---- A solver of the tests' own ----

// Which cards of a dealt layout lie on which, from the card picture's alpha:
// upright cards at whole-pixel centres overlap where both are solid.
class TCoverMap {
 public:
  explicit TCoverMap(const TCardList& layout) {
    datakit::RgbaImage art;
    EXPECT_TRUE(datakit::ReadPng(testsupport::BuildDir() + "/data/graphics/cardback1.png", art));
    w_ = art.width;
    h_ = art.height;
    // Four bytes a pixel with alpha last; half opaque or more counts as solid.
    for (int i = 0; i < w_ * h_; ++i) solid_.push_back(art.pixels[static_cast<size_t>(i) * 4 + 3] >= 128);
    const int n = layout.Count();
    above_.assign(static_cast<size_t>(n), {});
    // A later card in the list lies above an earlier one, so pairs are tested with j > i and bit j
    // is set in the entry of i. The bitset limits a layout to 128 cards.
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (Touch(static_cast<int>(layout.At(j).x - layout.At(i).x), static_cast<int>(layout.At(j).y - layout.At(i).y)))
          above_[static_cast<size_t>(i)].set(static_cast<size_t>(j));
  }
  const std::bitset<128>& Above(int i) const { return above_[static_cast<size_t>(i)]; }

 private:
  // Points outside the picture count as empty, and the bounds are tested before the index is
  // formed.
  bool Solid(int u, int v) const { return u >= 0 && v >= 0 && u < w_ && v < h_ && solid_[static_cast<size_t>(v * w_ + u)]; }
  // Pixel (u, v) of the lower card is pixel (u - dx, v - dy) of the upper. With the upper card 20
  // px to the right, column 30 of the lower meets its column 10.
  bool Touch(int dx, int dy) const {
    for (int v = 0; v < h_; ++v)
      for (int u = 0; u < w_; ++u)
        if (Solid(u, v) && Solid(u - dx, v - dy)) return true;
    return false;
  }
  int w_ = 0, h_ = 0;
  std::vector<bool> solid_;
  std::vector<std::bitset<128>> above_;
};

// Depth-first search over (cards removed, next stock card, waste rank), with
// the lost positions remembered; the bottom stock card is never turned.
class TSolver {
 public:
  // The cover map is held by reference and must outlive the solver. The layout numbers must be in
  // the card order the map was built from, since one index serves both.
  TSolver(const TCoverMap& covers, std::vector<int> layout, std::vector<int> stock)
      : covers_(covers), layout_(std::move(layout)), stock_(std::move(stock)) {}

  bool Wins() {
    const int top = static_cast<int>(stock_.size()) - 1;
    // With a single card the top is also the bottom, which is never turned, so there is no waste
    // to start from.
    if (top < 1) return false;
    // The top card is the first waste. Of 24 cards, index 23 is the waste and 22 the next to turn.
    return Search({}, top - 1, stock_[static_cast<size_t>(top)]);
  }

 private:
  struct TKey {
    std::bitset<128> Removed;
    int Next = 0, Waste = 0;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      // A waste rank is at most 13, below 16, so different pairs of next card and rank give
      // different sums: next 22 and waste 5 give 357.
      return std::hash<std::bitset<128>>()(k.Removed) * 31 + static_cast<size_t>(k.Next * 16 + k.Waste);
    }
  };
  static bool OneApart(int a, int b) {
    // Ranks form a ring of 13, so King and Ace are neighbours: 13 - 1 gives 12, and 1 - 13 gives 1
    // once the negative remainder is lifted by 13. Equal ranks give 0.
    const int d = ((a - b) % 13 + 13) % 13;
    return d == 1 || d == 12;
  }
  // Each step removes a card or lowers next, so the search ends.
  bool Search(const std::bitset<128>& removed, int next, int waste) {
    const int n = static_cast<int>(layout_.size());
    if (static_cast<int>(removed.count()) == n) return true;
    TKey key{removed, next, waste};
    if (lost_.count(key)) return false;
    for (int i = n - 1; i >= 0; --i) {  // the cards lying on top first
      // A card is blocked while any card above it has not been removed.
      if (removed[static_cast<size_t>(i)] || (covers_.Above(i) & ~removed).any()) continue;
      if (!OneApart(waste, layout_[static_cast<size_t>(i)])) continue;
      std::bitset<128> after = removed;
      after.set(static_cast<size_t>(i));
      if (Search(after, next, layout_[static_cast<size_t>(i)])) return true;
    }
    // Index 0 is excluded to match the rule of the game's own play-out; otherwise the solver could
    // win deals that SolveLevel calls lost.
    if (next >= 1 && Search(removed, next - 1, stock_[static_cast<size_t>(next)])) return true;
    // Reached when no play and no turn from here wins, so the position can be skipped if another
    // order of plays leads to it.
    lost_.insert(key);
    return false;
  }

  const TCoverMap& covers_;
  std::vector<int> layout_, stock_;
  std::unordered_set<TKey, THash> lost_;
};

TEST_F(TripeaksTest, EveryAcceptedDealIsWonByAnIndependentSolver) {
  constexpr int kDeals = 1000, kLevels = 32;
  int solved = 0;
  for (int level = 1; level <= kLevels; ++level) {
    TGameModeTripeaks& m = StartFile(StandardLayout(level), level);
    // Built once per level: a reshuffle deals new values onto the same places in the same order.
    const TCoverMap covers(*m.Cards);
    // Level 1 takes deals 0, 32, 64 and so on, level 2 takes 1, 33, 65. Levels 1 to 8 get 32 deals
    // and the other 24 get 31, 1000 in total.
    for (int deal = level - 1; deal < kDeals; deal += kLevels) {
      // Each deal has its own seed, such as 10024 for deal 1, so the number in a failure message
      // leads back to the seed.
      plat::SeedRnd(10007 * deal + 17);
      ASSERT_TRUE(m.Shuffle()) << "level " << level << " deal " << deal;
      std::vector<int> layout, stock;
      for (const auto& c : *m.Cards) layout.push_back(c->CardNumber);
      for (const auto& c : *m.Stock->Cards) stock.push_back(c->CardNumber);
      TSolver solver(covers, layout, stock);
      EXPECT_TRUE(solver.Wins()) << "level " << level << " deal " << deal;
      ++solved;
    }
  }
  EXPECT_EQ(solved, kDeals);
}

}  // namespace
}  // namespace tripeakstest

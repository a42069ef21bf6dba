// Saving and resuming a Klondike game (".ksave"): the starting position of
// the deal and the current position, through the saved-game codec.
#include <algorithm>
#include <set>

#include "common/gameclock.h"
#include "common/testreport.h"
#include "graphics/imagebank.h"
#include "modes/klondike/flight.h"
#include "modes/klondike/klondike.h"
#include "platform/io/clock.h"
#include "platform/io/files.h"
#include "table/gameplay.h"
#include "table/savedgame_codec.h"
#include "table/savedgame_files.h"
#include "ui/gametext.h"

namespace klondike {

std::string GameTextOf(const std::string& key) { return GameText ? GameText->FindString(key) : key; }

}  // namespace klondike

namespace {

TSavedCard SavedOf(const TCard& card) {
  return TSavedCard{klondike::Trunc(card.x), klondike::Trunc(card.y), card.CardSuit, card.CardNumber, card.Opened,
                    card.RotationAngle};
}

// The mode and its snapshots hold a table under the same names.
template <class Table>
TKlondikeSavedBlock BlockOf(const Table& table) {
  TKlondikeSavedBlock block;
  std::array<int32_t, 7> flags{};
  for (size_t i = 0; i < flags.size(); ++i)
    flags[i] = table.EmptyColumnCard[i] ? table.EmptyColumnCard[i]->HasCardsOnTop : 1;
  block.ColumnFlags = flags;
  for (size_t i = 0; i < 4; ++i)
    if (table.Foundation[i]) block.Foundations[i] = SavedOf(*table.Foundation[i]);
  if (table.Stock) {
    block.StockPosition = table.Stock->Cards.CurrentPosition;
    for (const auto& card : table.Stock->Cards) block.Stock.push_back(SavedOf(*card));
  }
  for (const auto& card : table.Cards) block.Tableau.push_back(SavedOf(*card));
  return block;
}

bool IsRealCard(const TSavedCard& c) { return c.CardSuit >= 1 && c.CardSuit <= 4 && c.CardNumber >= 1 && c.CardNumber <= 13; }
bool IsEmptyPlace(const TSavedCard& c) { return c.CardSuit == 0 && c.CardNumber == 0; }
bool IsFlag(int32_t v) { return v == 0 || v == 1; }

// A block the game can hold: real cards, each at most once (a foundation
// stands for its suit up to its top), at most 24 in the stock and 52 in all,
// a stock position that indexes the stock, flags of 0 or 1; the current
// position holds the whole deck and is not yet won. A starting position is
// dealt again by a reshuffle, so its tableau leaves the stock its values.
bool IsPlayable(const TKlondikeSavedBlock& block, bool first) {
  std::set<int> seen;
  auto take = [&seen](int suit, int number) { return seen.insert((suit - 1) * 13 + number - 1).second; };
  for (const auto& f : block.Foundations) {
    if (!f) continue;
    if (!IsFlag(f->Opened)) return false;
    if (IsEmptyPlace(*f)) continue;
    if (!IsRealCard(*f)) return false;
    for (int n = 1; n <= f->CardNumber; ++n)
      if (!take(f->CardSuit, n)) return false;
  }
  for (const auto* list : {&block.Stock, &block.Tableau})
    for (const TSavedCard& c : *list)
      if (!IsRealCard(c) || !IsFlag(c.Opened) || !take(c.CardSuit, c.CardNumber)) return false;
  if (block.Stock.size() > static_cast<size_t>(KLONDIKE_STOCK_CARDS)) return false;
  if (first && block.Tableau.size() > static_cast<size_t>(KLONDIKE_LAYOUT_CARDS)) return false;
  // The position must index the stock: an empty stock takes only -1.
  if (!IsStockPositionIn(block.StockPosition, block.Stock.size())) return false;
  if (block.ColumnFlags)
    for (int32_t flag : *block.ColumnFlags)
      if (!IsFlag(flag)) return false;
  if (first) return true;
  // The current position holds every card of the deck (a cut file has lost
  // some), and is not a game already won.
  if (seen.size() != 52) return false;
  return !(block.Stock.empty() && block.Tableau.empty());
}

}  // namespace

std::string TGameModeKlondike::CurrentPositionBlock() const { return WriteKlondikeBlock(BlockOf(*this), false); }

int TGameModeKlondike::SaveGame(const std::string& path) {
  const std::string file = path + ".ksave";
  lastFileMessage_.clear();
  // No card is written in mid-air: flights land first, as they would. Their
  // points wait in ScoreAdder, not in the file, like any pending points.
  LandAllFlights();
  TKlondikeSavedGame game;
  game.Elapsed = std::max<int32_t>(0, qmTimeSub(plat::MilliSecs(), TimeClock));
  game.Score = std::clamp(GamePlay.Score, 0, MaxLoadedScoreOrTime);
  if (OriginalPuzzle) game.First = BlockOf(*OriginalPuzzle);
  game.Second = BlockOf(*this);
  if (!plat::AtomicWriteFile(file, WriteKlondikeSave(game))) {
    lastFileMessage_ = klondike::GameTextOf("Could Not Create File") + file + "'";
    return 0;
  }
  TestReportSaved(file);
  return 1;
}

namespace {

void ApplyBlock(TGameModeKlondike& mode, const TKlondikeSavedBlock& block) {
  mode.Stock->Cards.CurrentPosition = block.StockPosition;
  if (block.ColumnFlags)
    for (size_t i = 0; i < 7; ++i) mode.EmptyColumnCard[i]->HasCardsOnTop = (*block.ColumnFlags)[i];
  for (size_t i = 0; i < 4; ++i) {
    if (!block.Foundations[i]) continue;
    const TSavedCard& s = *block.Foundations[i];
    TCard& f = *mode.Foundation[i];
    f.x = static_cast<float>(s.X);
    f.y = static_cast<float>(s.Y);
    f.CardSuit = s.CardSuit;
    f.CardNumber = s.CardNumber;
    f.Opened = s.Opened;
    f.RotationAngle = s.RotationAngle;
    f.UpdateCardImage();
    if (f.CardNumber != 0) f.CardType = CARD_FOUNDATION_RESERVED;
  }
  const auto back = images.Find("cardback1");
  for (const TSavedCard& s : block.Stock)
    mode.Stock->Cards.AddNew(s.X, s.Y, back, s.CardSuit, s.CardNumber, s.Opened, s.RotationAngle);
  for (const TSavedCard& s : block.Tableau)
    mode.Cards.AddNew(s.X, s.Y, back, s.CardSuit, s.CardNumber, s.Opened, s.RotationAngle);
}

}  // namespace

int TGameModeKlondike::LoadSaveGame(const std::string& path) {
  // The whole file is read and checked before the game is touched: a file
  // that is refused, unreadable or gone leaves the game as it was.
  lastFileMessage_ = klondike::GameTextOf("Could Not Read File") + path + "'";
  const std::optional<std::string> bytes = ReadSaveText(path);
  if (!bytes) return 0;
  const TSavedGameRead<TKlondikeSavedGame> read = ReadKlondikeSave(*bytes);
  if (!read.Ok || !IsLoadableFrame(read.Value.Elapsed, read.Value.Score) || !IsPlayable(read.Value.First, true) ||
      !IsPlayable(read.Value.Second, false))
    return 0;
  lastFileMessage_.clear();

  Clear();
  ApplyBlock(*this, read.Value.First);
  if (!OriginalPuzzle) OriginalPuzzle = std::make_unique<TSolitaireUndo>();
  OriginalPuzzle->SetFromCurrentValues(*this, 0);
  Clear();
  TimeClock = qmTimeSub(plat::MilliSecs(), read.Value.Elapsed);
  GamePlay.Score = read.Value.Score;
  ApplyBlock(*this, read.Value.Second);
  return 1;
}

int TGameModeKlondike::LoadGame(const std::string& path) {
  if (!LoadSaveGame(path)) return 0;
  Stock->StockCardTop.reset();
  if (const auto waste = Stock->Cards.ValueAtIndex(Stock->Cards.CurrentPosition + 1)) {
    Stock->StockCardTop = TCard::Create(images.Find("cardback1"), WASTE_X, WASTE_Y);
    Stock->StockCardTop->Opened = 1;
    Stock->StockCardTop->CardNumber = waste->CardNumber;
    Stock->StockCardTop->CardSuit = waste->CardSuit;
    Stock->StockCardTop->UpdateCardImage();
  }
  Cards.UpdateCardsOnTop();
  Cards.UpdatePosition();
  StartDealAnimation();
  CreateHints();
  AutoCompleteButton.reset();
  ResetHint();
  return 1;
}

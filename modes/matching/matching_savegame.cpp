// Saving and resuming a Matching game (".msave"): the deal as it stood when
// the level started and the current position, through the saved-game codec.
#include <algorithm>
#include <vector>

#include "common/gameclock.h"
#include "graphics/imagebank.h"
#include "modes/matching/gamemodematching.h"
#include "platform/io/clock.h"
#include "table/gameplay.h"
#include "table/savedgame_files.h"

namespace {

constexpr const char* kExtension = "msave";

TMatchingSavedBlock BlockOf(const TCardList* layout, const TMatchingStock* stock) {
  TMatchingSavedBlock block;
  block.StockPosition = -1;
  if (stock) {
    block.StockPosition = stock->Cards.CurrentPosition;
    block.Stock = SavedCardsOf(stock->Cards);
  }
  if (layout) block.Layout = SavedCardsOf(*layout);
  return block;
}

void ApplyBlock(TGameModeMatching& mode, const TMatchingSavedBlock& block) {
  TCardList& pile = mode.Stock->Cards;
  // An empty stock has no face-down pile, whatever the line said.
  pile.CurrentPosition = block.Stock.empty() ? -1 : block.StockPosition;
  AddSavedCards(pile, block.Stock);
  AddSavedCards(*mode.Cards, block.Layout);
}

template <class List>
std::vector<std::shared_ptr<TCard>> Snapshot(const List& list) {
  return std::vector<std::shared_ptr<TCard>>(list.begin(), list.end());
}

}  // namespace

int TGameModeMatching::LandAllFlights() {
  const bool dealing = DoingDealAnimation == 1 && DealAnimationFinished == 0;
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    if (Cards)
      for (const auto& card : Snapshot(*Cards)) {
        if (!card->IsMoving || (dealing && card->AnimationType == 0) || !Cards->Contains(card.get())) continue;
        any = true;
        SetFlightAtItsEnd(*card);
        ManageMovingCard(card);
      }
    if (Stock) {
      for (const auto& card : Snapshot(Stock->MovingCards)) {
        if (!card->IsMoving || !Stock->MovingCards.Contains(card.get())) continue;
        any = true;
        SetFlightAtItsEnd(*card);
        Stock->ManageMovingCard(card);
      }
      // The blank cards of a recycle fly home outside the list.
      for (const std::shared_ptr<TCard>& open : {Stock->StockCard1, Stock->StockCard2}) {
        if (!open || !open->IsMoving || Stock->Cards.Contains(open.get())) continue;
        any = true;
        SetFlightAtItsEnd(*open);
        Stock->ManageMovingCard(open);
      }
      for (const auto& card : Snapshot(Stock->Cards)) {
        if (!card->IsMoving || !Stock->Cards.Contains(card.get())) continue;
        any = true;
        SetFlightAtItsEnd(*card);
        Stock->ManageMovingCard(card);
      }
    }
    if (!any) break;
  }
  return 0;
}

int TGameModeMatching::SaveGame(const std::string& path) {
  // A pair landed first has its points waiting in ScoreAdder, which no file
  // holds.
  return WriteGameFile(path, kExtension, [this] {
    const TMatchingUndo* deal = OriginalPuzzle.get();
    TMatchingSavedBlock now = BlockOf(Cards.get(), Stock.get());
    TMatchingSavedBlock first = deal ? BlockOf(deal->Cards.get(), deal->Stock.get()) : now;
    return WriteMatchingSave(SavedGameNow(std::move(first), std::move(now)));
  });
}

int TGameModeMatching::LoadSaveGame(const std::string& path) {
  // The whole file is read and checked before the game is touched: a file
  // that is refused, unreadable or gone leaves the game as it was.
  lastFileMessage_ = "Could not read file '" + path + "'";
  const std::optional<std::string> bytes = ReadSaveText(path);
  if (!bytes) return 0;
  const TSavedGameRead<TMatchingSavedGame> read = ReadMatchingSave(*bytes);
  if (!IsLoadableSave(read)) return 0;
  lastFileMessage_.clear();

  Clear();
  Stock->GameMode = this;
  ApplyBlock(*this, read.Value.First);
  OriginalPuzzle = std::make_unique<TMatchingUndo>();
  OriginalPuzzle->SetFromCurrentValues(*this, 0, 0);
  Clear();
  Stock->GameMode = this;
  TakeSavedFrame(read.Value.Elapsed, read.Value.Score);
  ApplyBlock(*this, read.Value.Second);
  return 1;
}

int TGameModeMatching::LoadGame(const std::string& path) {
  if (!LoadSaveGame(path)) return 0;
  TCardList& pile = Stock->Cards;
  const int P = pile.CurrentPosition;
  Stock->StockCard1 = pile.ValueAtIndex(P + 1);
  Stock->StockCard2 = pile.ValueAtIndex(P + 2);
  for (const auto& [open, x] : {std::pair{Stock->StockCard1, TMatchingStock::Slot1X},
                                std::pair{Stock->StockCard2, TMatchingStock::Slot2X}}) {
    if (!open) continue;
    open->x = static_cast<float>(x);
    open->y = static_cast<float>(TMatchingStock::PileY);
  }
  // The face-up flags stay as the file has them.
  Cards->UpdateCardsOnTop();
  Cards->UpdatePosition();
  pile.UpdateLocation();
  pile.UpdatePosition();
  StartDealAnimation();
  ResetHint();
  CreateHints();
  return 1;
}

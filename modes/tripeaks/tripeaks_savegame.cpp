// Saving and resuming a Tri Peaks game (".tsave"): the deal as it stood when
// the level started and the current position, each with its waste card,
// through the saved-game codec.
#include <algorithm>
#include <vector>

#include "common/gameclock.h"
#include "graphics/imagebank.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "platform/io/clock.h"
#include "table/gameplay.h"
#include "table/savedgame_files.h"
#include "table/tabletext.h"

namespace {

constexpr const char* kExtension = "tsave";

TTripeaksSavedBlock BlockOf(const TCardList* layout, const TTripeaksStock* stock) {
  TTripeaksSavedBlock block;
  block.StockPosition = -1;
  if (stock && stock->Cards) {
    block.StockPosition = stock->Cards->CurrentPosition;
    block.Stock = SavedCardsOf(*stock->Cards);
  }
  if (stock && stock->StockCard1) {
    block.Waste = SavedCardOf(*stock->StockCard1);
    block.Waste->RotationAngle = 0;  // the waste card always lies straight
  }
  if (layout) block.Layout = SavedCardsOf(*layout);
  return block;
}

void ApplyBlock(TGameModeTripeaks& mode, const TTripeaksSavedBlock& block) {
  TCardList& pile = *mode.Stock->Cards;
  pile.CurrentPosition = block.Stock.empty() ? -1 : block.StockPosition;
  AddSavedCards(pile, block.Stock);
  if (block.Waste) {
    const auto back = images.Find("cardback1");
    // A card of no list, lying straight whatever its line said.
    const TSavedCard& s = *block.Waste;
    std::shared_ptr<TCard> waste = TCard::Create(back, static_cast<float>(s.X), static_cast<float>(s.Y));
    waste->CardSuit = s.CardSuit;
    waste->CardNumber = s.CardNumber;
    waste->Opened = s.Opened;
    waste->UpdateCardImage();
    mode.Stock->StockCard1 = std::move(waste);
  }
  AddSavedCards(*mode.Cards, block.Layout);
}

template <class List>
std::vector<std::shared_ptr<TCard>> Snapshot(const List& list) {
  return std::vector<std::shared_ptr<TCard>>(list.begin(), list.end());
}

}  // namespace

int TGameModeTripeaks::LandAllFlights() {
  // A landing may start another flight: the fan-out's first card turns the
  // top card onto the waste. The deal animation is left to run.
  const bool dealing = DoingDealAnimation == 1 && DealAnimationFinished == 0;
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    if (Cards)
      for (const auto& card : Snapshot(*Cards)) {
        if (!card->IsMoving || !card->Bezier || (dealing && card->AnimationType == DealFlight) ||
            !Cards->Contains(card.get()))
          continue;
        any = true;
        SetFlightAtItsEnd(*card);
        ManageMovingCard(card);
      }
    if (Stock && Stock->Cards) {
      bool stockFlies = false;
      for (const auto& card : *Stock->Cards)
        if (card->IsMoving && card->Bezier && card != Stock->StockCard1) {
          stockFlies = true;
          SetFlightAtItsEnd(*card);
        }
      if (stockFlies) {
        any = true;
        Stock->ManageCards();  // lands them in list order, closing the fan after the first turn
      }
      if (const std::shared_ptr<TCard> waste = Stock->StockCard1; waste && waste->IsMoving && waste->Bezier) {
        any = true;
        SetFlightAtItsEnd(*waste);
        Stock->ManageMovingCard(waste);
      }
    }
    if (!any) break;
  }
  return 0;
}

int TGameModeTripeaks::SaveGame(const std::string& path) {
  return WriteGameFile(path, kExtension, [this] {
    const TTripeaksUndo* deal = OriginalPuzzle.get();
    TTripeaksSavedBlock now = BlockOf(Cards.get(), Stock.get());
    TTripeaksSavedBlock first = deal ? BlockOf(deal->Cards.get(), deal->Stock.get()) : now;
    return WriteTripeaksSave(SavedGameNow(std::move(first), std::move(now)));
  });
}

int TGameModeTripeaks::LoadSaveGame(const std::string& path) {
  // The whole file is read and checked before the game is touched.
  lastFileMessage_ = TableText("Could Not Read File") + path + "'";
  const std::optional<std::string> bytes = ReadSaveText(path);
  if (!bytes) return 0;
  // A card line of five fields is a card lying straight.
  const TSavedGameRead<TTripeaksSavedGame> read = ReadTripeaksSave(*bytes, 5);
  if (!IsLoadableSave(read)) return 0;
  lastFileMessage_.clear();

  Clear();
  ApplyBlock(*this, read.Value.First);
  OriginalPuzzle = std::make_unique<TTripeaksUndo>();
  OriginalPuzzle->SetFromCurrentValues(*this, 0, 0);
  Clear();
  TakeSavedFrame(read.Value.Elapsed, read.Value.Score);
  ApplyBlock(*this, read.Value.Second);
  return 1;
}

int TGameModeTripeaks::LoadGame(const std::string& path) {
  if (!LoadSaveGame(path)) return 0;
  if (Stock->StockCard1) Stock->SetNewStockCard(Stock->StockCard1);  // at (330, 70)
  // The face-up flags stay as the file has them.
  UpdateCardsOnTop();
  Cards->UpdatePosition();
  Stock->Cards->UpdateLocation();
  Stock->Cards->UpdatePosition();
  MarkedCard1 = Stock->StockCard1;
  MarkedCard2.reset();
  // No deal animation: the position is on the table and playable at once
  // (one that was running when the file was loaded ends here).
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) states.StopBuildingLevel();
  DoingDealAnimation = 1;
  DealAnimationFinished = 1;
  ResetHint();
  CreateHints();
  return 1;
}

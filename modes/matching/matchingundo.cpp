/*
 * Copies the whole table into snapshots and puts them back, for the undo list and for the restart
 * of a deal. AddUndo stores the table before a pair changes it, and Undo pops the latest entry and
 * applies it. Undo then rebuilds what a snapshot does not carry, such as the mode link, the marks
 * and the hints, and takes back the points.
 */
#include "modes/matching/matchingundo.h"

#include "modes/matching/gamemodematching.h"

namespace {

std::unique_ptr<TCardList> CopyPile(const TCardList& pile) {
  auto copy = std::make_unique<TCardList>(pile.Clone());
  copy->CurrentPosition = pile.CurrentPosition;
  return copy;
}

}  // namespace

// ---- The snapshot ----

int TMatchingUndo::Clear() {
  ScorePoints = BonusMatch = 0;
  Cards.reset();
  Stock.reset();
  return 0;
}

int TMatchingUndo::SetFromCurrentValues(const TGameModeMatching& mode, int points, int bonus) {
  // Clearing first means that a table without a layout or stock leaves none here, not the one from
  // an earlier use.
  Clear();
  ScorePoints = points;
  BonusMatch = bonus;
  if (mode.Cards) Cards = CopyPile(*mode.Cards);
  if (mode.Stock) Stock = mode.Stock->Copy();
  return 0;
}

int TMatchingUndo::SetAsCurrentValues(TGameModeMatching& mode) const {
  mode.Cards = Cards ? CopyPile(*Cards) : std::make_unique<TCardList>();
  if (Stock) {
    mode.Stock = Stock->Copy();
  } else {
    // The mode gets a stock even from a snapshot without one; Clear gives it the placeholder card.
    mode.Stock = std::make_unique<TMatchingStock>();
    mode.Stock->Clear();
  }
  mode.Stock->GameMode = nullptr;
  return 0;
}

// ---- The mode's history ----

int TGameModeMatching::AddUndo(int points) {
  // No snapshot holds a card in flight: restored, a pair would land and
  // score again.
  LandAllFlights();
  auto entry = std::make_unique<TMatchingUndo>();
  if (!UndoList) UndoList.emplace();
  ResetHint();
  ResetCurrentHint();
  // The question comes before CheckMatchCards raises BonusCounter, so the answer belongs to the
  // match being made.
  entry->SetFromCurrentValues(*this, points, IsNextMatchBonus());
  UndoList->push_back(std::move(entry));
  return 0;
}

int TGameModeMatching::AddOriginalUndo() {
  ResetHint();
  ResetCurrentHint();
  OriginalPuzzle = std::make_unique<TMatchingUndo>();
  OriginalPuzzle->SetFromCurrentValues(*this, 0, 0);
  return 0;
}

int TGameModeMatching::ClearUndoes() {
  UndoList.reset();
  return 0;
}

int TGameModeMatching::Undo() {
  if (!UndoList || UndoList->empty()) return 0;
  const std::unique_ptr<TMatchingUndo> entry = std::move(UndoList->back());
  UndoList->pop_back();
  EndBonus();
  BonusAnimation.reset();
  BonusCounter = 0;
  entry->SetAsCurrentValues(*this);
  // The link must be back before CreateHints, because the stock's search finds nothing without a
  // mode.
  Stock->GameMode = this;
  TCardList& pile = Stock->Cards;
  const int P = pile.CurrentPosition, N = pile.Count();
  // With 10 cards and P = 8, index 9 fills place 1 and place 2 stays empty.
  Stock->StockCard1 = P + 1 <= N - 1 ? pile.ValueAtIndex(P + 1) : nullptr;
  if (Stock->StockCard1) {
    Stock->StockCard1->x = TMatchingStock::Slot1X;
    Stock->StockCard1->y = TMatchingStock::PileY;
  }
  Stock->StockCard2 = P + 2 <= N - 1 ? pile.ValueAtIndex(P + 2) : nullptr;
  if (Stock->StockCard2) {
    Stock->StockCard2->x = TMatchingStock::Slot2X;
    Stock->StockCard2->y = TMatchingStock::PileY;
  }
  Cards->UpdateCardsOnTop();
  Cards->UpdatePosition();
  // The marks still point to cards of the table just replaced.
  MarkedCard1.reset();
  MarkedCard2.reset();
  CreateHints();
  ScoreMinus(entry->ScorePoints, entry->BonusMatch);
  return 0;
}

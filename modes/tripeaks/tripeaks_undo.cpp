// Undo and restart snapshots of Tri Peaks: one whole copy of the table
// before every play, and one of the dealt position.
#include "modes/tripeaks/gamemodetripeaks.h"

std::unique_ptr<TCardList> CopyPile(const TCardList& pile) {
  auto copy = std::make_unique<TCardList>(pile.Clone());
  copy->CurrentPosition = pile.CurrentPosition;
  return copy;
}

int TTripeaksUndo::Clear() {
  ScorePoints = 0;
  BonusMatch = 0;
  Cards.reset();
  Stock.reset();
  return 0;
}

int TTripeaksUndo::SetFromCurrentValues(const TGameModeTripeaks& mode, int scorePoints, int bonusMatch) {
  Clear();
  ScorePoints = scorePoints;
  BonusMatch = bonusMatch;
  Cards = CopyPile(*mode.Cards);
  Stock = mode.Stock->Copy();
  return 0;
}

int TTripeaksUndo::SetAsCurrentValues(TGameModeTripeaks& mode) const {
  mode.Cards = CopyPile(*Cards);
  mode.Stock = Stock->Copy();
  return 0;
}

// ---- The mode's side ----

int TGameModeTripeaks::AddUndo(int points) {
  // No snapshot holds a card in flight: restored, it would land and score
  // again, and become the waste card over the one the undo brought back.
  LandAllFlights();
  if (!UndoList) UndoList.emplace();
  ResetHint();
  ResetCurrentHint();
  auto entry = std::make_unique<TTripeaksUndo>();
  entry->SetFromCurrentValues(*this, points, IsNextMatchBonus());
  UndoList->push_back(std::move(entry));
  return 0;
}

int TGameModeTripeaks::AddOriginalUndo() {
  ResetHint();
  ResetCurrentHint();
  OriginalPuzzle = std::make_unique<TTripeaksUndo>();
  OriginalPuzzle->SetFromCurrentValues(*this, 0, 0);
  return 0;
}

int TGameModeTripeaks::ClearUndoes() {
  UndoList.reset();
  return 0;
}

int TGameModeTripeaks::Undo() {
  if (!UndoList || UndoList->empty()) return 0;
  const std::unique_ptr<TTripeaksUndo> entry = std::move(UndoList->back());
  UndoList->pop_back();
  EndBonus();
  entry->SetAsCurrentValues(*this);
  Stock->GameMode = this;
  if (Stock->StockCard1) {
    Stock->StockCard1->x = TTripeaksStock::WasteX;
    Stock->StockCard1->y = TTripeaksStock::WasteY;
  }
  UpdateCardsOnTop();
  Cards->UpdatePosition();
  MarkedCard1 = Stock->StockCard1;
  MarkedCard2.reset();
  CreateHints();
  ScoreMinus(entry->ScorePoints, entry->BonusMatch);
  return 0;
}

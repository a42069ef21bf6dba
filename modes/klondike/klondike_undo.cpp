// Undo by whole-table snapshots, and the starting position of a deal.
#include "modes/klondike/klondike.h"

int TGameModeKlondike::AddUndo(int points) {
  // No snapshot holds a card in flight: a flight would share its path and
  // target with the copy and land, once restored, on a place no longer on
  // the table.
  LandAllFlights();
  if (!UndoList) UndoList.emplace();
  ResetHint();
  ResetCurrentHint();
  auto entry = std::make_unique<TSolitaireUndo>();
  entry->SetFromCurrentValues(*this, points);
  UndoList->push_back(std::move(entry));
  return 0;
}

int TGameModeKlondike::AddOriginalUndo() {
  ResetHint();
  ResetCurrentHint();
  OriginalPuzzle = std::make_unique<TSolitaireUndo>();
  OriginalPuzzle->SetFromCurrentValues(*this, 0);
  return 0;
}

int TGameModeKlondike::ClearUndoes() {
  UndoList.reset();
  return 0;
}

int TGameModeKlondike::Undo() {
  // The auto-complete flights address the tableau by index: nothing is
  // taken back under them.
  if (IsBusy()) return 0;
  if (!UndoList || UndoList->empty()) return 0;
  const std::unique_ptr<TSolitaireUndo> entry = std::move(UndoList->back());
  UndoList->pop_back();
  EndDragAndFlights();
  entry->SetAsCurrentValues(*this);
  Stock->GameMode = this;
  Cards.UpdateCardsOnTop();
  Cards.UpdatePosition();
  ScoreMinus(entry->ScorePoints);
  CreateHints();
  CheckAutoComplete();
  return 0;
}

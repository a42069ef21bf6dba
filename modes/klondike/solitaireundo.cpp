/*
 * Records a table into a snapshot and restores it by cloning in both directions, so state added to
 * one direction belongs in the other too.
 */
#include "modes/klondike/solitaireundo.h"

#include "modes/klondike/klondike.h"

namespace {

template <size_t N>
void CloneCards(const std::array<std::shared_ptr<TCard>, N>& from, std::array<std::shared_ptr<TCard>, N>& to) {
  // A null place stays null and replaces whatever the target held.
  for (size_t i = 0; i < N; ++i) to[i] = from[i] ? from[i]->Clone() : nullptr;
}

}  // namespace

int TSolitaireUndo::Clear() {
  ScorePoints = 0;
  Cards = TCardList();
  Stock.reset();
  Foundation = {};
  EmptyColumnCard = {};
  return 0;
}

int TSolitaireUndo::SetFromCurrentValues(const TGameModeKlondike& mode, int points) {
  Clear();
  ScorePoints = points;
  Cards = mode.Cards.Clone();
  Cards.CurrentPosition = mode.Cards.CurrentPosition;
  Stock = mode.Stock ? mode.Stock->Clone() : std::make_unique<TStock>(nullptr);
  CloneCards(mode.Foundation, Foundation);
  CloneCards(mode.EmptyColumnCard, EmptyColumnCard);
  return 0;
}

// Drags and score are left to the caller: Undo ends any drag first and charges ScorePoints
// afterwards.
int TSolitaireUndo::SetAsCurrentValues(TGameModeKlondike& mode) const {
  mode.Cards = Cards.Clone();
  mode.Cards.CurrentPosition = Cards.CurrentPosition;
  // Must not end up null: Undo, Reset and Shuffle write Stock->GameMode straight after this call.
  mode.Stock = Stock ? Stock->Clone() : std::make_unique<TStock>(nullptr);
  CloneCards(Foundation, mode.Foundation);
  CloneCards(EmptyColumnCard, mode.EmptyColumnCard);
  return 0;
}

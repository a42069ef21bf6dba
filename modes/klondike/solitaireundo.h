#pragma once
// A whole-table snapshot of a Klondike game: the tableau, stock and waste,
// foundations and empty-column places, with the points taking it back costs.
// The undo entries and the starting position of a deal are snapshots. A
// snapshot owns copies of its own: recording copies the live table and
// restoring copies the snapshot again, so one snapshot can be restored any
// number of times.
#include <array>
#include <cstdint>
#include <memory>

#include "modes/klondike/stock.h"
#include "table/cardlist.h"

class TGameModeKlondike;

class TSolitaireUndo {
 public:
  int32_t ScorePoints = 0;  // added to the score when taken back: -20, -60, or 0 for a start
  TCardList Cards;
  std::unique_ptr<TStock> Stock;
  std::array<std::shared_ptr<TCard>, 4> Foundation;
  std::array<std::shared_ptr<TCard>, 7> EmptyColumnCard;

  int Clear();
  int SetFromCurrentValues(const TGameModeKlondike& mode, int points);
  // Replaces the mode's table by fresh copies; the snapshot stays as it is.
  // The new stock's GameMode is left null for the caller to set.
  int SetAsCurrentValues(TGameModeKlondike& mode) const;
};

// One legal move found by the hint search: the card to move and where it
// goes (a foundation, an empty-column place or a tableau card).
class TSolitaireHint {
 public:
  std::shared_ptr<TCard> FirstCard;
  std::shared_ptr<TCard> SecondCard;

  void SetHint(std::shared_ptr<TCard> first, std::shared_ptr<TCard> second) {
    FirstCard = std::move(first);
    SecondCard = std::move(second);
  }
};

#pragma once
// A whole copy of a Matching table (layout and stock) for an undo or for the
// restart of the deal. Applying it puts fresh copies on the table, so one
// snapshot can be applied any number of times. Card copies share their
// flight paths with the cards they copy.
#include <cstdint>
#include <memory>

#include "modes/matching/matchingstock.h"
#include "table/cardlist.h"

class TGameModeMatching;

class TMatchingUndo {
 public:
  int32_t ScorePoints = 0;  // booked when the entry is taken back: -60, or 0 for the deal
  int32_t BonusMatch = 0;   // the match was a bonus match (costs 50 more)
  std::unique_ptr<TCardList> Cards;
  std::unique_ptr<TMatchingStock> Stock;

  int Clear();
  int SetFromCurrentValues(const TGameModeMatching& mode, int points, int bonus);
  // The caller links the new stock back to the mode.
  int SetAsCurrentValues(TGameModeMatching& mode) const;
};

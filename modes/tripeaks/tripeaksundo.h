#pragma once
// A whole Tri Peaks position: the layout and the stock (with its waste card),
// deep copies both ways, so one snapshot can be restored any number of times.
// A card that was in flight when the snapshot was taken shares its path with
// the live card and comes back in flight.
#include <cstdint>
#include <memory>

#include "modes/tripeaks/tripeaksstock.h"
#include "table/cardlist.h"

class TGameModeTripeaks;

class TTripeaksUndo {
 public:
  int32_t ScorePoints = 0;  // added to the score when taken back: -60 a play, 0 the dealt position
  int32_t BonusMatch = 0;   // 1 when the play after it earned a bonus token
  std::unique_ptr<TCardList> Cards;
  std::unique_ptr<TTripeaksStock> Stock;

  int Clear();
  int SetFromCurrentValues(const TGameModeTripeaks& mode, int scorePoints, int bonusMatch);
  // The mode's stock comes back belonging to no mode: the caller claims it.
  int SetAsCurrentValues(TGameModeTripeaks& mode) const;
};

// A clone of the pile with its CurrentPosition.
std::unique_ptr<TCardList> CopyPile(const TCardList& pile);

#pragma once
// One Tri Peaks hint: the card to play and the card it goes on (either may
// lie in the stock). The records only refer to cards.
#include <memory>

class TCard;

class TTripeaksHint {
 public:
  std::shared_ptr<TCard> FirstCard;
  std::shared_ptr<TCard> SecondCard;

  int SetHint(std::shared_ptr<TCard> first, std::shared_ptr<TCard> second) {
    FirstCard = std::move(first);
    SecondCard = std::move(second);
    return 0;
  }
};

#pragma once
// One possible Matching pair that a hint can show.
#include <memory>

class TCard;

class TMatchingHint {
 public:
  std::shared_ptr<TCard> FirstCard;
  std::shared_ptr<TCard> SecondCard;
  int SetHint(std::shared_ptr<TCard> first, std::shared_ptr<TCard> second);
};

#pragma once
// Which cards of a layout overlap, worked out once while the cards lie where
// they were dealt, so a deal generator or a solver need not draw card shapes
// for every question. The test is the card table's own pixel-exact one
// (TCard::HasOpenedCardBehind / IsAnyCardsOnTop: rotated card shapes on
// collision layer 1); a pair counts as overlapping when either card, tested
// against the other, touches it.
//
// Cards are named by their index in the pile at Build time (their place as
// dealt). Typical use in a mode:
//
//   if (!overlaps.Fits(Cards)) overlaps = TOverlapTable::Build(Cards);
//   for (int j : overlaps.Below(i)) ...   // earlier cards that card i lies on
//   for (int j : overlaps.Above(i)) ...   // later cards lying on card i
//
// Build clears collision layer 1 as every card test does.
#include <cstddef>
#include <vector>

class TCardList;

class TOverlapTable {
 public:
  TOverlapTable() = default;
  static TOverlapTable Build(const TCardList& pile);

  int Count() const { return static_cast<int>(places_.size()); }
  // True when cards i and j (distinct) overlap; false for i == j.
  bool Overlaps(int i, int j) const;
  // Earlier cards (lower index) that card i overlaps, in pile order.
  const std::vector<int>& Below(int i) const { return below_[static_cast<std::size_t>(i)]; }
  // Later cards (higher index) that overlap card i, in pile order.
  const std::vector<int>& Above(int i) const { return above_[static_cast<std::size_t>(i)]; }
  // True when the pile has as many cards as the table, each at the same
  // place and angle as when it was built (so the table can be reused).
  bool Fits(const TCardList& pile) const;
  // HasCardsOnTop of every card of a pile that Fits: 1 when a later card
  // overlaps it (what TCardList::UpdateCardsOnTop works out by drawing).
  void ApplyCovering(TCardList& pile) const;

 private:
  struct TPlace {
    int X = 0, Y = 0;
    float Angle = 0;
    bool operator==(const TPlace&) const = default;
  };
  std::vector<TPlace> places_;
  std::vector<std::vector<int>> below_, above_;
};

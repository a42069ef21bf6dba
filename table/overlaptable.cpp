/*
 * Works out by collision drawing, in one pass over a pile as it lies, which pairs of cards touch,
 * and answers later questions from stored lists. Build records each card's place and angle beside
 * those lists; Fits compares a pile with that record, and ApplyCovering turns the lists into card
 * flags. Answers are pile indices, so they hold while the pile keeps its order and places.
 */
#include "table/overlaptable.h"

#include "platform/gfx/collision.h"
#include "table/cardlist.h"
#include "table/layoutfile.h"

namespace {

constexpr uint32_t kCardLayer = 1;

// Build and Fits must reduce coordinates through this same helper, or an unmoved pile could fail
// to match.
int Truncated(float v) { return LayoutCoordinate(v, 0); }

}  // namespace

TOverlapTable TOverlapTable::Build(const TCardList& pile) {
  TOverlapTable table;
  const size_t n = static_cast<size_t>(pile.Count());
  table.places_.reserve(n);
  for (const auto& card : pile) table.places_.push_back({Truncated(card->x), Truncated(card->y), card->RotationAngle});
  table.below_.assign(n, {});
  table.above_.assign(n, {});
  // Each card's shape alone on the layer, every other card tested against it
  // (the two directions of the card tests; they agree but for rounding).
  std::vector<char> touches(n * n, 0);
  for (size_t j = 0; j < n; ++j) {
    plat::ResetCollisions(kCardLayer);
    pile.At(static_cast<int>(j)).Collide();
    for (size_t i = 0; i < n; ++i)
      if (i != j) touches[j * n + i] = static_cast<char>(pile.At(static_cast<int>(j)).IsCardOver(pile.At(static_cast<int>(i))));
  }
  // The last card's shape is still on the layer and would be hit by a later test.
  plat::ResetCollisions(kCardLayer);
  // Visiting pairs in rising order keeps both lists sorted: three cards that all touch give
  // below_[2] = {0, 1} and above_[0] = {1, 2}.
  for (size_t j = 0; j < n; ++j)
    for (size_t i = 0; i < j; ++i)
      if (touches[j * n + i] || touches[i * n + j]) {
        table.below_[j].push_back(static_cast<int>(i));
        table.above_[i].push_back(static_cast<int>(j));
      }
  return table;
}

bool TOverlapTable::Overlaps(int i, int j) const {
  if (i == j || i < 0 || j < 0 || i >= Count() || j >= Count()) return false;
  // A pair is stored under its higher index, so Overlaps(2, 5) and Overlaps(5, 2) both look for 2
  // in below_[5].
  const int lo = i < j ? i : j, hi = i < j ? j : i;
  for (int b : below_[static_cast<size_t>(hi)])
    if (b == lo) return true;
  return false;
}

bool TOverlapTable::Fits(const TCardList& pile) const {
  if (pile.Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TCard& card = pile.At(i);
    if (!(places_[static_cast<size_t>(i)] == TPlace{Truncated(card.x), Truncated(card.y), card.RotationAngle}))
      return false;
  }
  return true;
}

void TOverlapTable::ApplyCovering(TCardList& pile) const {
  for (int i = 0; i < Count() && i < pile.Count(); ++i) pile.At(i).HasCardsOnTop = Above(i).empty() ? 0 : 1;
}

#pragma once
// A pile: cards in drawing order, the first at the bottom. Every group of
// cards is one: a tableau or layout, a stock with its waste, the dragged
// group, the cards found on a card, the deep copies kept for undo.
//
// A pile that makes its cards (AddNew, Clone, the layout readers) owns them:
// their `Cards` names it and their `Position` is their index once
// UpdatePosition has run. AddLast and the other list operations only hold a
// card; they never change its `Cards` or `Position` (the modes move cards
// between piles themselves: remove, append, set `Cards`, UpdatePosition).
//
// The layout file (".layout"): the header line "Tarnwick Card Layout", then
// one line per card in pile order, "X,Y,ANGLE": the centre relative to the
// caller's offset, truncated toward zero, and the angle in degrees as
// "%#.9g"; every line ends with CR LF; numbers never depend on the locale.
// The reader's rules are ParseLayoutText's (table/layoutfile.h).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "table/card.h"
#include "table/layoutfile.h"
#include "common/result.h"

class TGameImage;

class TCardList {
 public:
  using TItems = std::vector<std::shared_ptr<TCard>>;

  int32_t CurrentPosition = 0;  // a stock's top face-down card; the waste follows it

  TCardList();
  ~TCardList();
  TCardList(TCardList&& other) noexcept;
  TCardList& operator=(TCardList&& other) noexcept;
  TCardList(const TCardList&) = delete;
  TCardList& operator=(const TCardList&) = delete;

  // ---- List operations ----
  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // The card at index i from 0; null outside the pile.
  std::shared_ptr<TCard> ValueAtIndex(int i) const;
  // The card at an index known to be inside the pile.
  TCard& At(int i) const { return *items_[static_cast<size_t>(i)]; }
  std::shared_ptr<TCard> First() const { return items_.empty() ? nullptr : items_.front(); }
  std::shared_ptr<TCard> Last() const { return items_.empty() ? nullptr : items_.back(); }
  void AddLast(std::shared_ptr<TCard> card);
  void AddFirst(std::shared_ptr<TCard> card);
  // Inserts directly after `after` (at the end when it is not in the pile).
  void InsertAfter(std::shared_ptr<TCard> card, const TCard* after);
  // Removes the card (by identity); false when it was not in the pile.
  bool Remove(const TCard* card);
  void Clear();
  // Index of the card (by identity), or -1.
  int IndexOf(const TCard* card) const;
  // The same, looked for first at index `hint` (where a walk over a copy of
  // the pile has it, which it mostly still is).
  int IndexOf(const TCard* card, int hint) const {
    return hint >= 0 && hint < Count() && items_[static_cast<size_t>(hint)].get() == card ? hint : IndexOf(card);
  }
  bool Contains(const TCard* card) const { return IndexOf(card) >= 0; }
  // Whether any card of the pile is in flight (most ticks none is).
  bool AnyMoving() const {
    return std::any_of(items_.begin(), items_.end(), [](const std::shared_ptr<TCard>& c) { return c->IsMoving != 0; });
  }
  TItems::const_iterator begin() const { return items_.begin(); }
  TItems::const_iterator end() const { return items_.end(); }

  // ---- The pile ----
  // A new card owned by this pile, appended: Create(image, x, y), then suit,
  // number, face and angle, Position = its index, the face picture updated.
  std::shared_ptr<TCard> AddNew(int x, int y, std::shared_ptr<TGameImage> image, int suit, int number, int opened,
                                float rotation);
  int AreAllCardsOpened() const;
  // A deep copy owning clones of every card (sharing their paths and flight
  // targets); CurrentPosition is not copied.
  TCardList Clone() const;
  int Manage();
  int PrintContent() const;
  int SetAsEmptyCards();
  int UpdateCardsOnTop();
  // The stock fan: cards 0 to CurrentPosition at x 230 - 5 (CurrentPosition - i), y 70.
  int UpdateLocation();
  int UpdateOpenedBasedOnCardsOnTop();
  int UpdatePosition();
  int UpdateSetOpenedIfNoCardsOnTop();

  // ---- The layout file ----
  // Reads a layout into the pile: every card line becomes a face-down
  // "cardback1" card at offset + (X, Y). A file that cannot be read (not a
  // regular file, over kMaxPlayerFileBytes) or is damaged (ParseLayoutText,
  // as the origin says) leaves the pile as it was and gives the message.
  // Player: the player's own (custom) layouts; Shipped: where the caller
  // deals with the failure of a shipped one itself. Every caller says which.
  TResult<> ReadCards(const std::string& path, int offsetX, int offsetY, TLayoutOrigin origin);
  // Reads a layout the game ships (a Shipped ReadCards): a failure ends the
  // program. 1.
  int LoadCards(const std::string& path, int offsetX, int offsetY);
  // Writes the pile as a layout (a temporary file renamed over the old one).
  TResult<> SaveCards(const std::string& path, int offsetX, int offsetY) const;

  // A pile only lets its cards point at it through this.
  const std::shared_ptr<TCardList*>& Anchor() const { return anchor_; }

 private:
  TItems items_;
  std::shared_ptr<TCardList*> anchor_;
};

#pragma once
// Klondike's stock and waste in one pile. Entries 0 to CurrentPosition (CP)
// are the face-down stock, CP its top; the entries after CP are the waste,
// CP + 1 its top. Turning a card lowers CP, recycling sets it back to
// Count - 1, so every pass turns the cards in the same order. The waste top
// the player sees and handles is a separate face-up copy, StockCardTop.
//
// Places: the stock at (230, 70), the waste at (330, 70); the fan of a full
// stock runs from x 115 to 230.
#include <memory>

#include "table/cardlist.h"

class TGameModeKlondike;

inline constexpr int STOCK_X = 230;
inline constexpr int STOCK_Y = 70;
inline constexpr int WASTE_X = 330;
inline constexpr int WASTE_Y = 70;

class TStock {
 public:
  TGameModeKlondike* GameMode = nullptr;  // the owning mode; null in an undo snapshot
  TCardList Cards;                        // stock and waste; CurrentPosition is CP
  std::shared_ptr<TCard> StockCardTop;     // face-up copy of entry CP + 1, or null
  std::shared_ptr<TCard> StockCardBottom;  // entry CP + 2 while the top is away
  std::shared_ptr<TCard> StockEmptyCard;   // the empty-stock place

  explicit TStock(TGameModeKlondike* mode) : GameMode(mode) {}

  // A copy owning clones of the pile and the three display cards, with no mode.
  std::unique_ptr<TStock> Clone() const;

  // Appends n + 1 face-down blank cards on the stock place; CP = Count - 1.
  int AddCards(int n);
  int Clear();
  int Draw();
  int DrawCards(int showMouseOver);
  int DrawHintCards();
  int DrawStock();
  int DrawStockCards();
  std::shared_ptr<TCard> GetPreviousStockCard() const;
  int Manage();
  int ManageCards();
  int ManageMovingCard(TCard& card);
  int ManageStock();
  int RemoveCurrentStockCard();
  int SetNextStockCard();
  int SetStockCard(const TCard& card);
  int StartResetStockAnimation();

  // Lands the card's flight at once with its usual effects (used before a
  // move records its undo entry, so that no snapshot holds a card in flight).
  int LandFlight(TCard& card);
  // True while any card of the stock or the waste top flies.
  bool AnyFlight() const;
  // True while the stock top (entry CP) flies: a turn or the fan opening.
  bool StockTopFlying() const;
  // True on the tick the left button went down over the stock's place (where
  // its top card or the empty place lies).
  bool PressedOnPlace() const;
  // Uses up a press of the stock key that the table cannot take now (a deal,
  // the auto-complete), in every build, so that it does not act later; the
  // test build says that it and a click on the stock were ignored.
  static void UseUpPresses(const TStock* stock);
};

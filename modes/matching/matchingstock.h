#pragma once
// Matching's stock: the cards not dealt to the layout, face down in a pile
// fanned to the left of (230, 70). A click on the top card or D turns two
// cards onto the open places (330, 70) and (420, 70); when the pile is used
// up, a click on the empty place or D sends the turned cards back, in their
// old order, for another pass.
//
// `Cards` holds every stock card; indices 0 to P (= Cards.CurrentPosition)
// are the pile, the top card at P; cards above P were turned in this pass,
// the latest turn next to P. StockCard1 and StockCard2 are cards of `Cards`,
// except during a recycle, when they are the blank cards flying home.
#include <functional>
#include <memory>

#include "table/cardlist.h"

class TGameModeMatching;

class TMatchingStock {
 public:
  TGameModeMatching* GameMode = nullptr;  // the owning mode; null in snapshots and the editor's test
  TCardList Cards;
  TCardList MovingCards;                  // copies of paired open cards flying off
  std::shared_ptr<TCard> StockCard1;      // open place 1, or none
  std::shared_ptr<TCard> StockCard2;      // open place 2, or none
  std::shared_ptr<TCard> StockEmptyCard;  // the placeholder at the stock place

  // The draw behind InsertCardAtRandomPosition (the game's generator unless
  // the deal generator hands over its own).
  std::function<int(int, int)> Random;

  // Linked to GamePlay's mode when that is a Matching game.
  TMatchingStock();

  // A copy for a snapshot: the pile card by card with its position, copies of
  // the open cards and the placeholder, no flying cards, no mode.
  std::unique_ptr<TMatchingStock> Copy() const;

  int Clear();
  std::shared_ptr<TCard> DoesAnyCardMatch(const TCard& card);
  int Draw();
  int DrawCards();
  int DrawHintCards();
  int DrawMovingCards();
  // which 1: the card under the top card; anything else: the top card.
  std::shared_ptr<TCard> GetNextStockCard(int which) const;
  // The card at P + 2, whichever slot asks.
  std::shared_ptr<TCard> GetPreviousStockCard(int slot) const;
  int InsertCardAtRandomPosition(std::shared_ptr<TCard> card);
  int Manage();
  int ManageCards();
  int ManageMovingCards();
  int ManageMovingCard(const std::shared_ptr<TCard>& card);
  int ManageStock();
  int ProcessMatchedCard(const std::shared_ptr<TCard>& card);
  int SetStockCard(const std::shared_ptr<TCard>& card, int slot);
  int StartResetStockAnimation();

  // Places and path steps.
  static constexpr int PileX = 230, PileY = 70;
  static constexpr int Slot1X = 330, Slot2X = 420;
  static constexpr float TurnStep = 0.015f;
  static constexpr float ReturnStep = 0.014f;
  static constexpr int TurnKey = 68;  // D
};

#pragma once
// The Tri Peaks stock: one pile holding the cards still to turn (indices 0 to
// Cards.CurrentPosition, the top one last) and the cards already turned
// (above it), plus the waste card that layout cards are played on. It is
// never recycled. At the start of a deal its cards fan out from (230, 70) and
// the landing of card 0 turns the first card onto the waste.
//
// A stock made for a snapshot or a play-out belongs to no mode (GameMode
// null): its turns then touch no game's marks, and it must not be managed or
// drawn until a mode claims it.
#include <memory>

#include "table/cardlist.h"

class TGameModeTripeaks;

class TTripeaksStock {
 public:
  TGameModeTripeaks* GameMode = nullptr;  // the owning mode; not owned
  std::unique_ptr<TCardList> Cards;
  std::unique_ptr<TCardList> MovingCards;  // nothing in the game adds to it
  std::shared_ptr<TCard> StockCard1;       // the waste card at (330, 70), or null
  std::shared_ptr<TCard> StockEmptyCard;
  std::shared_ptr<TCard> StockDeniedCard;

  // Stock place, waste place, and the fan's step to the left.
  static constexpr int StockX = 230, StockY = 70;
  static constexpr int WasteX = 330, WasteY = 70;
  // Flight kinds of the stock's cards and their path steps per tick.
  static constexpr int TurnFlight = 6, FanFlight = 8, FirstFanFlight = 9;
  static constexpr float TurnSpeed = 0.015f, FanSpeed = 0.014f;
  static constexpr int DrawKey = 68;  // D

  // Takes the current game's mode when that is a Tri Peaks game.
  TTripeaksStock();
  ~TTripeaksStock();

  int AddCards(int count);
  int Clear();
  std::shared_ptr<TCard> DoesAnyCardMatch(const TCard& card) const;
  int Draw();
  int DrawCards();
  int DrawHintCards();
  int DrawMovingCards();
  std::shared_ptr<TCard> GetNextStockCard() const;
  std::shared_ptr<TCard> GetPreviousStockCard() const;
  int InsertCardAtRandomPosition(std::shared_ptr<TCard> card);
  int Manage();
  int ManageCards();
  int ManageMovingCards();
  int ManageMovingCard(const std::shared_ptr<TCard>& card);
  int ManageStock();
  int SetStockCard(const std::shared_ptr<TCard>& card);
  int SetNewStockCard(const std::shared_ptr<TCard>& card);
  int StartResetStockAnimation();
  int StartStockDealAnimation(const std::shared_ptr<TCard>& card);

  // A copy belonging to no mode: the pile cloned with its CurrentPosition, an
  // empty MovingCards, and copies of the waste card and the two markers.
  std::unique_ptr<TTripeaksStock> Copy() const;
};

// Where a card goes in a pile of `count` cards when it is put at a random
// place: at the end of an empty pile, else directly after the card at
// rand(0, count - 1), so never in front of the first card.
template <class RandFn>
int RandomInsertIndex(int count, RandFn&& rand) {
  return count == 0 ? 0 : rand(0, count - 1) + 1;
}

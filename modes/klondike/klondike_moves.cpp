// The player's hand: the card under the pointer, drags and drops by the
// Klondike rules, double clicks to the foundations, the tableau's flights
// and the empty-column places.
#include <vector>

#include "common/testreport.h"
#include "core/qmmouse.h"
#include "modes/klondike/flight.h"
#include "modes/klondike/klondike.h"

using klondike::ClearFlight;
using klondike::StartFlight;
using klondike::StepFlight;
using klondike::Trunc;

namespace {

constexpr float kFlyBackSpeed = 0.02f;
constexpr float kDoubleClickSpeed = 0.01f;
constexpr int kRunGap = 20;

bool IsRed(int suit) { return suit == 1 || suit == 2; }
bool IsBlack(int suit) { return suit == 3 || suit == 4; }

std::vector<std::shared_ptr<TCard>> Snapshot(const TCardList& list) { return {list.begin(), list.end()}; }

// The test build's line for cards taken up by a drag: the lead card, how many
// came up and where the lead lies.
void ReportLift(const TCard& lead, int count) {
  TestReport({"cards-lifted", lead.ToString(), std::to_string(count), std::to_string(Trunc(lead.x)),
              std::to_string(Trunc(lead.y))});
}

// The index of the topmost face-up card at rest under a point; -1 for none.
int OpenedCardAt(const TCardList& cards, int x, int y) {
  int found = -1;
  int i = 0;
  for (const auto& card : cards) {
    if (!card->IsMoving && card->Opened && card->IsPointOver(x, y)) found = i;
    ++i;
  }
  return found;
}

}  // namespace

// ---- The rules ----

int TGameModeKlondike::CanMoveOnCard(const TCard& card, const TCard& target) const {
  if (target.CardSuit == 0) return 0;
  if (IsBlack(card.CardSuit) && IsBlack(target.CardSuit)) return 0;
  if (IsRed(card.CardSuit) && IsRed(target.CardSuit)) return 0;
  return card.CardNumber == target.CardNumber - 1 ? 1 : 0;
}

std::shared_ptr<TCard> TGameModeKlondike::CanMoveOnEmptyColumn(const TCard& card, int flag) const {
  if (card.CardNumber != 13) return nullptr;
  for (const auto& place : EmptyColumnCard)
    if (place && place->HasCardsOnTop == 0 && (flag == 0 || place->IsMouseOver())) return place;
  return nullptr;
}

std::shared_ptr<TCard> TGameModeKlondike::PlaceOnFoundation(const std::shared_ptr<TCard>& card) {
  if (!card) return nullptr;
  for (const auto& f : Foundation) {
    if (!f) continue;
    if (card->CardNumber == 1) {
      if (f->CardSuit == 0 && f->CardType == CARD_PLAIN) return f;
    } else if (f->CardSuit == card->CardSuit && f->CardNumber == card->CardNumber - 1) {
      return f;
    }
  }
  return nullptr;
}

std::shared_ptr<TCard> TGameModeKlondike::CanMoveOnFoundationCard(const std::shared_ptr<TCard>& card) {
  if (!card) return nullptr;
  std::shared_ptr<TCard> candidate;
  for (const auto& f : Foundation)
    if (f && f->IsMouseOver()) candidate = f;
  if (!candidate) return nullptr;
  const std::shared_ptr<TCard> place = PlaceOnFoundation(card);
  if (place == candidate) return candidate;
  if (card->CardNumber == 1 && place && candidate->CardType != CARD_FOUNDATION_RESERVED) return candidate;
  return nullptr;
}

// ---- Every tick ----

int TGameModeKlondike::ManageStock() {
  if (Stock) Stock->Manage();
  return 0;
}

int TGameModeKlondike::ManagePlayingCards() {
  LastPlayingCardMouseOverPosition = -1;
  DraggingCardsOverPosition = -1;
  const std::shared_ptr<TCard> lead = DraggingCards ? DraggingCards->First() : nullptr;
  // A landing takes a card out of the tableau and a double click moves one
  // to its end: walk a copy, and take every index from the live list.
  const auto cards = Snapshot(Cards);
  for (size_t k = 0; k < cards.size(); ++k) {
    const std::shared_ptr<TCard>& card = cards[k];
    const int i = Cards.IndexOf(card.get(), static_cast<int>(k));
    if (i < 0) continue;
    if (card->IsMoving) {
      ManageMovingCard(*card);
      continue;
    }
    if (DraggingCards) {
      if (lead && card->Opened && card->HasCardsOnTop == 0 && CanMoveOnCard(*lead, *card) && card->IsMouseOver())
        DraggingCardsOverPosition = i;
      continue;
    }
    card->Manage();
    // The pointer is tested only for the cards it can matter for (face up, or
    // on top with a double click): most of a dealt table is neither.
    if (IsDraggingCardsMoving == 0 && card->Opened && card->IsMouseOver()) LastPlayingCardMouseOverPosition = i;
    if (card->HasCardsOnTop == 0 && qmouse.DoubleClick() == 1 && card->IsMouseOver()) {
      // To the foundation (the Klondike double click).
      if (!PlaceOnFoundation(card)) {
        PlayInvalidSound();
        continue;
      }
      // Flights under way land first, so that the snapshot holds none.
      LandAllFlights();
      const std::shared_ptr<TCard> target = Cards.Contains(card.get()) ? PlaceOnFoundation(card) : nullptr;
      if (!target) {
        PlayInvalidSound();
        continue;
      }
      StopHelpMessage();
      AddUndo(-60);
      target->CardType = CARD_FOUNDATION_RESERVED;
      Cards.Remove(card.get());
      Cards.AddLast(card);
      // Renumbered at once, so that a later drag finds every card lying on another.
      Cards.UpdatePosition();
      StartFlight(*card, Trunc(card->x), Trunc(card->y), Trunc(target->x), Trunc(target->y), kDoubleClickSpeed,
                  FLIGHT_TABLEAU_TO_FOUNDATION);
      card->TempValue = card->RotationAngle;
      card->CardRef = target;
      IsDraggingCardsMoving = 1;
      if (LastPlayingCardMouseOverPosition == i) LastPlayingCardMouseOverPosition = -1;
    }
  }

  // A drag lifts the card pressed, wherever the pointer has gone by the time
  // the drag is recognised; one begun off the face-up cards lifts nothing
  // until the button is let go.
  if (qmouse.Drag() == 0) {
    HoldingMouseDown = 0;
  } else if (!DraggingCards && HoldingMouseDown == 0) {
    const int pressed =
        IsDraggingCardsMoving == 0 ? OpenedCardAt(Cards, qmouse.DragStartX, qmouse.DragStartY) : -1;
    if (pressed >= 0)
      AddDraggingCards(pressed);
    else
      HoldingMouseDown = 1;
  }
  return 0;
}

int TGameModeKlondike::ManageMovingCard(TCard& card) {
  const bool landed = StepFlight(card);
  if (card.AnimationType == FLIGHT_TABLEAU_TO_FOUNDATION && card.TempValue != 0 && card.Bezier)
    card.RotationAngle = card.TempValue * (1.0f - card.Bezier->t);
  if (landed) LandTableauFlight(card);
  return 0;
}

void TGameModeKlondike::LandTableauFlight(TCard& card) {
  const std::shared_ptr<TCard> keep = card.weak_from_this().lock();  // the landing may drop it from the tableau
  klondike::EndFlightAtDestination(card);
  if (card.AnimationType == FLIGHT_TABLEAU_TO_FOUNDATION) {
    if (card.TempValue != 0) card.RotationAngle = 0;
    if (const auto target = card.CardRef.lock()) ScorePlus(Trunc(target->x), Trunc(target->y));
    card.CardType = CARD_TABLEAU_DRAGGED;
    SetCardAsFoundationCard(card);
    card.CardType = CARD_PLAIN;
    PlayValidSound();
    CreateHints();
    CheckAutoComplete();
  } else if (card.AnimationType == FLIGHT_TABLEAU_BACK) {
    IsDraggingCardsMoving = 0;
  }
  ClearFlight(card);
}

int TGameModeKlondike::LandAllFlights() {
  // A landing may start another flight (a recycle opens the fan): repeat
  // until every card is at rest. The deal and auto-complete flights are
  // their own animations and are left alone.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    for (const auto& card : Snapshot(Cards)) {
      if (!card->IsMoving || card->AnimationType == FLIGHT_DEAL || !Cards.Contains(card.get())) continue;
      any = true;
      LandTableauFlight(*card);
    }
    if (Stock) {
      if (Stock->StockCardTop && Stock->StockCardTop->IsMoving) {
        any = true;
        const std::shared_ptr<TCard> top = Stock->StockCardTop;
        Stock->LandFlight(*top);
      }
      for (const auto& card : Snapshot(Stock->Cards)) {
        if (!card->IsMoving) continue;
        any = true;
        Stock->LandFlight(*card);
      }
    }
    if (!any) break;
  }
  return 0;
}

// ---- Drags ----

int TGameModeKlondike::AddDraggingCards(int index) {
  const std::shared_ptr<TCard> card = Cards.ValueAtIndex(index);
  if (!card || card->IsMoving) return 0;
  DraggingCards = std::make_unique<TCardList>();
  auto take = [this](const std::shared_ptr<TCard>& c) {
    c->Dragging = 1;
    c->CardType = CARD_TABLEAU_DRAGGED;
    DraggingCards->AddLast(c);
  };
  take(card);
  // Held where it was pressed: the cards follow the pointer from there.
  DraggingOffsetX = Trunc(card->x - static_cast<float>(qmouse.DragStartX));
  DraggingOffsetY = Trunc(card->y - static_cast<float>(qmouse.DragStartY));
  // Breadth first: every card lying on a card of the group joins it.
  for (int k = 0; k < DraggingCards->Count(); ++k) {
    const std::shared_ptr<TCard> visited = DraggingCards->ValueAtIndex(k);
    if (visited->IsMoving) continue;
    for (const auto& on : visited->GetAllCardsOnTop())
      if (!DraggingCards->Contains(on.get())) take(on);
  }
  ReportLift(*card, DraggingCards->Count());
  return 0;
}

int TGameModeKlondike::AddStockDraggingCard(const std::shared_ptr<TCard>& card) {
  if (!card) return 0;
  DraggingCards = std::make_unique<TCardList>();
  card->Dragging = 1;
  card->CardType = CARD_WASTE_COPY;
  DraggingCards->AddLast(card);
  DraggingOffsetX = Trunc(card->x - static_cast<float>(qmouse.DragStartX));
  DraggingOffsetY = Trunc(card->y - static_cast<float>(qmouse.DragStartY));
  ReportLift(*card, 1);
  return 0;
}

int TGameModeKlondike::ManageDraggingCards() {
  if (!DraggingCards || qmouse.LeftClick() != 0) return 0;
  const std::unique_ptr<TCardList> released = std::move(DraggingCards);
  CanMoveCards(*released);
  return 0;
}

int TGameModeKlondike::CanMoveCards(TCardList& cards) {
  const std::shared_ptr<TCard> lead = cards.First();
  if (!lead) return 0;
  const int startX = Trunc(lead->x), startY = Trunc(lead->y);
  const std::vector<std::shared_ptr<TCard>> moved = Snapshot(cards);

  // 1. A tableau card that takes the lead, else 2. a free empty column. A
  // release over a target and a foundation at once makes the tableau move.
  bool hasDestination = false;
  int destX = 0, destY = 0;
  std::shared_ptr<TCard> place;
  for (const auto& card : Cards) {
    if (card->Dragging || card->HasCardsOnTop || !CanMoveOnCard(*lead, *card) || !card->IsMouseOver()) continue;
    hasDestination = true;
    destX = Trunc(card->x);
    destY = Trunc(card->y) + kRunGap;
    break;
  }
  if (!hasDestination) {
    place = CanMoveOnEmptyColumn(*lead, 1);
    if (place) {
      hasDestination = true;
      destX = Trunc(place->x);
      destY = Trunc(place->y);
      place->HasCardsOnTop = 1;
    }
  }

  if (hasDestination) {
    for (const auto& card : moved) card->Dragging = 0;
    StopHelpMessage();
    // The snapshot shows the chosen column empty.
    if (place) place->HasCardsOnTop = 0;
    AddUndo(-20);
    if (place) place->HasCardsOnTop = 1;
    for (const auto& card : moved) {
      card->x = static_cast<float>(destX);
      card->y = static_cast<float>(destY);
      destY += kRunGap;
      if (card->CardType == CARD_TABLEAU_DRAGGED) {
        Cards.Remove(card.get());
      } else if (card->CardType == CARD_WASTE_COPY) {
        if (Stock) Stock->RemoveCurrentStockCard();
        card->CardType = CARD_PLAIN;
      }
      card->Cards = &Cards;
      Cards.AddLast(card);
    }
    PlayMoveSound();
    Cards.UpdatePosition();
    Cards.UpdateCardsOnTop();
    Cards.UpdateSetOpenedIfNoCardsOnTop();
    CheckIfEmptyColumn(startX, startY);
    CreateHints();
    CheckAutoComplete();
    return 0;
  }

  // One card released over the foundation that takes it: placed at once.
  if (moved.size() == 1) {
    if (const std::shared_ptr<TCard> foundation = CanMoveOnFoundationCard(lead)) {
      lead->Dragging = 0;
      StopHelpMessage();
      lead->CardRef.reset();
      ClearFlight(*lead);
      AddUndo(-60);
      lead->CardRef = foundation;
      // The path only carries the card's old place to the placement.
      lead->Bezier = std::make_shared<TBezier>();
      lead->Bezier->ax = static_cast<float>(startX);
      lead->Bezier->ay = static_cast<float>(startY);
      ScorePlus(Trunc(foundation->x), Trunc(foundation->y));
      SetCardAsFoundationCard(*lead);
      lead->Bezier.reset();
      PlayValidSound();
      CreateHints();
      CheckAutoComplete();
      return 0;
    }
  }

  // Refused: the cards fly back from where they are drawn.
  int backX = qmouse.x + DraggingOffsetX, backY = qmouse.y + DraggingOffsetY;
  for (const auto& card : moved) {
    card->Dragging = 0;
    StartFlight(*card, backX, backY, Trunc(card->x), Trunc(card->y), kFlyBackSpeed,
                card->CardType == CARD_WASTE_COPY ? FLIGHT_WASTE_BACK : FLIGHT_TABLEAU_BACK);
    backY += kRunGap;
    IsDraggingCardsMoving = 1;
  }
  PlayInvalidSound();
  return 0;
}

// ---- Foundations and empty columns ----

int TGameModeKlondike::SetCardAsFoundationCard(TCard& card) {
  const std::shared_ptr<TCard> foundation = card.CardRef.lock();
  if (!foundation) return 0;
  if (card.CardType == CARD_TABLEAU_DRAGGED) {
    foundation->CardType = CARD_FOUNDATION_RESERVED;
    const std::shared_ptr<TCard> keep = card.weak_from_this().lock();
    card.Kill();
    Cards.UpdatePosition();
    Cards.UpdateCardsOnTop();
    Cards.UpdateSetOpenedIfNoCardsOnTop();
    if (card.Bezier) CheckIfEmptyColumn(Trunc(card.Bezier->ax), Trunc(card.Bezier->ay));
  } else if (card.CardType == CARD_WASTE_COPY) {
    foundation->CardType = CARD_FOUNDATION_RESERVED;
    if (Stock) {
      Stock->RemoveCurrentStockCard();
      Stock->Cards.UpdateLocation();
    }
  } else {
    return 0;
  }
  foundation->CardNumber = card.CardNumber;
  foundation->CardSuit = card.CardSuit;
  foundation->UpdateCardImage();
  card.CardRef.reset();
  IsDraggingCardsMoving = 0;
  // A hint that showed this card is over: its card has left the table.
  if (CurrentHint && (CurrentHint->FirstCard.get() == &card || CurrentHint->SecondCard.get() == &card)) {
    ResetCurrentHint();
    CurrentHint.reset();
  }
  return 0;
}

int TGameModeKlondike::CheckIfEmptyColumn(int x, int y) {
  for (const auto& card : Cards)
    if (card->IsPointOver(x, y)) return 0;
  return CheckWhichEmptyColumnCard(x, y);
}

int TGameModeKlondike::CheckWhichEmptyColumnCard(int x, int y) {
  for (const auto& place : EmptyColumnCard) {
    if (place && place->IsPointOver(x, y)) {
      place->HasCardsOnTop = 0;
      return 0;
    }
  }
  return 0;
}

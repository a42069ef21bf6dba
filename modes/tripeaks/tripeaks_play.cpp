// Tri Peaks plays: a free layout card one rank from the waste card flies onto
// the waste; its landing books the points, uncovers the cards below it and
// makes a still copy of it the new waste card.
#include "core/qmmouse.h"
#include "modes/tripeaks/gamemodetripeaks.h"

int TGameModeTripeaks::ManageStock() {
  if (Stock) Stock->Manage();
  return 0;
}

int TGameModeTripeaks::CheckIfCardMarked(const TCard* card) const {
  return card && (card == MarkedCard1.get() || card == MarkedCard2.get()) ? 1 : 0;
}

int TGameModeTripeaks::CheckIfMatchingCards(const TCard* a, const TCard* b) const {
  if (a == b) return 0;
  return RanksPlay(a->CardNumber, b->CardNumber) ? 1 : 0;
}

int TGameModeTripeaks::ManagePlayingCards() {
  LastPlayingCardMouseOverPosition = -1;
  if (!Cards) return 0;  // no level started
  // A card that lands leaves the pile; the walk goes on with the next one.
  const std::vector<std::shared_ptr<TCard>> walk(Cards->begin(), Cards->end());
  int index = 0;
  for (const auto& card : walk) {
    if (card->IsMoving) {
      ManageMovingCard(card);
    } else {
      card->Manage();
      // The pointer is tested only where it can matter (a face-up card with
      // one marked, or a free one clicked): most of a dealt table is neither.
      if (card->Opened && MarkedCard1 && card->IsMouseOver() && CheckIfMatchingCards(MarkedCard1.get(), card.get()))
        LastPlayingCardMouseOverPosition = index;
      if (card->HasCardsOnTop == 0 && qmouse.LeftClick() == 1 && card->IsMouseOver()) CheckMatchCards(card);
    }
    ++index;
  }
  return 0;
}

int TGameModeTripeaks::CheckMatchCards(const std::shared_ptr<TCard>& card) {
  if (!MarkedCard1) return 0;
  MarkedCard2 = card;
  if (card == MarkedCard1) {
    MarkedCard2.reset();
    return 0;
  }
  if (CheckIfMatchingCards(MarkedCard1.get(), card.get())) {
    PlayValidSound();
    StopHelpMessage();
    AddUndo(UndoPoints);
    BonusCardX = qmouse.x;
    BonusCardY = qmouse.y;
    ++BonusCounter;
    CheckBonusCounter();
    FlyMatchingCard(card);
    MarkedCard1.reset();
    MarkedCard2.reset();
    return 1;
  }
  PlayInvalidSound();
  MarkedCard2.reset();
  return 0;
}

int TGameModeTripeaks::FlyMatchingCard(const std::shared_ptr<TCard>& card) {
  card->IsMoving = 1;
  card->AnimationType = PlayFlight;
  card->TempValue = card->RotationAngle;
  card->Bezier = std::make_shared<TBezier>();
  const int wx = TTripeaksStock::WasteX, wy = TTripeaksStock::WasteY;
  card->Bezier->Init(static_cast<int>(card->x), static_cast<int>(card->y), wx, wy, wx, wy, wx, wy, PlaySpeed, 0, 0, 0);
  return 0;
}

int TGameModeTripeaks::ManageMovingCard(const std::shared_ptr<TCard>& card) {
  float x = 0, y = 0;
  card->Bezier->MovePoint(x, y);
  card->x = x;
  card->y = y;
  const float t = card->Bezier->t;
  if (card->AnimationType == PlayFlight && card->TempValue != 0)
    card->RotationAngle = card->TempValue - card->TempValue * t;
  if (t < 1) return 0;
  card->x = card->Bezier->dx;
  card->y = card->Bezier->dy;
  if (card->AnimationType == PlayFlight) {
    ScorePlus(static_cast<int>(card->x), static_cast<int>(card->y));
    card->Kill();
    Cards->UpdatePosition();
    UpdateCardsOnTop();
    Cards->UpdateSetOpenedIfNoCardsOnTop();
    if (!Cards->IsEmpty()) {
      std::shared_ptr<TCard> waste = card->Clone();
      waste->IsMoving = 0;
      waste->Bezier.reset();
      waste->RotationAngle = 0;
      Stock->SetNewStockCard(waste);
    } else {
      Stock->StockCard1.reset();
    }
    MarkedCard1 = Stock->StockCard1;
    MarkedCard2.reset();
    CreateHints();
  }
  card->IsMoving = 0;
  card->Bezier.reset();
  return 0;
}

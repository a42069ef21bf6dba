/*
 * Runs the stock: turns its cards two at a time, sends them back for another pass, refills an open
 * place after a pair and draws it all. Cards.CurrentPosition ties this together, since it alone
 * tells the face-down pile from the turned cards. A click or key only starts flights; the position
 * changes when they land, in ManageMovingCard, which picks the outcome by AnimationType. Clicks on
 * open cards go to the mode's CheckMatchCards, which comes back through ProcessMatchedCard to take
 * a paired card out. The mode may be null, so it is tested before use.
 */
#include "modes/matching/matchingstock.h"

#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/matching/gamemodematching.h"
#include "platform/gfx/draw.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"

namespace {

int Truncated(float v) { return static_cast<int>(v); }

// A straight flight from the card's place to (ex, ey) that starts slowly and
// speeds up: both control points lie on the start.
void StartFlight(TCard& card, int kind, int ex, int ey, float step) {
  // The path begins where the card is now, so a new card needs its x and y set before this call.
  const int sx = Truncated(card.x), sy = Truncated(card.y);
  card.IsMoving = 1;
  card.AnimationType = kind;
  card.Bezier = std::make_shared<TBezier>();
  card.Bezier->Init(sx, sy, sx, sy, sx, sy, ex, ey, step, 0, 0, 0);
}

std::shared_ptr<TCard> CopyOrNone(const std::shared_ptr<TCard>& card) { return card ? card->Clone() : nullptr; }

}  // namespace

// The cast gives null when another kind of game is current, and owners set GameMode themselves
// afterwards. The placeholder card is not made here: a new stock needs Clear before it has one.
TMatchingStock::TMatchingStock()
    : GameMode(dynamic_cast<TGameModeMatching*>(GamePlay.GameMode.get())), Random(plat::Rand) {}

std::unique_ptr<TMatchingStock> TMatchingStock::Copy() const {
  auto copy = std::make_unique<TMatchingStock>();
  // The constructor may have linked the copy to the running game, and a snapshot must not act on
  // it. The open cards below are cloned apart from the list, so they are not the objects in
  // copy->Cards; Undo finds the open places again by position.
  copy->GameMode = nullptr;
  copy->Cards = Cards.Clone();
  copy->Cards.CurrentPosition = Cards.CurrentPosition;
  copy->StockCard1 = CopyOrNone(StockCard1);
  copy->StockCard2 = CopyOrNone(StockCard2);
  copy->StockEmptyCard = CopyOrNone(StockEmptyCard);
  return copy;
}

int TMatchingStock::Clear() {
  Cards = TCardList();
  MovingCards = TCardList();
  StockCard1.reset();
  StockCard2.reset();
  StockEmptyCard = TCard::Create(images.Find("cardempty"), PileX, PileY);
  StockEmptyCard->Opened = 1;
  StockEmptyCard->CardNumber = 0;
  StockEmptyCard->CardSuit = 0;
  return 0;
}

std::shared_ptr<TCard> TMatchingStock::DoesAnyCardMatch(const TCard& card) {
  if (!GameMode) return nullptr;
  std::vector<std::shared_ptr<TCard>> found;
  for (const auto& c : Cards)
    if (GameMode->CheckIfMatchingCards(&card, c.get())) found.push_back(c);
  if (found.empty()) return nullptr;
  return found[static_cast<size_t>(plat::Rand(0, static_cast<int>(found.size()) - 1))];
}

std::shared_ptr<TCard> TMatchingStock::GetNextStockCard(int which) const {
  const int k = which == 1 ? Cards.CurrentPosition - 1 : Cards.CurrentPosition;
  return Cards.ValueAtIndex(k);  // none outside the list
}

std::shared_ptr<TCard> TMatchingStock::GetPreviousStockCard(int /*slot*/) const {
  return Cards.ValueAtIndex(Cards.CurrentPosition + 2);
}

int TMatchingStock::InsertCardAtRandomPosition(std::shared_ptr<TCard> card) {
  card->Cards = &Cards;
  if (Cards.IsEmpty()) {
    Cards.AddLast(std::move(card));
    return 0;
  }
  // The new card goes in after the drawn one, so with three cards it lands at index 1, 2 or 3 and
  // the first card stays first.
  const int r = Random(0, Cards.Count() - 1);
  const std::shared_ptr<TCard> after = Cards.ValueAtIndex(r);
  Cards.InsertAfter(std::move(card), after.get());
  return 0;
}

// ---- The tick ----

int TMatchingStock::Manage() {
  // Turned cards land in ManageCards before ManageStock reads the position and the clicks, so
  // input in this tick meets the settled pile.
  ManageMovingCards();
  ManageCards();
  ManageStock();
  return 0;
}

int TMatchingStock::ManageCards() {
  if (!Cards.AnyMoving()) return 0;
  // A copy of the order: landings renumber the list but remove nothing.
  const std::vector<std::shared_ptr<TCard>> walk(Cards.begin(), Cards.end());
  // The open places are left to ManageStock; moving them here as well would step them twice in a
  // tick.
  for (const auto& card : walk)
    if (card->IsMoving && card != StockCard1 && card != StockCard2) ManageMovingCard(card);
  return 0;
}

int TMatchingStock::ManageMovingCards() {
  // A landing card leaves the list; the walk goes on with the one after it.
  const std::vector<std::shared_ptr<TCard>> walk(MovingCards.begin(), MovingCards.end());
  for (const auto& card : walk)
    if (MovingCards.Contains(card.get()) && card->IsMoving) ManageMovingCard(card);
  return 0;
}

// Kinds 1 and 2 are paired copies, 4 and 5 the blank cards of a recycle, 6 and 7 turned cards, and
// 8 pile cards fanning out, which simply stop. The caller must hold its own pointer to the card: a
// landing can reset the open place or remove the list entry, and the card is still written to
// afterwards.
int TMatchingStock::ManageMovingCard(const std::shared_ptr<TCard>& card) {
  if (!card->Bezier) {
    card->IsMoving = 0;
    return 0;
  }
  float px = 0, py = 0;
  card->Bezier->MovePoint(px, py);
  card->x = px;
  card->y = py;
  const float t = card->Bezier->t;
  if ((card->AnimationType == 1 || card->AnimationType == 2) && card->TempValue != 0)
    card->RotationAngle = card->TempValue - card->TempValue * t;
  if (t < 1) return 0;
  card->x = card->Bezier->dx;
  card->y = card->Bezier->dy;
  switch (card->AnimationType) {
    case 1:
      if (GameMode) GameMode->ScorePlus(Truncated(card->x), Truncated(card->y));
      [[fallthrough]];
    case 2:
      MovingCards.Remove(card.get());
      if (GameMode) GameMode->CreateHints();
      break;
    case 4:
      // The whole stock becomes the pile again: with 12 cards the position is 11. It must be set
      // before UpdateLocation, and that must run before the fan animation, which takes each card's
      // place as its goal.
      Cards.CurrentPosition = Cards.Count() - 1;
      StockCard1.reset();
      Cards.UpdateLocation();
      StartResetStockAnimation();
      break;
    case 5:
      StockCard2.reset();
      break;
    case 6:
      SetStockCard(card, 1);
      break;
    case 7:
      SetStockCard(card, 2);
      break;
    default:
      break;
  }
  card->IsMoving = 0;
  card->Bezier.reset();
  return 0;
}

int TMatchingStock::ManageStock() {
  // Return flights first; nothing else while they run.
  bool returning = false;
  // A copy of the pointer, because the landing of kind 4 resets StockCard1 while the card is still
  // in use.
  if (const auto c1 = StockCard1; c1 && c1->IsMoving) {
    returning = true;
    ManageMovingCard(c1);
  }
  if (const auto c2 = StockCard2; c2 && c2->IsMoving) {
    returning = true;
    ManageMovingCard(c2);
  }
  if (returning) return 0;
  // An empty stock has nothing to turn: the key is used up, not kept for a
  // stock that an undo fills again.
  if (Cards.IsEmpty()) {
    KeyHit(TurnKey);
    return 0;
  }

  if (Cards.CurrentPosition < 0) {
    if ((StockEmptyCard && StockEmptyCard->IsMouseOver() && qmouse.LeftClick() == 1) || KeyHit(TurnKey)) {
      StockCard1.reset();
      StockCard2.reset();
      // A mark on a card going back into the pile would leave the pairing
      // with a face-down card it cannot take out of an open place.
      if (GameMode) {
        GameMode->MarkedCard1.reset();
        GameMode->MarkedCard2.reset();
      }
      if (Cards.Count() > 1) {
        // The blank cards only stand in for the flight; the real ones have stayed in Cards, in
        // their order. A stock of one card sends back only the blank of place 1.
        StockCard2 = std::make_shared<TCard>();
        StockCard2->x = Slot2X;
        StockCard2->y = PileY;
        StartFlight(*StockCard2, 5, PileX, PileY, ReturnStep);
      }
      StockCard1 = std::make_shared<TCard>();
      StockCard1->x = Slot1X;
      StockCard1->y = PileY;
      StartFlight(*StockCard1, 4, PileX, PileY, ReturnStep);
      if (GameMode) GameMode->PlayDealSound();
      return 0;
    }
  } else if (const std::shared_ptr<TCard> c = GetNextStockCard(2); c && !c->IsMoving) {
    const std::shared_ptr<TCard> d = GetNextStockCard(1);
    if ((c->IsMouseOver() && qmouse.LeftClick() == 1) || KeyHit(TurnKey)) {
      StartFlight(*c, 6, Slot1X, PileY, TurnStep);
      if (d && !d->IsMoving) StartFlight(*d, 7, Slot2X, PileY, TurnStep);
      // The remaining pile is laid out as if both cards had left, after their flights have taken
      // the old places as starts. The position then goes back, because each landing lowers it by
      // one: from 5 it is 3 for the layout, 5 again, then 4 and 3. A single last card goes from 0
      // to -1.
      Cards.CurrentPosition -= 2;
      Cards.UpdateLocation();
      Cards.CurrentPosition += 2;
      if (GameMode) {
        GameMode->MarkedCard1.reset();
        GameMode->MarkedCard2.reset();
        GameMode->PlayDealSound();
      }
    }
  }

  // Open cards take clicks only while the top card stands still.
  const auto top = Cards.ValueAtIndex(Cards.CurrentPosition);
  // This also stops the click that has just turned the pile from reaching an open card in the same
  // tick.
  const bool topStill = Cards.CurrentPosition == -1 || !top || !top->IsMoving;
  if (!GameMode || !topStill) return 0;
  if (const auto open = StockCard1; open && open->IsMouseOver() && qmouse.LeftClick() == 1)
    GameMode->CheckMatchCards(open);
  if (const auto open = StockCard2; open && open->IsMouseOver() && qmouse.LeftClick() == 1)
    GameMode->CheckMatchCards(open);
  return 0;
}

int TMatchingStock::ProcessMatchedCard(const std::shared_ptr<TCard>& card) {
  const int slot = card == StockCard2 ? 2 : 1;
  // The clone keeps the flight while the original is stopped and removed, so the open place can be
  // filled at once. The slot is worked out first, since the pointers are reset below.
  const std::shared_ptr<TCard> copy = card->Clone();
  copy->Cards = &MovingCards;
  MovingCards.AddLast(copy);
  card->IsMoving = 0;
  card->Bezier.reset();
  if (card == StockCard1) StockCard1.reset();
  if (card == StockCard2) StockCard2.reset();
  Cards.Remove(card.get());
  Cards.UpdatePosition();
  // After the removal, the card at P + 2 is the nearest turned card not yet showing. With P = 3,
  // open cards at 4 and 5 and an older one at 6, taking out 4 moves the others to 4 and 5, and the
  // one now at 5 fills the gap. With none there, the place stays empty.
  if (const std::shared_ptr<TCard> p = GetPreviousStockCard(slot)) {
    if (slot == 1) {
      StockCard1 = p;
      p->x = Slot1X;
    } else {
      StockCard2 = p;
      p->x = Slot2X;
    }
    p->y = PileY;
  }
  return 0;
}

int TMatchingStock::SetStockCard(const std::shared_ptr<TCard>& card, int slot) {
  if (slot == 1) {
    StockCard1 = card;
    card->x = Slot1X;
  } else {
    StockCard2 = card;
    card->x = Slot2X;
  }
  card->y = PileY;
  Cards.CurrentPosition -= 1;
  Cards.UpdatePosition();
  return 0;
}

int TMatchingStock::StartResetStockAnimation() {
  const int P = Cards.CurrentPosition;
  for (int i = 0; i <= P && i < Cards.Count(); ++i) {
    TCard& card = Cards.At(i);
    // UpdateLocation has already put the card at its place in the fan, so that is the end of a
    // path starting at the pile.
    const int ex = Truncated(card.x), ey = Truncated(card.y);
    card.IsMoving = 1;
    card.AnimationType = 8;
    card.Bezier = std::make_shared<TBezier>();
    card.Bezier->Init(PileX, PileY, PileX, PileY, PileX, PileY, ex, ey, ReturnStep, 0, 0, 0);
  }
  return 0;
}

// ---- Drawing ----

int TMatchingStock::Draw() {
  DrawHintCards();
  DrawCards();
  DrawMovingCards();
  return 0;
}

int TMatchingStock::DrawCards() {
  const TStockDrawing how = BeginStockDrawing(GameMode);
  if (!how.Shown) return 0;
  TAnimation* hint1 = how.Hint1;
  TAnimation* hint2 = how.Hint2;
  const int design = how.Design;
  const int P = Cards.CurrentPosition;
  if (StockEmptyCard) {
    if (Cards.IsEmpty()) {
      StockEmptyCard->DrawStockDeniedCard();
    } else if (P < 0) {
      const bool returning = StockCard1 && StockCard1->IsMoving && StockCard1->AnimationType == 4;
      StockEmptyCard->DrawStockEmptyCard(returning ? 0 : 1, hint1, hint2);
    } else if (P <= 1) {
      const auto top = Cards.ValueAtIndex(P);
      // With P at 0 or 1 the last turn takes the whole pile, so the placeholder shows under the
      // departing cards. From P = 2 on, a card stays behind to cover it.
      if (top && top->IsMoving) StockEmptyCard->DrawStockEmptyCard(0, hint1, hint2);
    }
  }
  for (const std::shared_ptr<TCard>& open : {StockCard1, StockCard2}) {
    if (!open) continue;
    const int m = open->IsMoving ? 0 : 1;
    const int x = Truncated(open->x), y = Truncated(open->y);
    if (open->CardNumber == 0)
      open->DrawClosedCard(m, x, y, hint1, hint2, design);
    else
      open->DrawStockCard(m, hint1, hint2);
    if (GameMode && GameMode->CheckIfCardMarked(open.get())) open->DrawMarked(x, y);
  }
  const float lift = HintLiftOffset(GameMode ? GameMode->StockSliderAnimation.get() : nullptr);
  int i = 0;
  for (const std::shared_ptr<TCard>& card : Cards) {
    const int index = i++;
    // Cards above P were turned earlier and stay hidden unless they are open, and the open ones
    // are drawn already. The rest go from the bottom up, so the top card lies over them.
    if (card == StockCard1 || card == StockCard2 || index > P) continue;
    const int x = Truncated(card->x), y = Truncated(card->y);
    if (index == P)
      card->DrawClosedCard(card->IsMoving ? 0 : 1, x, y, hint1, hint2, design);
    else
      card->DrawClosedCard(0, x, card->DoDrawHint ? Truncated(card->y - lift) : y, hint1, hint2, design);
  }
  plat::SetAlpha(1);
  return 0;
}

int TMatchingStock::DrawHintCards() {
  TAnimation* slider = GameMode ? GameMode->StockSliderAnimation.get() : nullptr;
  if (!slider || !slider->Active) return 0;
  const int y = Truncated(PileY - HintLiftOffset(slider));
  // The raised cards start at P + 3, past the two open places at P + 1 and P + 2. The mode can be
  // dereferenced because a slider exists only with one.
  DrawRaisedHintCards(Cards, Cards.CurrentPosition + 3, Slot1X, y, *GameMode);
  return 0;
}

int TMatchingStock::DrawMovingCards() {
  TAnimation* hint1 = GameMode ? GameMode->Hint1Animation.get() : nullptr;
  TAnimation* hint2 = GameMode ? GameMode->Hint2Animation.get() : nullptr;
  for (const std::shared_ptr<TCard>& card : MovingCards) {
    const bool shrinking = card->AnimationType == 1 || card->AnimationType == 2;
    if (shrinking) {
      const float scale = 1 - (card->Bezier ? card->Bezier->t : 1.0f);
      plat::SetScale(scale, scale);
    }
    card->DrawOpenedCard(0, Truncated(card->x), Truncated(card->y), 0, 0, hint1, hint2);
    // The scale is put back at once, or whatever is drawn next would shrink too.
    if (shrinking) plat::SetScale(1, 1);
  }
  return 0;
}

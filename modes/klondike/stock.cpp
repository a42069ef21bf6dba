/*
 * Runs the Klondike stock and waste. Each tick Manage first steps the flights of the pile entries,
 * then steps the waste copy or reads key and mouse. A press only starts a flight; its effect on
 * the pile comes in LandFlight, which goes by AnimationType: a turn lowers CurrentPosition (CP), a
 * recycle sets it back to the end. StockCardTop is not an entry of Cards, so its flight and
 * drawing are handled apart from the pile's.
 */
#include "modes/klondike/stock.h"

#include "common/testreport.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/klondike/flight.h"
#include "modes/klondike/klondike.h"
#include "platform/gfx/draw.h"

using klondike::ClearFlight;
using klondike::StartFlight;
using klondike::StepFlight;
using klondike::Trunc;

namespace {

constexpr float kTurnSpeed = 0.015f;
constexpr float kRecycleSpeed = 0.014f;
constexpr float kFanSpeed = 0.014f;
constexpr float kWasteToFoundationSpeed = 0.02f;

std::shared_ptr<TCard> NewCard(const char* image, float x, float y) {
  return TCard::Create(images.Find(image), x, y);
}

}  // namespace

std::unique_ptr<TStock> TStock::Clone() const {
  auto copy = std::make_unique<TStock>(nullptr);
  copy->Cards = Cards.Clone();
  copy->Cards.CurrentPosition = Cards.CurrentPosition;
  copy->StockCardBottom = StockCardBottom ? StockCardBottom->Clone() : nullptr;
  copy->StockCardTop = StockCardTop ? StockCardTop->Clone() : nullptr;
  copy->StockEmptyCard = StockEmptyCard ? StockEmptyCard->Clone() : nullptr;
  return copy;
}

int TStock::AddCards(int n) {
  const auto back = images.Find("cardback1");
  for (int i = 0; i <= n; ++i) Cards.AddNew(STOCK_X, STOCK_Y, back, 0, 0, 0, 0);
  Cards.CurrentPosition = Cards.Count() - 1;
  Cards.UpdateLocation();
  return 0;
}

int TStock::Clear() {
  Cards = TCardList();
  StockCardTop.reset();
  StockCardBottom.reset();
  StockEmptyCard = NewCard("cardempty", STOCK_X, STOCK_Y);
  StockEmptyCard->Opened = 1;
  StockEmptyCard->CardNumber = 0;
  StockEmptyCard->CardSuit = 0;
  return 0;
}

// ---- Logic ----

int TStock::Manage() {
  // Pile flights step first, so a turn that lands on this tick has already lowered CP and renewed
  // StockCardTop when ManageStock reads the input.
  ManageCards();
  ManageStock();
  return 0;
}

int TStock::ManageCards() {
  if (!Cards.AnyMoving()) return 0;
  // A landing may change the pile (a recycle starts the fan): walk a copy.
  const std::vector<std::shared_ptr<TCard>> entries(Cards.begin(), Cards.end());
  for (const auto& card : entries)
    if (card->IsMoving) ManageMovingCard(*card);
  return 0;
}

bool TStock::StockTopFlying() const {
  const auto top = Cards.ValueAtIndex(Cards.CurrentPosition);
  return top && top->IsMoving;
}

bool TStock::AnyFlight() const {
  if (StockCardTop && StockCardTop->IsMoving) return true;
  for (const auto& card : Cards)
    if (card->IsMoving) return true;
  return false;
}

int TStock::ManageStock() {
  TGameModeKlondike* mode = GameMode;
  if (!mode) return 0;
  // The stock key is read once a tick, so that a press that cannot act (a
  // drag under way, a flight) is used up rather than acting later. While
  // cards are dragged it does nothing: a turn under the dragged waste copy
  // would double or lose a card.
  const bool keyD = KeyHit(KEY_D) != 0 && !mode->DraggingCards;
  const bool clicked = PressedOnPlace();
  // The test build says what became of a press of the key or a click on the
  // stock, so that a test presses again only when one did nothing.
  const auto pressUsed = [keyD, clicked](const char* what) {
    if (keyD) TestReport({"stock-key", what});
    if (clicked) TestReport({"stock-click", what});
  };

  // 1. The waste top in flight.
  if (StockCardTop && StockCardTop->IsMoving) {
    pressUsed("ignored");
    const std::shared_ptr<TCard> top = StockCardTop;  // the landing may replace it
    ManageMovingCard(*top);
    return 0;
  }
  // 2. Nothing left.
  if (Cards.IsEmpty()) {
    pressUsed("ignored");
    return 0;
  }

  const int cp = Cards.CurrentPosition;
  if (cp < 0) {
    // 3. Recycle.
    if (clicked || keyD) {
      // CP goes back to the end of the pile only when this flight lands, so a card must fly even
      // when there is no waste copy.
      if (!StockCardTop) StockCardTop = NewCard("cardback1", WASTE_X, WASTE_Y);
      StartFlight(*StockCardTop, Trunc(StockCardTop->x), Trunc(StockCardTop->y), STOCK_X, STOCK_Y, kRecycleSpeed,
                  FLIGHT_RECYCLE);
      pressUsed("recycled");
      mode->PlayDealSound();
      return 0;
    }
  } else {
    // 4. Turn the stock top.
    const std::shared_ptr<TCard> top = Cards.ValueAtIndex(cp);
    // A turning card stays entry CP until it lands, so the IsMoving test also stops a second turn
    // from starting on the same card.
    if (top && !top->IsMoving && ((top->IsMouseOver() && qmouse.LeftClick() == 1) || keyD)) {
      StartFlight(*top, Trunc(top->x), Trunc(top->y), WASTE_X, WASTE_Y, kTurnSpeed, FLIGHT_TURN);
      // The rest of the fan closes up at once; the flying card keeps index CP.
      Cards.CurrentPosition = cp - 1;
      Cards.UpdateLocation();
      Cards.CurrentPosition = cp;
      pressUsed("turned");
      mode->PlayDealSound();
      return 0;
    }
  }
  pressUsed("ignored");

  // A turn under way replaces StockCardTop when it lands, so double click and drag wait for it.
  // With CP at -1 there is no stock top to wait for.
  const bool stockTopAtRest = Cards.CurrentPosition == -1 || !StockTopFlying();
  // 5. Double click on the waste top.
  if (StockCardTop && StockCardTop->IsMouseOver() && qmouse.DoubleClick() == 1 && stockTopAtRest) {
    // Flights under way land first, so that the snapshot holds none.
    mode->LandAllFlights();
    // A landing can reset or replace StockCardTop, so it is tested again and fetched only now.
    if (!StockCardTop) return 0;
    const std::shared_ptr<TCard> top = StockCardTop;
    const std::shared_ptr<TCard> target = mode->PlaceOnFoundation(top);
    if (!target) {
      mode->PlayInvalidSound();
      return 0;
    }
    mode->StopHelpMessage();
    // The undo entry comes before the reservation and the take-off; recorded later, it could hold
    // a reserved place and a card in the air.
    mode->AddUndo(-60);
    target->CardType = CARD_FOUNDATION_RESERVED;
    StartFlight(*top, Trunc(top->x), Trunc(top->y), Trunc(target->x), Trunc(target->y), kWasteToFoundationSpeed,
                FLIGHT_WASTE_TO_FOUNDATION);
    top->CardRef = target;
    mode->IsDraggingCardsMoving = 1;
    return 0;
  }
  // 6. Drag of the waste top, pressed where the drag began.
  if (StockCardTop && !mode->DraggingCards && mode->IsDraggingCardsMoving == 0 && qmouse.Drag() &&
      StockCardTop->IsPointOver(qmouse.DragStartX, qmouse.DragStartY) && stockTopAtRest &&
      mode->HoldingMouseDown == 0) {
    mode->AddStockDraggingCard(StockCardTop);
  }
  return 0;
}

bool TStock::PressedOnPlace() const {
  return qmouse.LeftClick() == 1 && StockEmptyCard && StockEmptyCard->IsMouseOver();
}

// KeyHit is called whatever the build, since the call itself uses up the press. The stock may be
// null; the key is still read.
void TStock::UseUpPresses(const TStock* stock) {
  if (KeyHit(KEY_D)) TestReport({"stock-key", "ignored"});
  if (stock && stock->PressedOnPlace()) TestReport({"stock-click", "ignored"});
}

int TStock::ManageMovingCard(TCard& card) {
  if (!StepFlight(card)) return 0;
  return LandFlight(card);
}

// Can be called in mid-flight, so the card is first put at its destination. The keep pointer holds
// the card to the end: a landing that drops StockCardTop could otherwise leave the reference
// dangling before the last ClearFlight.
int TStock::LandFlight(TCard& card) {
  // The card may be the waste-top copy, which the landing replaces.
  const std::shared_ptr<TCard> keep = card.weak_from_this().lock();
  klondike::EndFlightAtDestination(card);
  TGameModeKlondike* mode = GameMode;
  switch (card.AnimationType) {
    case FLIGHT_WASTE_TO_FOUNDATION:
      if (mode) {
        if (const auto target = card.CardRef.lock()) mode->ScorePlus(Trunc(target->x), Trunc(target->y));
        card.CardType = CARD_WASTE_COPY;
        mode->SetCardAsFoundationCard(card);
        card.CardType = CARD_PLAIN;
        mode->PlayValidSound();
        mode->CreateHints();
      }
      break;
    case FLIGHT_TURN:
      ClearFlight(card);
      SetStockCard(card);
      TestReport({"card-landed", "waste"});
      return 0;
    case FLIGHT_RECYCLE:
      ClearFlight(card);
      // With 24 cards CP goes from -1 to 23. The order matters: UpdateLocation lays the fan out
      // from CP, and StartResetStockAnimation then takes those places as the ends of its flights.
      Cards.CurrentPosition = Cards.Count() - 1;
      StockCardTop.reset();
      Cards.UpdateLocation();
      StartResetStockAnimation();
      return 0;
    case FLIGHT_WASTE_BACK:
      if (mode) mode->IsDraggingCardsMoving = 0;
      break;
    default:
      break;
  }
  ClearFlight(card);
  return 0;
}

// ---- The pile ----

int TStock::SetStockCard(const TCard& card) {
  // A new card is opened and the pile entry's own Opened mark is left alone, as DrawCards paints
  // an opened entry face up. CP must be the index of the shown card on entry, since it drops by
  // one below.
  StockCardTop = NewCard("cardback1", WASTE_X, WASTE_Y);
  StockCardTop->Opened = 1;
  StockCardTop->CardNumber = card.CardNumber;
  StockCardTop->CardSuit = card.CardSuit;
  StockCardTop->DoDrawHint = card.DoDrawHint;
  StockCardTop->HintNumber = card.HintNumber;
  StockCardTop->UpdateCardImage();
  Cards.CurrentPosition -= 1;
  Cards.UpdateLocation();
  return 0;
}

// Raises CP onto the waste top so that SetStockCard can show it and lower CP again: with 10 cards
// and CP 4, entry 5 is shown and CP ends at 4. With the waste empty CP cannot rise: with 5 cards
// and CP 4, entry 4 is turned up without a flight and CP ends at 3.
int TStock::SetNextStockCard() {
  if (Cards.IsEmpty()) {
    StockCardTop.reset();
    return 0;
  }
  if (Cards.CurrentPosition + 1 < Cards.Count()) Cards.CurrentPosition += 1;
  if (const auto entry = Cards.ValueAtIndex(Cards.CurrentPosition)) SetStockCard(*entry);
  return 0;
}

int TStock::RemoveCurrentStockCard() {
  const auto entry = Cards.ValueAtIndex(Cards.CurrentPosition + 1);
  if (!entry) return 0;
  Cards.Remove(entry.get());
  Cards.UpdatePosition();
  SetNextStockCard();
  return 0;
}

std::shared_ptr<TCard> TStock::GetPreviousStockCard() const {
  if (Cards.Count() < 2) return nullptr;
  if (Cards.CurrentPosition < 0) return Cards.ValueAtIndex(1);
  return Cards.ValueAtIndex(Cards.CurrentPosition + 2);
}

int TStock::StartResetStockAnimation() {
  // The cards must already be at their fan places, since x and y are read as the ends of the
  // flights. The stock top moves too, so no turn can start until it has landed.
  for (const auto& card : Cards)
    StartFlight(*card, STOCK_X, STOCK_Y, Trunc(card->x), Trunc(card->y), kFanSpeed, FLIGHT_FAN);
  return 0;
}

// ---- Drawing ----

int TStock::Draw() {
  // Hinted cards are drawn first so that they rise from behind the waste top, and the stock last
  // so that a turning card passes over the waste.
  DrawHintCards();
  DrawStock();
  DrawStockCards();
  return 0;
}

namespace {

// How far a hinted stock card rises: 0 to 20 pixels over the slider's phases.
float SliderLift(TAnimation& slider) {
  switch (slider.CurrentPhase) {
    case 1: return 20.0f * slider.GetRatioInv();
    case 2: return 20.0f;
    case 3: return 20.0f * slider.GetRatio();
    default: return 0.0f;
  }
}

}  // namespace

int TStock::DrawHintCards() {
  if (!GameMode) return 0;
  TAnimation* slider = GameMode->StockSliderAnimation.get();
  if (!slider || !slider->Active) return 0;
  // Entry CP + 1 is left out because StockCardTop shows it with its own copy of the hint marks; at
  // CP 4 the search starts at entry 6.
  for (int i = Cards.CurrentPosition + 2; i < Cards.Count(); ++i) {
    TCard& card = Cards.At(i);
    if (card.Opened || !card.DoDrawHint) continue;
    card.DrawOpenedCard(0, WASTE_X, Trunc(WASTE_Y - SliderLift(*slider)), 0, 0, GameMode->Hint1Animation.get(),
                        GameMode->Hint2Animation.get());
  }
  return 0;
}

int TStock::DrawStock() {
  if (!StockCardTop || !GameMode) return 0;
  TGameModeKlondike& mode = *GameMode;
  TAnimation* h1 = mode.Hint1Animation.get();
  TAnimation* h2 = mode.Hint2Animation.get();
  if (StockCardTop->Dragging || StockCardTop->IsMoving) {
    if (StockCardTop->IsMoving && StockCardTop->AnimationType == FLIGHT_RECYCLE) {
      StockCardTop->DrawClosedCard(0, Trunc(StockCardTop->x), Trunc(StockCardTop->y), h1, h2, mode.CardBackground);
      return 0;
    }
    StockCardBottom = GetPreviousStockCard();
    if (StockCardBottom) {
      // StockCardBottom is the pile entry itself, not a copy, so this moves the entry to the waste
      // place.
      StockCardBottom->x = WASTE_X;
      StockCardBottom->y = WASTE_Y;
      StockCardBottom->DrawStockCard(0, h1, h2);
    }
    if (!StockCardTop->Dragging) StockCardTop->DrawStockCard(0, h1, h2);
    return 0;
  }
  const bool mouseOver = !mode.DraggingCards && (Cards.CurrentPosition == -1 || !StockTopFlying()) &&
                         mode.IsDraggingCardsMoving == 0;
  StockCardTop->DrawStockCard(mouseOver ? 1 : 0, h1, h2);
  return 0;
}

int TStock::DrawStockCards() {
  if (!GameMode) return 0;
  TAnimation* fade = GameMode->FadeOutAnimation.get();
  if (fade && fade->Finished) return 0;
  // Every path from here reaches the SetAlpha(1.0f) at the end; a return in between would leave
  // later drawing faded.
  if (fade) plat::SetAlpha(fade->GetRatio());
  TAnimation* h1 = GameMode->Hint1Animation.get();
  TAnimation* h2 = GameMode->Hint2Animation.get();
  const int cp = Cards.CurrentPosition;
  if (Cards.Count() == 0) {
    if (StockEmptyCard) StockEmptyCard->DrawStockDeniedCard();
  } else if (cp < 0) {
    const bool recycling = StockCardTop && StockCardTop->IsMoving && StockCardTop->AnimationType == FLIGHT_RECYCLE;
    if (StockEmptyCard) StockEmptyCard->DrawStockEmptyCard(recycling ? 0 : 1, h1, h2);
  } else {
    if (cp == 0 && Cards.At(0).IsMoving && StockEmptyCard) StockEmptyCard->DrawStockEmptyCard(0, h1, h2);
    DrawCards(1);
  }
  plat::SetAlpha(1.0f);
  return 0;
}

// Closed entries after CP are waste and are not drawn here. A turning card keeps index CP, so it
// is drawn closed until it lands.
int TStock::DrawCards(int showMouseOver) {
  if (!GameMode) return 0;
  TGameModeKlondike& mode = *GameMode;
  TAnimation* h1 = mode.Hint1Animation.get();
  TAnimation* h2 = mode.Hint2Animation.get();
  TAnimation* slider = mode.StockSliderAnimation.get();
  const int cp = Cards.CurrentPosition;
  for (int i = 0; i < Cards.Count(); ++i) {
    TCard& card = Cards.At(i);
    if (card.Opened) {
      card.DrawOpenedCard(showMouseOver, Trunc(card.x), Trunc(card.y), 0, 0, h1, h2);
    } else if (i == cp) {
      const int mo = !mode.DraggingCards && !card.IsMoving ? 1 : 0;
      card.DrawClosedCard(mo, Trunc(card.x), Trunc(card.y), h1, h2, mode.CardBackground);
    } else if (i < cp) {
      float lift = 0;
      if (card.DoDrawHint && slider && slider->Active) lift = SliderLift(*slider);
      card.DrawClosedCard(0, Trunc(card.x), Trunc(card.y - lift), h1, h2, mode.CardBackground);
    }
  }
  return 0;
}

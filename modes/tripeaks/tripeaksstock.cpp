/*
 * Runs the stock beside the layout: the pile still to turn, its flights and the waste card that
 * plays go onto. A turn begins in ManageStock on a click or the draw key, flies the top card
 * through ManageCards, and ends in ManageMovingCard, where SetStockCard makes that card the waste
 * card and lowers CurrentPosition. Turned cards stay in the pile above CurrentPosition, so that
 * index alone parts them from the cards still to turn. Clear must build the piles before AddCards
 * fills them, and a null GameMode leaves out sounds, hints and marks.
 */
#include "modes/tripeaks/tripeaksstock.h"

#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "platform/gfx/draw.h"
#include "platform/io/random.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"

namespace {

std::shared_ptr<TCard> Marker(const char* image) {
  std::shared_ptr<TCard> card = TCard::Create(images.Find(image), TTripeaksStock::StockX, TTripeaksStock::StockY);
  card->Opened = 1;
  card->CardNumber = 0;
  card->CardSuit = 0;
  return card;
}

std::shared_ptr<TCard> CloneOrNull(const std::shared_ptr<TCard>& card) { return card ? card->Clone() : nullptr; }

// A new flight from (fromX, fromY), both control points there, so the card
// starts slowly and speeds up towards (toX, toY).
void StartFlight(TCard& card, int kind, int fromX, int fromY, int toX, int toY, float speed) {
  card.IsMoving = 1;
  card.AnimationType = kind;
  card.Bezier = std::make_shared<TBezier>();
  card.Bezier->Init(fromX, fromY, fromX, fromY, fromX, fromY, toX, toY, speed, 0, 0, 0);
}

}  // namespace

// The cast gives null when the current mode is of another kind. The piles stay null until Clear or
// Copy makes them.
TTripeaksStock::TTripeaksStock() : GameMode(dynamic_cast<TGameModeTripeaks*>(GamePlay.GameMode.get())) {}

TTripeaksStock::~TTripeaksStock() = default;

// The loop includes count itself, so AddCards(23) appends 24 cards. On an empty pile
// CurrentPosition then becomes 23, the last card and the first to turn.
int TTripeaksStock::AddCards(int count) {
  const std::shared_ptr<TGameImage> back = images.Find("cardback1");
  for (int i = 0; i <= count; ++i) Cards->AddNew(StockX, StockY, back, 0, 0, 0, 0);
  Cards->CurrentPosition = Cards->Count() - 1;
  Cards->UpdateLocation();
  return 0;
}

int TTripeaksStock::Clear() {
  Cards = std::make_unique<TCardList>();
  MovingCards = std::make_unique<TCardList>();
  StockCard1.reset();
  StockEmptyCard = Marker("cardempty");
  StockDeniedCard = Marker("carddenied");
  return 0;
}

std::unique_ptr<TTripeaksStock> TTripeaksStock::Copy() const {
  auto copy = std::make_unique<TTripeaksStock>();
  // The constructor has just taken the current game's mode, so it is dropped here.
  copy->GameMode = nullptr;
  copy->MovingCards = std::make_unique<TCardList>();
  copy->Cards = CopyPile(*Cards);
  // In a live stock a turned waste card is the same object as its card in the pile. Here the two
  // are cloned separately, so comparing pointers no longer links them; the pile's copy is still
  // told apart by its index above CurrentPosition.
  copy->StockCard1 = CloneOrNull(StockCard1);
  copy->StockEmptyCard = CloneOrNull(StockEmptyCard);
  copy->StockDeniedCard = CloneOrNull(StockDeniedCard);
  return copy;
}

// ---- The pile ----

int TTripeaksStock::InsertCardAtRandomPosition(std::shared_ptr<TCard> card) {
  auto rand = [this](int lo, int hi) { return GameMode ? GameMode->Rand(lo, hi) : plat::Rand(lo, hi); };
  // With 5 cards the index is 1 to 5: 5 appends, while 2 inserts after the card at index 1. An
  // empty pile gives 0, which equals its count and so appends as well. CurrentPosition is not
  // adjusted.
  const int at = RandomInsertIndex(Cards->Count(), rand);
  if (at == Cards->Count())
    Cards->AddLast(std::move(card));
  else
    Cards->InsertAfter(std::move(card), &Cards->At(at - 1));
  return 0;
}

// The top card still to turn, or null once CurrentPosition is -1.
std::shared_ptr<TCard> TTripeaksStock::GetNextStockCard() const {
  const int at = Cards->CurrentPosition;
  if (Cards->IsEmpty() || at < 0 || at > Cards->Count() - 1) return nullptr;
  return Cards->ValueAtIndex(at);
}

// The card turned last, directly above CurrentPosition; null while no card has been turned.
std::shared_ptr<TCard> TTripeaksStock::GetPreviousStockCard() const {
  const int at = Cards->CurrentPosition + 1;
  if (Cards->IsEmpty() || at > Cards->Count() - 1) return nullptr;
  return Cards->ValueAtIndex(at);
}

// Searches only the cards still to turn. A later match replaces an earlier one, so the result is
// the match that will be turned soonest.
std::shared_ptr<TCard> TTripeaksStock::DoesAnyCardMatch(const TCard& card) const {
  if (!GameMode) return nullptr;
  std::shared_ptr<TCard> found;
  for (int i = 0; i <= Cards->CurrentPosition && i < Cards->Count(); ++i)
    if (GameMode->CheckIfMatchingCards(&card, &Cards->At(i))) found = Cards->ValueAtIndex(i);
  return found;
}

// Leaves the pile and CurrentPosition alone, which suits a waste card that came from the layout or
// a saved game. The card must not be null.
int TTripeaksStock::SetNewStockCard(const std::shared_ptr<TCard>& card) {
  StockCard1 = card;
  StockCard1->x = WasteX;
  StockCard1->y = WasteY;
  return 0;
}

// For a card turned from the pile. It is not removed: lowering CurrentPosition, say from 23 to 22,
// leaves it at index 23 among the turned cards.
int TTripeaksStock::SetStockCard(const std::shared_ptr<TCard>& card) {
  SetNewStockCard(card);
  --Cards->CurrentPosition;
  Cards->UpdatePosition();
  // A stock of no mode (a snapshot's) leaves every game's marks alone.
  if (GameMode) {
    GameMode->MarkedCard1 = StockCard1;
    GameMode->MarkedCard2.reset();
  }
  return 0;
}

// ---- Flights ----

int TTripeaksStock::StartResetStockAnimation() {
  // Each card's present place becomes the end of its flight, so the fan must already be laid out.
  // Card 0 gets its own kind because its landing starts the first turn.
  const int top = Cards->CurrentPosition;
  for (int i = 0; i <= top && i < Cards->Count(); ++i) {
    TCard& card = Cards->At(i);
    StartFlight(card, i == 0 ? FirstFanFlight : FanFlight, StockX, StockY, static_cast<int>(card.x),
                static_cast<int>(card.y), FanSpeed);
  }
  return 0;
}

int TTripeaksStock::StartStockDealAnimation(const std::shared_ptr<TCard>& card) {
  StartFlight(*card, TurnFlight, static_cast<int>(card->x), static_cast<int>(card->y), WasteX, WasteY, TurnSpeed);
  // The rest of the fan closes up as if the card had left the pile; the card
  // keeps its index until it lands.
  --Cards->CurrentPosition;
  Cards->UpdateLocation();
  ++Cards->CurrentPosition;
  return 0;
}

int TTripeaksStock::ManageMovingCard(const std::shared_ptr<TCard>& card) {
  float x = 0, y = 0;
  card->Bezier->MovePoint(x, y);
  card->x = x;
  card->y = y;
  if (card->Bezier->t < 1) return 0;
  card->x = card->Bezier->dx;
  card->y = card->Bezier->dy;
  // The kind is saved and the flight cleared before the landing is acted on. In a stock of one
  // card, card 0 is also the top card, and clearing afterwards would wipe out the turn flight just
  // started on it.
  const int kind = card->AnimationType;
  card->IsMoving = 0;
  card->Bezier.reset();
  if (kind == TurnFlight) {
    SetStockCard(card);
    if (GameMode) GameMode->CreateHints();
  } else if (kind == FirstFanFlight) {
    if (std::shared_ptr<TCard> top = GetNextStockCard()) StartStockDealAnimation(top);
  }
  return 0;
}

int TTripeaksStock::ManageMovingCards() {
  const std::vector<std::shared_ptr<TCard>> walk(MovingCards->begin(), MovingCards->end());
  for (const auto& card : walk)
    if (card->IsMoving) ManageMovingCard(card);
  return 0;
}

int TTripeaksStock::ManageCards() {
  if (!Cards->AnyMoving()) return 0;
  const std::vector<std::shared_ptr<TCard>> walk(Cards->begin(), Cards->end());
  bool firstTurn = false;
  for (const auto& card : walk) {
    // A waste card in flight may also be in this pile; ManageStock moves it, and moving it here
    // too would advance it twice in a tick.
    if (card == StockCard1 || !card->IsMoving) continue;
    firstTurn |= card->AnimationType == FirstFanFlight;
    ManageMovingCard(card);
  }
  // The fan-out has ended with the first turn: the cards that landed after
  // card 0 stand on their old places, so the fan closes up again as after
  // any other turn (the next card at the stock place).
  if (firstTurn && Cards->CurrentPosition >= 0) {
    const std::shared_ptr<TCard> top = GetNextStockCard();
    // firstTurn is set on every tick that card 0 flies, not just when it lands. The top card
    // having changed to a turn flight shows that the landing has happened.
    if (top && top->IsMoving && top->AnimationType == TurnFlight) {
      --Cards->CurrentPosition;
      Cards->UpdateLocation();
      ++Cards->CurrentPosition;
    }
  }
  return 0;
}

int TTripeaksStock::ManageStock() {
  // No card can be turned while the waste card itself is in flight.
  if (StockCard1 && StockCard1->IsMoving) {
    ManageMovingCard(StockCard1);
    return 0;
  }
  // An empty stock has nothing to turn: the key is used up, not kept for a
  // stock that an undo fills again.
  if (Cards->IsEmpty() || Cards->CurrentPosition < 0) {
    KeyHit(DrawKey);
    return 0;
  }
  const std::shared_ptr<TCard> top = GetNextStockCard();
  // The top card keeps its index until it lands, so this also stops a second turn from starting
  // during the first.
  if (!top || top->IsMoving) return 0;
  if ((top->IsMouseOver() && qmouse.LeftClick() == 1) || KeyHit(DrawKey)) {
    // A card still flying to the waste lands first: the turned card lies on
    // it, as the player played them.
    if (GameMode) GameMode->LandAllFlights();
    if (GameMode) GameMode->EndBonus();
    StartStockDealAnimation(top);
    if (GameMode) GameMode->PlayDealSound();
  }
  return 0;
}

// Flights move before input is read, so a card landing in this tick is already the waste card when
// the next turn is considered, and a new turn takes its first step on the next tick.
int TTripeaksStock::Manage() {
  ManageMovingCards();
  ManageCards();
  ManageStock();
  return 0;
}

// ---- Drawing ----

int TTripeaksStock::Draw() {
  // Drawn first so that the raised cards lie beneath the waste card and the pile.
  DrawHintCards();
  DrawCards();
  DrawMovingCards();
  return 0;
}

int TTripeaksStock::DrawCards() {
  const TStockDrawing how = BeginStockDrawing(GameMode);
  if (!how.Shown) return 0;
  TAnimation* hint1 = how.Hint1;
  TAnimation* hint2 = how.Hint2;
  const int design = how.Design;
  const int P = Cards->CurrentPosition;
  // No card left to turn, or the last one on its way to the waste.
  const bool lastInFlight = P == 0 && !Cards->IsEmpty() && Cards->At(0).IsMoving;
  if (StockDeniedCard && (P < 0 || lastInFlight)) StockDeniedCard->DrawStockDeniedCard();
  if (StockCard1) {
    const int notMoving = StockCard1->IsMoving ? 0 : 1;
    if (StockCard1->CardNumber == 0)
      StockCard1->DrawClosedCard(notMoving, static_cast<int>(StockCard1->x), static_cast<int>(StockCard1->y), hint1,
                                 hint2, design);
    else
      StockCard1->DrawStockCard(notMoving, hint1, hint2);
  }
  const int lift = static_cast<int>(HintLiftOffset(GameMode ? GameMode->StockSliderAnimation.get() : nullptr));
  int i = 0;
  for (const std::shared_ptr<TCard>& card : *Cards) {
    const int index = i++;
    // Turned cards remain in the list and are skipped by index.
    if (card == StockCard1 || index > P) continue;
    const int x = static_cast<int>(card->x), y = static_cast<int>(card->y);
    if (index == P)
      card->DrawClosedCard(card->IsMoving ? 0 : 1, x, y, hint1, hint2, design);
    else
      card->DrawClosedCard(0, x, card->DoDrawHint ? y - lift : y, hint1, hint2, design);
  }
  plat::SetAlpha(1);
  return 0;
}

int TTripeaksStock::DrawHintCards() {
  TAnimation* slider = GameMode ? GameMode->StockSliderAnimation.get() : nullptr;
  if (!slider || !slider->Active) return 0;
  const int y = WasteY - static_cast<int>(HintLiftOffset(slider));
  // With CurrentPosition 10, index 11 is the card turned last, so 12 is passed, the card turned
  // before it.
  DrawRaisedHintCards(*Cards, Cards->CurrentPosition + 2, WasteX, y, *GameMode);
  return 0;
}

int TTripeaksStock::DrawMovingCards() {
  TAnimation* hint1 = GameMode ? GameMode->Hint1Animation.get() : nullptr;
  TAnimation* hint2 = GameMode ? GameMode->Hint2Animation.get() : nullptr;
  for (const std::shared_ptr<TCard>& card : *MovingCards)
    card->DrawOpenedCard(0, static_cast<int>(card->x), static_cast<int>(card->y), 0, 0, hint1, hint2);
  return 0;
}

// The solvable deal. Pairs are dealt from the bottom of the layout up: a card
// place may take a card only once every place below it that it overlaps was
// filled by an earlier pair, and both cards of a pair get their values (and
// the "dealt" mark, Opened) together. Taking the pairs off in the reverse
// order then always finds both cards free, so every deal can be cleared.
#include <utility>
#include <vector>

#include "graphics/imagebank.h"
#include "modes/matching/gamemodematching.h"
#include "table/cardids.h"
#include "table/gameplay.h"

std::array<int, 2> TGameModeMatching::GetCardNumberAndSuitFromID(int id) const {
  return CardNumberAndSuitFromId(id);
}

int TGameModeMatching::GetNumberOfStocks() const { return DecksForLayout(Cards ? Cards->Count() : 0); }

int TGameModeMatching::GetTotalNumberOfCards() const { return CardsPerDeck * GetNumberOfStocks(); }

int TGameModeMatching::GenerateCards(int flag) {
  TCardList& layout = *Cards;
  TCardList& pile = Stock->Cards;
  const int T = GetTotalNumberOfCards();
  const int L = layout.Count();
  const int maxAttempts = flag != 0 ? EditorDealAttempts : MaxGameDealAttempts;
  Stock->Random = [this](int lo, int hi) { return Rand(lo, hi); };
  if (!overlaps_.Fits(layout)) overlaps_ = TOverlapTable::Build(layout);

  std::vector<char> used(static_cast<size_t>(T), 0);
  int restarts = 0, placed = 0, dealt = 0;
  bool restartPending = false;
  lastDealAttempts_ = 1;

  auto drawId = [&](int number) {
    for (;;) {
      const int id = Rand(0, T - 1);
      if (used[static_cast<size_t>(id)]) continue;
      if (number != 0 && GetCardNumberAndSuitFromID(id)[0] != number) continue;
      used[static_cast<size_t>(id)] = 1;
      return id;
    }
  };
  auto newStockCard = [&](int id) {
    const std::array<int, 2> value = GetCardNumberAndSuitFromID(id);
    std::shared_ptr<TCard> card = TCard::Create(images.Find("cardempty"), TMatchingStock::PileX, TMatchingStock::PileY);
    card->CardNumber = value[0];
    card->CardSuit = value[1];
    card->UpdateCardImage();
    Stock->InsertCardAtRandomPosition(card);
    return card;
  };
  // A place may take a card when it is empty and every earlier card it
  // overlaps has been dealt.
  auto eligible = [&](int i, const TCard* other) {
    const TCard& card = layout.At(i);
    if (card.CardNumber != 0 || &card == other) return false;
    for (int below : overlaps_.Below(i))
      if (layout.At(below).Opened == 0) return false;
    return true;
  };
  // Where a card goes: the stock (while there is room, one time in four) or
  // an eligible layout place; null with the restart flag set when no place
  // was found in the first pick and PlaceRetries more.
  auto placeCard = [&](int id, const TCard* partner) -> std::shared_ptr<TCard> {
    if (T - dealt > L - placed && Rand(0, 3) == 3) return newStockCard(id);
    for (int pick = 0; pick <= PlaceRetries; ++pick) {
      const int i = Rand(0, L - 1);
      if (eligible(i, partner)) {
        ++placed;
        return layout.ValueAtIndex(i);
      }
    }
    restartPending = true;
    return nullptr;
  };

  // A pending restart is honoured even when the layout has just been filled
  // (by a first card whose partner then found no place): without that, the
  // fill below would wait for ids that no longer exist.
  while (placed < L || restartPending) {
    if (restartPending) {
      ++restarts;
      restartPending = false;
      placed = dealt = 0;
      std::fill(used.begin(), used.end(), 0);
      for (const auto& card : layout) card->CardNumber = card->CardSuit = card->Opened = 0;
      pile.Clear();
      if (restarts >= maxAttempts) return 0;
      lastDealAttempts_ = restarts + 1;
      if (L == 0) break;
    }
    const int firstId = drawId(0);
    const int secondId = drawId(GetCardNumberAndSuitFromID(firstId)[0]);
    const std::shared_ptr<TCard> first = placeCard(firstId, nullptr);
    if (!first) continue;
    ++dealt;
    const std::shared_ptr<TCard> second = placeCard(secondId, first.get());
    if (!second) continue;
    ++dealt;
    for (const auto& [card, id] : {std::pair{first, firstId}, std::pair{second, secondId}}) {
      const std::array<int, 2> value = GetCardNumberAndSuitFromID(id);
      card->CardNumber = value[0];
      card->CardSuit = value[1];
      card->UpdateCardImage();
      card->Opened = 1;
    }
  }

  // The rest of the decks go to the stock in pairs; they stay face down.
  while (pile.Count() + L != T) {
    const int firstId = drawId(0);
    const int secondId = drawId(GetCardNumberAndSuitFromID(firstId)[0]);
    newStockCard(firstId);
    newStockCard(secondId);
  }
  pile.CurrentPosition = pile.Count() - 1;
  pile.UpdateLocation();
  pile.UpdatePosition();
  return 1;
}

bool TGameModeMatching::Shuffle() {
  // The deal is made on a copy of the layout as first dealt (all matched
  // cards back), so a failure leaves the game in hand untouched.
  std::unique_ptr<TCardList> layout;
  if (OriginalPuzzle && OriginalPuzzle->Cards) {
    layout = std::make_unique<TCardList>(OriginalPuzzle->Cards->Clone());
    layout->CurrentPosition = OriginalPuzzle->Cards->CurrentPosition;
  } else {
    layout = std::make_unique<TCardList>(Cards ? Cards->Clone() : TCardList());
  }
  auto stock = std::make_unique<TMatchingStock>();
  stock->Clear();
  stock->GameMode = this;
  layout->SetAsEmptyCards();
  layout->UpdatePosition();
  // Face up exactly where uncovered, as after every deal. The overlaps are
  // worked out once per layout and serve the generator too.
  if (!overlaps_.Fits(*layout)) overlaps_ = TOverlapTable::Build(*layout);
  overlaps_.ApplyCovering(*layout);
  layout->UpdateOpenedBasedOnCardsOnTop();

  std::unique_ptr<TCardList> keptCards = std::exchange(Cards, std::move(layout));
  std::unique_ptr<TMatchingStock> keptStock = std::exchange(Stock, std::move(stock));
  if (GenerateCards(0) == 0) {
    Cards = std::move(keptCards);
    Stock = std::move(keptStock);
    return false;
  }

  MarkedCard1.reset();
  MarkedCard2.reset();
  HintList.reset();
  ClearUndoes();
  overlaps_.ApplyCovering(*Cards);
  Cards->UpdateOpenedBasedOnCardsOnTop();
  AddOriginalUndo();
  states.Clear();
  StartDealAnimation();
  BonusCounter = 0;
  BonusEndAnimation.reset();
  BonusAnimation.reset();
  CheckedEndBonus = 0;
  ResetScore();
  ResetHint();
  return true;
}

// ---- The deal animation ----

int TGameModeMatching::StartDealAnimation() {
  DealAnimationFinished = 0;
  DoingDealAnimation = 1;
  StartedDeal = 0;
  DealNumber = -1;
  states.StartBuildingLevel();
  return 0;
}

int TGameModeMatching::ManageDealAnimation() {
  if (StartedDeal == 0 && DealNumber == Cards->Count() - 1) {
    DealAnimationFinished = 1;
    Stock->StartResetStockAnimation();
    states.StopBuildingLevel();
    return 0;
  }
  const std::shared_ptr<TCard> card = Cards->ValueAtIndex(StartedDeal == 0 ? DealNumber + 1 : DealNumber);
  if (!card) return 0;
  if (StartedDeal == 0) {
    StartedDeal = 1;
    ++DealNumber;
    card->IsMoving = 1;
    card->AnimationType = 0;
    card->TempValue = card->RotationAngle;
    card->Bezier = std::make_shared<TBezier>();
    const int sx = TMatchingStock::PileX, sy = TMatchingStock::PileY;
    card->Bezier->Init(sx, sy, sx, sy, sx, sy, static_cast<int>(card->x), static_cast<int>(card->y),
                       GetNumberOfStocks() > 1 ? 0.07f : 0.04f, 0, 0, 0);
    PlayDealSound();
  }
  float px = 0, py = 0;
  card->Bezier->MovePoint(px, py);
  card->x = px;
  card->y = py;
  const float t = card->Bezier->t;
  card->RotationAngle = t * card->TempValue;
  if (t >= 1) {
    card->x = card->Bezier->dx;
    card->y = card->Bezier->dy;
    card->RotationAngle = card->TempValue;
    card->IsMoving = 0;
    card->Bezier.reset();
    StartedDeal = 0;
  }
  return 0;
}

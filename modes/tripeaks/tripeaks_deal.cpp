// The Tri Peaks deal: values for the layout places and the stock, dealt again
// until a random play-out clears the layout, and the animation that flies the
// layout cards from the stock onto their places.
//
// The search works on plain values and the layout's overlap table, drawing
// the same random numbers in the same order as dealing card objects would,
// and writes the accepted deal into the cards once. Which cards overlap is
// worked out once per layout (the pixel-exact card test), and serves the
// eligibility of places, the covered flags of the dealt layout and the
// play-outs alike, so a seed always gives the same deal.
#include <algorithm>
#include <cstdint>

#include "graphics/imagebank.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/gameplay.h"

// ---- Card ids and decks ----

std::array<int, 2> TGameModeTripeaks::GetCardNumberAndSuitFromID(int id) const { return CardNumberAndSuitFromId(id); }

// The layout as dealt: a reshuffle deals the starting position's places, of
// which the live pile may have lost the cards already played.
const TCardList* TGameModeTripeaks::DealtLayout() const {
  return OriginalPuzzle && OriginalPuzzle->Cards ? OriginalPuzzle->Cards.get() : Cards.get();
}

int TGameModeTripeaks::GetNumberOfStocks() const {
  const TCardList* layout = DealtLayout();
  return DecksForLayout(layout ? layout->Count() : 0);
}

int TGameModeTripeaks::GetTotalNumberOfCards() const { return CardsPerDeck * GetNumberOfStocks(); }

bool TGameModeTripeaks::IsUndealableCount(int cards) {
  return cards <= 0 || cards % CardsPerDeck == 0 || cards % CardsPerDeck == CardsPerDeck - 1;
}

// ---- Overlaps ----

const TOverlapTable& TGameModeTripeaks::OverlapsOf(const TCardList& pile) {
  if (!overlaps_.Fits(pile)) overlaps_ = TOverlapTable::Build(pile);
  return overlaps_;
}

void TGameModeTripeaks::UpdateCardsOnTop() {
  if (!overlaps_.Fits(*Cards)) {
    Cards->UpdateCardsOnTop();
    return;
  }
  for (int i = 0; i < Cards->Count(); ++i) Cards->At(i).HasCardsOnTop = overlaps_.Above(i).empty() ? 0 : 1;
}

// ---- The search ----

std::optional<TGameModeTripeaks::TDeal> TGameModeTripeaks::FindDeal(const TOverlapTable& overlaps,
                                                                    const std::vector<int>& openedAtStart) {
  lastTests_ = lastPlacementRestarts_ = 0;
  const int places = overlaps.Count();
  const int total = GetTotalNumberOfCards();
  std::vector<char> used(static_cast<size_t>(total), 0);
  std::vector<int> opened = openedAtStart;
  TDeal deal;
  deal.Layout.assign(static_cast<size_t>(places), TCardValue{});
  auto randFn = [this](int lo, int hi) { return Rand(lo, hi); };
  auto drawValue = [&]() {
    int id = Rand(0, total - 1);
    while (used[static_cast<size_t>(id)]) id = Rand(0, total - 1);
    used[static_cast<size_t>(id)] = 1;
    const std::array<int, 2> v = GetCardNumberAndSuitFromID(id);
    return TCardValue{v[0], v[1]};
  };
  auto toStock = [&](TCardValue value, int faceUp) {
    const int at = RandomInsertIndex(static_cast<int>(deal.Stock.size()), randFn);
    deal.Stock.insert(deal.Stock.begin() + at, TStockEntry{value, faceUp});
  };
  // A place can take a card once every earlier card it lies on has one.
  auto eligible = [&](int i) {
    if (deal.Layout[static_cast<size_t>(i)].Number != 0) return false;
    for (int below : overlaps.Below(i))
      if (opened[static_cast<size_t>(below)] == 0) return false;
    return true;
  };

  int placed = 0, dealt = 0;
  bool restart = false;
  for (;;) {
    while (placed < places) {
      if (restart) {
        restart = false;
        placed = dealt = 0;
        std::fill(used.begin(), used.end(), 0);
        std::fill(deal.Layout.begin(), deal.Layout.end(), TCardValue{});
        std::fill(opened.begin(), opened.end(), 0);
        deal.Stock.clear();
      }
      const TCardValue value = drawValue();
      if (total - dealt > places - placed && Rand(0, 3) == 3) {
        toStock(value, 1);
      } else {
        int pick = Rand(0, places - 1);
        int failed = 0;
        while (!eligible(pick) && failed <= PlaceRetries) {
          ++failed;
          if (failed <= PlaceRetries) pick = Rand(0, places - 1);
        }
        if (failed > PlaceRetries) {
          restart = true;
          if (++lastPlacementRestarts_ >= MaxPlacementRestarts) return std::nullopt;
          continue;
        }
        deal.Layout[static_cast<size_t>(pick)] = value;
        opened[static_cast<size_t>(pick)] = 1;
        ++placed;
      }
      ++dealt;
    }
    while (static_cast<int>(deal.Stock.size()) + places != total) toStock(drawValue(), 0);

    std::vector<TCardValue> stock;
    stock.reserve(deal.Stock.size());
    for (const TStockEntry& e : deal.Stock) stock.push_back(e.Value);
    ++lastTests_;
    if (PlayOutWins(overlaps, deal.Layout, stock, static_cast<int>(stock.size()) - 1)) return deal;
    if (lastTests_ >= MaxSolvabilityTests) return std::nullopt;
    restart = true;
    placed = dealt = 0;
  }
}

void TGameModeTripeaks::ApplyDeal(const TDeal& deal) {
  for (int i = 0; i < Cards->Count(); ++i) {
    TCard& card = Cards->At(i);
    card.CardNumber = deal.Layout[static_cast<size_t>(i)].Number;
    card.CardSuit = deal.Layout[static_cast<size_t>(i)].Suit;
    card.UpdateCardImage();
    card.Opened = 1;
  }
  TCardList& pile = *Stock->Cards;
  pile.Clear();
  const std::shared_ptr<TGameImage> image = images.Find("cardempty");
  for (const TStockEntry& e : deal.Stock) {
    std::shared_ptr<TCard> card = TCard::Create(image, TTripeaksStock::StockX, TTripeaksStock::StockY);
    card->CardNumber = e.Value.Number;
    card->CardSuit = e.Value.Suit;
    card->UpdateCardImage();
    card->Opened = e.Opened;
    card->Cards = &pile;
    pile.AddLast(std::move(card));
  }
  pile.CurrentPosition = pile.Count() - 1;
  pile.UpdateLocation();
  pile.UpdatePosition();
}

int TGameModeTripeaks::GenerateCards() {
  if (!Cards || !Stock || !Stock->Cards || IsUndealableCount(Cards->Count())) return 0;
  std::vector<int> opened;
  for (const auto& card : *Cards) opened.push_back(card->Opened);
  const std::optional<TDeal> deal = FindDeal(OverlapsOf(*Cards), opened);
  if (!deal) return 0;
  ApplyDeal(*deal);
  return 1;
}

bool TGameModeTripeaks::Shuffle() {
  if (!Cards) return false;
  // The layout as first dealt: a reshuffle brings back every played card.
  const TCardList& layout = *DealtLayout();
  if (IsUndealableCount(layout.Count())) return false;
  const TOverlapTable& overlaps = OverlapsOf(layout);
  // The search starts with exactly the uncovered places face up.
  std::vector<int> opened;
  for (int i = 0; i < overlaps.Count(); ++i) opened.push_back(overlaps.Above(i).empty() ? 1 : 0);
  const std::optional<TDeal> deal = FindDeal(overlaps, opened);
  if (!deal) return false;  // the game in hand stays as it is

  if (OriginalPuzzle) OriginalPuzzle->SetAsCurrentValues(*this);
  MarkedCard1.reset();
  MarkedCard2.reset();
  HintList.reset();
  ClearUndoes();
  Stock = std::make_unique<TTripeaksStock>();
  Stock->GameMode = this;  // its owner, whichever game is current
  Stock->Clear();
  Cards->SetAsEmptyCards();
  for (int i = 0; i < Cards->Count(); ++i) Cards->At(i).Opened = opened[static_cast<size_t>(i)];
  ApplyDeal(*deal);
  UpdateCardsOnTop();
  Cards->UpdateOpenedBasedOnCardsOnTop();
  // The dealt position keeps the top stock card as its waste card.
  Stock->StockCard1 = Stock->GetNextStockCard();
  AddOriginalUndo();
  Stock->StockCard1.reset();
  states.Clear();
  StartDealAnimation();
  BonusCounter = 0;
  DropBonusDisplay();
  CheckedEndBonus = 0;
  ResetScore();
  ResetHint();
  return true;
}

// ---- The play-out test ----

bool TGameModeTripeaks::RanksPlay(int waste, int card) {
  if (waste == 13 && (card == 1 || card == 12)) return true;
  if (waste == 1 && (card == 13 || card == 2)) return true;
  return card == waste - 1 || card == waste + 1;
}

bool TGameModeTripeaks::PlayOutWins(const TOverlapTable& overlaps, const std::vector<TCardValue>& layout,
                                    const std::vector<TCardValue>& stock, int currentPosition) {
  const int places = overlaps.Count();
  // Which ranks play on each waste rank, as bit masks.
  std::array<uint32_t, 15> plays{};
  for (int w = 0; w <= 14; ++w)
    for (int c = 0; c <= 14; ++c)
      if (RanksPlay(w, c)) plays[static_cast<size_t>(w)] |= 1u << c;
  auto playsOn = [&plays](int w, int c) {
    return w >= 0 && w <= 14 && c >= 0 && c <= 14 ? (plays[static_cast<size_t>(w)] >> c & 1u) != 0 : RanksPlay(w, c);
  };
  std::vector<int> startCovers(static_cast<size_t>(places)), startFree;
  for (int i = 0; i < places; ++i) {
    startCovers[static_cast<size_t>(i)] = static_cast<int>(overlaps.Above(i).size());
    if (startCovers[static_cast<size_t>(i)] == 0) startFree.push_back(i);
  }
  std::vector<int> covers;      // later cards still lying on each card
  std::vector<int> free;        // the uncovered cards still in the layout, in pile order
  std::vector<int> candidates;  // those one rank from the waste card
  free.reserve(static_cast<size_t>(places));
  candidates.reserve(static_cast<size_t>(places));
  int left = 0, position = 0, waste = 0;  // waste: the waste card's rank, 0 for none
  auto freshCopies = [&]() {
    covers = startCovers;
    free = startFree;
    left = places;
    position = currentPosition;
    waste = 0;
  };
  freshCopies();
  int games = 0;
  bool drawWanted = true;
  for (;;) {
    if (games >= PlayOutGames) return false;
    if (drawWanted) {
      // The bottom card (index 0) is never turned: a game that wants it is lost.
      if (position <= 0 || position >= static_cast<int>(stock.size())) {
        freshCopies();
        ++games;
        continue;
      }
      waste = stock[static_cast<size_t>(position)].Number;
      --position;
    }
    candidates.clear();
    if (waste != 0)
      for (int i : free)
        if (playsOn(waste, layout[static_cast<size_t>(i)].Number)) candidates.push_back(i);
    if (candidates.empty()) {
      drawWanted = true;
      continue;
    }
    drawWanted = false;
    const int played = candidates[static_cast<size_t>(Rand(0, static_cast<int>(candidates.size()) - 1))];
    waste = layout[static_cast<size_t>(played)].Number;
    free.erase(std::find(free.begin(), free.end(), played));
    for (int below : overlaps.Below(played))
      if (--covers[static_cast<size_t>(below)] == 0) free.insert(std::lower_bound(free.begin(), free.end(), below), below);
    if (--left == 0) return true;
  }
}

int TGameModeTripeaks::SolveLevel() {
  if (!Cards || !Stock || !Stock->Cards) return 0;
  std::vector<TCardValue> layout, stock;
  for (const auto& card : *Cards) layout.push_back({card->CardNumber, card->CardSuit});
  for (const auto& card : *Stock->Cards) stock.push_back({card->CardNumber, card->CardSuit});
  return PlayOutWins(OverlapsOf(*Cards), layout, stock, Stock->Cards->CurrentPosition) ? 1 : 0;
}

// ---- The deal animation ----

int TGameModeTripeaks::StartDealAnimation() {
  DealAnimationFinished = 0;
  DoingDealAnimation = 1;
  StartedDeal = 0;
  DealNumber = -1;
  states.StartBuildingLevel();
  return 0;
}

int TGameModeTripeaks::ManageDealAnimation() {
  if (!Cards || !Stock) return 0;
  if (StartedDeal == 0 && DealNumber == Cards->Count() - 1) {
    DealAnimationFinished = 1;
    Stock->StartResetStockAnimation();
    states.StopBuildingLevel();
    return 0;
  }
  TCard* card = nullptr;
  if (StartedDeal == 0) {
    StartedDeal = 1;
    ++DealNumber;
    card = &Cards->At(DealNumber);
    card->IsMoving = 1;
    card->AnimationType = DealFlight;
    card->TempValue = card->RotationAngle;
    card->Bezier = std::make_shared<TBezier>();
    const int sx = TTripeaksStock::StockX, sy = TTripeaksStock::StockY;
    card->Bezier->Init(sx, sy, sx, sy, sx, sy, static_cast<int>(card->x), static_cast<int>(card->y), DealSpeed, 0, 0,
                       0);
    PlayDealSound();
  } else {
    card = &Cards->At(DealNumber);
  }
  float x = 0, y = 0;
  card->Bezier->MovePoint(x, y);
  card->x = x;
  card->y = y;
  card->RotationAngle = card->Bezier->t * card->TempValue;
  if (card->Bezier->t >= 1) {
    card->x = card->Bezier->dx;
    card->y = card->Bezier->dy;
    card->RotationAngle = card->TempValue;
    card->IsMoving = 0;
    card->Bezier.reset();
    StartedDeal = 0;
  }
  return 0;
}

int TGameModeTripeaks::StopHelpMessage() {
  ShowHelpMessage = 0;
  return 0;
}

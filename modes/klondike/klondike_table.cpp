// Klondike's table: set-up, the deal and its animation, restart, the
// per-tick driver and the mode's timers.
#include <array>

#include "common/errors.h"
#include "common/gameclock.h"
#include "core/button_helpers.h"
#include "common/testreport.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "modes/klondike/flight.h"
#include "modes/klondike/klondike.h"
#include "platform/io/random.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"
#include "ui/button.h"

using klondike::Trunc;

namespace {

constexpr float kDealSpeed = 0.04f;

std::shared_ptr<TCard> NewPlace(int x, int y) {
  auto card = TCard::Create(images.Find("cardempty"), static_cast<float>(x), static_cast<float>(y));
  card->Opened = 1;
  card->CardNumber = 0;
  card->CardSuit = 0;
  return card;
}

}  // namespace

TGameModeKlondike::TGameModeKlondike()
    : Random([](int lo, int hi) { return plat::Rand(lo, hi); }),
      MakeAutoCompleteButton([] {
        auto button = qmMakeButton("autocomplete", "autocompletemo", 0, 0, 1);
        button->x = 336;
        button->y = 538;
        return button;
      }) {}

TGameModeKlondike::~TGameModeKlondike() = default;

int TGameModeKlondike::Rand(int lo, int hi) const { return Random ? Random(lo, hi) : plat::Rand(lo, hi); }

bool TGameModeKlondike::IsBusy() const { return IsAutoCompleting(); }

TSolitaireHighScoreList* TGameModeKlondike::GetHighscoreList() { return &GamePlay.HighscoreListSolitaire; }

int TGameModeKlondike::Clear() {
  EndDragAndFlights();
  Cards = TCardList();
  Stock = std::make_unique<TStock>(this);
  Stock->Clear();
  HintList.reset();
  for (size_t i = 0; i < Foundation.size(); ++i) Foundation[i] = NewPlace(FOUNDATION_X[i], FOUNDATION_Y);
  for (size_t i = 0; i < EmptyColumnCard.size(); ++i) {
    EmptyColumnCard[i] = NewPlace(EMPTY_COLUMN_X[i], EMPTY_COLUMN_Y);
    EmptyColumnCard[i]->HasCardsOnTop = 1;
  }
  FadeOutAnimation.reset();
  CardBackground = Rand(1, 6);
  ClearUndoes();
  qmTimeStartClock();
  ResetScore();
  ShowHelpMessage = 1;
  return 0;
}

bool TGameModeKlondike::Init(const std::string& layoutPath, int isCustom) {
  GamePlay.CurrentLevel = layoutPath;
  GamePlay.IsCustomLevel = isCustom;
  Clear();
  OriginalPuzzle.reset();
  // Klondike deals only the layout the game ships, read aside first: a file
  // that cannot be read, or that holds other than the 28 cards the stock
  // leaves values for, is damaged data and refused through the top-level
  // handler (a deal of more cards would never find a value; fewer leave
  // values out of play, and the game can never be won).
  TCardList layout;
  layout.LoadCards(layoutPath, LAYOUT_OFFSET_X, LAYOUT_OFFSET_Y);
  if (const int count = layout.Count(); count != KLONDIKE_LAYOUT_CARDS) {
    const std::string said = count == 1 ? klondike::GameTextOf("Klondike Layout One Card")
                                        : WithNumber(klondike::GameTextOf("Klondike Layout Card Count"), count);
    ccRunTimeError(klondike::GameTextOf("Could Not Read File") + layoutPath + said, 1);
    return false;
  }
  Cards = std::move(layout);
  AutoCompleteButton.reset();
  return Shuffle();
}

bool TGameModeKlondike::Shuffle() {
  EndDragAndFlights();
  if (OriginalPuzzle) {
    OriginalPuzzle->SetAsCurrentValues(*this);
    Stock->GameMode = this;
  }
  HintList.reset();
  ClearUndoes();
  Stock = std::make_unique<TStock>(this);
  Stock->Clear();
  Cards.SetAsEmptyCards();
  Stock->AddCards(KLONDIKE_STOCK_CARDS - 1);
  GenerateCards();
  ReportDeal();
  Cards.UpdateCardsOnTop();
  Cards.UpdateOpenedBasedOnCardsOnTop();
  AddOriginalUndo();
  states.Clear();
  AutoCompleteButton.reset();
  FadeOutAnimation.reset();
  StartDealAnimation();
  ResetScore();
  ResetHint();
  return true;
}

// The test build says which values a deal gave, so that a test can tell a new
// deal from the last one whatever the felt, the card back or the pointer show.
void TGameModeKlondike::ReportDeal() const {
  if (!TestReportEnabled()) return;
  auto joined = [](const TCardList& list) {
    std::string text;
    for (const auto& card : list) text += (text.empty() ? "" : " ") + card->ToString();
    return text;
  };
  TestReport({"klondike-deal", joined(Cards), joined(Stock->Cards)});
}

int TGameModeKlondike::Reset() {
  if (!OriginalPuzzle) return 0;
  EndDragAndFlights();
  OriginalPuzzle->SetAsCurrentValues(*this);
  Stock->GameMode = this;
  HintList.reset();
  Cards.UpdateCardsOnTop();
  Cards.UpdatePosition();
  qmTimeStartClock();
  ClearUndoes();
  states.Clear();
  ResetScore();
  AutoCompleteButton.reset();
  ResetHint();
  FadeOutAnimation.reset();
  StartDealAnimation();
  ShowHelpMessage = 1;
  return 0;
}

int TGameModeKlondike::GenerateCards() {
  std::array<bool, 52> used{};
  int left = 52;
  auto deal = [&](TCard& card) {
    // Never more cards than values (Init refuses such layouts); a card past
    // the 52nd keeps its blank value rather than drawing forever.
    if (left == 0) return;
    int id = Rand(0, 51);
    while (id < 0 || id > 51 || used[static_cast<size_t>(id)]) id = Rand(0, 51);
    used[static_cast<size_t>(id)] = true;
    --left;
    const auto [number, suit] = GetCardNumberAndSuitFromID(id);
    card.CardNumber = number;
    card.CardSuit = suit;
    card.UpdateCardImage();
  };
  for (const auto& card : Cards) deal(*card);
  for (const auto& card : Stock->Cards) deal(*card);
  return 0;
}

std::array<int, 2> TGameModeKlondike::GetCardNumberAndSuitFromID(int id) {
  const int suit = id / 13 + 1;
  return {id - 13 * (suit - 1) + 1, suit};
}

int TGameModeKlondike::IsGameFinished() {
  for (const auto& f : Foundation)
    if (!f || f->CardNumber != 13) return 0;
  return 1;
}

// ---- The deal animation ----

int TGameModeKlondike::StartDealAnimation() {
  DealAnimationFinished = 0;
  DoingDealAnimation = 1;
  StartedDeal = 0;
  DealNumber = -1;
  states.StartBuildingLevel();
  return 0;
}

int TGameModeKlondike::ManageDealAnimation() {
  if (StartedDeal == 0 && DealNumber == Cards.Count() - 1) {
    DealAnimationFinished = 1;
    Stock->StartResetStockAnimation();
    states.StopBuildingLevel();
    return 0;
  }
  if (StartedDeal == 0) {
    StartedDeal = 1;
    DealNumber += 1;
    TCard& card = Cards.At(DealNumber);
    klondike::StartFlight(card, STOCK_X, STOCK_Y, Trunc(card.x), Trunc(card.y), kDealSpeed, FLIGHT_DEAL);
    PlayDealSound();
  }
  TCard& card = Cards.At(DealNumber);
  if (klondike::StepFlight(card)) {
    klondike::ClearFlight(card);
    StartedDeal = 0;
  }
  return 0;
}

int TGameModeKlondike::DrawDealAnimation() {
  TCard stand;  // the undealt pile: one face-down card on the stock place
  stand.DrawClosedCard(0, STOCK_X, STOCK_Y, nullptr, nullptr, CardBackground);
  for (int i = 0; i <= DealNumber && i < Cards.Count(); ++i) {
    TCard& card = Cards.At(i);
    if (card.Opened)
      card.DrawOpenedCard(0, Trunc(card.x), Trunc(card.y), 0, 0, Hint1Animation.get(), Hint2Animation.get());
    else
      card.DrawClosedCard(0, Trunc(card.x), Trunc(card.y), Hint1Animation.get(), Hint2Animation.get(),
                          CardBackground);
  }
  return 0;
}

// ---- Once per tick ----

int TGameModeKlondike::Logic() {
  if (states.disableButtons == 0) {
    ManageScore();
    ManageAnimations();
  }
  if (IsDealing()) {
    ManageDealAnimation();
    // Input given while dealing does nothing, now or later: the stock key is
    // used up, and a held button picks nothing up until it is released.
    TStock::UseUpPresses(Stock.get());
    if (qmouse.LeftClick()) HoldingMouseDown = 1;
    return 0;
  }
  if (IsAutoCompleting()) {
    ManageAutoCompleteAnimation();
    TStock::UseUpPresses(Stock.get());
    return 0;
  }
  if (states.disableButtons == 0) {
    ManageStock();
    ManagePlayingCards();
    ManageHint();
    if (DraggingCards) ManageDraggingCards();
    ManageAutoComplete();
  }
  return 0;
}

int TGameModeKlondike::ManageAnimations() {
  for (TAnimation* a : {HintAnimation.get(), Hint1Animation.get(), Hint2Animation.get(), StockSliderAnimation.get(),
                        ScoreAnimation.get(), FadeOutAnimation.get()})
    if (a) a->Manage();
  if (states.stateFinished == 1 && !FadeOutAnimation) {
    FadeOutAnimation = TAnimation::Create(500, 0, 0, 0, 0);
    FadeOutAnimation->Start();
  }
  return 0;
}

// ---- Keeping the table whole ----

int TGameModeKlondike::EndDragAndFlights() {
  if (DraggingCards)
    for (const auto& card : *DraggingCards) card->Dragging = 0;
  DraggingCards.reset();
  IsDraggingCardsMoving = 0;
  HoldingMouseDown = 0;
  LastPlayingCardMouseOverPosition = -1;
  DraggingCardsOverPosition = -1;
  // The flights of the table being replaced go with it; an auto-complete
  // addresses the tableau by index and cannot run on over another table.
  StartedAutoCompleteDeal = 0;
  if (IsAutoCompleting()) {
    DoingAutoCompleteAnimation = 0;
    AutoCompleteAnimationFinished = 0;
  }
  ResetCurrentHint();
  CurrentHint.reset();
  return 0;
}

void RegisterKlondikeMode() {
  TGamePlay::RegisterGameMode(2, [] {
    auto mode = std::make_unique<TGameModeKlondike>();
    mode->IsPauseMenuActive = [] { return GameMenu && GameMenu->Active != 0; };
    return mode;
  });
}

// Tri Peaks hints: after a quiet spell they point at a play onto the waste
// card or, when there is none, at the stock card nearest the top that would
// make one.
#include <initializer_list>

#include "core/game.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/tabledisplays.h"

int TGameModeTripeaks::ResetHintTimer(int ms) {
  ResetCurrentHint();
  ResetHint();
  HintAnimation = StartedPhases({ms, 5000});
  Hint1Animation = StartedPhases({ms, 500, 4000, 500});
  Hint2Animation = StartedPhases({ms + 500, 500, 3500, 500});
  StockSliderAnimation = StartedPhases({ms, 500, 4000, 500});
  return 0;
}

int TGameModeTripeaks::ManageHint() {
  if (Game && (Game->Paused || Game->Suspended)) return 0;
  if (HintAnimation && HintAnimation->Active && HintAnimation->CurrentPhase == 1 && HasCreatedHints == 0) {
    HasCreatedHints = 1;
    CreateHints();
    CurrentHint = GetRandomHint();
    if (CurrentHint) {
      TCard* first = CurrentHint->FirstCard.get();
      TCard* second = CurrentHint->SecondCard.get();
      if (first) MarkHint(*first, 1);
      if (second) MarkHint(*second, 2);
      const std::shared_ptr<TCard> waste = Stock ? Stock->StockCard1 : nullptr;
      if (waste && (SameCard(*waste, first) || SameCard(*waste, second))) MarkHint(*waste, 1);
    }
  }
  if (HintAnimation && HintAnimation->Finished) {
    ResetCurrentHint();
    HintAnimation.reset();
  }
  const bool nothingFound = HintList && HintList->empty();
  if (Hint1Animation && !nothingFound && Hint1Animation->CurrentPhase == 1 && HasPlayedHint1Sound == 0) {
    HasPlayedHint1Sound = 1;
    PlayHint1Sound();
  }
  if (Hint2Animation && !nothingFound && Hint2Animation->CurrentPhase == 1 && HasPlayedHint2Sound == 0) {
    HasPlayedHint2Sound = 1;
    PlayHint2Sound();
  }
  return 0;
}

int TGameModeTripeaks::CreateHints() {
  HintList.emplace();
  auto append = [this](const std::shared_ptr<TCard>& first, const std::shared_ptr<TCard>& second) {
    auto hint = std::make_unique<TTripeaksHint>();
    hint->SetHint(first, second);
    HintList->push_back(std::move(hint));
  };
  if (!Cards) return 0;
  const std::shared_ptr<TCard> waste = Stock ? Stock->StockCard1 : nullptr;
  if (waste)
    for (const std::shared_ptr<TCard>& c : *Cards)
      if (c->Opened && CheckIfMatchingCards(waste.get(), c.get())) append(waste, c);
  if (!HintList->empty() || !Stock) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards)
    if (c->Opened)
      if (std::shared_ptr<TCard> s = Stock->DoesAnyCardMatch(*c)) append(s, c);
  if (HintList->empty()) return 0;
  // Only the stock card nearest the top is shown; on a tie the first found.
  size_t best = 0;
  for (size_t i = 1; i < HintList->size(); ++i)
    if ((*HintList)[i]->FirstCard->Position > (*HintList)[best]->FirstCard->Position) best = i;
  std::unique_ptr<TTripeaksHint> kept = std::move((*HintList)[best]);
  HintList->clear();
  HintList->push_back(std::move(kept));
  return 0;
}

std::unique_ptr<TTripeaksHint> TGameModeTripeaks::GetRandomHint() {
  if (!HintList || HintList->empty()) return nullptr;
  const int pick = Rand(0, static_cast<int>(HintList->size()) - 1);
  const TTripeaksHint& chosen = *(*HintList)[static_cast<size_t>(pick)];
  auto hint = std::make_unique<TTripeaksHint>();
  hint->SetHint(chosen.FirstCard, chosen.SecondCard);
  return hint;
}

int TGameModeTripeaks::ResetCurrentHint() {
  if (!CurrentHint) return 0;
  if (CurrentHint->FirstCard) CurrentHint->FirstCard->DoDrawHint = 0;
  if (CurrentHint->SecondCard) CurrentHint->SecondCard->DoDrawHint = 0;
  if (Stock && Stock->StockCard1) Stock->StockCard1->DoDrawHint = 0;
  return 0;
}

int TGameModeTripeaks::ResetHint() {
  HintAnimation.reset();
  Hint1Animation.reset();
  Hint2Animation.reset();
  StockSliderAnimation.reset();
  HasCreatedHints = 0;
  HasPlayedHint1Sound = 0;
  HasPlayedHint2Sound = 0;
  return 0;
}

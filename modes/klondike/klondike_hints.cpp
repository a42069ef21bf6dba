// Hints: the search for legal moves, the random pick among the best kind,
// the timers of a showing and the marks on the cards.
#include "core/game.h"
#include "modes/klondike/klondike.h"

namespace {

// The delay is phase 0, so the first entry of phases is phase 1, the one ManageHint waits for.
std::unique_ptr<TAnimation> HintTimer(int delay, std::initializer_list<int> phases) {
  auto timer = TAnimation::Create(delay, 0, 0, 0, 0);
  for (int ms : phases) timer->AddPhase(ms);
  timer->Start();
  return timer;
}

}  // namespace

int TGameModeKlondike::ResetHintTimer(int ms) {
  // The marks go first: ResetHint drops the timers but leaves the marks on the cards.
  ResetCurrentHint();
  ResetHint();
  HintAnimation = HintTimer(ms, {5000});
  Hint1Animation = HintTimer(ms, {500, 4000, 500});
  // Starts 500 ms after the first mark but lasts 500 less, so all four timers end together: with
  // ms 10000, 10000 + 5000 and 10500 + 4500 both give 15000.
  Hint2Animation = HintTimer(ms + 500, {500, 3500, 500});
  StockSliderAnimation = HintTimer(ms, {500, 4000, 500});
  return 0;
}

int TGameModeKlondike::ManageHint() {
  if (Game && (Game->Paused || Game->Suspended)) return 0;
  // Phase 1 lasts many ticks; HasCreatedHints lets the search and the pick run once per showing.
  if (HintAnimation && HintAnimation->Active && HintAnimation->CurrentPhase == 1 && HasCreatedHints == 0) {
    HasCreatedHints = 1;
    CreateHints();
    CurrentHint = GetRandomHint();
    if (CurrentHint) {
      CurrentHint->FirstCard->DoDrawHint = 1;
      CurrentHint->FirstCard->HintNumber = 1;
      CurrentHint->SecondCard->DoDrawHint = 1;
      CurrentHint->SecondCard->HintNumber = 2;
      // The waste top shown is a copy of the pile's card.
      if (Stock && Stock->StockCardTop) {
        TCard& top = *Stock->StockCardTop;
        for (const TCard* c : {CurrentHint->FirstCard.get(), CurrentHint->SecondCard.get()}) {
          // Compared by number and suit because a copy has another address. A hint for a card
          // deeper in the pile leaves the top unmarked.
          if (top.CardNumber == c->CardNumber && top.CardSuit == c->CardSuit) {
            top.DoDrawHint = 1;
            top.HintNumber = 1;
          }
        }
      }
    }
  }
  if (HintAnimation && HintAnimation->Finished) {
    ResetCurrentHint();
    HintAnimation.reset();
  }
  // A search without result leaves an empty list, which keeps both sounds silent; the search above
  // has run by then, as HintAnimation and Hint1Animation share their delay.
  const bool found = !HintList || !HintList->empty();
  if (Hint1Animation && found && Hint1Animation->CurrentPhase == 1 && HasPlayedHint1Sound == 0) {
    HasPlayedHint1Sound = 1;
    PlayHint1Sound();
  }
  if (Hint2Animation && found && Hint2Animation->CurrentPhase == 1 && HasPlayedHint2Sound == 0) {
    HasPlayedHint2Sound = 1;
    PlayHint2Sound();
  }
  return 0;
}

// Foundation moves and other moves are gathered apart, and only the better kind reaches HintList.
// HintList is emptied first, so a position with no move leaves it present but empty, which
// GetRandomHint answers with no hint.
int TGameModeKlondike::CreateHints() {
  std::vector<TSolitaireHint> foundation, moves;
  HintList.emplace();
  auto add = [](std::vector<TSolitaireHint>& list, const std::shared_ptr<TCard>& a, const std::shared_ptr<TCard>& b) {
    list.emplace_back();
    list.back().SetHint(a, b);
  };
  // Face-up tableau cards with nothing on them: the targets on the tableau.
  std::vector<std::shared_ptr<TCard>> free;
  for (const auto& t : Cards)
    if (t->Opened && t->HasCardsOnTop == 0) free.push_back(t);

  for (const auto& c : Cards) {
    if (!c->Opened) continue;
    if (c->HasCardsOnTop == 0)
      if (const auto f = PlaceOnFoundation(c)) add(foundation, c, f);
    // Only the lowest face-up card of a run moves within the tableau.
    if (c->HasOpenedCardBehind(1)) continue;
    if (const auto p = CanMoveOnEmptyColumn(*c, 0))
      if (c->HasOpenedCardBehind(0)) add(moves, c, p);
    for (const auto& t : free)
      if (CanMoveOnCard(*c, *t)) add(moves, c, t);
  }
  if (foundation.empty() && moves.empty() && Stock) {
    // Every card of the pile is tried, not just the waste top, but only when the tableau offers no
    // move.
    for (const auto& s : Stock->Cards) {
      if (const auto f = PlaceOnFoundation(s)) add(foundation, s, f);
      if (const auto p = CanMoveOnEmptyColumn(*s, 0)) add(moves, s, p);
      for (const auto& t : free)
        if (CanMoveOnCard(*s, *t)) add(moves, s, t);
    }
  }
  if (!foundation.empty())
    HintList = std::move(foundation);
  else if (!moves.empty())
    HintList = std::move(moves);
  return 0;
}

std::optional<TSolitaireHint> TGameModeKlondike::GetRandomHint() {
  if (!HintList || HintList->empty()) return std::nullopt;
  const int n = static_cast<int>(HintList->size());
  int i = Rand(0, n - 1);
  // Random can be replaced, so an index out of range falls back to the first hint.
  if (i < 0 || i >= n) i = 0;
  return (*HintList)[static_cast<size_t>(i)];
}

// Clears the marks only; CurrentHint keeps its cards.
int TGameModeKlondike::ResetCurrentHint() {
  if (!CurrentHint) return 0;
  if (CurrentHint->FirstCard) CurrentHint->FirstCard->DoDrawHint = 0;
  if (CurrentHint->SecondCard) CurrentHint->SecondCard->DoDrawHint = 0;
  if (Stock && Stock->StockCardTop) Stock->StockCardTop->DoDrawHint = 0;
  return 0;
}

int TGameModeKlondike::ResetHint() {
  HintAnimation.reset();
  Hint1Animation.reset();
  Hint2Animation.reset();
  StockSliderAnimation.reset();
  HasCreatedHints = HasPlayedHint1Sound = HasPlayedHint2Sound = 0;
  HasPlayedStockSliderSound = 0;
  return 0;
}

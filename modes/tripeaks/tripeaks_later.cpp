// What the player sees of Tri Peaks and the help it gets: the table drawing
// (the deal, the layout over the stock, the score pop-up and the notices),
// the hints that point at a play on the waste or into the stock, and the
// streak bonus with its tokens. Saved games are in tripeaks_savegame.cpp.
#include <initializer_list>

#include "common/gamelink.h"
#include "core/game.h"
#include "graphics/particle.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/victoryparticles.h"
#include "modes/tripeaks/gamemodetripeaks.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"
#include "table/tablelinks.h"
#include "table/tabletext.h"

namespace {

// A streak sends tokens from its fifth play on, each worth 50, to the score
// point; ten plays or more earn applause and fireworks.
constexpr int kFirstBonusPlay = 5;
constexpr int kApplauseStreak = 10;
constexpr int kBonusTokenPoints = 50;
constexpr float kBonusTokenStep = 0.0075f;
constexpr int kScorePointX = 615, kScorePointY = 50;

}  // namespace

// ---- Drawing ----

int TGameModeTripeaks::Draw() {
  // While the layout is being dealt only the deal is drawn. The stock, notices, pop-up and tokens
  // appear once ManageDealAnimation has set DealAnimationFinished.
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    DrawDealAnimation();
    return 0;
  }
  // The stock goes first, so that layout cards and played cards in flight are painted over it.
  if (Stock) Stock->Draw();
  DrawPlayingCards();
  if (!states.stateFinished) DrawHint();
  DrawScorePopup();
  if (!states.stateFinished) DrawHelpMessage();
  DrawBonus();
  return 0;
}

int TGameModeTripeaks::DrawPlayingCards() {
  if (!Cards) return 0;
  TLayoutDrawing how;
  how.MouseOverIndex = LastPlayingCardMouseOverPosition;
  how.Hint1 = Hint1Animation.get();
  how.Hint2 = Hint2Animation.get();
  how.Design = CardBackground;
  how.Marked = [this](const TCard& card) { return CheckIfCardMarked(&card) != 0; };
  DrawLayoutCards(*Cards, how);  // played cards fly at full size
  return 0;
}

int TGameModeTripeaks::DrawDealAnimation() {
  // DealNumber is the index of the card last sent off, or -1 before the first one leaves the
  // stock.
  DrawDealInProgress(Cards.get(), DealNumber, TTripeaksStock::StockX, TTripeaksStock::StockY, Hint1Animation.get(),
                     Hint2Animation.get(), CardBackground);
  return 0;
}

int TGameModeTripeaks::DrawHelpMessage() {
  if (ShowHelpMessage == 1) DrawTableNotice(TableText("Tripeaks Information"), "helptextback2", 556, 545);
  // An unset HintList means no search has run, so only a list that exists and is empty counts as
  // no moves. The check on Cards keeps the notice away from a cleared layout.
  if (HintList && HintList->empty() && Cards && !Cards->IsEmpty())
    DrawTableNotice(TableText("No Moves Left"), "helptextback", 422, 410);
  return 0;
}

int TGameModeTripeaks::DrawScorePopup() {
  DrawScorePopupFor(ScoreAnimation.get(), ScorePoints, ScorePlusX, ScorePlusY);
  return 0;
}

// The cards draw their own hint overlays.
int TGameModeTripeaks::DrawHint() { return 0; }

// ---- The streak bonus ----

int TGameModeTripeaks::IsNextMatchBonus() const { return BonusCounter + 1 >= kFirstBonusPlay ? 1 : 0; }

// Each call during a streak of five or more launches one token, so a second call for the same play
// would pay its 50 points twice. Nothing is added to the score here; ManageBonus pays when the
// token arrives.
int TGameModeTripeaks::CheckBonusCounter() {
  if (BonusCounter < kFirstBonusPlay) return 0;
  auto token = std::make_unique<TTripeaksBonus>();
  token->done = 0;
  token->Points = kBonusTokenPoints;
  token->X = BonusCardX;
  token->Y = BonusCardY;
  token->Bezier = std::make_unique<TBezier>();
  // Both middle points are 500,150, which bends the path there on its way from the played card to
  // the score point.
  token->Bezier->Init(token->X, token->Y, 500, 150, 500, 150, kScorePointX, kScorePointY, kBonusTokenStep, 0, 0, 0);
  token->Particle = NewBonusFlyEffect();
  token->Particle->MoveTo(static_cast<float>(token->X), static_cast<float>(token->Y));
  token->Particle->LoopFX = true;
  BonusList.push_back(std::move(token));
  return 0;
}

int TGameModeTripeaks::ManageBonus() {
  if (BonusEndAnimation) {
    BonusEndAnimation->Manage();
    // The fireworks stop when the first phase of 2000 ms is over, while the result stays up for
    // the other two.
    if (BonusEndAnimation->CurrentPhase >= 1 && GamePlay.ShowVictoryParticles) GamePlay.ShowVictoryParticles = 0;
    if (BonusEndAnimation->Finished) BonusEndAnimation.reset();
  }
  for (auto it = BonusList.begin(); it != BonusList.end();) {
    TTripeaksBonus& token = **it;
    float px = 0, py = 0;
    token.Bezier->MovePoint(px, py);
    token.X = static_cast<int>(px);
    token.Y = static_cast<int>(py);
    token.Particle->MoveTo(static_cast<float>(token.X), static_cast<float>(token.Y));
    const bool arrived = token.Bezier->t >= 1;
    // An arrived token stays in the list while its effect runs out, so done makes sure its points
    // and sound come once.
    if (arrived && token.done == 0) {
      token.done = 1;
      token.Particle->LoopFX = false;
      GamePlay.ScoreAdder += token.Points;
      PlayBonusSound();
    }
    // Waiting for the emitter lets the effect die away instead of vanishing. The iterator moves on
    // by itself only when nothing was erased.
    if (arrived && token.done == 1 && token.Particle->Emitter[0].Finished())
      it = BonusList.erase(it);
    else
      ++it;
  }
  return 0;
}

int TGameModeTripeaks::EndBonus() {
  if (BonusCounter >= kFirstBonusPlay) {
    BonusEndAnimation = StartedPhases({2000, 1000, 500});
    // One token's worth for each play from the fifth on: a streak of 7 gives (7 - 4) * 50 = 150.
    // This figure is only displayed, since the tokens themselves add the points.
    BonusTotalPoints = (BonusCounter - (kFirstBonusPlay - 1)) * kBonusTokenPoints;
    if (BonusCounter >= kApplauseStreak) {
      PlayBonusApplauseSound();
      VictoryParticles = std::make_unique<TParticleList>();
      GamePlay.ShowVictoryParticles = 1;
    }
  }
  BonusCounter = 0;
  return 0;
}

void TGameModeTripeaks::DropBonusDisplay() {
  // A long streak's fireworks end with its display.
  if (BonusEndAnimation) GamePlay.ShowVictoryParticles = 0;
  BonusEndAnimation.reset();
}

int TGameModeTripeaks::DrawBonus() {
  if (BonusEndAnimation) {
    // The backdrop and the text fade out together in the last phase.
    const float alpha = BonusEndAnimation->CurrentPhase == 2 ? BonusEndAnimation->GetRatio() : 1.0f;
    DrawTableNotice(WithNumber(TableText("Bonus Points"), BonusTotalPoints), "helptextback", 556, 545, alpha);
  }
  // Drawn after the result and at the same spot, so a new streak that reaches five within the
  // result's 3500 ms covers it.
  if (BonusCounter >= kFirstBonusPlay)
    DrawTableNotice(WithNumber(TableText("Bonus Counter"), BonusCounter), "helptextback", 556, 545);
  for (const auto& token : BonusList) token->Particle->Render(Delta, true);
  return 0;
}

// ---- Hints ----

int TGameModeTripeaks::ResetHintTimer(int ms) {
  ResetCurrentHint();
  ResetHint();
  // All the hint timers end together at ms + 5000. The second card's starts 500 later and holds
  // 500 less: with ms = 10000, it runs from 10500 to 15000.
  HintAnimation = StartedPhases({ms, 5000});
  Hint1Animation = StartedPhases({ms, 500, 4000, 500});
  Hint2Animation = StartedPhases({ms + 500, 500, 3500, 500});
  StockSliderAnimation = StartedPhases({ms, 500, 4000, 500});
  return 0;
}

int TGameModeTripeaks::ManageHint() {
  if (Game && (Game->Paused || Game->Suspended)) return 0;
  // Phase 1 lasts many ticks; without HasCreatedHints each of them would search again and pick
  // another hint.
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
  // HasCreatedHints stays set here, so no further hint comes until ResetHintTimer starts the
  // timers anew.
  if (HintAnimation && HintAnimation->Finished) {
    ResetCurrentHint();
    HintAnimation.reset();
  }
  // Worked out after the search above, so an empty result already mutes the sounds in the same
  // call.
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
  // Even an early return below leaves a list that is set but empty.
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
  // The stock is searched only when the waste card offers no play, or when there is no waste card.
  if (!HintList->empty() || !Stock) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards)
    if (c->Opened)
      if (std::shared_ptr<TCard> s = Stock->DoesAnyCardMatch(*c)) append(s, c);
  if (HintList->empty()) return 0;
  // Only the stock card nearest the top is shown; on a tie the first found.
  size_t best = 0;
  // A higher Position is nearer the top, index 0 being the bottom card. Positions 4, 9, 9 keep the
  // second hint, as the comparison is strict.
  for (size_t i = 1; i < HintList->size(); ++i)
    if ((*HintList)[i]->FirstCard->Position > (*HintList)[best]->FirstCard->Position) best = i;
  // The chosen hint is moved out first, because clearing the list destroys whatever it still owns.
  std::unique_ptr<TTripeaksHint> kept = std::move((*HintList)[best]);
  HintList->clear();
  HintList->push_back(std::move(kept));
  return 0;
}

std::unique_ptr<TTripeaksHint> TGameModeTripeaks::GetRandomHint() {
  if (!HintList || HintList->empty()) return nullptr;
  // Rand includes both ends, hence the minus one: three hints give 0 to 2. The check above keeps
  // the range from becoming 0 to -1.
  const int pick = Rand(0, static_cast<int>(HintList->size()) - 1);
  const TTripeaksHint& chosen = *(*HintList)[static_cast<size_t>(pick)];
  // The caller gets a hint of its own, so CurrentHint stays valid when CreateHints rebuilds the
  // list.
  auto hint = std::make_unique<TTripeaksHint>();
  hint->SetHint(chosen.FirstCard, chosen.SecondCard);
  return hint;
}

// Only the marks on the cards are removed; CurrentHint itself is kept, and repeating the call
// changes nothing more.
int TGameModeTripeaks::ResetCurrentHint() {
  if (!CurrentHint) return 0;
  if (CurrentHint->FirstCard) CurrentHint->FirstCard->DoDrawHint = 0;
  if (CurrentHint->SecondCard) CurrentHint->SecondCard->DoDrawHint = 0;
  // ManageHint may mark the waste card in addition to the pair, so its mark is cleared separately.
  if (Stock && Stock->StockCard1) Stock->StockCard1->DoDrawHint = 0;
  return 0;
}

// Stops the timers but leaves card marks and HintList alone, which is why ResetHintTimer calls
// ResetCurrentHint as well.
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

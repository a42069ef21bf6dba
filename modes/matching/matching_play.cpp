// The player's side of Matching: picking and pairing free cards and their
// flights to the score, the hints and the "No Moves Left" search, the bonus
// chain with its tokens, and the drawing of the table.
#include <vector>

#include "common/gamelink.h"
#include "core/game.h"
#include "core/qmmouse.h"
#include "graphics/particle.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/victoryparticles.h"
#include "modes/matching/gamemodematching.h"
#include "platform/gfx/draw.h"
#include "table/gameplay.h"
#include "table/tabledisplays.h"
#include "table/tablelinks.h"
#include "table/tabletext.h"

namespace {

int Truncated(float v) { return static_cast<int>(v); }

// An open stock card that can take part in a pair: the blank cards flying
// home during a recycle never can.
std::shared_ptr<TCard> Pairable(const std::shared_ptr<TCard>& card) {
  return card && card->CardNumber != 0 ? card : nullptr;
}

// The shared bonus window and result timers.
constexpr int kBonusWindowMs = 4000;
constexpr float kBonusTokenStep = 0.0075f;
constexpr int kBonusTokenPoints = 50;
constexpr int kApplauseChain = 8;
constexpr int kFirstBonusMatch = 3;
constexpr float kPairFlightStep = 0.01f;

}  // namespace

// ---- Selection and pairing ----

int TGameModeMatching::CheckIfCardMarked(const TCard* card) const {
  return card && (card == MarkedCard1.get() || card == MarkedCard2.get()) ? 1 : 0;
}

int TGameModeMatching::CheckIfMatchingCards(const TCard* a, const TCard* b) const {
  return a && b && a != b && a->CardNumber == b->CardNumber ? 1 : 0;
}

int TGameModeMatching::ManagePlayingCards() {
  LastPlayingCardMouseOverPosition = -1;
  if (!Cards) return 0;
  TCardList* layout = Cards.get();
  // A card that lands leaves the pile: walk a copy of the order.
  const std::vector<std::shared_ptr<TCard>> walk(layout->begin(), layout->end());
  for (const std::shared_ptr<TCard>& card : walk) {
    if (Cards.get() != layout) break;  // the table was replaced under the walk
    const int index = layout->IndexOf(card.get());
    if (index < 0) continue;
    if (card->IsMoving) {
      ManageMovingCard(card);
      continue;
    }
    card->Manage();
    const bool over = card->IsMouseOver() != 0;
    if (card->Opened && over) LastPlayingCardMouseOverPosition = index;
    if (card->HasCardsOnTop == 0 && over && qmouse.LeftClick() == 1) CheckMatchCards(card);
  }
  return 0;
}

int TGameModeMatching::CheckMatchCards(const std::shared_ptr<TCard>& card) {
  if (!MarkedCard1) {
    MarkedCard1 = card;
    PlayClickSound();
    return 0;
  }
  MarkedCard2 = card;
  if (MarkedCard2 == MarkedCard1) {
    MarkedCard2.reset();
    return 0;
  }
  if (!CheckIfMatchingCards(MarkedCard1.get(), MarkedCard2.get())) {
    PlayInvalidSound();
    MarkedCard1 = card;
    MarkedCard2.reset();
    return 0;
  }
  PlayValidSound();
  StopHelpMessage();
  AddUndo(UndoPoints);
  BonusCardX = qmouse.x;
  BonusCardY = qmouse.y;
  ++BonusCounter;
  CheckBonusCounter();
  const std::shared_ptr<TCard> first = MarkedCard1, second = MarkedCard2;
  FlyMatchingCard(first, 1);
  FlyMatchingCard(second, 0);
  if (Stock && Stock->Cards.Contains(first.get())) Stock->ProcessMatchedCard(first);
  if (Stock && Stock->Cards.Contains(second.get())) Stock->ProcessMatchedCard(second);
  MarkedCard1.reset();
  MarkedCard2.reset();
  return 1;
}

int TGameModeMatching::FlyMatchingCard(const std::shared_ptr<TCard>& card, int first) {
  card->IsMoving = 1;
  card->AnimationType = first ? 1 : 2;
  card->TempValue = card->RotationAngle;
  card->Bezier = std::make_shared<TBezier>();
  card->Bezier->Init(Truncated(card->x), Truncated(card->y), ScorePointX, ScorePointY, ScorePointX, ScorePointY,
                     ScorePointX, ScorePointY, kPairFlightStep, 0, 0, 0);
  return 0;
}

int TGameModeMatching::ManageMovingCard(const std::shared_ptr<TCard>& card) {
  if (!card->Bezier) {
    card->IsMoving = 0;
    return 0;
  }
  float px = 0, py = 0;
  card->Bezier->MovePoint(px, py);
  card->x = px;
  card->y = py;
  const float t = card->Bezier->t;
  const int kind = card->AnimationType;
  if ((kind == 1 || kind == 2) && card->TempValue != 0) card->RotationAngle = card->TempValue - card->TempValue * t;
  if (t < 1) return 0;
  card->x = card->Bezier->dx;
  card->y = card->Bezier->dy;
  card->IsMoving = 0;
  card->Bezier.reset();
  if (kind == 1) ScorePlus(Truncated(card->x), Truncated(card->y));
  if ((kind == 1 || kind == 2) && Cards) {
    card->Kill();
    Cards->UpdatePosition();
    Cards->UpdateCardsOnTop();
    Cards->UpdateSetOpenedIfNoCardsOnTop();
    CreateHints();
  }
  return 0;
}

// ---- Hints ----

int TGameModeMatching::ResetHintTimer(int ms) {
  ResetCurrentHint();
  ResetHint();
  HintAnimation = StartedPhases({ms, 5000});
  Hint1Animation = StartedPhases({ms, 500, 4000, 500});
  Hint2Animation = StartedPhases({ms + 500, 500, 3500, 500});
  StockSliderAnimation = StartedPhases({ms, 500, 4000, 500});
  return 0;
}

int TGameModeMatching::ManageHint() {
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
      if (Stock)
        for (const auto& open : {Stock->StockCard1, Stock->StockCard2})
          if (open && (SameCard(*open, first) || SameCard(*open, second))) MarkHint(*open, 1);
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

int TGameModeMatching::CreateHints() {
  HintList.emplace();
  auto append = [this](const std::shared_ptr<TCard>& first, const std::shared_ptr<TCard>& second) {
    auto hint = std::make_unique<TMatchingHint>();
    hint->SetHint(first, second);
    HintList->push_back(std::move(hint));
  };
  const std::shared_ptr<TCard> open1 = Stock ? Pairable(Stock->StockCard1) : nullptr;
  const std::shared_ptr<TCard> open2 = Stock ? Pairable(Stock->StockCard2) : nullptr;
  if (open1 && open2 && CheckIfMatchingCards(open1.get(), open2.get())) append(open1, open2);
  if (!Cards) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards) {
    if (!c->Opened) continue;
    if (open1 && CheckIfMatchingCards(open1.get(), c.get())) append(open1, c);
    if (open2 && CheckIfMatchingCards(open2.get(), c.get())) append(open2, c);
    if (std::shared_ptr<TCard> m = DoesAnyCardMatch(*c)) append(m, c);
  }
  if (!HintList->empty() || !Stock) return 0;
  for (const std::shared_ptr<TCard>& c : *Cards)
    if (c->Opened)
      if (std::shared_ptr<TCard> s = Stock->DoesAnyCardMatch(*c)) append(s, c);
  return 0;
}

std::shared_ptr<TCard> TGameModeMatching::DoesAnyCardMatch(const TCard& card) {
  if (!Cards) return nullptr;
  for (const std::shared_ptr<TCard>& other : *Cards)
    if (other->Opened && CheckIfMatchingCards(&card, other.get())) return other;
  return nullptr;
}

std::unique_ptr<TMatchingHint> TGameModeMatching::GetRandomHint() {
  if (!HintList || HintList->empty()) return nullptr;
  const int pick = Rand(0, static_cast<int>(HintList->size()) - 1);
  const TMatchingHint& chosen = *(*HintList)[static_cast<size_t>(pick)];
  auto hint = std::make_unique<TMatchingHint>();
  hint->SetHint(chosen.FirstCard, chosen.SecondCard);
  return hint;
}

int TGameModeMatching::ResetCurrentHint() {
  if (!CurrentHint) return 0;
  if (CurrentHint->FirstCard) CurrentHint->FirstCard->DoDrawHint = 0;
  if (CurrentHint->SecondCard) CurrentHint->SecondCard->DoDrawHint = 0;
  if (Stock) {
    if (Stock->StockCard1) Stock->StockCard1->DoDrawHint = 0;
    if (Stock->StockCard2) Stock->StockCard2->DoDrawHint = 0;
  }
  return 0;
}

int TGameModeMatching::ResetHint() {
  HintAnimation.reset();
  Hint1Animation.reset();
  Hint2Animation.reset();
  StockSliderAnimation.reset();
  HasCreatedHints = 0;
  HasPlayedHint1Sound = 0;
  HasPlayedHint2Sound = 0;
  return 0;
}

// The cards draw their own hint overlays.
int TGameModeMatching::DrawHint() { return 0; }

// ---- The bonus chain ----

int TGameModeMatching::IsNextMatchBonus() const { return BonusCounter + 1 >= kFirstBonusMatch ? 1 : 0; }

int TGameModeMatching::CheckBonusCounter() {
  BonusAnimation = StartedPhases({kBonusWindowMs});
  if (BonusCounter < kFirstBonusMatch) return 0;
  auto token = std::make_unique<TMatchingBonus>();
  token->done = 0;
  token->Points = kBonusTokenPoints;
  token->X = BonusCardX;
  token->Y = BonusCardY;
  token->Bezier = std::make_unique<TBezier>();
  token->Bezier->Init(token->X, token->Y, 500, 150, 500, 150, ScorePointX, ScorePointY, kBonusTokenStep, 0, 0, 0);
  token->Particle = NewBonusFlyEffect();
  token->Particle->MoveTo(static_cast<float>(token->X), static_cast<float>(token->Y));
  token->Particle->LoopFX = true;
  BonusList.push_back(std::move(token));
  return 0;
}

int TGameModeMatching::ManageBonus() {
  if (BonusEndAnimation) {
    BonusEndAnimation->Manage();
    if (BonusEndAnimation->CurrentPhase >= 1 && GamePlay.ShowVictoryParticles) GamePlay.ShowVictoryParticles = 0;
    if (BonusEndAnimation->Finished) BonusEndAnimation.reset();
  }
  if (BonusAnimation) {
    BonusAnimation->Manage();
    if (BonusAnimation->Finished) {
      EndBonus();
      BonusAnimation.reset();
      BonusCounter = 0;
    }
  }
  for (auto it = BonusList.begin(); it != BonusList.end();) {
    TMatchingBonus& token = **it;
    float px = 0, py = 0;
    token.Bezier->MovePoint(px, py);
    token.X = Truncated(px);
    token.Y = Truncated(py);
    token.Particle->MoveTo(static_cast<float>(token.X), static_cast<float>(token.Y));
    const bool arrived = token.Bezier->t >= 1;
    if (arrived && token.done == 0) {
      token.done = 1;
      token.Particle->LoopFX = false;
      GamePlay.ScoreAdder += token.Points;
      PlayBonusSound();
    }
    if (arrived && token.done == 1 && token.Particle->Emitter[0].Finished())
      it = BonusList.erase(it);
    else
      ++it;
  }
  return 0;
}

int TGameModeMatching::EndBonus() {
  if (BonusCounter >= kFirstBonusMatch) {
    BonusEndAnimation = StartedPhases({2000, 1000, 500});
    BonusTotalPoints = (BonusCounter - 2) * kBonusTokenPoints;
    if (BonusCounter >= kApplauseChain) {
      PlayBonusApplauseSound();
      VictoryParticles = std::make_unique<TParticleList>();
      GamePlay.ShowVictoryParticles = 1;
    }
  }
  BonusCounter = 0;
  return 0;
}

void TGameModeMatching::DropBonusDisplay() {
  // A long chain's fireworks end with its display.
  if (BonusEndAnimation) GamePlay.ShowVictoryParticles = 0;
  BonusEndAnimation.reset();
}

int TGameModeMatching::DrawBonus() {
  if (BonusEndAnimation) {
    // The backdrop and the text fade out together in the last phase.
    const float alpha = BonusEndAnimation->CurrentPhase == 2 ? BonusEndAnimation->GetRatio() : 1.0f;
    DrawTableNotice(WithNumber(TableText("Bonus Points"), BonusTotalPoints), "helptextback", 556, 545, alpha);
  }
  if (BonusCounter >= kFirstBonusMatch)
    DrawTableNotice(WithNumber(TableText("Bonus Counter"), BonusCounter), "helptextback", 556, 545);
  for (const auto& token : BonusList) token->Particle->Render(Delta, true);
  return 0;
}

// ---- Drawing ----

int TGameModeMatching::Draw() {
  if (DoingDealAnimation == 1 && DealAnimationFinished == 0) {
    DrawDealAnimation();
    return 0;
  }
  DrawPlayingCards();
  if (Stock) Stock->Draw();
  if (!states.stateFinished) DrawHint();
  DrawScorePopup();
  if (!states.stateFinished) DrawHelpMessage();
  DrawBonus();
  return 0;
}

int TGameModeMatching::DrawPlayingCards() {
  if (!Cards) return 0;
  TLayoutDrawing how;
  how.MouseOverIndex = LastPlayingCardMouseOverPosition;
  how.Hint1 = Hint1Animation.get();
  how.Hint2 = Hint2Animation.get();
  how.Design = CardBackground;
  how.Marked = [this](const TCard& card) { return CheckIfCardMarked(&card) != 0; };
  // A pair flying to the score shrinks on its way.
  how.FlightScale = [](const TCard& card) {
    const bool shrinking = card.AnimationType == 1 || card.AnimationType == 2;
    return shrinking ? 1 - (card.Bezier ? card.Bezier->t : 1.0f) : 1.0f;
  };
  DrawLayoutCards(*Cards, how);
  return 0;
}

int TGameModeMatching::DrawDealAnimation() {
  DrawDealInProgress(Cards.get(), DealNumber, TMatchingStock::PileX, TMatchingStock::PileY, Hint1Animation.get(),
                     Hint2Animation.get(), CardBackground);
  return 0;
}

int TGameModeMatching::DrawHelpMessage() {
  if (ShowHelpMessage) DrawTableNotice(TableText("Matching Information"), "helptextback", 556, 545);
  if (HintList && HintList->empty() && Cards && !Cards->IsEmpty())
    DrawTableNotice(TableText("No Moves Left"), "helptextback", 422, 410);
  return 0;
}

int TGameModeMatching::StopHelpMessage() {
  ShowHelpMessage = 0;
  return 0;
}

int TGameModeMatching::DrawScorePopup() {
  DrawScorePopupFor(ScoreAnimation.get(), ScorePoints, ScorePlusX, ScorePlusY);
  return 0;
}

int TMatchingHint::SetHint(std::shared_ptr<TCard> first, std::shared_ptr<TCard> second) {
  FirstCard = std::move(first);
  SecondCard = std::move(second);
  return 0;
}

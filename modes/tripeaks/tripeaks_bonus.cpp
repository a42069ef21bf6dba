// The Tri Peaks streak bonus: the tokens a long streak of plays sends to the
// score and the result shown when the streak ends.
#include "common/gamelink.h"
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

int TGameModeTripeaks::IsNextMatchBonus() const { return BonusCounter + 1 >= kFirstBonusPlay ? 1 : 0; }

int TGameModeTripeaks::CheckBonusCounter() {
  if (BonusCounter < kFirstBonusPlay) return 0;
  auto token = std::make_unique<TTripeaksBonus>();
  token->done = 0;
  token->Points = kBonusTokenPoints;
  token->X = BonusCardX;
  token->Y = BonusCardY;
  token->Bezier = std::make_unique<TBezier>();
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

int TGameModeTripeaks::EndBonus() {
  if (BonusCounter >= kFirstBonusPlay) {
    BonusEndAnimation = StartedPhases({2000, 1000, 500});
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
  if (BonusCounter >= kFirstBonusPlay)
    DrawTableNotice(WithNumber(TableText("Bonus Counter"), BonusCounter), "helptextback", 556, 545);
  for (const auto& token : BonusList) token->Particle->Render(Delta, true);
  return 0;
}

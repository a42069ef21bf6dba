/*
 * Move runs one tick of a particle in a fixed order of steps, and Draw turns the fade counter into
 * alpha. Phases are bundles of settings: ApplyPhase copies one into the particle, and ManagePhases
 * goes on to the next when its time is up. Counters run in ticks, while a phase keeps its fade
 * times in milliseconds until it is applied. Whatever ends a particle goes through Kill, which
 * also takes it out of its list.
 */
#include "graphics/particle.h"

#include "common/gamelink.h"
#include "graphics/gfxmath.h"
#include "graphics/particlegenerator.h"
#include "graphics/particlelist.h"
#include "platform/gfx/draw.h"

namespace {
// Milliseconds as ticks, the way every duration of a particle is stored.
float Ticks(int ms) { return CalcAnimLength(static_cast<float>(ms)); }
}  // namespace

int TParticlePhase::SetFade(int fadeInMs, int sustainMs, int fadeOutMs) {
  FadeInMS = static_cast<float>(fadeInMs);
  FadeSustainMS = static_cast<float>(sustainMs);
  FadeMS = static_cast<float>(fadeOutMs);
  return 0;
}

std::shared_ptr<TParticle> TParticle::CreateSpecial(std::shared_ptr<TGameImage> image, float x, float y, float dx,
                                                    float dy, float ygravity, float fadeMs, int lightBlend,
                                                    int rotateDir, float rotationSpeed, float scale,
                                                    float scaleSpeed, int lifeMs) {
  auto p = std::make_shared<TParticle>();
  p->SetImage(std::move(image));
  p->x = x;
  p->y = y;
  p->dx = dx;
  p->dy = dy;
  p->ygravity = ygravity;
  if (lifeMs > 0) p->LifeCounter = Ticks(lifeMs);
  p->FadeLength = Ticks(gfx::TruncInt(fadeMs));
  // Starting at the full length means alpha 1, and with no sustain set the fade-out begins at
  // once.
  p->FadeCounter = p->FadeLength;
  if (p->FadeLength > 0) p->UseAlpha = 1;
  p->DoLightBlend = lightBlend;
  p->DoRotate = rotateDir;
  p->RotationSpeed = rotationSpeed;
  p->ScaleX = p->ScaleY = scale;
  if (scaleSpeed != 0) {
    p->ScaleXSpeed = p->ScaleYSpeed = scaleSpeed;
    p->DoScale = 1;
  }
  p->active = 1;
  return p;
}

int TParticle::SetDelay(int ms) {
  DelayCounter = Ticks(ms);
  return 0;
}

std::shared_ptr<TParticlePhase> TParticle::AddPhase(int ms) {
  // Made on first use, so a null list tells Move that the particle has no phases.
  if (!PhaseList) PhaseList = std::make_unique<std::list<std::shared_ptr<TParticlePhase>>>();
  auto phase = std::make_shared<TParticlePhase>();
  phase->Length = Ticks(ms);
  PhaseList->push_back(phase);
  return phase;
}

int TParticle::StartPhases() {
  if (PhaseList && !PhaseList->empty()) ApplyPhase(PhaseList->front());
  return 0;
}

int TParticle::ApplyPhase(const std::shared_ptr<TParticlePhase>& phase) {
  PhaseCounter = 0;
  CurrentPhase = phase;
  if (!phase) return 0;
  const TParticlePhase& p = *phase;
  Hidden = p.Hidden;
  dx = p.dx;
  dy = p.dy;
  if (p.SetCoords == 1) {
    x = p.SetX;
    y = p.SetY;
  }
  xgravity = p.xgravity;
  ygravity = p.ygravity;
  SetFade(gfx::TruncInt(p.FadeInMS), gfx::TruncInt(p.FadeSustainMS), gfx::TruncInt(p.FadeMS));
  DoRotate = p.DoRotate;
  RotationSpeed = p.RotationSpeed;
  DoScale = p.DoScale;
  ScaleXSpeed = ScaleYSpeed = p.ScaleSpeed;
  // A Scale of 0 keeps the present size.
  if (p.Scale != 0) ScaleX = ScaleY = p.Scale;
  // Follows SetFade, whose fade-in would reset it to 0. While FadeCounter is above 0, Draw
  // computes alpha anew anyway.
  if (p.Alpha != -1) Alpha = static_cast<float>(p.Alpha);
  if (p.SetAngle != 0) Rotation = p.Angle;
  return 0;
}

int TParticle::SetFade(int fadeInMs, int sustainMs, int fadeOutMs) {
  if (fadeInMs > 0) {
    FadeIn = 1;
    UseAlpha = 1;
    Alpha = 0;
  } else {
    FadeIn = 0;
  }
  FadeInLength = Ticks(fadeInMs);
  FadeSustainCounter = Ticks(sustainMs);
  FadeLength = Ticks(fadeOutMs);
  if (fadeInMs > 0) {
    // A fade-in counts up from 0 to FadeInLength; without one the counter stands at FadeLength, so
    // the picture is fully shown during the sustain time.
    FadeCounter = 0;
  } else {
    FadeCounter = FadeLength;
    UseAlpha = 1;
  }
  return 0;
}

int TParticle::ManagePhases() {
  PhaseCounter += Delta;
  // Phases added but never started: the first one starts now.
  if (!CurrentPhase) {
    StartPhases();
    // An empty list gives -1, on which Move kills the particle.
    return CurrentPhase ? 1 : -1;
  }
  if (PhaseCounter < CurrentPhase->Length) return 0;
  // Held locally because the callback may drop the phases; the next phase is also looked up from
  // this one.
  auto ended = CurrentPhase;
  if (ended->UserFunction) ended->UserFunction(*this);
  if (!PhaseList) return -1;
  auto it = PhaseList->begin();
  while (it != PhaseList->end() && *it != ended) ++it;
  if (it == PhaseList->end() || std::next(it) == PhaseList->end()) return -1;
  // Time past the end is not carried over: a phase of 10 ticks left at 10.5 starts the next at 0.
  ApplyPhase(*std::next(it));
  return 1;
}

int TParticle::KillPhases() {
  PhaseList.reset();
  CurrentPhase.reset();
  PhaseCounter = 0;
  return 0;
}

int TParticle::Move() {
  // Callbacks may drop the last other reference while this tick runs.
  auto keep = weak_from_this().lock();
  // 1. Start delay.
  if (DelayCounter > 0) {
    DelayCounter -= Delta;
    if (DelayCounter > 0) {
      Hidden = 1;
      return 0;
    }
    DelayCounter = 0;
    Hidden = 0;
    // Phases start before the callback, so applying the first one cannot overwrite what
    // DelayFinished sets.
    if (PhaseList) StartPhases();
    if (DelayFinished) DelayFinished(*this);
  }
  // 2. Phases.
  if (PhaseList) {
    if (ManagePhases() == -1) {
      Kill();
      return 0;
    }
  }
  // 3. Motion.
  if (UserMove)
    UserMove(*this);
  else if (UpdateOriginalCoords)
    MoveOriginalCoords();
  else
    TSprite::Move();
  // 4. Destination.
  if (DestinationReached) {
    const float fx = static_cast<float>(DestX), fy = static_cast<float>(DestY);
    // The direction of travel decides, so overshooting counts: with dx 2 and DestX 100, an x of
    // 101 has arrived. The callback runs again on each tick where both axes still hold.
    const bool h = (dx <= 0 && x <= fx) || (dx > 0 && x >= fx);
    const bool v = (dy <= 0 && y <= fy) || (dy > 0 && y >= fy);
    if (h && v) DestinationReached(*this);
  }
  // 5. Screen edge.
  if (NoOutOfBounds == 0 && OutOfBounds()) {
    Kill();
    return 0;
  }
  // 6. Fade: one branch per tick.
  if (FadeIn != 0) {
    FadeCounter += Delta;
    if (FadeCounter >= FadeInLength) {
      // Moves the counter to the fade-out scale, so alpha stays at 1 when FadeLength takes over as
      // the divisor.
      FadeCounter = FadeLength;
      FadeIn = 0;
      Alpha = 1;
    }
  } else if (FadeSustainCounter > 0) {
    FadeSustainCounter -= Delta;
    if (FadeSustainCounter <= 0) {
      FadeSustainCounter = 0;
      FadeCounter = FadeLength;
    }
  } else if (FadeCounter > 0) {
    FadeCounter -= Delta;
    if (FadeCounter <= 0) {
      // Set here because Draw leaves alpha alone once the counter is no longer above 0.
      Alpha = 0;
      // The later steps still run after this; a second Kill finds the callback and the list
      // pointer already cleared.
      if (KillOnFade) Kill();
    }
  }
  // 7. Spin.
  if (DoRotate > 0) {
    Rotation += RotationSpeed * Delta;
    // One correction is enough for steps below 360: 355 plus 10 becomes 5.
    if (Rotation >= 360) Rotation -= 360;
  } else if (DoRotate < 0) {
    Rotation -= RotationSpeed * Delta;
    if (Rotation < 0) Rotation += 360;
  }
  // 8. Growth.
  if (DoScale == 1) {
    ScaleX += ScaleXSpeed * Delta;
    ScaleY += ScaleYSpeed * Delta;
    if (ScaleX <= 0 || ScaleY <= 0) Kill();
  }
  // 9. Life.
  if (LifeCounter > 0) {
    LifeCounter -= Delta;
    if (LifeCounter <= 0) Kill();
  }
  // 10. Generator.
  if (ParticleGenerator) ParticleGenerator->Manage();
  return 0;
}

int TParticle::Draw() {
  if (active == 0 || Hidden == 1) return 0;
  if (FadeCounter > 0) {
    // The divisor must match the direction: 5 of 20 ticks into a fade-in gives 0.25, as does a
    // fade-out with 10 of 40 ticks left.
    const float length = FadeIn != 0 ? FadeInLength : FadeLength;
    // A fade of no length shows the particle fully.
    Alpha = length > 0 ? FadeCounter / length : 1.0f;
  }
  if (DoLightBlend) {
    plat::SetBlend(plat::LIGHTBLEND);
    TSprite::Draw();
    plat::SetBlend(plat::ALPHABLEND);
  } else {
    TSprite::Draw();
  }
  return 0;
}

int TParticle::Kill() {
  // Leaving the list may drop the last other reference, and members are still used after that.
  auto keep = weak_from_this().lock();
  TSprite::Kill();
  if (UserKill) {
    // Called once: a callback that kills the particle again finds it unset.
    auto userKill = std::move(UserKill);
    UserKill = nullptr;
    userKill(*this);
  }
  active = 0;
  if (Particles) Particles->Remove(*this);
  Particles = nullptr;
  ParticleGenerator.reset();
  if (AttachedParticle) {
    // Taken out before the call, so two particles attached to each other do not kill each other
    // without end.
    auto attached = std::move(AttachedParticle);
    AttachedParticle.reset();
    if (KillAttachedParticle == 1) attached->Kill();
  }
  DataObject.reset();
  return 0;
}

#pragma once
// The framework's short-lived sprite: a particle with a start delay, a fade
// in, hold and fade out, a life time, spin, growth, a destination callback, a
// chain of phases and an optional generator. Particles live in a
// TParticleList, which moves and draws them in list order.
#include <functional>
#include <list>
#include <memory>

#include "graphics/sprite.h"

class TParticle;
class TParticleGenerator;
class TParticleList;

using TParticleCallback = std::function<void(TParticle&)>;

// One step of a particle's script.
class TParticlePhase {
 public:
  float Length = 0;  // ticks
  int Hidden = 0;
  float dx = 0, dy = 0;
  int SetCoords = 0;
  float SetX = 0, SetY = 0;
  float xgravity = 0, ygravity = 0;
  float FadeInMS = 0, FadeSustainMS = 0, FadeMS = 0;
  int DoRotate = 0;
  float RotationSpeed = 0;
  int SetAngle = 0;
  float Angle = 0;
  int DoScale = 0;
  float ScaleSpeed = 0;
  float Scale = 0;
  int Alpha = -1;  // -1 keeps the particle's opacity
  TParticleCallback UserFunction;  // called when the phase ends

  int SetFade(int fadeInMs, int sustainMs, int fadeOutMs);
};

class TParticle : public TSprite, public std::enable_shared_from_this<TParticle> {
 public:
  TParticleList* Particles = nullptr;  // the list that holds it (which owns it)
  int Hidden = 0;
  float LifeCounter = 0;
  float FadeIn = 0;
  float FadeSustainCounter = 0;
  float FadeCounter = 0;
  float FadeInLength = 0;
  float FadeLength = 0;
  int DoLightBlend = 0;
  int DoRotate = 0;
  int DoScale = 0;
  int Data1 = 0, Data2 = 0, Data3 = 0;
  std::shared_ptr<void> DataObject;
  float FloatData1 = 0;
  std::unique_ptr<std::list<std::shared_ptr<TParticlePhase>>> PhaseList;
  std::shared_ptr<TParticlePhase> CurrentPhase;
  float PhaseCounter = 0;
  int NoOutOfBounds = 0;
  int KillOnFade = 1;
  int KillAfterAnim = 0;
  float DelayCounter = 0;
  TParticleCallback DelayFinished;
  int UpdateOriginalCoords = 0;
  TParticleCallback UserMove;
  TParticleCallback DestinationReached;
  int DestX = 0, DestY = 0;
  TParticleCallback UserKill;
  std::shared_ptr<TParticleGenerator> ParticleGenerator;
  std::shared_ptr<TParticle> AttachedParticle;
  int KillAttachedParticle = 1;

  static std::shared_ptr<TParticle> CreateSpecial(std::shared_ptr<TGameImage> image, float x, float y, float dx,
                                                  float dy, float ygravity, float fadeMs, int lightBlend,
                                                  int rotateDir, float rotationSpeed, float scale,
                                                  float scaleSpeed, int lifeMs);
  int SetDelay(int ms);
  std::shared_ptr<TParticlePhase> AddPhase(int ms);
  int StartPhases();
  int ApplyPhase(const std::shared_ptr<TParticlePhase>& phase);
  int SetFade(int fadeInMs, int sustainMs, int fadeOutMs);
  // 0 while the phase runs, 1 when the next one was applied, -1 after the last.
  int ManagePhases();
  int KillPhases();

  int Draw() override;
  int Kill() override;
  int Move() override;

 private:
  friend class TParticleList;
  std::list<std::shared_ptr<TParticle>>::iterator Node;  // its place in Particles
};

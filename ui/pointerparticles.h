#pragma once
// The sparkles that trail the mouse pointer on the front-end screens: a
// screen stores PointerParticles in the pointer's ParticleFunc hook.
#include <memory>

#include "graphics/particle.h"

// The sparkle image; null until a front-end screen sets it.
extern std::shared_ptr<TGameImage> PointerParticle;

// The pointer's hook: at most one sparkle per call, one every SparkleLength ticks.
int PointerParticles();
// One sparkle at the end of the game pointer's particle list.
std::shared_ptr<TParticle> PointerParticleMake(float x, float y, std::shared_ptr<TGameImage> image);

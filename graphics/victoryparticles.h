#pragma once
// The fireworks that burst over the table when a game is won.
#include <memory>

#include "graphics/particlelist.h"

// The firework particles; null until a game makes a fresh list.
extern std::unique_ptr<TParticleList> VictoryParticles;

// One burst of Int(count x Game.Particles / 100) particles at (x, y).
int VictoryParticlesMake(float x, float y, std::shared_ptr<TGameImage> image, int count);
// One firework particle at the end of VictoryParticles (null when there is no list).
std::shared_ptr<TParticle> VictoryParticleMake(float x, float y, std::shared_ptr<TGameImage> image);

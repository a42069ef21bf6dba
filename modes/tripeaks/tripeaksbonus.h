#pragma once
// One Tri Peaks bonus token on its way to the score: its path, its trail of
// particles, the points it brings and where it started. The mode fills and
// moves it.
#include <cstdint>
#include <memory>

#include "graphics/bezier.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"

class TTripeaksBonus {
 public:
  std::unique_ptr<TBezier> Bezier;
  std::unique_ptr<TSprellParticleFX> Particle;
  int32_t Points = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t done = 0;
};

#pragma once
// A Matching bonus token: 50 points flying from the place of a match to the
// score, drawn as a particle effect.
#include <cstdint>
#include <memory>

#include "graphics/bezier.h"

class TSprellParticleFX;

class TMatchingBonus {
 public:
  std::unique_ptr<TBezier> Bezier;
  std::shared_ptr<TSprellParticleFX> Particle;
  int32_t Points = 0;
  int32_t X = 0, Y = 0;
  int32_t done = 0;
};

/*
 * Fills VictoryParticles with a burst of coloured particles: one function scales the count and
 * tints, the other rolls each particle's motion and size and appends it. The list must exist
 * before the call, as without one nothing is made.
 */
#include "graphics/victoryparticles.h"

#include "graphics/gfxmath.h"
#include "graphics/graphicshost.h"
#include "platform/io/random.h"

std::unique_ptr<TParticleList> VictoryParticles;

namespace {
float Rnd(double lo, double hi) { return static_cast<float>(plat::Rnd(lo, hi)); }
}  // namespace

int VictoryParticlesMake(float x, float y, std::shared_ptr<TGameImage> image, int count) {
  // A percentage of count with the fraction dropped: a count of 25 at a setting of 50 gives 12.
  const int n = gfx::TruncInt(static_cast<double>(count) * GraphicsHost().Particles() / 100.0);
  for (int i = 0; i < n; ++i) {
    auto p = VictoryParticleMake(x, y, image);
    if (!p) return 0;
    const int r = plat::Rand(100, 255);
    const int g = plat::Rand(100, 255);
    const int b = plat::Rand(100, 255);
    p->Color = TColor::Create(r, g, b, 1.0f);
  }
  return 0;
}

std::shared_ptr<TParticle> VictoryParticleMake(float x, float y, std::shared_ptr<TGameImage> image) {
  if (!VictoryParticles) return nullptr;
  int spin = plat::Rand(0, 1);
  // A drawn 0 becomes -1.
  if (spin == 0) spin = -1;
  const float scale = Rnd(0.3, 1.0);
  const float spinSpeed = Rnd(0.5, 3.0);
  const float dy = Rnd(-2.0, 0.0);
  const float dx = Rnd(-1.5, 1.5);
  return VictoryParticles->AddNew(gfx::TruncInt(x), gfx::TruncInt(y), std::move(image), dx, dy, 0.01f, 1000.0f, 1,
                                  spin, spinSpeed, scale, 0.0f, 0, 0);
}

/*
 * Acts as the pointer's per-tick hook: it counts SparkleCounter down by Delta and, when that runs
 * out, adds one randomly placed, tinted and spinning particle to the pointer's own list.
 */
#include "ui/pointerparticles.h"

#include "common/gamelink.h"
#include "graphics/gfxmath.h"
#include "platform/io/random.h"
#include "ui/mousepointer.h"

std::shared_ptr<TGameImage> PointerParticle;

int PointerParticles() {
  TMousePointer& mouse = GameMouse();
  mouse.SparkleCounter -= Delta;
  if (mouse.SparkleCounter > 0) return 0;
  // Added rather than assigned, so the overshoot carries over: a counter at -0.5 with a length of
  // 15 restarts at 14.5 and the average rate holds.
  mouse.SparkleCounter += static_cast<float>(mouse.SparkleLength);
  // The vertical offset is drawn first.
  const int oy = plat::Rand(1, mouse.h - 25);
  const int ox = plat::Rand(1, mouse.w - 20);
  auto p = PointerParticleMake(static_cast<float>(mouse.x + ox - 5), static_cast<float>(mouse.y + oy - 5),
                               PointerParticle);
  const int r = plat::Rand(100, 255);
  const int g = plat::Rand(100, 255);
  const int b = plat::Rand(100, 255);
  p->Color = TColor::Create(r, g, b, 1.0f);
  p->SetFade(200, 300, 1000);
  return 0;
}

std::shared_ptr<TParticle> PointerParticleMake(float x, float y, std::shared_ptr<TGameImage> image) {
  int spin = plat::Rand(0, 1);
  // Turns the 0 or 1 draw into a direction of -1 or 1, so each sparkle spins.
  if (spin == 0) spin = -1;
  const float scale = static_cast<float>(plat::Rnd(0.2, 0.5));
  const float spinSpeed = static_cast<float>(plat::Rnd(0.2, 0.5));
  const float dx = static_cast<float>(plat::Rnd(-0.05, 0.05));
  return GameMouse().ParticleList->AddNew(gfx::TruncInt(x), gfx::TruncInt(y), std::move(image), dx, 0.0f, 0.0016f,
                                          1000.0f, 1, spin, spinSpeed, scale, 0.0f, 0, 0);
}

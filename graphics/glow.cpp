/*
 * Logic steps the sine counter and turns its ratio into Glow. Process1_StartGlow and
 * Process2_EndGlow then bracket the owner's extra drawing. CheckCounter works apart from them and
 * compares against its own previous call.
 */
#include "graphics/glow.h"

#include <cmath>

#include "graphics/gfxmath.h"
#include "platform/gfx/draw.h"

std::unique_ptr<QMGlow> QMGlow::Create(float speed, float depth, float start, float end, int) {
  auto glow = std::make_unique<QMGlow>();
  glow->GlowCounter.Init(start, end, speed, 0);
  glow->GlowModifier = depth;
  return glow;
}

int QMGlow::Reset() {
  TSineCounter fresh;
  fresh.Init(GlowCounter.StartPoint, GlowCounter.EndPoint, GlowCounter.Speed, 0);
  GlowCounter = fresh;
  numWraps = 0;
  lastCounter = 0;
  Glow = 0;
  return 0;
}

int QMGlow::Logic() {
  GlowCounter.Manage();
  // Both halves of the sine count alike: ratio -0.5 with modifier 0.3 gives 0.15, so Glow is 0.85
  // when reversed.
  const float depth = GlowModifier * std::fabs(GlowCounter.ratio);
  Glow = reverse == 1 ? 1.0f - depth : depth;
  return 0;
}

int QMGlow::CheckCounter() {
  const int wrapped = GlowCounter.Counter < lastCounter ? 1 : 0;
  numWraps += wrapped;
  lastCounter = GlowCounter.Counter;
  return wrapped;
}

int QMGlow::Process1_StartGlow() const {
  plat::SetBlend(plat::LIGHTBLEND);
  const int v = gfx::TruncInt(Glow * 255.0);
  plat::SetColor(v, v, v);
  return 0;
}

int QMGlow::Process2_EndGlow() const {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 255, 255);
  return 0;
}

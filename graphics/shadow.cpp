/*
 * Carries a shadow's offset and opacity into the drawing state. Apply and Restore bracket the
 * drawing: Restore sets plain white at alpha 1, not the colour in force before Apply, so callers
 * must set their own colour again.
 */
#include "graphics/shadow.h"

#include "common/textshadow.h"
#include "platform/gfx/draw.h"

std::shared_ptr<TShadow> TShadow::Create(float x, float y, float alpha) {
  auto shadow = std::make_shared<TShadow>();
  shadow->Init(x, y, alpha);
  return shadow;
}

int TShadow::Init(float x, float y, float alpha) {
  X = x;
  Y = y;
  Alpha = alpha;
  return 0;
}

int TShadow::ApplyToText() const { return ccShadowTextSet(X, Y, Alpha); }

int TShadow::Copy(const TShadow& other) {
  X = other.X;
  Y = other.Y;
  Alpha = other.Alpha;
  return 0;
}

int TShadow::Apply() const {
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(Alpha);
  return 0;
}

int TShadow::Restore() const {
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
  return 0;
}

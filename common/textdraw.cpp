#include "common/textdraw.h"

#include <cmath>

#include "platform/gfx/draw.h"

void ccColorApply(const TColor& color) {
  plat::SetColor(color.R, color.G, color.B);
  plat::SetAlpha(color.Alpha);
}

void ccColorApplyNoAlpha(const TColor& color) { plat::SetColor(color.R, color.G, color.B); }

void ccColorRestore() {
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
}

int ccShadowText(float x, float y, const std::string& text, int centred) {
  if (centred == 1) x -= plat::TextWidth(text) / 2.0f;
  const int blend = plat::GetBlend();
  int r, g, b;
  plat::GetColor(r, g, b);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(ccShadowTextAlpha * ccTextAlpha);
  plat::DrawText(text, x + ccShadowTextDepthX, y + ccShadowTextDepthY);
  plat::SetColor(r, g, b);
  plat::SetAlpha(ccTextAlpha);
  plat::DrawText(text, x, y);
  plat::SetBlend(blend);
  return 0;
}

int ccDrawText(const std::string& text, float x, float y, int shadow, int round) {
  if (round == 1) {
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
  }
  if (shadow == 1)
    ccShadowText(x, y, text, 0);
  else
    plat::DrawText(text, x, y);
  return 0;
}

int ccDrawTextCentred(const std::string& text, float x, float y, int shadow, int round) {
  float sx, sy;
  plat::GetScale(sx, sy);
  x -= plat::TextWidth(text) * sx / 2.0f;
  if (sy != 1.0f) {
    const float h = static_cast<float>(plat::TextHeight(text));
    y -= (h * sy - h) / 2.0f;
  }
  return ccDrawText(text, x, y, shadow, round);
}

int ccDrawTextRight(const std::string& text, float x, float y, int shadow, int round) {
  if (round == 1) {
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
  }
  x -= static_cast<float>(plat::TextWidth(text));
  return ccDrawText(text, x, y, shadow, round);
}

int ccDrawTextAligned(const std::string& text, float x, float y, int shadow, int align, int round) {
  switch (align) {
    case 0:
      return ccDrawText(text, x, y, shadow, round);
    case 1:
      return ccDrawTextCentred(text, x, y, shadow, round);
    case 2:
      return ccDrawTextRight(text, x, y, shadow, round);
    default:
      return 0;
  }
}

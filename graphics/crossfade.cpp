/*
 * Blends two shared pictures, using a one-phase countdown whose inverted ratio is the alpha of the
 * upper one. Init starts the timer at once; Manage advances it and Draw only reads it.
 */
#include "graphics/crossfade.h"

#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"

std::unique_ptr<TCrossFade> TCrossFade::Create(std::shared_ptr<TImage> image1, std::shared_ptr<TImage> image2,
                                               int ms) {
  auto fade = std::make_unique<TCrossFade>();
  fade->Init(std::move(image1), std::move(image2), ms);
  return fade;
}

int TCrossFade::Init(std::shared_ptr<TImage> image1, std::shared_ptr<TImage> image2, int ms) {
  Image1 = std::move(image1);
  Image2 = std::move(image2);
  Anim = TAnimation::Create(ms, 0, 0, 0, 0);
  Anim->Start();
  return 0;
}

int TCrossFade::Manage() {
  if (Anim) Anim->Manage();
  return 0;
}

int TCrossFade::Draw() {
  plat::SetBlend(plat::SOLIDBLEND);
  if (Image1) plat::DrawImage(*Image1, X1, Y1);
  plat::SetBlend(plat::ALPHABLEND);
  // A finished timer rests at Counter 0, so the inverse stays 1 and the second picture remains
  // fully visible.
  plat::SetAlpha(Anim ? Anim->GetRatioInv() : 1.0f);
  if (Image2) plat::DrawImage(*Image2, X2, Y2);
  // Alpha is shared drawing state, so later drawing would otherwise inherit the fade.
  plat::SetAlpha(1.0f);
  return 0;
}

int TCrossFade::SetImage1Coords(float x, float y) {
  X1 = x;
  Y1 = y;
  return 0;
}

int TCrossFade::SetImage2Coords(float x, float y) {
  X2 = x;
  Y2 = y;
  return 0;
}

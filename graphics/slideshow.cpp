/*
 * Plays a list of slides, each through up to three effects: in, hold and out. TSlideShow::Manage
 * ticks the current slide, and when that reports its end, steps to the next and links the finished
 * one as LastSlide, so that a cross fade can draw it beneath. TSlide::Manage advances Counter, and
 * Draw turns Counter into a progress from 0 to 1 that sets fade, mask size and opacity. Drawing
 * state is shared globally, so the draw functions reset scale, colour and alpha after use.
 */
#include "graphics/slideshow.h"

#include <iterator>

#include "common/canvas.h"
#include "common/gamelink.h"
#include "graphics/gfxmath.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"

namespace {

// Lays black over the whole canvas: alpha 0 leaves the picture as it is, 1 hides it. Alpha
// blending stays switched on afterwards.
void DimScreen(float alpha) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(alpha);
  plat::SetColor(0, 0, 0);
  plat::DrawRect(0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight));
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(1.0f);
}

}  // namespace

// ---- TTransitionEffect ----

std::shared_ptr<TTransitionEffect> TTransitionEffect::Create(int type, int ms) {
  auto e = std::make_shared<TTransitionEffect>();
  e->EffectType = type;
  // The fraction of a tick is dropped, so a very short time can become length 0, which Progress
  // treats as complete.
  e->Length = gfx::TruncInt(CalcAnimLength(static_cast<float>(ms)));
  return e;
}

// A member-by-member copy: the mask image is shared with the original, while lengths, speeds and
// sizes can then be changed separately.
std::shared_ptr<TTransitionEffect> TTransitionEffect::CreateCopy() const {
  return std::make_shared<TTransitionEffect>(*this);
}

// ---- TSlide ----

std::shared_ptr<TSlide> TSlide::Create(const std::string& path, int flags, int centred,
                                       std::shared_ptr<TTransitionEffect> in, std::shared_ptr<TTransitionEffect> hold,
                                       std::shared_ptr<TTransitionEffect> out, const std::string& /*name*/) {
  auto s = std::make_shared<TSlide>();
  if (!path.empty()) s->Image = TGameImage::Create(path, flags, centred);
  s->InEffect = std::move(in);
  s->HoldEffect = std::move(hold);
  s->OutEffect = std::move(out);
  s->Centred = centred;
  if (centred) s->CentreCoords();
  // Starts with the first effect present, in playing order. With none, CurrentEffect stays null,
  // which Drift, Progress, Manage and Draw all check for.
  s->CurrentEffect = s->InEffect ? s->InEffect : s->HoldEffect ? s->HoldEffect : s->OutEffect;
  return s;
}

int TSlide::CentreCoords() {
  // Without an image the coordinates stay as they were.
  if (!Image) return 0;
  x = static_cast<float>(kCanvasWidth / 2);
  y = static_cast<float>(kCanvasHeight / 2);
  return 0;
}

int TSlide::Kill() {
  Image.reset();
  // A slide holds the one before it, which may hold its own predecessor, so letting go here
  // releases that chain.
  LastSlide.reset();
  return 0;
}

int TSlide::StoreOriginalCoords() {
  ox = x;
  oy = y;
  return 0;
}

// The speeds describe a view passing over the picture, so the picture moves the opposite way:
// ScrollSpeedX 2 at Delta 1 takes 2 from x.
void TSlide::Drift() {
  if (!CurrentEffect) return;
  x -= CurrentEffect->ScrollSpeedX * Delta;
  y -= CurrentEffect->ScrollSpeedY * Delta;
  scale += CurrentEffect->ZoomSpeed * Delta;
}

float TSlide::Progress() const {
  // No length counts as finished, which also avoids dividing by zero. Otherwise Counter 20 of
  // Length 50 gives 0.4.
  if (!CurrentEffect || CurrentEffect->Length <= 0) return 1.0f;
  return Counter / static_cast<float>(CurrentEffect->Length);
}

int TSlide::Manage() {
  // A slide given no transition at all has nothing to play: it ends at once.
  if (!CurrentEffect) return 1;
  // A UserManage that returns 0 holds back the drift for this tick, but the effect's time still
  // runs on.
  const bool move = UserManage ? UserManage(*this) != 0 : true;
  if (move) {
    Drift();
    // The slide beneath keeps the effect it ended with, so it goes on drifting during the cross
    // fade instead of freezing.
    if (CurrentEffect->EffectType == TTransitionEffect::CROSS_FADE && LastSlide) LastSlide->Drift();
  }
  Counter += Delta;
  const float length = static_cast<float>(CurrentEffect->Length);
  if (Counter >= length) {
    // The overshoot carries into the next effect: Counter 100.5 at length 100 leaves 0.5, so
    // rounding to ticks does not lengthen the show.
    Counter -= length;
    // Stages are told apart by pointer, so a slide needs a separate object for each one;
    // CreateCopy can supply it. With the same object for in and hold, this branch would be taken
    // again and again.
    if (CurrentEffect == InEffect && HoldEffect)
      CurrentEffect = HoldEffect;
    else if ((CurrentEffect == InEffect || CurrentEffect == HoldEffect) && OutEffect)
      CurrentEffect = OutEffect;
    else
      return 1;
  }
  return 0;
}

int TSlide::Draw() {
  const float r = Progress();
  const int type = CurrentEffect ? CurrentEffect->EffectType : TTransitionEffect::HOLD;
  plat::SetBlend(plat::SOLIDBLEND);
  const bool cross = type == TTransitionEffect::CROSS_FADE;
  if (cross) {
    // The first slide of a show has nothing beneath it: it fades in over black.
    if (LastSlide && LastSlide->Image && LastSlide->Image->image) {
      plat::SetScale(LastSlide->scale, LastSlide->scale);
      plat::DrawImage(*LastSlide->Image->image, LastSlide->x, LastSlide->y);
      if (LastSlide->UserDraw) {
        plat::SetBlend(plat::ALPHABLEND);
        LastSlide->UserDraw(*LastSlide);
      }
    }
    plat::SetScale(1.0f, 1.0f);
    plat::SetBlend(plat::ALPHABLEND);
    // The new picture gains opacity with progress over the old one, and UserDraw below inherits
    // this alpha.
    plat::SetAlpha(r);
  }
  if (Image && Image->image) {
    plat::SetScale(scale, scale);
    plat::DrawImage(*Image->image, x, y);
  }
  plat::SetBlend(plat::ALPHABLEND);
  if (UserDraw) UserDraw(*this);
  plat::SetScale(1.0f, 1.0f);
  plat::SetAlpha(1.0f);

  const auto& mask = CurrentEffect ? CurrentEffect->MaskImage : nullptr;
  switch (type) {
    case TTransitionEffect::HOLD:
    case TTransitionEffect::CROSS_FADE:
      // Here the mask rests at its end size, the size a masked fade reaches at progress 1.
      if (mask) DrawMask(CurrentEffect->MaskEndSize);
      break;
    case TTransitionEffect::FADE_IN:
    case TTransitionEffect::FADE_OUT: {
      // At progress 0.25 a fade in is still 0.75 black, and a fade out 0.25.
      const float dim = type == TTransitionEffect::FADE_IN ? 1.0f - r : r;
      if (mask) {
        // The size runs linearly: from 1 to 3 at progress 0.5 it is 2. The mask replaces the
        // dimming unless MaskAndFade asks for both.
        DrawMask(CurrentEffect->MaskStartSize + (CurrentEffect->MaskEndSize - CurrentEffect->MaskStartSize) * r);
        if (CurrentEffect->MaskAndFade) DimScreen(dim);
      } else {
        DimScreen(dim);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

int TSlide::DrawMask(float size) {
  if (!CurrentEffect || !CurrentEffect->MaskImage || !CurrentEffect->MaskImage->image) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetScale(size, size);
  plat::DrawImage(*CurrentEffect->MaskImage->image, static_cast<float>(kCanvasWidth / 2),
                  static_cast<float>(kCanvasHeight / 2));
  plat::SetScale(1.0f, 1.0f);
  return 0;
}

// ---- TSlideShow ----

std::unique_ptr<TSlideShow> TSlideShow::Create() { return std::make_unique<TSlideShow>(); }

std::shared_ptr<TSlide> TSlideShow::AddSlide(const std::string& path, int flags, int centred,
                                             std::shared_ptr<TTransitionEffect> in,
                                             std::shared_ptr<TTransitionEffect> hold,
                                             std::shared_ptr<TTransitionEffect> out, const std::string& name) {
  auto s = TSlide::Create(path, flags, centred, std::move(in), std::move(hold), std::move(out), name);
  Items.push_back(s);
  return s;
}

int TSlideShow::Kill() {
  for (auto& s : Items) s->Kill();
  Items.clear();
  return 0;
}

std::shared_ptr<TSlide> TSlideShow::GetCurrentSlide() const {
  if (CurrentSlide < 0 || CurrentSlide >= static_cast<int>(Items.size())) return nullptr;
  return *std::next(Items.begin(), CurrentSlide);
}

int TSlideShow::PreCache() {
  for (auto& s : Items)
    if (s->Image) s->Image->Precache();
  return 0;
}

// Returns 2 when a new slide begins, 1 on the tick the show ends and 0 otherwise. An empty show
// ends on its first call, because a missing slide counts as finished.
int TSlideShow::Manage() {
  if (Finished) return 0;
  auto slide = GetCurrentSlide();
  if (!slide || slide->Manage() == 1) {
    CurrentSlide += 1;
    if (CurrentSlide >= static_cast<int>(Items.size())) {
      Finished = 1;
      // The index goes back to the last slide, so GetCurrentSlide still finds it after the end.
      CurrentSlide = Items.empty() ? 0 : static_cast<int>(Items.size()) - 1;
      return 1;
    }
    GetCurrentSlide()->LastSlide = *std::next(Items.begin(), CurrentSlide - 1);
    return 2;
  }
  return 0;
}

int TSlideShow::Draw() {
  if (Finished) return 0;
  if (auto slide = GetCurrentSlide()) slide->Draw();
  plat::SetBlend(plat::SOLIDBLEND);
  if (LetterBoxHeight > 0) {
    const int sw = kCanvasWidth, sh = kCanvasHeight;
    // LetterBoxHeight is the strip left visible: 400 on a canvas 600 high gives bars of 100 at top
    // and bottom. They are drawn last to cover the slide and its mask.
    const int bar = (sh - LetterBoxHeight) / 2;
    plat::SetColor(0, 0, 0);
    plat::DrawRect(0, 0, static_cast<float>(sw), static_cast<float>(bar));
    plat::DrawRect(0, static_cast<float>(sh - bar), static_cast<float>(sw), static_cast<float>(bar));
    plat::SetColor(255, 255, 255);
  }
  return 1;
}

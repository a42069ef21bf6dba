/*
 * Load makes the two fades, Show starts the first and Hide swaps it for the second, while Logic
 * advances them and Draw turns their progress into alpha values. The level function runs from
 * Draw, not Logic, so it waits for a drawn frame. Active ends with the fade-out or with a new
 * Load.
 */
#include "table/generatescreen.h"

#include <algorithm>

#include "common/ccimages.h"
#include "common/testreport.h"
#include "common/textshadow.h"
#include "core/game.h"
#include "core/keys.h"
#include "graphics/gameimage.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"

std::unique_ptr<QMGenerateScreen> GenerateScreen;

namespace {

bool Running(const std::unique_ptr<TAnimation>& fade) { return fade && fade->Active != 0; }

}  // namespace

int QMGenerateScreen::Load() {
  FadeIn = TAnimation::Create(FadeMs, 0, 0, 0, 0);
  FadeOut = TAnimation::Create(FadeMs, 0, 0, 0, 0);
  Active = 0;
  HasGenerated = 0;
  if (Game) Game->FadeMusic = 0;
  return 0;
}

int QMGenerateScreen::Kill() {
  TScreen::Kill();
  FadeIn.reset();
  FadeOut.reset();
  return 0;
}

// Needs Load first: without the fades nothing would fade in, and the level function would run in
// the first frame.
int QMGenerateScreen::Show() {
  TestReport({"overlay", "show"});
  Active = 1;
  MouseState = Game ? Game->Mouse.Active : 0;
  if (FadeIn) FadeIn->Reset();
  ccFlushAll();
  return 0;
}

// With 500 ms fades and 300 ms left on the fade-in, the fade-out gets 500 - 300 = 200 ms.
int QMGenerateScreen::Hide() {
  if (MouseState == 0 && Game) Game->Mouse.Off();
  if (FadeOut) {
    FadeOut->Reset();
    // The fade-out starts where the fade-in stood: it lasts as long as the
    // fade-in had run.
    if (FadeIn) FadeOut->Counter = FadeIn->Length[static_cast<size_t>(std::clamp(FadeIn->CurrentPhase, 0, TAnimation::MAX_PHASES - 1))] - FadeIn->Counter;
  }
  // DimAlpha asks the fade-in first, so one left running would hide the fade-out from it.
  if (FadeIn) FadeIn->Active = 0;
  ccFlushAll();
  return 0;
}

int QMGenerateScreen::Logic() {
  if (Active) {
    if (FadeIn) FadeIn->Manage();
    if (FadeOut && FadeOut->Manage() == 1) {
      Active = 0;
      return 0;
    }
    // The base screen's tick is skipped during the fade-out.
    if (!Running(FadeOut)) TScreen::Logic();
  }
  return Running(FadeOut) ? 0 : 1;
}

// The dimming peaks at half black, so the screen behind stays visible.
float QMGenerateScreen::DimAlpha() const {
  if (Running(FadeIn)) return 0.5f * FadeIn->GetRatioInvSine();
  if (Running(FadeOut)) return 0.5f * FadeOut->GetRatioSine();
  return 0.5f;
}

float QMGenerateScreen::PictureAlpha() const {
  if (Running(FadeOut)) return FadeOut->GetRatio();
  if (Running(FadeIn)) return FadeIn->GetRatioInv();
  return 1.0f;
}

int QMGenerateScreen::Draw() {
  if (!Active) return 0;
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(DimAlpha());
  plat::SetColor(0, 0, 0);
  plat::DrawRect(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);

  const float alpha = PictureAlpha();
  if (alpha != 1.0f) {
    plat::SetAlpha(alpha);
    // Shared by all text drawing, so it must be back at 1 before this method returns.
    ccTextAlpha = alpha;
  }
  plat::SetBlend(plat::ALPHABLEND);
  if (const auto picture = images.Find(HeaderImage); picture && picture->image)
    ccDrawImage(*picture->image, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
  if (alpha != 1.0f) {
    plat::SetAlpha(1);
    ccTextAlpha = 1;
  }

  if (!Running(FadeIn) && HasGenerated == 0) {
    TestReportAfterFrame({"overlay", "shown"});
    // The function must not replace the overlay that is calling it: this object is still used
    // after the call.
    if (GenerateFunction) GenerateFunction();
    HasGenerated = 1;
    if (Game) Game->Mouse.On();
  }
  return 1;
}

// The pointer goes off before Show records its state, so a later Hide leaves it hidden. Load must
// precede Show, which resets the fades Load makes.
std::unique_ptr<QMGenerateScreen> StartGenerating(QMGenerateScreen::TGenerateFunction function) {
  if (Game) Game->Mouse.Off();
  auto overlay = std::make_unique<QMGenerateScreen>();
  overlay->GenerateFunction = std::move(function);
  overlay->Load();
  overlay->Show();
  return overlay;
}

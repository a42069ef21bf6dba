#include "table/generatescreen.h"

#include "common/gamelink.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"

int QMGenerateScreen::Load() {
  FadeInLength = Game ? Game->CalcAnimLength(FadeMs) : static_cast<float>(FadeMs) / 5.0f;
  FadeInCount = 0;
  Active = 0;
  Generated = 0;
  if (Game) Game->FadeMusic = 0;
  return 0;
}

int QMGenerateScreen::Show() {
  Active = 1;
  PointerWasShown = Game ? Game->Mouse.Active : 0;
  FadeInCount = 0;
  return 0;
}

int QMGenerateScreen::Logic() {
  if (Active && !FadedIn()) FadeInCount += Delta;
  return 0;
}

int QMGenerateScreen::Draw() {
  if (!Active) return 0;
  const float ratio = FadeInLength > 0 && !FadedIn() ? FadeInCount / FadeInLength : 1.0f;
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(0.5f * ratio);
  plat::DrawRect(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  plat::SetColor(255, 255, 255);
  plat::SetAlpha(ratio);
  if (const TImage* picture = images.FindTImage("generating"))
    plat::DrawImage(*picture, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
  plat::SetAlpha(1);
  if (FadedIn() && !Generated) {
    Generated = 1;
    if (GenerateFunction) GenerateFunction();
    if (Game) Game->Mouse.On();
  }
  return 0;
}

std::unique_ptr<QMGenerateScreen> StartGenerating(QMGenerateScreen::TGenerateFunction function) {
  if (Game) Game->Mouse.Off();
  auto overlay = std::make_unique<QMGenerateScreen>();
  overlay->GenerateFunction = std::move(function);
  overlay->Load();
  overlay->Show();
  return overlay;
}

#include "screens/qmloadingscreen.h"

#include "common/ccimages.h"
#include "common/errors.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/display.h"
#include "ui/button.h"
#include "ui/loadingbar.h"

namespace {

// "loadingbar.png" with "empty" gives "loadingbarempty.png".
std::string Variant(const std::string& name, const std::string& what) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + what;
  return name.substr(0, dot) + what + name.substr(dot);
}

std::shared_ptr<TImage> LoadIfPresent(const std::string& path) {
  if (!ccFileExists(path)) return nullptr;
  return ccLoadBitmap(path, -1);
}

}  // namespace

QMLoadingScreen::QMLoadingScreen() : LoadingBar(std::make_shared<TLoadingBar>()) {}
QMLoadingScreen::~QMLoadingScreen() = default;

int QMLoadingScreen::SpecialLoad(const std::string& background, const std::string& bar, const std::string& text) {
  name = "loading";
  if (!background.empty()) ImageLoad(background, 0, 1);
  if (!bar.empty()) {
    auto empty = LoadIfPresent(Game->ImagePath + Variant(bar, "empty"));
    auto final = LoadIfPresent(Game->ImagePath + Variant(bar, "final"));
    std::shared_ptr<TImage> picture = ccLoadBitmap(Game->ImagePath + bar, -1);
    LoadingBar->Init(std::move(picture), std::move(empty), std::move(final));
  }
  if (!text.empty()) {
    LoadingTextImage = ccLoadBitmap(Game->ImagePath + text, -1);
    LoadingTextImage->MidHandle();
  }
  LoadingX = ScreenWidth / 2;
  LoadingY = ScreenHeight / 2;
  Finished = 0;
  Game->MusicNone();
  return 0;
}

int QMLoadingScreen::SetSteps(int n) { return LoadingBar->SetSteps(n); }

int QMLoadingScreen::SetClickHereButton(const std::string& image, const std::string& mouseOverImage,
                                        const std::string& mouseOverSound, const std::string& clickSound, int y) {
  ClickHereButton = std::make_shared<TButton>();
  ClickHereButton->Load(image, mouseOverImage, mouseOverSound, clickSound, 0, 0, 1);
  ClickHereButton->CentreX(y);
  ClickHereButton->OKButton = 1;
  return 0;
}

int QMLoadingScreen::Progress() {
  LoadingBar->Progress();
  Finished = LoadingBar->Finished;
  if (Finished) {
    ccFlushAll();
    Game->Mouse.UpdateCoords();
  }
  return 0;
}

int QMLoadingScreen::MoveBar() {
  Progress();
  Draw();
  ccFlip();
  return 0;
}

int QMLoadingScreen::DrawLoading(int mode) {
  if (!plat::GraphicsOpen()) return 0;
  const TImage* picture = DrawLoadingTextImage2 && LoadingTextImage2 ? LoadingTextImage2.get()
                                                                     : LoadingTextImage.get();
  if (mode != 0) {
    plat::Cls();
    if (mode != 1 || Game->Music != 1) picture = nullptr;
  }
  if (picture) plat::DrawImage(*picture, static_cast<float>(LoadingX), static_cast<float>(LoadingY));
  if (mode != 0) {
    if (!Game->FadeMouse) Game->Mouse.Draw();
    plat::Present(true);
  }
  return 0;
}

int QMLoadingScreen::Draw() {
  TScreen::Draw();
  if (Finished && ClickHereButton) {
    if (LoadingBar->FinalImage) LoadingBar->Draw();
    ClickHereButton->Draw();
  } else {
    LoadingBar->Draw();
    if (plat::GraphicsOpen()) plat::SetBlend(plat::ALPHABLEND);
    if (!Finished) DrawLoading(0);
  }
  if (CustomDrawFunction) CustomDrawFunction();
  return 0;
}

int QMLoadingScreen::Logic() {
  if (ClickHereButton) {
    const int hits = Game->Mouse.GetMh(0);
    ClickHereButton->Manage();
    if (!ClickHereButton->Clicked && hits == 0) return 0;
    if (!ClickHereButton->Clicked) ClickHereButton->PlayClick();
  }
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 1, 0, nullptr);
  Game->DestinationTScreen = Destination;
  return 0;
}

int QMLoadingScreen::Kill() {
  TScreen::Kill();
  LoadingBar.reset();
  LoadingTextImage2.reset();
  if (ClickHereButton) {
    ClickHereButton->Kill();
    ClickHereButton.reset();
  }
  if (CustomKillFunction) CustomKillFunction();
  return 0;
}

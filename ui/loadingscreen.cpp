/*
 * Runs a screen that is shown while resources load and then fades to Destination. SpecialLoad
 * loads the pictures, SetSteps follows it because loading the bar clears its steps, and Progress
 * copies the bar's Finished flag to the screen, where it switches DrawParts from bar and text to
 * the button. Logic does not look at Finished: without a button it starts the fade as soon as it
 * is called.
 */
#include "ui/loadingscreen.h"

#include "common/canvas.h"
#include "common/errors.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/keycodes.h"
#include "ui/button.h"
#include "ui/loadingbar.h"
#include "ui/mousepointer.h"
#include "ui/mouserepeat.h"
#include "ui/uihost.h"

namespace {

// "loadingbar.png" + "empty" gives "loadingbarempty.png".
std::string Variant(const std::string& file, const std::string& word) {
  const auto dot = file.rfind('.');
  const auto slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "a.b/bar" with "empty" becomes
  // "a.b/barempty".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + word;
  return file.substr(0, dot) + word + file.substr(dot);
}

// A missing optional picture gives null, which the bar's Draw tests for, instead of a load
// attempt.
std::shared_ptr<TImage> LoadIfThere(const std::string& path) {
  if (ccFileExists(path) == 0) return nullptr;
  return ccLoadBitmap(path, -1);
}

}  // namespace

TLoadingParts::TLoadingParts() : LoadingBar(std::make_shared<TLoadingBar>()) {}
TLoadingParts::~TLoadingParts() = default;

int TLoadingParts::LoadBarAndText(const std::string& bar, const std::string& text) {
  const std::string folder = GraphicsHost().ImagePath();
  if (!bar.empty() && LoadingBar) {
    auto empty = LoadIfThere(folder + Variant(bar, "empty"));
    auto finalImage = LoadIfThere(folder + Variant(bar, "final"));
    LoadingBar->Init(ccLoadBitmap(folder + bar, -1), std::move(empty), std::move(finalImage));
  }
  if (!text.empty()) {
    LoadingTextImage = ccLoadBitmap(folder + text, -1);
    // LoadingX and LoadingY are the middle of the canvas, so the picture must be drawn from its
    // own centre.
    LoadingTextImage->MidHandle();
  }
  LoadingX = kCanvasWidth / 2;
  LoadingY = kCanvasHeight / 2;
  Finished = 0;
  UiHost().MusicNone();
  return 0;
}

int TLoadingParts::SetSteps(int n) { return LoadingBar ? LoadingBar->SetSteps(n) : 0; }

int TLoadingParts::SetClickHereButton(const std::string& buttonName, const std::string& mouseOverName,
                                      const std::string& mouseOverSound, const std::string& clickSound, int y) {
  ClickHereButton = std::make_shared<TButton>();
  ClickHereButton->Load(buttonName, mouseOverName, mouseOverSound, clickSound, 0, 0, 1);
  ClickHereButton->CentreX(y);
  ClickHereButton->OKButton = 1;
  return 0;
}

int TLoadingParts::Progress() {
  if (!LoadingBar) return 0;
  LoadingBar->Progress();
  Finished = LoadingBar->Finished;
  // The bar stays finished, so steps past the last one drop the pending input again.
  if (Finished == 1) {
    UiHost().FlushAll();
    GameMouse().UpdateCoords();
  }
  return 0;
}

int TLoadingParts::DrawLoading(int present) {
  if (present != 0) plat::Cls();
  // Any other non-zero value, such as 2, presents the cleared frame without the text even while
  // music is on.
  if (present == 0 || (present == 1 && UiHost().Music() == 1)) {
    // The second picture is used only when it is both loaded and switched on; otherwise the first
    // one stays.
    const auto& text = LoadingTextImage2 && DrawLoadingTextImage2 == 1 ? LoadingTextImage2 : LoadingTextImage;
    if (text) plat::DrawImage(*text, static_cast<float>(LoadingX), static_cast<float>(LoadingY), 0);
  }
  if (present != 0) {
    if (GraphicsHost().FadeMouse() == 0) GameMouse().Draw();
    // Shown at once: a loading step never waits for the display's refresh.
    GraphicsHost().Flip(false);
  }
  return 0;
}

int TLoadingParts::DrawParts() {
  // Without a button the bar stays up after the last step and only the text picture goes.
  if (Finished == 0 || !ClickHereButton) {
    if (LoadingBar) LoadingBar->Draw();
    // The bar's Draw can end with solid blending, which would show the text picture's transparent
    // parts.
    plat::SetBlend(plat::ALPHABLEND);
    if (Finished == 0) DrawLoading(0);
  } else {
    // The bar itself is finished by now, so its Draw shows the final picture and not the filled
    // bar.
    if (LoadingBar && LoadingBar->FinalImage) LoadingBar->Draw();
    ClickHereButton->Draw();
  }
  if (CustomDrawFunction) CustomDrawFunction();
  return 0;
}

// With LoadingBar gone, a later SetSteps or Progress does nothing. The custom function runs last,
// when the parts are already released.
int TLoadingParts::KillParts() {
  LoadingBar.reset();
  LoadingTextImage2.reset();
  if (ClickHereButton) {
    ClickHereButton->Kill();
    ClickHereButton.reset();
  }
  if (CustomKillFunction) CustomKillFunction();
  return 0;
}

int TLoadingScreen::SpecialLoad(const std::string& background, const std::string& bar, const std::string& text) {
  name = "loading";
  Image = ccLoadBitmap(GraphicsHost().ImagePath() + background, 0);
  Image->SetHandle(0, 0);
  plat::PrecacheImage(*Image);
  return LoadBarAndText(bar, text);
}

int TLoadingScreen::Start() {
  GameMouse().On();
  UiHost().SetIgnoreEscapeKey(0);
  // Esc becomes the screen's own until the next screen starts.
  if (EscapeCloses == 0) UiHost().SetIgnoreEscapeKey(1);
  return 0;
}

int TLoadingScreen::Logic() {
  if (ClickHereButton) {
    const int presses = GameMouse().GetMh(0);
    ClickHereButton->Manage();
    const bool clicked = ClickHereButton->Clicked != 0;
    // A press anywhere leaves the screen, not only one on the button. Esc is asked for only when
    // it does not close the screen in the usual way.
    const bool leave = clicked || presses > 0 || (EscapeCloses == 0 && UiHost().KeyHit(plat::kKeyEsc) != 0);
    if (!leave) return 0;
    // Leaving by Esc or by a press elsewhere still passes through the button, as if it had been
    // clicked.
    if (!clicked) ClickHereButton->SimulateClick();
  }
  UiHost().FadeOutTo(Destination, FadeMusic);
  return 0;
}

int TLoadingScreen::Draw() {
  if (Image) {
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(*Image, 0, 0, 0);
  } else {
    // With no background to cover it, the previous frame would otherwise show through.
    plat::Cls();
  }
  return DrawParts();
}

int TLoadingScreen::Kill() {
  Image.reset();
  return KillParts();
}

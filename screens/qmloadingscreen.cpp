/*
 * Shows start-up progress and then hands over to the next screen. SpecialLoad sets up the
 * pictures, MoveBar then puts out one whole frame per loading step, and Logic afterwards starts
 * the fade to Destination.
 */
#include "screens/qmloadingscreen.h"

#include "common/ccimages.h"
#include "common/testreport.h"
#include "core/game.h"
#include "platform/gfx/draw.h"
#include "ui/button.h"
#include "ui/loadingbar.h"

QMLoadingScreen::QMLoadingScreen() = default;
QMLoadingScreen::~QMLoadingScreen() = default;

int QMLoadingScreen::SpecialLoad(const std::string& background, const std::string& bar, const std::string& text) {
  name = "loading";
  if (!background.empty()) ImageLoad(background, 0, 1);
  return LoadBarAndText(bar, text);
}

int QMLoadingScreen::MoveBar() {
  Progress();
  Draw();
  TestReportAfterFrame({"loading", std::to_string(LoadingBar->CurrentStep)});
  // Shown at once: a loading step never waits for the display's refresh.
  plat::Present(false);
  TestReportFramePresented();
  TestReportShownFrame();
  return 0;
}

int QMLoadingScreen::Draw() {
  TScreen::Draw();
  return DrawParts();
}

int QMLoadingScreen::Logic() {
  if (ClickHereButton) {
    const int hits = Game->Mouse.GetMh(0);
    ClickHereButton->Manage();
    if (!ClickHereButton->Clicked && hits == 0) return 0;
    // A press elsewhere on the screen did not click the button, so its click is played here; a
    // real click on the button skips this line.
    if (!ClickHereButton->Clicked) ClickHereButton->PlayClick();
  }
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 1, 0, nullptr);
  Game->DestinationTScreen = Destination;
  return 0;
}

int QMLoadingScreen::Kill() {
  TScreen::Kill();
  return KillParts();
}

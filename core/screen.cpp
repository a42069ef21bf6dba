#include "core/screen.h"

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "core/game.h"
#include "core/keys.h"
#include "graphics/gameimage.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/io/files.h"
#include "platform/window/display.h"
#include "platform/window/events.h"

TScreen::TScreen() = default;
TScreen::~TScreen() = default;

int TScreen::ImageLoad(const std::string& file, int flags, int precache) {
  Image = ccLoadBitmap(Game->ImagePath + file, flags);
  Image->SetHandle(0, 0);
  if (precache) ccCreateFrames(*Image);
  return 0;
}

int TScreen::HeaderLoad(const std::string& file, float x, float y, int precache) {
  auto image = TGameImage::Create(Game->ImagePath + file + Ext, -1, 1);
  if (precache && image->image) ccCreateFrames(*image->image);
  Header = TSprite::Create(image, x, y);
  return 0;
}

int TScreen::PreStart() {
  if (StopInit) return CoreStart();
  Load();
  Start();
  return 0;
}

int TScreen::ResetStops() {
  StopKill = 0;
  StopInit = 0;
  return 0;
}

int TScreen::Load() { return 0; }

int TScreen::Start() {
  Game->Mouse.On();
  Game->IgnoreEscapeKey = 0;
  return CoreStart();
}

int TScreen::CoreStart() {
  Game->CurrentTScreen = this;
  // Presses given while the last screen faded out and this one loaded still
  // wait in the system's queue, which the key tables below have not read:
  // they were meant for what was on the screen then, and go with the rest,
  // or this screen's first ticks would take them (a click on the table
  // landing on a button of the level chooser). Before the screen's line in
  // the test build's report: input sent once that is read stays.
  plat::FlushInputEvents();
  if (Menu) Menu->ManageNoSound(0, 0);
  TestReport({"screen", name});
  if (Menu) Menu->Report(name);
  ccFlushAll();
  Game->Mouse.ClearButtons();
  Game->FixedRateLogic.Init();
  return 0;
}

int TScreen::PostFadeIn() { return 0; }
int TScreen::PostFadeOut() { return 0; }

int TScreen::Kill() {
  Image.reset();
  Header.reset();
  if (Menu) {
    Menu->Kill();
    Menu.reset();
  }
  return 0;
}

int TScreen::Logic() {
  if (Menu) Menu->Manage(0, 0);
  return 0;
}

int TScreen::Draw() {
  if (plat::GraphicsOpen()) {
    if (Image) {
      plat::SetBlend(plat::SOLIDBLEND);
      plat::DrawImage(*Image, 0, 0, 0);
    } else {
      plat::Cls();
    }
  }
  if (Header) {
    plat::SetBlend(plat::ALPHABLEND);
    Header->Draw();
  }
  if (Menu) Menu->Draw(0, 0);
  return 0;
}

int TScreen::SetEscDestination() {
  Game->DestinationTScreen = Game->ExitScreen.get();
  return 0;
}

int TScreen::SpecificKeys() { return 0; }

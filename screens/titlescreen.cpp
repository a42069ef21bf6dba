#include "screens/titlescreen.h"

#include "core/game.h"
#include "core/playlist.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/display.h"
#include "screens/frontscreens.h"
#include "ui/button.h"
#include "ui/menu.h"

int TTitleScreen::Load() {
  if (Game->CurrentTScreen == nullptr || Game->CurrentTScreen == LoadingScreen.get()) {
    FirstArrival = 1;
    HasMusicStarted = 1;
    CheckPlayNextSong(1);
  }
  name = "title";
  Background = images.Find("titlescreen")->image;
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->AddQuick("play", "play")->OKButton = 1;
  Menu->CentreHoriz();
  Menu->SetY(static_cast<float>(ScreenHeight / 2));
  return 0;
}

int TTitleScreen::Start() {
  TScreen::Start();
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 0, nullptr, 0, 0, nullptr);
  return 0;
}

int TTitleScreen::Logic() {
  TScreen::Logic();
  if (Game->GameFade.Active) return 0;
  if (Menu->Clicked("play")) {
    Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 0, 0, nullptr);
    Game->DestinationTScreen = PlayScreen.get();
  }
  return 0;
}

int TTitleScreen::Draw() {
  if (!plat::GraphicsOpen()) return 0;
  if (Background) {
    plat::SetBlend(plat::SOLIDBLEND);
    // Filed with its handle at the centre.
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
  } else {
    plat::Cls();
  }
  plat::SetBlend(plat::ALPHABLEND);
  if (Menu) Menu->Draw(0, 0);
  return 0;
}

int TTitleScreen::Kill() {
  Background.reset();
  return TScreen::Kill();
}

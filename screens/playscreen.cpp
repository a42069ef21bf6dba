#include "screens/playscreen.h"

#include "common/gameclock.h"
#include "core/config_standin.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/display.h"
#include "screens/frontscreens.h"
#include "table/gamegui.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "ui/menu.h"

int TPlayScreen::Load() {
  name = "play";
  Background = images.Find("playscreen")->image;
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 14);
  Menu->AddQuick("klondike", "klondike");
  Menu->AddQuick("custom", "custom");
  Menu->Centre();
  return 0;
}

int TPlayScreen::Start() {
  GamePlay.IsCustomLevel = 0;
  GamePlay.CurrentLevel.clear();
  TScreen::Start();
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 0, nullptr, 0, 0, nullptr);
  return 0;
}

void TPlayScreen::StartKlondike() {
  // STAND-IN: the timer setting comes from the config file the core keeps
  // until the player data reads it into the game.
  GamePlay.ShowTimer = ConfigValues.ShowTimer;
  qmTimeStartClock();
  GamePlay.Init(2, -1);
  GameGUI->Start(1);
  GamePlay.GameMode->Init(Game->DataPrefix + "layouts/klondike/klondike.layout", 0);
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 0, 0, nullptr);
  Game->DestinationTScreen = GameScreen.get();
}

int TPlayScreen::Logic() {
  TScreen::Logic();
  if (Game->GameFade.Active) return 0;
  if (Menu->Clicked("klondike")) StartKlondike();
  // "custom" opens the layout editor once it exists.
  Menu->Clicked("custom");
  return 0;
}

int TPlayScreen::Draw() {
  if (!plat::GraphicsOpen()) return 0;
  if (Background) {
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
  } else {
    plat::Cls();
  }
  plat::SetBlend(plat::ALPHABLEND);
  Menu->Draw(0, 0);
  return 0;
}

int TPlayScreen::Kill() {
  Background.reset();
  return TScreen::Kill();
}

int TPlayScreen::SetEscDestination() {
  Game->DestinationTScreen = TitleScreen.get();
  return 0;
}

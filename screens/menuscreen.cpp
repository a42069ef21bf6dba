/*
 * Gives the menu screens their common behaviour, from building menus and setting the background to
 * fading in and out. A derived screen calls the helpers while loading, draws the background before
 * its own content, and leaves by naming a destination while the fade runs.
 */
#include "screens/menuscreen.h"

#include "core/game.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/window/display.h"
#include "screens/frontscreens.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/pointerparticles.h"

std::unique_ptr<TMenu> TMenuScreen::MakeMenu(float x, float y, int gap) {
  return TMenu::Create("buttonMO", "buttonclick", x, y, gap);
}

void TMenuScreen::Grow(TButton& button) { button.ScaleOnMOMax = MENU_SCALE_ON_MO; }

void TMenuScreen::PointerSparklesOn() {
  Game->Mouse.ParticleFunc = PointerParticles;
  PointerParticle = images.Find("particle1");
}

void TMenuScreen::LoadBackground(const std::string& bankName) {
  Background = images.Find(bankName)->image;
  Background->MidHandle();
}

int TMenuScreen::Start() {
  TScreen::Start();
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 0, nullptr, 0, 0, nullptr);
  // Entries may be null when a screen has not made that menu, so they are skipped here.
  for (const TMenu* menu : ExtraMenus())
    if (menu) menu->Report(name);
  return 0;
}

void TMenuScreen::LeaveTo(TScreen* destination) {
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 1, nullptr, 1, 0, nullptr);
  Game->DestinationTScreen = destination;
}

void TMenuScreen::DrawBackground(float offsetX, float offsetY) const {
  // With no graphics open there is nothing to draw on, so even the blend mode is left alone.
  if (!plat::GraphicsOpen()) return;
  if (Background) {
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2) + offsetX,
                    static_cast<float>(ScreenHeight / 2) + offsetY);
  } else {
    plat::Cls();
  }
  plat::SetBlend(plat::ALPHABLEND);
}

int TMenuScreen::Kill() {
  // Gives up this screen's hold on the picture. Until LoadBackground runs again, DrawBackground
  // clears the screen instead.
  Background.reset();
  return TScreen::Kill();
}

#include "screens/optionsscreen.h"

#include "audio/gamesound.h"
#include "common/ccimages.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "core/button_helpers.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/io/clock.h"
#include "screens/frontscreens.h"
#include "storage/gameconfig.h"
#include "table/gameplay.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/slider.h"

namespace {

void DrawBankImage(const char* name, float x, float y) {
  if (auto item = images.Find(name); item && item->image) ccDrawImage(*item->image, x, y);
}

}  // namespace

TOptionsScreen::TOptionsScreen() { name = "options"; }

int TOptionsScreen::Load() {
  LoadBackground("titlescreen");
  HeaderLoad("optionsheader", static_cast<float>(ScreenWidth / 2), 50, 1);
  Header->SetGlow(3, 0, 0.25f, 0, 0.5f);

  Menu = MakeMenu(0, 0, 10);
  auto ok = Menu->AddNew("oksmall", "oksmallMO", "ok", 0, 0, 1);
  ok->OKButton = 1;
  Grow(*ok);
  Menu->Centre();
  Menu->SetY(Menu->y + 260);

  OptionsMenu = MakeMenu(0, 0, 10);
  qmAddCheckButton(*OptionsMenu, Game->FullScreen, "fullscreen");
  FullScreenShown = Game->FullScreen;
  qmAddCheckButton(*OptionsMenu, GamePlay.ShowTimer, "showtimer");
  OptionsMenu->CentreHoriz();
  OptionsMenu->SetY(240);

  MusicSlider = TSlider::CreateSpecial("slider", "marker", 346, 138, 22, "musicslider", 0);
  SoundSlider = TSlider::CreateSpecial("slider", "marker", 346, 194, 22, "soundslider", 0);
  MusicSlider->SetValue(Game->MusicVolume);
  SoundSlider->SetValue(Game->SoundVolume);

  PointerSparklesOn();
  Game->FadeMusic = 0;
  return 0;
}

int TOptionsScreen::Start() {
  TMenuScreen::Start();
  Game->FixedRateLogic.Init();
  return 0;
}

int TOptionsScreen::Logic() {
  TScreen::Logic();
  Header->ManageGlow();
  OptionsMenu->Manage(0, 0);

  if (Menu->Clicked("ok")) {
    if (TResult<> saved = ConfigIniUpdate({GamePlay.ShowTimer, GamePlay.FirstRun}); !saved)
      throw TIniSaveError(saved.error());
    Game->IniUpdate(1);
    LeaveTo(TitleScreen.get());
  }
  if (MusicSlider->Manage()) Game->MusicSetVolume(MusicSlider->Value, 0);
  if (SoundSlider->Manage()) {
    Game->SoundSetVolume(SoundSlider->Value, 0);
    const int now = plat::MilliSecs();
    if (now - LastClickTime >= TEST_CLICK_GAP_MS) {
      LastClickTime = now;
      ClickSound();
      TestReport({"test-click", std::to_string(Game->SoundVolume)});
    }
  }
  if (OptionsMenu->Clicked("showtimer")) {
    GamePlay.ShowTimer = GamePlay.ShowTimer ? 0 : 1;
    qmReloadCheckButton(*OptionsMenu, *OptionsMenu->FindButton("showtimer"), GamePlay.ShowTimer);
  }
  // The box asks for the opposite of what it showed when it was clicked: the
  // mode may have changed under it since (Alt+Enter, the full-screen key).
  if (OptionsMenu->Clicked("fullscreen") && Game->FullScreen == FullScreenShown) Game->ToggleFullScreen();
  ShowFullScreen();
  return 0;
}

void TOptionsScreen::ShowFullScreen() {
  if (FullScreenShown == Game->FullScreen) return;
  if (auto box = OptionsMenu->FindButton("fullscreen")) {
    qmReloadCheckButton(*OptionsMenu, *box, Game->FullScreen);
    FullScreenShown = Game->FullScreen;
  }
}

int TOptionsScreen::ClickSound() {
  // The way the button's own click goes: a button made while the game has
  // its pool of effect channels has no channel of its own, so the click
  // takes a free one of the pool.
  if (auto ok = Menu ? Menu->FindButton("ok") : nullptr) ok->PlayClick();
  return 0;
}

int TOptionsScreen::Draw() {
  DrawBackground(x, y);
  // A panel of its own, drawn where the help and high-score screens draw
  // theirs: the music row stands above where their panel begins.
  DrawBankImage("optionsback", static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2 - 16));
  DrawBankImage("music", 242, 151);
  DrawBankImage("sound", 242, 207);
  MusicSlider->Draw();
  SoundSlider->Draw();
  Header->Draw();
  Menu->Draw(0, 0);
  OptionsMenu->Draw(0, 0);
  return 0;
}

int TOptionsScreen::SetEscDestination() {
  Game->DestinationTScreen = TitleScreen.get();
  return 0;
}

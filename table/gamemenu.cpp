/*
 * Runs an overlay that opens and closes on two timers and passes its choices on to the in-game
 * controls. Logic advances the timers first and then takes Esc or a button; a choice that needs an
 * answer puts a dialog into a field of GameGUI, whose own tick runs it and acts on the answer.
 * Hide merely starts a fade, so Active stays set until Logic sees that fade end. Logic and Draw do
 * nothing until Load has made both timers.
 */
#include "table/gamemenu.h"

#include <cmath>

#include "common/testreport.h"
#include "audio/channelarray.h"
#include "audio/gamesound.h"
#include "common/ccimages.h"
#include "common/textshadow.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "graphics/animation.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "table/gamegui.h"
#include "table/gameplay.h"
#include "table/tablelinks.h"
#include "table/tabletext.h"
#include "ui/button.h"
#include "ui/gametext.h"
#include "ui/menu.h"

std::unique_ptr<TGameMenu> GameMenu;

namespace {


// How far the running timer has run down: its counter over its phase length.
float Ratio(TAnimation& timer) { return timer.GetRatio(); }

}  // namespace

TGameMenu::TGameMenu() { name = "pausemenu"; }
TGameMenu::~TGameMenu() = default;

int TGameMenu::Load() {
  Menu = TMenu::Create("buttonMO", "buttonclick", 0, 0, 10);
  Menu->AddQuick("resume", "")->OKButton = 1;
  Menu->AddQuick("restartpuzzle", "");
  Menu->AddQuick("shufflepuzzle", "");
  Menu->AddQuick("savegame", "");
  // The mode is looked at here only, so GamePlay.GameMode must already be the new game's when Load
  // runs.
  if (GamePlay.GameMode && GamePlay.GameMode->GameType == 2) Menu->AddQuick("loadgame", "");
  Menu->AddQuick("backtomenu", "");
  Menu->Centre();
  ActivateSound = sounds.Find("buttonclick");
  FadeIn = TAnimation::Create(200, 0, 0, 0, 0);
  FadeOut = TAnimation::Create(200, 0, 0, 0, 0);
  Active = 0;
  Menu->Precache();
  return 0;
}

int TGameMenu::Kill() {
  TScreen::Kill();
  ActivateSound.reset();
  DeactivateSound.reset();
  FadeIn.reset();
  FadeOut.reset();
  return 0;
}

int TGameMenu::Show(int playSound) {
  Active = 1;
  if (Menu) Menu->ManageNoSound(0, 0);
  // Read before the pointer is switched on, because Hide uses it to switch the pointer off again
  // if it was off before.
  MouseState = Game->Mouse.Active;
  Game->Mouse.On();
  if (ActivateSound && playSound && Game->Channels)
    Game->Channels->PlayGameSound(ActivateSound, nullptr, 1.0f, 0.0f);
  if (FadeIn) FadeIn->Reset();
  ccFlushAll();
  TestReport({"menu-open", name});
  if (Menu) Menu->Report(name);
  return 0;
}

int TGameMenu::Hide() {
  if (MouseState == 0) Game->Mouse.Off();
  if (DeactivateSound && Game->Channels) Game->Channels->PlayGameSound(DeactivateSound, nullptr, 1.0f, 0.0f);
  if (FadeOut && FadeIn) {
    FadeOut->Reset();
    // The new fade starts at the brightness the old one had reached. Closed 50 ms after opening,
    // FadeIn stands at 150 of 200, so FadeOut starts at 200 - 150 = 50, and both give an opacity
    // of 0.25.
    FadeOut->Counter = FadeIn->Length[0] - FadeIn->Counter;
    // Draw asks FadeIn first for the dimming, so it must be stopped or the table would go on
    // darkening while the menu closes.
    FadeIn->Active = 0;
  }
  ccFlushAll();
  return 0;
}

int TGameMenu::Logic() {
  if (!FadeIn || !FadeOut) return 0;
  if (Active) {
    // The test build says when the menu has come up whole: the table behind
    // is dimmed all it will be from that frame on.
    if (FadeIn->Manage() == 1) TestReportAfterFrame({"shown", name});
    if (FadeOut->Active && FadeOut->Manage()) {
      Active = 0;
      return 0;
    }
    if (!FadeOut->Active) TScreen::Logic();
  }
  // While the menu fades out neither Esc nor a button counts, so it cannot be reopened or pick a
  // choice halfway.
  if (FadeOut->Active) return 0;
  if (KeyHit(27)) {
    if (!Active) {
      Show(1);
    } else {
      Game->EscapeSoundPlay();
      Hide();
    }
  }
  if (!Active || !Menu || !GameGUI) return 0;
  if (Menu->Clicked("resume")) {
    Hide();
  } else if (Menu->Clicked("restartpuzzle")) {
    GameGUI->RestartInput = qmMakeDialogYesNo(TableText("Restart Puzzle"));
    GameGUI->RestartInput->Start();
  } else if (Menu->Clicked("shufflepuzzle")) {
    GameGUI->ShuffleInput = qmMakeDialogYesNo(TableText("Reshuffle Puzzle"));
    // A finished game cannot be saved: the state is tested before the click.
    GameGUI->ShuffleInput->Start();
  } else if (states.stateFinished == 0 && Menu->Clicked("savegame")) {
    GameGUI->SaveGameNameInput = qmEnterSaveGameNamePrompt(1, TableText("Enter Save Name"));
    GameGUI->SaveGameNameInput->Start();
  } else if (Menu->Clicked("loadgame")) {
    GameGUI->ShowSaveGameManager();
  } else if (Menu->Clicked("backtomenu")) {
    GameGUI->QuitInput = qmMakeDialogYesNo(TableText("Exit Playing"));
    GameGUI->QuitInput->Start();
  }
  return 0;
}

int TGameMenu::Draw() {
  if (!Active || !FadeIn || !FadeOut || !Menu) return 0;
  // A quarter turn in radians, so the sine runs from 0 to 1. Halfway through a fade the dimming is
  // 0.7 * sin(pi / 4), about 0.49, while the buttons, which fade evenly, are at 0.5 of their
  // opacity.
  constexpr float kQuarter = 3.14159265358979f / 2.0f;
  plat::SetBlend(plat::ALPHABLEND);
  float dim = 0.7f;
  if (FadeIn->Active)
    dim = 0.7f * std::sin(kQuarter * (1.0f - Ratio(*FadeIn)));
  else if (FadeOut->Active)
    dim = 0.7f * std::sin(kQuarter * Ratio(*FadeOut));
  plat::SetColor(0, 0, 0);
  plat::SetAlpha(dim);
  plat::DrawRect(0, 0, static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight));
  plat::SetAlpha(1);
  plat::SetColor(255, 255, 255);

  float m = 1.0f;
  if (FadeOut->Active)
    m = Ratio(*FadeOut);
  else if (FadeIn->Active)
    m = 1.0f - Ratio(*FadeIn);
  if (m != 1.0f) {
    plat::SetAlpha(m);
    Menu->SetAlpha(m);
    ccTextAlpha = m;
  }
  if (const auto back = images.Find("menu"); back && back->image)
    ccDrawImage(*back->image, static_cast<float>(ScreenWidth / 2), Menu->y - 50.0f);
  plat::SetBlend(plat::ALPHABLEND);
  ccShadowTextSet(3, 3, 0.4f);
  Menu->Draw(0, 0);
  // The drawing alpha and ccTextAlpha are shared with other drawing code, so they go back to 1 or
  // what is drawn next would be faded too.
  if (m != 1.0f) {
    plat::SetAlpha(1);
    Menu->SetAlpha(1);
    ccTextAlpha = 1;
  }
  return 0;
}

/*
 * Logic advances the table's layers and Draw paints them, both through shared globals: GamePlay,
 * states, GameGUI, GameMenu and GenerateScreen. Logic works from the outermost layer inward: an
 * active generating overlay holds back the controls, menu and game, and a shown pause menu holds
 * back the game. Load picks the background and resets the layers; Start sets the times that the
 * later ticks and frames measure from. LastTime and DidPauseOrSuspend carry the state of a clock
 * stop from one frame to the next.
 */
#include "table/gamescreen.h"

#include <string>

#include "common/gameclock.h"
#include "common/testreport.h"
#include "common/textdraw.h"
#include "core/game.h"
#include "core/keys.h"
#include "graphics/animation.h"
#include "graphics/crossfade.h"
#include "graphics/imagebank.h"
#include "graphics/victoryparticles.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/io/random.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/generatescreen.h"
#include "table/tablelinks.h"
#include "table/tabletext.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"

std::unique_ptr<TGameScreen> GameScreen;
int32_t LastVictoryParticle = 0;

namespace {

constexpr int32_t kBackgroundChangeMs = 150000;
constexpr int kBackgroundCount = 5;

// Null when the bank has no picture of that name; Load and Draw test for it.
std::shared_ptr<TImage> BackgroundPicture(int number) {
  const auto image = images.Find("gamescreen" + std::to_string(number));
  return image ? image->image : nullptr;
}


// Still true while a closing menu fades out, so the game waits until the menu is gone.
bool MenuShown() { return GameMenu && GameMenu->Active; }

}  // namespace

TGameScreen::TGameScreen() { name = "ingame"; }
TGameScreen::~TGameScreen() = default;

int TGameScreen::Load() {
  LastImage = plat::Rand(1, kBackgroundCount);
  Background = BackgroundPicture(LastImage);
  // Draw places the picture at the middle of the screen, so its handle must be its centre.
  if (Background) Background->MidHandle();
  // No pointer sparkles over the table.
  if (Game->Mouse.ParticleList) Game->Mouse.ParticleList->Clear();
  Game->Mouse.ParticleFunc = nullptr;
  VictoryParticles.reset();
  CrossFade.reset();
  Game->FadeMusic = 0;
  if (GameGUI) GameGUI->Load();
  // Clears the overlay's Active flag, which would otherwise keep Logic from reaching the game.
  if (GenerateScreen) GenerateScreen->Load();
  if (GameMenu) GameMenu->Load();
  return 0;
}

int TGameScreen::Start() {
  TScreen::Start();
  Game->GameFade.Init(static_cast<float>(FADE_SPEED), 0, nullptr, 0, 0, nullptr);
  LastMouseZ = Game->Mouse.z;
  LastTime = 0;
  DidPauseOrSuspend = -1;
  Game->Mouse.On();
  // Esc belongs to the pause menu here.
  Game->IgnoreEscapeKey = 1;
  // Input left over from the previous screen must not act on the table.
  ccFlushAll();
  LastFade = plat::MilliSecs();
  Game->FixedRateLogic.Init();
  return 0;
}

int TGameScreen::Kill() {
  Background.reset();
  return TScreen::Kill();
}

int TGameScreen::Logic() {
  const int32_t now = plat::MilliSecs();
  if ((states.stateFinished || GamePlay.ShowVictoryParticles) && VictoryParticles) {
    // Rolled anew each tick, so the gap between bursts varies: none comes before 250 ms, and 500
    // ms after the last burst a tick fires about half the time.
    const int threshold = plat::Rand(250, 750);
    if (qmTimeSub(now, LastVictoryParticle) >= threshold) {
      LastVictoryParticle = now;
      const int y = plat::Rand(100, ScreenHeight - 100);
      const int x = plat::Rand(100, ScreenWidth - 100);
      VictoryParticlesMake(static_cast<float>(x), static_cast<float>(y), images.Find("particle2"), 50);
    }
  }
  // Outside the condition above, so particles already flying go on moving after new bursts stop.
  if (VictoryParticles) VictoryParticles->Move();

  if (qmTimeSub(now, LastFade) >= kBackgroundChangeMs) {
    // The pictures go round in order: 3 is followed by 4, and 5 by 1.
    const int next = LastImage + 1 > kBackgroundCount ? 1 : LastImage + 1;
    auto old = BackgroundPicture(LastImage);
    Background = BackgroundPicture(next);
    // Background already holds the new picture, so when the finished fade is dropped Draw carries
    // on with the image it ended on.
    CrossFade = TCrossFade::Create(old, Background, 2000);
    // The test build says when the felt changes under the table (a test
    // that watches part of the screen stand still looks again after it).
    TestReport({"background", "change"});
    CrossFade->SetImage1Coords(static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
    CrossFade->SetImage2Coords(static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));
    LastImage = next;
    LastFade = now;
  }
  if (CrossFade) {
    CrossFade->Manage();
    if (!CrossFade->Anim || !CrossFade->Anim->Active) {
      CrossFade.reset();
      TestReportAfterFrame({"background", "changed"});
    }
  }

  if (GenerateScreen) {
    GenerateScreen->Logic();
    // Tested after the overlay's own tick: when its fade-out ends in this tick, the layers below
    // run again at once.
    if (GenerateScreen->Active) return 0;
  }
  if (GameGUI) GameGUI->Logic();
  // While a mode runs a move of its own (Klondike's auto-complete) the pause
  // menu takes no input either. A menu that is closing fades out whatever
  // blocks the table: the deal of a restart or a load waits for it.
  const bool busy = GamePlay.GameMode && GamePlay.GameMode->IsBusy();
  const bool closing = GameMenu && GameMenu->Active && GameMenu->FadeOut && GameMenu->FadeOut->Active;
  // The editor (type 1) has no pause menu, so its Esc is not used up here.
  if (GamePlay.GameMode && GamePlay.GameMode->GameType != 1 && GameMenu) {
    if ((states.disableButtons == 0 && !busy) || closing)
      GameMenu->Logic();
    else
      KeyHit(plat::kKeyEsc);  // an Esc the menu cannot take now is used up, not kept for later
  }
  // Asked after the menu's tick, so a menu opened in this tick already stops the game.
  if (!MenuShown()) GamePlay.Logic();
  return 0;
}

// A stop belongs to the one cause that began it. If the program is suspended while the pause menu
// holds the clock, the cause stays 2, and coming back from the suspension does not restart the
// clock; closing the menu does. If another cause is still on when the recorded one ends, the next
// frame stops the clock again.
void TGameScreen::ClockBookkeeping() {
  const bool menu = MenuShown();
  if (LastTime == 0) {
    int cause = -1;
    if (Game->Paused)
      cause = 0;
    else if (Game->Suspended)
      cause = 1;
    else if (menu)
      cause = 2;
    if (cause >= 0) {
      // A finished game's clock is not stopped here; LastTime stays 0, so the restart below is not
      // reached either.
      if (states.stateFinished == 0) {
        TimeClockStopValue = plat::MilliSecs();
        LastTime = TimeClockStopValue;
      }
      DidPauseOrSuspend = cause;
    }
  }
  if (TimeClockStopValue != 0 && LastTime != 0) {
    const bool over = (DidPauseOrSuspend == 0 && !Game->Paused) || (DidPauseOrSuspend == 1 && !Game->Suspended) ||
                      (DidPauseOrSuspend == 2 && !menu);
    if (over) {
      // A game that finished during the pause keeps its clock as it is.
      if (states.stateFinished == 0) qmTimeContinueClock();
      DidPauseOrSuspend = -1;
      LastTime = 0;
    }
  }
}

// Does nothing while the clock runs. Otherwise it forgets the stop without qmTimeContinueClock,
// which would apply the old game's pause to the new game's time.
void TGameScreen::TableReplaced() {
  if (LastTime == 0) return;
  LastTime = 0;
  DidPauseOrSuspend = -1;
  // Running from the replacement's start value; a pause still on stops it
  // again in the next frame.
  TimeClockStopValue = 0;
}

int TGameScreen::Draw() {
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  ccShadowTextSet(2, 2, 0.6f);
  if (CrossFade)
    CrossFade->Draw();
  else if (Background)
    plat::DrawImage(*Background, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));

  const int type = GamePlay.GameMode ? GamePlay.GameMode->GameType : 0;
  // The editor shows neither score nor time. Klondike has them at the lower left, the other modes
  // near the top.
  if (states.stateCustomMode == 0) {
    plat::SetColor(255, 255, 255);
    plat::SetImageFont(FontCalibri34.get());
    const bool klondike = type == 2;
    ccDrawText(TableText("Score Field") + std::to_string(GamePlay.Score), klondike ? 110.0f : 500.0f,
               klondike ? 557.0f : 25.0f, 1, 1);
    if (GamePlay.ShowTimer)
      ccDrawText(TableText("Time Field") + qmTimeGetClock(), klondike ? 110.0f : 500.0f, klondike ? 517.0f : 65.0f, 1,
                 1);
  }
  // Done in Draw because Logic returns early under the overlay and would miss pauses.
  ClockBookkeeping();

  // In the editor the controls' menus lie over the cards; in the games the cards are drawn over
  // them.
  if (type == 1) {
    GamePlay.Draw();
    if (GameGUI) GameGUI->DrawMenus();
  } else {
    if (GameGUI) GameGUI->DrawMenus();
    GamePlay.Draw();
  }
  if (VictoryParticles) VictoryParticles->Draw();
  if (GameMenu) GameMenu->Draw();
  if (GameGUI) GameGUI->Draw();
  // Last, as it covers everything and may call the level function, which deals a new game after
  // the old one has been drawn.
  if (GenerateScreen) GenerateScreen->Draw();
  return 0;
}

// The display and window operations of the game object: the window opens
// through the platform layer, and focus and quit requests are handled here.
// STAND-IN parts until the display work is finished: the debug overlay draws
// nothing, and the music fades are not advanced by the window check yet.
// Priorities are not used on this system.
#include <algorithm>

#include "common/errors.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/screen.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"
#include "platform/window/display.h"

// The sync value of every presented frame: 1 waits for the vertical blank.
int ccFlipSync = 1;

int ccSetPriority(int, int) { return 0; }

int TGame::GraphicsCreate() {
  DebugInt = 100;
  if (plat::GraphicsModes().empty()) ccRunTimeError("No 3D Hardware Found (could not count graphics modes.)", 1);
  DebugInt = 10902;
  Driver = 1;
  DebugInt = 110;
  IniUpdate(0);
  DebugInt = 112;
  if (FirstTime) {
    FirstTime = 0;
    DesktopRefreshRate = 60;
    plat::DesktopSize(DesktopWidth, DesktopHeight);
  }
  if (FullScreen) {
    bool opened = false;
    const int depths[] = {32, 24, 16};
    for (int i = 0; i < 3 && !opened; ++i) {
      DebugInt = 114 + i;
      if (plat::GraphicsModeExists(ScreenWidth, ScreenHeight, depths[i], 0) &&
          plat::OpenGraphics(ScreenWidth, ScreenHeight, depths[i], Hertz, APP_NAME)) {
        Depth = depths[i];
        opened = true;
      }
    }
    if (!opened) {
      DebugInt = 117;
      ForceWindowedMode = 1;
      FullScreen = 0;
    }
  }
  if (!FullScreen) {
    DebugInt = 118;
    if (!plat::OpenGraphics(ScreenWidth, ScreenHeight, 0, DesktopRefreshRate, APP_NAME)) {
      DebugInt = 11801;
      ccRunTimeError("Cannot create Windowed Mode at " + std::to_string(ScreenWidth) + "x" +
                         std::to_string(ScreenHeight) + " " + std::to_string(DesktopRefreshRate) + "Hz",
                     1);
    }
    Depth = 0;
    DebugInt = 119;
    WindowHandle = 1;
    DebugInt = 131;
    SetWindowCoords();
    SetClientCoords();
  } else {
    DebugInt = 133;
    WindowHandle = 0;
  }
  DebugInt = 134;
  ccDisablePolledInput();
  DebugInt = 135;
  SetPriority();
  GameRefreshRate = -1;
  DebugInt = 139;
  return 0;
}

int TGame::GetActiveWindowSafe() { return 0; }

int TGame::SetPriority() {
  if (FullScreen)
    ccSetPriority(FullScreenProcess, FullScreenThread);
  else
    ccSetPriority(WindowedProcess, WindowedThread);
  return 0;
}

int TGame::ToggleFullScreen() {
  if (FullScreen) {
    FullScreen = 0;
  } else {
    if (ForceWindowedMode) return 0;
    FullScreen = 1;
    plat::HidePointer();
  }
  if (!FullScreen) plat::CloseGraphics();
  Mouse.ClearButtons();
  GraphicsCreate();
  RestoreMouseCoords();
  IniUpdate(1);
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  return 0;
}

int TGame::ToggleVSync() {
  VSync = VSync ? 0 : 1;
  IniUpdate(1);
  SetFlipSync();
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  return 0;
}

int TGame::SetDriver(int driver) {
  if ((driver == 0 && Driver == 0) || (driver != 0 && Driver == 1)) return 0;
  Driver = driver ? 1 : 0;
  plat::CloseGraphics();
  GraphicsCreate();
  plat::MovePointer(Mouse.x, Mouse.y);
  IniUpdate(1);
  FixedRateLogic.Init();
  FixedRateLogic.HistoryClear();
  ccFlushAll();
  return 1;
}

int TGame::SetFlipSync() {
  ccFlipSync = VSync ? 1 : 0;
  return 0;
}

int TGame::DebugReset() {
  FixedRateLogic.maximum = 0;
  LogicTime.Init();
  DrawTime.Init();
  CodeTime.Init();
  FPS.Init();
  return 0;
}

int TGame::DebugPrint() {
  if (!Debug) return 0;
  FPS.Calc();
  return DebugShowFPSOnly ? 1 : 0;
}

int TGame::SetGP(int x, int y) {
  gpX = x;
  gpY = y;
  return 0;
}

int TGame::CheckWindow() {
  if (GameTerminated() == -1) return -1;
  if (SuspendedEvent && !Suspended) {
    if ((PauseOnLossOfFocus || (PauseOnLossOfFullScreenFocus && FullScreen)) && !Paused) {
      Paused = 1;
      Pause();
    }
    if (!Paused) {
      PausedMusicState = Music;
      PausedSpeechState = Speech;
      if (Music) MusicOff();
      if (Speech) SpeechOff();
      if (PausedUserFunction) PausedUserFunction();
      ccSetPriority(0, 0);
    }
    Suspended = 1;
    plat::ShowPointer();
    if (UserSuspendFunction) UserSuspendFunction();
  } else if (!SuspendedEvent && Suspended) {
    if (!Paused) {
      if (PausedMusicState == 1) MusicOn();
      if (PausedSpeechState == 1) SpeechOn();
      SetPriority();
    }
    FixedRateLogic.Init();
    Suspended = 0;
    plat::HidePointer();
    if (UserResumeFunction) UserResumeFunction();
    ccFlushAll();
  }
  if (!Suspended && !Paused) {
    if (Music == 1 && !MusicLooped && MusicChannel && !MusicChannel->Playing()) MusicStopped = 1;
    if (Speech == 1 && SpeechChannel && !SpeechChannel->Playing()) SpeechStopped = 1;
  }
  if (Suspended) plat::Delay(1);
  return 1;
}

int TGame::SetWindowCoords() {
  plat::WindowOrigin(WindowX, WindowY);  // already measured from the top
  return 0;
}

int TGame::SetClientCoords() {
  plat::WindowOrigin(ClientX, ClientY);
  return 0;
}

int TGame::CheckWindowMoved() {
  if (!plat::GraphicsOpen()) return 0;
  int x = 0, y = 0;
  plat::WindowOrigin(x, y);
  if (x != WindowX || y != WindowY) {
    SetWindowCoords();
    SetClientCoords();
  }
  return 0;
}

int TGame::GameTerminated() {
  if (!TerminatedEvent) return 1;
  TerminatedEvent = 0;
  if (TerminatedUserFunction && TerminatedUserFunction() != 0) return 1;
  InstantExit = 1;
  if (SaveCurrentProfile && CurrentTScreen && CurrentTScreen->name == "game") SaveCurrentProfile();
  return -1;
}

int TGame::RestoreMouseCoords() {
  if (FullScreen) {
    Mouse.x = std::clamp(Mouse.x, 0, ScreenWidth - 1);
    Mouse.y = std::clamp(Mouse.y, 0, ScreenHeight - 1);
  }
  if (plat::GraphicsOpen()) plat::MovePointer(Mouse.x, Mouse.y);
  return 0;
}

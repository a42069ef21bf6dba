// The display and window operations of the game object: opening and
// re-opening the window (full screen is the letterboxed desktop window of
// the platform layer), vertical-blank sync, focus loss and return, the quit
// request and the debug overlay. Priorities are not used on this system.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/ccimages.h"
#include "common/errors.h"
#include "common/testreport.h"
#include "common/textdraw.h"
#include "core/game.h"
#include "core/game_display.h"
#include "core/keys.h"
#include "core/screen.h"
#include "core/system_helpers.h"
#include "platform/gfx/draw.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "ui/textcursor.h"

int ccSetPriority(int, int) { return 0; }

namespace {

TDisplayBackend PlatformDisplayBackend() {
  TDisplayBackend b;
  b.Modes = plat::GraphicsModes;
  b.ModeExists = plat::GraphicsModeExists;
  b.Open = plat::OpenGraphics;
  b.Close = plat::CloseGraphics;
  b.SwitchFullScreen = plat::SwitchFullScreen;
  b.PumpEvents = plat::PumpEvents;
  return b;
}

// Puts the open window into the mode of that depth where the display keeps
// the window across a change of mode (see plat::SwitchFullScreen).
bool SwitchInPlace(TDisplayBackend& display, int depth) {
  return display.SwitchFullScreen && display.SwitchFullScreen(depth);
}

}  // namespace

TDisplayBackend& DisplayBackend() {
  static TDisplayBackend backend = PlatformDisplayBackend();
  return backend;
}

void ResetDisplayBackend() { DisplayBackend() = PlatformDisplayBackend(); }

int TGame::GraphicsCreate() {
  TDisplayBackend& display = DisplayBackend();
  DebugInt = 100;
  if (display.Modes().empty()) ccFatalError("No 3D Hardware Found (could not count graphics modes.)");
  // OpenGL is the one driver here, and it is always offered.
  DebugInt = 10902;
  Driver = 1;
  DebugInt = 110;
  IniUpdate(0);
  DebugInt = 112;
  const bool firstWindow = FirstTime != 0;
  if (FirstTime) {
    // The desktop is measured once. (No throw-away first window is needed
    // before full screen on this system.)
    FirstTime = 0;
    DesktopRefreshRate = 60;
    ccGetDesktopSize(DesktopWidth, DesktopHeight);
  }
  if (FullScreen) {
    bool opened = false;
    const int depths[] = {32, 24, 16};
    for (int i = 0; i < 3 && !opened; ++i) {
      DebugInt = 114 + i;
      if (display.ModeExists(ScreenWidth, ScreenHeight, depths[i], 0) &&
          (SwitchInPlace(display, depths[i]) || display.Open(ScreenWidth, ScreenHeight, depths[i], Hertz, APP_NAME))) {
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
    if (!SwitchInPlace(display, 0) && !display.Open(ScreenWidth, ScreenHeight, 0, DesktopRefreshRate, APP_NAME)) {
      DebugInt = 11801;
      ccFatalError("Cannot create Windowed Mode at " + std::to_string(ScreenWidth) + "x" +
                   std::to_string(ScreenHeight) + " " + std::to_string(DesktopRefreshRate) + "Hz");
    }
    Depth = 0;
    DebugInt = 119;
    WindowHandle = 1;  // the game's one window
    DebugInt = 130;
    ccCentreWindowHandle(WindowHandle);
    DebugInt = 131;
    SetWindowCoords();
    SetClientCoords();
    DebugInt = 132;
    ccEnableMinimize(WindowHandle);
  } else {
    DebugInt = 133;
    WindowHandle = 0;
  }
  DebugInt = 134;
  ccDisablePolledInput();
  DebugInt = 135;
  SetPriority();
  GameRefreshRate = -1;
  DebugInt = 136;
  ccSetIcon(std::string(), WindowHandle);
  // Where the window opens away from the pointer, no crossing comes until
  // the pointer first goes in: till then no arrow of the game is drawn.
  // Where it opens under the pointer, no move need come before the arrow
  // and its sparkles are drawn: they start where the pointer is.
  if (firstWindow && plat::GraphicsOpen()) {
    int x = 0, y = 0;
    if (plat::PointerInWindow(x, y))
      Mouse.Enter(x, y);
    else
      Mouse.Leave();
  }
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
  // Where the window stays across the change, GraphicsCreate switches it.
  if (!FullScreen && !SwitchInPlace(DisplayBackend(), 0)) {
    DisplayBackend().Close();
    DisplayBackend().PumpEvents();
  }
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
  DisplayBackend().Close();
  GraphicsCreate();
  if (plat::GraphicsOpen()) plat::MovePointer(Mouse.x, Mouse.y);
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

namespace {

std::string FloatText(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
  return buf;
}

std::string OnOff(int flag) { return flag ? "on" : "off"; }

}  // namespace

std::vector<std::string> TGame::DebugLines() {
  std::vector<std::string> lines;
  if (DebugShowFPSOnly) {
    lines.push_back(FPS.GetDisplay());
    return lines;
  }
  auto n = [](int v) { return std::to_string(v); };
  const auto memory = ccGetMemoryStatus();
  const double total = static_cast<double>(static_cast<uint32_t>(memory->dwTotalPhys));
  const double used = total - static_cast<double>(static_cast<uint32_t>(memory->dwAvailPhys));
  const auto mb = [](double bytes) { return std::to_string(static_cast<int64_t>(bytes / 1024 / 1024)); };
  // No memory figures on this system: the load is shown as 0 rather than
  // the text of 0 / 0.
  std::string load = total > 0 ? FloatText(static_cast<float>(used / total * 100.0)) : "0";
  load = load.substr(0, load.find('.'));
  lines = {
      LogicTime.GetDisplay(),
      DrawTime.GetDisplay(),
      FPS.GetDisplay(),
      "Desk Hz " + n(DesktopRefreshRate),
      "Game Hz " + n(GameRefreshRate),
      FixedRateLogic.GetDisplay(),
      "Flip    " + n(ccFlipSync),
      "Fast    " + n(Fast),
      "Slow    " + n(SlowMotion),
      "VSync   " + n(VSync),
      "Timing  " + n(NoTiming == 0 ? 1 : 0),
      Driver ? std::string("Gfx Drv OpenGL") : "Gfx Drv DirectX " + DirectXVersion,
      "Snd Drv " + SoundDriver,
      "Os Ver  " + OSVersion,
      "GC Mem  " + n(0),
      "Win Mem " + mb(used) + "MB Used/" + mb(total) + "MB Total = " + load + "% Load",
      "M. Vol. " + n(MusicVolume) + " (" + OnOff(Music) + ")",
      "S. Vol. " + n(SoundVolume) + " (" + OnOff(Sound) + ")",
      "Sp. Vol." + n(SpeechVolume) + " (" + OnOff(Speech) + ")",
      "Mouse X " + n(Mouse.x),
      "Mouse Y " + n(Mouse.y),
      "Screen  " + (CurrentTScreen ? CurrentTScreen->name : std::string()),
      "Handle  " + n(WindowHandle),
      "Debug1  " + n(Debug1),
      "Debug2  " + n(Debug2),
      "Debug3  " + FloatText(Debug3),
      "Debug4  " + FloatText(Debug4),
  };
  if (GraphicPlacement) {
    lines.push_back("GP X    " + n(gpX));
    lines.push_back("GP Y    " + n(gpY));
  }
  return lines;
}

int TGame::DebugPrint() {
  if (!Debug) return 0;
  int count = 27 + (GraphicPlacement ? 2 : 0);
  if (DebugShowFPSOnly) count = 1;
  if (DebugPanel > 0) {
    plat::SetAlpha(DebugPanel);
    plat::SetColor(0, 0, 0);
    plat::DrawRect(static_cast<float>(DebugDisplayX - 5), static_cast<float>(DebugDisplayY - 5), 350.0f,
                   static_cast<float>(count * 12 + 10));
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1.0f);
  }
  plat::SetImageFont(DebugImageFont);
  FPS.Calc();
  TTextCursor cursor;
  cursor.Init(DebugDisplayX, DebugDisplayY, DebugImageFontGap);
  if (DebugShadow) {
    cursor.Shadow = 1;
    ccShadowTextSet(1, 1, 1);
  }
  for (const std::string& line : DebugLines()) cursor.OutputNL(line);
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
      TestReport({"paused", "1"});
      Pause();
    }
    if (!Paused) SilenceForPause();
    Suspended = 1;
    TestReport({"suspended", "1"});
    plat::ShowPointer();
    if (UserSuspendFunction) UserSuspendFunction();
  } else if (!SuspendedEvent && Suspended) {
    if (!Paused) RestoreAfterPause();  // a paused game stays silent until the player resumes it
    FixedRateLogic.Init();
    Suspended = 0;
    TestReport({"suspended", "0"});
    plat::HidePointer();
    if (UserResumeFunction) UserResumeFunction();
    // What was typed or clicked meanwhile is dropped, but for a click that
    // came with the focus (a compositor gives the keyboard back for a click
    // in the window): made on the paused picture, it ends the pause as any
    // click there does.
    const bool clickedBack = Paused && Mouse.GetMh(0) != 0;
    ccFlushAll();
    if (clickedBack) TogglePause();
  }
  if (!Suspended && !Paused) {
    if (Music == 1 && !MusicLooped && MusicChannel && !MusicChannel->Playing()) MusicStopped = 1;
    if (Speech == 1 && SpeechChannel && !SpeechChannel->Playing()) SpeechStopped = 1;
    MusicFadeInManage();
    MusicFadeOutManage();
  }
  if (Suspended) plat::Delay(1);
  return 1;
}

// The platform gives the window's origin measured from the top already, so
// the flip from a bottom-based origin is not needed; in full screen the
// origin is (0, 0).
int TGame::SetWindowCoords() {
  WindowX = WindowY = 0;
  if (!FullScreen && plat::GraphicsOpen()) plat::WindowOrigin(WindowX, WindowY);
  return 0;
}

int TGame::SetClientCoords() {
  ClientX = ClientY = 0;
  if (!FullScreen && plat::GraphicsOpen()) plat::WindowOrigin(ClientX, ClientY);
  return 0;
}

int TGame::CheckWindowMoved() {
  if (!plat::GraphicsOpen()) return 0;
  int x = 0, y = 0;
  if (!FullScreen) plat::WindowOrigin(x, y);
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

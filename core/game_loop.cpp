// The frame loop: the due logic ticks of one pass, one frame, and the screen
// change that follows a completed fade-out.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/screenshot.h"
#include "common/testreport.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "core/screen.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/window/display.h"
#include "platform/window/keycodes.h"

int TGame::MoveBar() {
  LoadingScreen.Progress();
  LoadingScreen.Draw();
  if (plat::GraphicsOpen()) plat::Flip(ccFlipSync == 1);
  return 0;
}

int TGame::Fading() { return GameFade.Active; }

int TGame::FadeOff() {
  NoFade = 1;
  return 0;
}

int TGame::MainLogicLoop() {
  // The window is checked before the time is taken (not in fast mode, where
  // every pass is one tick).
  if (!Fast) CheckWindowMoved();
  FixedRateLogic.Calc(Fast, VSync, plat::TakeRestWait());
  if (NoTiming) FixedRateLogic.NumTicks = NoTimingTicks;
  LogicTime.Start();
  const double ticks = FixedRateLogic.NumTicks;
  const int whole = static_cast<int>(std::floor(ticks));
  // The system is asked for input by the pass's first tick only.
  struct TQueuedOnly {
    bool& Flag;
    ~TQueuedOnly() { Flag = false; }
  } queuedOnly{QueuedInputOnly};
  QueuedInputOnly = false;
  for (int i = 0; i < whole; ++i) {
    FixedRateLogic.SetDelta(1.0f);
    if (LogicWrapper() == -1) return -1;
    QueuedInputOnly = true;
  }
  const double rest = std::fmod(ticks, 1.0);
  if (rest > 0) {
    FixedRateLogic.SetDelta(static_cast<float>(rest));
    if (LogicWrapper() == -1) return -1;
  }
  LogicTime.Calc();
  return 1;
}

namespace {

// The test build's lines for the buttons as the ticks see them, with the
// place the tick acts at: a test holds a button until the game has seen it
// go down, and up.
void ReportMouseButtons(const TMousePointer& mouse) {
  if (!TestReportEnabled()) return;
  static int seen[2] = {0, 0};
  const int now[2] = {mouse.b1 != 0, mouse.b2 != 0};
  for (int i = 0; i < 2; ++i) {
    if (now[i] == seen[i]) continue;
    seen[i] = now[i];
    TestReport(
        {"mouse", std::to_string(i + 1), now[i] ? "down" : "up", std::to_string(mouse.x), std::to_string(mouse.y)});
  }
}

// The test build's line for the window the frames go to, written after the
// first frame shown in each new state of it: the window system's driver, the
// mode and the window's size in pixels.
void ReportDisplay() {
  if (!TestReportEnabled() || !plat::GraphicsOpen()) return;
  static std::vector<std::string> last;
  const plat::TLetterbox& lb = plat::CurrentLetterbox();
  std::vector<std::string> now{"display", plat::VideoDriver(), plat::IsFullScreen() ? "full" : "windowed",
                               std::to_string(lb.WindowW), std::to_string(lb.WindowH)};
  if (now == last) return;
  last = now;
  TestReportAfterFrame(now);
}

// The test build's line for the longest wait for a refresh boundary so far,
// written when it grows: input cannot end such a wait.
void ReportPaceWait() {
  if (!TestReportEnabled() || !plat::GraphicsOpen()) return;
  static int reported = 0;
  const int longest = plat::LongestPaceWait();
  if (longest <= reported) return;
  reported = longest;
  TestReport({"pace-wait", std::to_string(longest)});
}

// The test build's line for the time the loop has waited at rest, written
// each time another ten seconds of such waits have passed: a test that has
// sent all its input and sees the game go on resting for minutes without
// the answer it waits for knows that the answer is not coming.
void ReportRestTime() {
  if (!TestReportEnabled()) return;
  constexpr long kEveryMs = 10000;
  static long reported = 0;
  const long total = plat::TimeWaitedAtRest();
  if (total / kEveryMs <= reported / kEveryMs) return;
  reported = total;
  TestReport({"rest-time", std::to_string(total)});
}

}  // namespace

int TGame::RunTick(bool quillmere) {
  Mouse.ClearMouseHit();
  Mouse.Manage();
  DoPeekEvent();
  ReportMouseButtons(Mouse);
  // The last frame is on the screen now: the test build's lines that waited for it.
  TestReportShownFrame();
  ReadKeys();
  if (quillmere) static_cast<TQuillmereGame*>(this)->CheckCommandQForMac();
  if (InstantExit) return -1;
  const bool graceOver = !quillmere || plat::MilliSecs() - StartTime > 5000;
  // A quit request's fade to the exit screen goes on while the game is paused
  // or in the background: a logout's SIGTERM must end the program even when
  // the window has lost the focus. With fades off that fade is over as soon
  // as it starts, and its finished fade-out still has to reach the exit.
  const bool exitFadeOver = GameFade.Out == 1 && GameFade.Done == 1;
  const bool quitting = DestinationTScreen == ExitScreen.get() && (Fading() || exitFadeOver);
  if (graceOver && (Paused || Suspended) && !quitting) return 0;
  GameFade.Manage();
  if (Fading() && !GameFade.AllowAnim) return 1;
  ScreenChange();
  if (quillmere) qmouse.UpdateMouseClicks();
  if (CurrentTScreen) CurrentTScreen->Logic();
  if (Fade == 0) ScreenChange();
  return 1;
}

int TGame::LogicWrapper() { return RunTick(false); }

int TQuillmereGame::LogicWrapper() { return RunTick(true); }

int TQuillmereGame::CheckCommandQForMac() {
  if (KeyDown(plat::kKeyLeftSystem) && KeyHit('Q')) TerminatedEvent = 1;
  return 0;
}

// At rest the picture has held still for a while and the loop wakes every
// 90 ms (see plat::SkipFlip); the frame such a pass builds is nearly always
// the one on the screen, left out once it has been compared. So at rest, of
// every two passes that took no input one builds none and only waits. Input
// always gets its frame at once; a change the ticks make on their own (a
// clock, a timed hint) shows at most one rest wait later.
bool TGame::SkipDrawAtRest() {
  constexpr int kQuietPassesWithoutFrame = 1;
  const bool quiet = EventsThisPass == 0;
  EventsThisPass = 0;
  // A screen that moves only on its own while no input comes (the front
  // screens' pulsing headers and sparkles) is drawn every rest pass, 90 ms,
  // once input has stopped for half a second: each such frame is whole and
  // up to date, and input brings the full rate back at once. A new screen,
  // a held button and a fade keep the full rate. With the pointer outside
  // the window no sparkles come, and what is left, the slow glow of a
  // heading or a picture, is drawn every other rest pass.
  constexpr int kQuietBeforePacing = 500;
  const int now = plat::MilliSecs();
  if (!quiet || Mouse.mb != 0 || CurrentTScreen != PacedScreen) {
    LastInputTime = now;
    PacedScreen = CurrentTScreen;
  }
  if (!NoDraw && CurrentTScreen && CurrentTScreen->PacedWhenQuiet && !Fading() &&
      now - LastInputTime >= kQuietBeforePacing) {
    RestFramesLeftOut = 0;
    return plat::RestBeforeNextFrame(Mouse.Inside ? plat::kRestPassMs : 2 * plat::kRestPassMs);
  }
  if (NoDraw || !quiet || !plat::PictureAtRest() || RestFramesLeftOut >= kQuietPassesWithoutFrame) {
    RestFramesLeftOut = 0;
    return false;
  }
  ++RestFramesLeftOut;
  plat::SkipFlip(ccFlipSync == 1, 3);
  return true;
}

int TGame::ScreenDraw() {
  ReportRestTime();
  if (SkipDrawAtRest()) return 0;
  DrawTime.Start();
  if (NoDraw) {
    NoDraw = 0;
    return 0;
  }
  if (CurrentTScreen) CurrentTScreen->Draw();
  if (!Fading()) ShowPaused();
  if (FadeMouse) Mouse.Draw();
  GameFade.Draw();
  if (Fading()) ShowPaused();
  if (!FadeMouse) Mouse.Draw();
  DrawTime.Calc();
  DebugPrint();
  PostDraw();
  return 0;
}

int TGame::PostDraw() {
  // Pictures loaded for this frame and not drawn in it keep only their bytes
  // (what it drew is uploaded already).
  plat::ReleaseFreshPixels();
  ReportDisplay();
  // Present (what is still batched, the pointer and the fade, is drawn
  // first), then sleep 3 ms: a frame like the one on the screen is not shown
  // again, and its wait for the refresh and the 3 ms are one sleep.
  if (plat::GraphicsOpen())
    plat::Present(ccFlipSync == 1, 3);
  else
    plat::Delay(3);
  ReportPaceWait();
  TestReportFramePresented();
  // The test build's lines that waited for this frame.
  TestReportShownFrame();
  TestReportHeap();
  return 0;
}

int TGame::ScreenChange() {
  if (GameFade.GetDone() != 1 || GameFade.Out != 1) return 0;
  TScreen* current = CurrentTScreen;
  if (current && !current->StopKill) current->Kill();
  if (!DestinationTScreen) {
    ccFatalError("Screen '" + (current ? current->name : std::string()) + "' does not have a destination screen set!");
  }
  LastTScreen = current;
  if (DestinationTScreen == ExitScreen.get()) {
    InstantExit = 1;
    CurrentTScreen = ExitScreen.get();
  } else {
    DestinationTScreen->PreStart();
  }
  ccFlushAll();
  return 0;
}

int TGame::ParticlesSet(int value, int save) {
  Particles = std::clamp(value, 0, 100);
  if (save == 1) {
    IniUpdate(1);
    FixedRateLogic.Init();
  }
  return 0;
}

int TGame::ParticlesChange(int delta) {
  Particles = std::clamp(Particles + delta, 0, 100);
  IniUpdate(1);
  FixedRateLogic.Init();
  return 0;
}

float TGame::CalcAnimLength(int ms) { return static_cast<float>(ms) / FixedRateLogic.MS / CurrentSpeed; }

float TGame::CalcAnimLengthFromFloat(float ms) { return ms / FixedRateLogic.MS / CurrentSpeed; }

int TGame::CalcMilliSecsFromFrames(int frames) {
  return static_cast<int>(static_cast<float>(frames) * (FixedRateLogic.MS * CurrentSpeed));
}

int TGame::TakeScreenshot() {
  ccScreenShot(UseCorrectPath ? SubPath : std::string());
  FlushKeys();
  FixedRateLogic.Init();
  return 0;
}

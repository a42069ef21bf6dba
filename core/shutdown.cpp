#include "core/shutdown.h"

#include "common/errors.h"
#include "common/testreport.h"
#include "core/game.h"
#include "platform/gfx/decodeahead.h"
#include "platform/sound/sound.h"
#include "platform/window/app.h"
#include "platform/window/display.h"

int ShutdownRuns = 0;
int HandledErrors = 0;

TShutdownLink& ShutdownLink() {
  static TShutdownLink link{
      [] { return 0; },
      [](int) {},
      [] {},
  };
  return link;
}

namespace {

int Report(const std::string& message) {
  try {
    plat::CloseGraphics();
    plat::ShowPointer();
    if (GameAlert) GameAlert(APP_NAME, message);
    ccErrorLog(message);
  } catch (...) {
    // The report is the last thing the run does; nothing is left to tell.
  }
  return 0;
}

// Runs one shutdown step; a failure is logged and the next step still runs.
template <class F>
void Step(const char* what, F step) noexcept {
  try {
    step();
  } catch (const std::exception& e) {
    try {
      qmLogToFile(std::string("Shutdown (") + what + "): " + ccHandlerMessage(e));
    } catch (...) {
    }
  } catch (...) {
    try {
      qmLogToFile(std::string("Shutdown (") + what + "): unknown error");
    } catch (...) {
    }
  }
}

// Opens the getting-started page on the first run, leaving full screen first.
void OpenInstallationUrl(int firstRun) {
  if (!firstRun) return;
  if (Game && Game->FullScreen) plat::CloseGraphics();
  if (!InstallationURL.empty()) plat::OpenURL(InstallationURL);
}

// The window system closed the game's connection (the X server ended, the
// session closed): the game ends as on a quit request, with what a quit
// saves saved, but with status 1, and the reason in "log.txt". Met on
// another thread, the loss is only logged: the steps belong to the main
// thread, and the process ends at once after it. A start that does not hold
// the per-user folder (a second copy showing its alert while the first one
// plays) writes nothing there: the folder is the other copy's, whose marker
// and settings the steps would overwrite. It ends at once, having said why
// on standard error alone.
void EndOnDisplayLost(bool onMainThread) {
  if (!Game || !Game->UserFolderHeld) return;
  Step("display", [onMainThread] {
    if (onMainThread) LogWindowSystemErrors();
    qmLogToFile("The connection to the window system was lost");
  });
  if (!onMainThread) return;
  RunShutdownSteps();
  StopThreads();
  plat::EndProcess(1);
}

}  // namespace

void LogWindowSystemErrors() {
  for (const std::string& line : plat::TakeWindowSystemErrors()) qmLogToFile(line);
}

int HandleGeneralError(const std::exception& e) {
  if (HandledErrors++ > 0) return 0;
  std::string message;
  try {
    message = ccHandlerMessage(e);
  } catch (...) {
    message = e.what();
  }
  return Report(message);
}

int HandleGeneralError(const std::string& text) {
  if (HandledErrors++ > 0) return 0;
  return Report(text);
}

int RunShutdownSteps() noexcept {
  if (ShutdownRuns++ > 0) return 1;
  Step("marker", [] { TGame::MakeGoodExit(); });
  Step("audio", [] {
    if (Game) Game->Kill();
  });
  Step("pointer", [] { plat::ShowPointer(); });
  Step("first run", [] {
    OpenInstallationUrl(ShutdownLink().FirstRun());
    ShutdownLink().SetFirstRun(0);
  });
  Step("config", [] { ShutdownLink().ConfigIniUpdate(); });
  return 0;
}

void StopThreads() noexcept {
  Step("threads", [] {
    // The sound's mixer and event threads end with its device; the decoders
    // working ahead of a start-up cut short are stopped; the renderer's
    // threads end with the window's display.
    plat::CloseAudio();
    plat::DropPicturesDecodedAhead();
    plat::DropSoundsDecodedAhead();
    plat::CloseGraphics();
    TestReportThreads();
  });
}

void Shutdown() {
  RunShutdownSteps();
  StopThreads();
  plat::EndProcess(HandledErrors > 0 ? 1 : 0);
}

void RunProgram(const std::function<void()>& gameInits, const std::function<void(int)>& nextSong) {
  plat::SetDisplayLostHandler(EndOnDisplayLost);
  try {
    gameInits();
    if (!Game) throw TRunTimeError("The game object was not created");
    Game->FixedRateLogic.Init();
    Game->NoTimingTicks = 3;
    for (;;) {
      if (Game->MainLogicLoop() == -1) break;
      Game->ScreenDraw();
      if (nextSong) nextSong(0);
    }
  } catch (const std::exception& e) {
    HandleGeneralError(e);
  } catch (const std::string& text) {
    HandleGeneralError(text);
  } catch (const char* text) {
    HandleGeneralError(std::string(text ? text : ""));
  } catch (...) {
    HandleGeneralError(std::string("Unknown error"));
  }
  Shutdown();
}

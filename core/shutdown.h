#pragma once
// Every road out of the program: the top-level error handler and Shutdown.
#include <exception>
#include <functional>
#include <string>

// What shutdown needs from the player-data layer, which sits above the core:
// the first-run flag and the config file's save. Start-up installs them; until
// then there is no first run to report and no config file to save.
struct TShutdownLink {
  std::function<int()> FirstRun;
  std::function<void(int)> SetFirstRun;
  std::function<void()> ConfigIniUpdate;
};
TShutdownLink& ShutdownLink();

// How often the shutdown steps and the handler have run in this process
// (each runs at most once).
extern int ShutdownRuns;
extern int HandledErrors;

// The top-level handler: closes the display, shows the pointer, shows the
// message in an alert and writes "ErrorLog.txt". A runtime error gets the
// "(" + DebugInt + ") " prefix when DebugInt is not 0; a failed ini save
// already carries it and is shown unchanged. Never throws. Returns 0.
int HandleGeneralError(const std::exception& e);
// For a thrown object that is not an exception: its text form is shown.
int HandleGeneralError(const std::string& text);

// The shutdown steps: clean-exit marker, audio off, pointer shown, the
// getting-started page on the first run, first-run flag cleared and the
// config file saved. Runs once per process (later calls do nothing) and never
// lets an error escape: a failing step is written to "log.txt" and the
// others still run. Returns 0 the first time, 1 when it had already run.
int RunShutdownSteps() noexcept;

// Stops and joins every thread the game started, so that the process ends
// with its main thread alone (no library thread runs on while the exit
// handlers and the leak checker of the sanitizer build do their work):
// closes the sound device, stops the decoders working ahead and closes the
// window, whose display takes the renderer's threads with it. Runs at the
// end of every road out; a failure is written to "log.txt".
void StopThreads() noexcept;

// Writes to "log.txt" the requests the window system refused since the last
// call (see plat::TakeWindowSystemErrors).
void LogWindowSystemErrors();

// RunShutdownSteps and StopThreads, then ends the process (status 1 after a
// handled error).
[[noreturn]] void Shutdown();

// The program's protected block: runs `gameInits`, then the frame loop until
// it asks to end; anything thrown reaches HandleGeneralError once. Shutdown
// follows outside the block in every case, so it can neither throw into the
// handler nor run twice. `nextSong` is the music playlist step of each pass.
// Should the window system's connection be lost, the shutdown steps run from
// where the loss was met and the process ends with status 1 ("log.txt" says
// why); met on another thread than the main one, the process ends there
// with the log line alone.
[[noreturn]] void RunProgram(const std::function<void()>& gameInits, const std::function<void(int)>& nextSong);

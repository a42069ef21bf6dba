// Alerts shown from a second process of the game's own program. SDL's box
// blocks the process that shows it; shown from the game itself, a quit
// request (the close box, a logout's SIGTERM, a closed terminal's SIGHUP)
// would wait until the player dismissed it. The game reads its events
// meanwhile and ends the box's process when a quit request comes, leaving
// the request queued for the frame loop.
#include <SDL2/SDL.h>
#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/window/alert_box.h"
#include "platform/window/app.h"
#include "platform/window/events.h"
#include "platform/window/window_internal.h"

extern char** environ;

namespace plat {
namespace {

// The private first argument that makes the program show one alert (its
// title and text the two arguments after it) and end.
constexpr const char* kAlertArgument = "--tarnwick-show-alert";
// The alert process's status when the box could not be opened (it has said
// why on standard error, as the game did when it showed the box itself).
constexpr int kNotShown = 3;
// How often the game looks at its events and at the alert while one is up.
constexpr Uint32 kPollMs = 10;

// Set once main has offered the program to show alerts (RunAlertProcess):
// another program (a test) linked with this library cannot.
bool alertProcessReady = false;

// The alert's title, and the alert process (not SDL's child showing its box).
const char* alertTitle = "";
pid_t alertPid = -1;

// The window system went away under the box (a session ending takes the
// compositor, and XWayland with it): the box is gone, as if dismissed.
[[noreturn]] void EndAsTheWindowSystemWent() {
  std::fprintf(stderr, "%s: the alert was closed: the connection to the window system was lost\n", alertTitle);
  std::fflush(stderr);
  _exit(0);
}

// Xlib's handler of a lost X connection, for the whole process: SDL shows
// its X box from a child it forks, which keeps it. The child ends quietly,
// SDL's call then fails here, and the alert's own box, tried next, finds no
// window system left and says so (or shows on the one that is left). Xlib's
// own handler would exit() instead, whose clean-up waits on the dead
// connection.
int OnConnectionLost(_XDisplay*) {
  if (getpid() != alertPid) _exit(1);
  EndAsTheWindowSystemWent();
}

[[noreturn]] void ShowAlertAndEnd(const char* title, const char* text) {
  alertTitle = title;
  alertPid = getpid();
  // Before SDL opens any connection, so that its box's child has them too:
  // a request refused as XWayland takes the box's window away, before it
  // drops the connection, is noted quietly and ends nothing.
  detail::SetX11ErrorHandlers(OnConnectionLost);
  // Nothing of the game has started in this process: SDL opens the box on
  // its own connection to the window system.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) != 0) {
    // The system's box may need a helper program the system lacks (under
    // SDL's Wayland driver it is shown by one): the alert's own box needs
    // only a window. Never one that shows nothing: nobody could see the box
    // there, nor dismiss it, and it would wait for ever.
    const std::string why = SDL_GetError();
    const std::string tried = detail::StartVideoOnWindowSystem(OnConnectionLost);
    if (!tried.empty()) {
      std::fprintf(stderr, "%s: the alert could not be shown: no window system to show it on: %s\n", title,
                   tried.c_str());
      std::fflush(stderr);
      _exit(kNotShown);
    }
    switch (detail::ShowAlertBox(title, text)) {
      case detail::TAlertBoxEnd::Dismissed: break;
      case detail::TAlertBoxEnd::WindowSystemLost: EndAsTheWindowSystemWent();
      case detail::TAlertBoxEnd::NotShown:
        std::fprintf(stderr, "%s: the alert could not be shown: %s\n", title, why.c_str());
        std::fflush(stderr);
        _exit(kNotShown);
    }
  }
  // No clean-up of the game's static objects (this process made none of its
  // own) and no leak check of a process that only showed a box.
  _exit(0);
}

// The alert process in a process group of its own: SDL shows the box from a
// child of that process, and a quit request ends both.
pid_t StartAlertProcess(const std::string& title, const std::string& text) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&defaults, number);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's files, sockets and devices stay with the game.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string name = "tarnwick", argument = kAlertArgument, titleArgument = title, textArgument = text;
  char* argv[] = {name.data(), argument.data(), titleArgument.data(), textArgument.data(), nullptr};
  pid_t pid = -1;
  const int started = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return started == 0 ? pid : -1;
}

// Ends the alert process and the box it shows, and reaps it.
void EndAlertProcess(pid_t pid) {
  kill(-pid, SIGTERM);
  int status = 0;
  for (int waited = 0; waited < 1000; waited += 5) {
    if (waitpid(pid, &status, WNOHANG) != 0) return;
    SDL_Delay(5);
  }
  kill(-pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void RunAlertProcess(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kAlertArgument) == 0) ShowAlertAndEnd(argv[2], argv[3]);
  alertProcessReady = true;
}

namespace detail {

bool OnMainThread() { return gettid() == getpid(); }

TAlertOutcome ShowAlertInProcessOfItsOwn(const std::string& title, const std::string& text) {
  // Events are read on the main thread only.
  if (!alertProcessReady || !OnMainThread()) return TAlertOutcome::NotStarted;
  const pid_t pid = StartAlertProcess(title, text);
  if (pid < 0) return TAlertOutcome::NotStarted;
  // As SDL does around a box it shows itself: the system pointer over the
  // game window, no key left held down, the game window given the focus
  // back once the box is gone.
  SDL_Window* focus = SDL_GetKeyboardFocus();
  const int pointer = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_ENABLE);
  SDL_ResetKeyboard();
  int status = 0;
  bool closed = false;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      closed = true;
      break;
    }
    // Reaped elsewhere: the box is gone all the same.
    if (ended < 0 && errno != EINTR) {
      status = 0;
      closed = true;
      break;
    }
    if (QuitPending()) {
      EndAlertProcess(pid);
      break;
    }
    SDL_Delay(kPollMs);
  }
  SDL_ShowCursor(pointer);
  if (!closed) return TAlertOutcome::Ended;
  if (focus) SDL_RaiseWindow(focus);
  // An alert process that did not get as far as trying the box (it could not
  // start the program, or failed before) leaves the alert to the game.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kNotShown)
    return TAlertOutcome::NotStarted;
  return TAlertOutcome::Closed;
}

}  // namespace detail
}  // namespace plat

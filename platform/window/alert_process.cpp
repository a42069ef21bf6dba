// Alerts shown from a second process of the game's own program. SDL's box
// blocks the process that shows it; shown from the game itself, a quit
// request (the close box, a logout's SIGTERM, a closed terminal's SIGHUP)
// would wait until the player dismissed it. The game reads its events
// meanwhile and ends the box's process when a quit request comes, leaving
// the request queued for the frame loop.
#include <SDL2/SDL.h>
#include <errno.h>
#include <signal.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/window/alert_box.h"
#include "platform/window/app.h"
#include "platform/window/events.h"
#include "platform/window/window_internal.h"

extern char** environ;

namespace plat {
namespace {

// The private first argument that makes the program show one alert (its
// title and text the two arguments after it, then the game's process id)
// and end.
constexpr const char* kAlertArgument = "--tarnwick-show-alert";
// The alert process's status when the box could not be opened (it has said
// why on standard error, as the game did when it showed the box itself).
constexpr int kNotShown = 3;
// Its status when the window system went away under the box: the game's
// own connection to it may have gone too.
constexpr int kWindowSystemGone = 4;
// How many times at most the game shows an alert whose window system keeps
// going away under it while the game's own stays.
constexpr int kMostShowings = 3;
// How often the game looks at its events and at the alert while one is up.
constexpr Uint32 kPollMs = 10;

// Set once main has offered the program to show alerts (RunAlertProcess):
// another program (a test) linked with this library cannot.
bool alertProcessReady = false;

// The alert's title, the alert process (not SDL's child showing its box)
// and the game that asked for the alert (-1 when none was named).
const char* alertTitle = "";
pid_t alertPid = -1;
pid_t gamePid = -1;

// Set by SDL's child showing the box when it lost its connection to the
// window system; shared with the alert process (see ShowAlertAndEnd).
std::atomic<bool>* boxConnectionLost = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free);

// The window system went away under the box (a session ending takes the
// compositor, and XWayland with it): the box is gone, and the game is told
// so by the status.
[[noreturn]] void EndAsTheWindowSystemWent() {
  std::fprintf(stderr, "%s: the alert was closed: the connection to the window system was lost\n", alertTitle);
  std::fflush(stderr);
  _exit(kWindowSystemGone);
}

// Xlib's handler of a lost X connection, for the whole process: SDL shows
// its X box from a child it forks, which keeps it. The child notes the loss
// and ends quietly, SDL's call then fails here, and the alert process ends
// as the window system went: the game, which is told so, looks at its own
// connection. Xlib's own handler would exit() instead, whose clean-up waits
// on the dead connection.
int OnConnectionLost(_XDisplay*) {
  if (getpid() != alertPid) {
    if (boxConnectionLost) boxConnectionLost->store(true);
    _exit(1);
  }
  EndAsTheWindowSystemWent();
}

// Whether the game that asked for the alert is gone: the process has
// another parent then (the system's first process, or whichever adopts
// orphans).
bool GameGone() { return gamePid > 0 && getppid() != gamePid; }

// The alert never outlives the game, however the game ends (it may end on
// a signal or a crash, with no time to end the alert): the system ends the
// alert process when its parent ends, from the moment it is asked, and the
// game may have ended before that.
void EndWithTheGame() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (GameGone()) _exit(0);
}

// The same for every process the alert process forks (SDL's child showing
// the box, and the helper program it may run there, which keeps the request
// across its exec): it ends with the alert process.
void EndWithTheAlertProcess() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != alertPid) _exit(0);
}

[[noreturn]] void ShowAlertAndEnd(const char* title, const char* text, pid_t game) {
  alertTitle = title;
  alertPid = getpid();
  gamePid = game;
  EndWithTheGame();
  pthread_atfork(nullptr, nullptr, EndWithTheAlertProcess);
  // One flag shared with the children forked from here on; without it a
  // lost connection of the box's is taken for any other failure.
  void* shared = mmap(nullptr, sizeof(std::atomic<bool>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared != MAP_FAILED) boxConnectionLost = new (shared) std::atomic<bool>(false);
  // Before SDL opens any connection, so that its box's child has them too:
  // a request refused as XWayland takes the box's window away, before it
  // drops the connection, is noted quietly and ends nothing.
  detail::SetX11ErrorHandlers(OnConnectionLost);
  // Nothing of the game has started in this process: SDL opens the box on
  // its own connection to the window system.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) != 0) {
    // Not shown again on what may be a new start of the window system (a
    // compositor starts XWayland anew for the next X client): the game says
    // whether the alert is still wanted, and where it is gone, nobody is.
    if (boxConnectionLost && boxConnectionLost->load()) EndAsTheWindowSystemWent();
    if (GameGone()) _exit(0);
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
  std::string name = "tarnwick", argument = kAlertArgument, titleArgument = title, textArgument = text,
              game = std::to_string(getpid());
  char* argv[] = {name.data(), argument.data(), titleArgument.data(), textArgument.data(), game.data(), nullptr};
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

// Shows the alert from a process of its own once, and reads the game's
// events until it is closed (its status in `status`) or a quit request
// comes.
detail::TAlertOutcome ShowOnce(const std::string& title, const std::string& text, int& status) {
  const pid_t pid = StartAlertProcess(title, text);
  if (pid < 0) return detail::TAlertOutcome::NotStarted;
  // As SDL does around a box it shows itself: the system pointer over the
  // game window, no key left held down, the game window given the focus
  // back once the box is gone.
  SDL_Window* focus = SDL_GetKeyboardFocus();
  const int pointer = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_ENABLE);
  SDL_ResetKeyboard();
  status = 0;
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
  if (!closed) return detail::TAlertOutcome::Ended;
  if (focus) SDL_RaiseWindow(focus);
  // An alert process that did not get as far as trying the box (it could not
  // start the program, or failed before) leaves the alert to the game.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kNotShown &&
      WEXITSTATUS(status) != kWindowSystemGone)
    return detail::TAlertOutcome::NotStarted;
  return detail::TAlertOutcome::Closed;
}

}  // namespace

void RunAlertProcess(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], kAlertArgument) == 0) {
    // The game names itself; started by hand, the alert ends with whichever
    // process started it.
    pid_t game = getppid();
    if (argc == 5) {
      const char* named = argv[4];
      if (std::from_chars(named, named + std::strlen(named), game).ec != std::errc() || game <= 0) _exit(1);
    }
    ShowAlertAndEnd(argv[2], argv[3], game);
  }
  alertProcessReady = true;
}

namespace detail {

bool OnMainThread() { return gettid() == getpid(); }

TAlertOutcome ShowAlertInProcessOfItsOwn(const std::string& title, const std::string& text) {
  // Events are read on the main thread only.
  if (!alertProcessReady || !OnMainThread()) return TAlertOutcome::NotStarted;
  for (int showings = 1;; ++showings) {
    int status = 0;
    const TAlertOutcome outcome = ShowOnce(title, text, status);
    if (outcome != TAlertOutcome::Closed || !WIFEXITED(status) || WEXITSTATUS(status) != kWindowSystemGone)
      return outcome;
    // The window system went away under the box. When it is the game's
    // (the session ends), the game ends as on any lost connection and goes
    // no further: reading its events meets the loss on X, while SDL's
    // Wayland driver may not have read of it yet. Otherwise (the box was
    // shown through XWayland, the game is a Wayland client) the alert is
    // shown again on what is left, or the player never sees it.
    if (QuitPending()) return TAlertOutcome::Ended;
    if (WaylandCompositorGone()) EndOnLostConnection();
    if (showings == kMostShowings) return TAlertOutcome::Closed;
  }
}

}  // namespace detail
}  // namespace plat

#include "platform/window/app.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/heap_reserve.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

bool (*g_openURLHandler)(const std::string&) = nullptr;

void (*g_displayLostHandler)(bool) = nullptr;
std::atomic<bool> g_displayLost{false};

// A hang-up (the terminal the game was started from closed; a session's end
// sends it right after SIGTERM) noted by its handler, for PumpEvents to turn
// into a quit request. Set from a signal handler: lock-free, nothing else.
std::atomic<bool> g_hangUp{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnHangUp(int) { g_hangUp.store(true); }

// SDL makes SIGTERM and SIGINT quit requests; SIGHUP would end the process
// at once, with no clean-exit marker, and the next start would take the run
// for a crash and put the default settings back. A SIGHUP the parent had
// ignored (nohup) stays ignored, and a handler put there before stays.
void CatchHangUp() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction hangUp {};
  hangUp.sa_handler = OnHangUp;
  sigemptyset(&hangUp.sa_mask);
  // Reads and writes the signal meets go on; the frame loop's wait on the
  // window system's connection still ends on it (poll is never restarted).
  hangUp.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &hangUp, nullptr);
}

// Xlib's own handler ends the process with exit(), whose clean-up would close
// the window through SDL, and SDL then waits for the window's unmapping on a
// connection that will never bring it: the process would spin for ever.
int OnConnectionLost(::Display*) { detail::EndOnLostConnection(); }

// The requests the window system refused, for the game's log (see
// TakeWindowSystemErrors); noted on whichever thread met them.
struct TRefusals {
  std::mutex lock;
  std::vector<std::string> lines;
  int noted = 0;  // in the whole run
};
TRefusals& Refusals() {
  static TRefusals refusals;
  return refusals;
}
constexpr int kMostRefusalsLogged = 20;

// The X server refused a request (a protocol error: a window that is gone,
// a bad value). Xlib's own handler prints it and calls exit() from within
// the failing call, on whichever thread made it, while the connection is
// held against the process's other threads: the exit handlers and static
// destructors then run over live window, sound and GL drivers, and closing
// the window waits for ever for an unmapping that does not come. Here the
// error is noted for the log and the call goes on: a refused request alone
// ends nothing. As a session ends, XWayland takes the game's windows away
// (the errors come then) before it drops the connection, whose loss
// OnConnectionLost handles. Xlib runs this with the connection held for
// this thread (other threads' calls on it wait), so it asks the server
// nothing and holds no lock of the game's but its own note's.
int OnProtocolError(::Display* x11, XErrorEvent* error) {
  char text[128] = "";
  XGetErrorText(x11, error->error_code, text, sizeof text);
  char line[256];
  std::snprintf(line, sizeof line, "The window system refused a request: %s (request %d.%d, resource 0x%lx)", text,
                error->request_code, error->minor_code, error->resourceid);
  TRefusals& refusals = Refusals();
  const std::lock_guard<std::mutex> hold(refusals.lock);
  if (refusals.noted < kMostRefusalsLogged) {
    refusals.lines.emplace_back(line);
  } else if (refusals.noted == kMostRefusalsLogged) {
    refusals.lines.emplace_back("Further requests the window system refused are not logged");
  }
  ++refusals.noted;
  return 0;
}

// The drivers that show nothing. SDL falls back to the first of them on its
// own when it finds no window system (DISPLAY naming a display with no
// server, or none named), and the game would then play where nobody sees it.
bool DrawsUnseen(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

// Whether SDL_VIDEODRIVER (a list of names, separated by commas) names the driver.
bool AskedFor(const char* driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked) return false;
  const size_t length = std::strlen(driver);
  for (const char* name = asked; *name;) {
    const char* end = std::strchr(name, ',');
    if (!end) end = name + std::strlen(name);
    if (static_cast<size_t>(end - name) == length && strncasecmp(name, driver, length) == 0) return true;
    name = *end ? end + 1 : end;
  }
  return false;
}

// Why the last start of SDL's video found no window system; "" when it did.
std::string& NoWindowSystem() {
  static std::string reason;
  return reason;
}

// The drivers SDL tried: those SDL_VIDEODRIVER names, or else, in SDL's
// order, each it has that shows something.
std::vector<std::string> DriversTried() {
  std::vector<std::string> drivers;
  if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked && *asked) {
    for (const char* name = asked; *name;) {
      const char* end = std::strchr(name, ',');
      if (!end) end = name + std::strlen(name);
      if (end > name) drivers.emplace_back(name, end);
      name = *end ? end + 1 : end;
    }
    return drivers;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (const char* name = SDL_GetVideoDriver(i); name && !DrawsUnseen(name)) drivers.emplace_back(name);
  return drivers;
}

// What a driver looked for: the display or the compositor's socket its
// variables name.
std::string LookedFor(const std::string& driver) {
  if (strcasecmp(driver.c_str(), "x11") == 0) {
    const char* x = std::getenv("DISPLAY");
    if (x && *x) return std::string("the display \"") + x + "\" could not be opened";
    return x ? "DISPLAY is empty" : "DISPLAY is not set";
  }
  if (strcasecmp(driver.c_str(), "wayland") == 0) {
    // Where libwayland looks: WAYLAND_DISPLAY ("wayland-0" when unset), in
    // the runtime folder unless it is a path of its own.
    const char* named = std::getenv("WAYLAND_DISPLAY");
    const std::string name = named && *named ? named : "wayland-0";
    std::string text = named && *named ? "the Wayland display \"" + name + "\""
                                       : "WAYLAND_DISPLAY is not set, and the Wayland display \"" + name + "\"";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name.front() == '/') return text + " could not be reached";
    if (!runtime || !*runtime) return text + " could not be found: XDG_RUNTIME_DIR is not set";
    return text + " could not be reached at " + runtime + "/" + name;
  }
  if (DrawsUnseen(driver.c_str())) return "it shows nothing";
  return "it could not start";
}

// What was tried: each driver, and the display or compositor it looked for.
std::string DisplaysLookedFor() {
  const std::vector<std::string> drivers = DriversTried();
  if (drivers.empty()) return "SDL has no video driver";
  std::string text = "tried ";
  for (size_t i = 0; i < drivers.size(); ++i) {
    if (i > 0) text += i + 1 == drivers.size() ? " and " : ", ";
    text += drivers[i] + " (" + LookedFor(drivers[i]) + ")";
  }
  return text;
}

// Starts SDL's video subsystem on a window system, or on a driver that shows
// nothing only when SDL_VIDEODRIVER asks for it and `unseenWhenAsked` allows
// it; otherwise video stays off. On X, Xlib's handlers become the game's
// for refused requests and `onConnectionLost` for the lost connection.
// Returns "" once started, else what was tried.
std::string StartVideo(bool unseenWhenAsked, detail::TX11ConnectionLost onConnectionLost) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError()) + "; " + DisplaysLookedFor();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && DrawsUnseen(driver) && !(unseenWhenAsked && AskedFor(driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return DisplaysLookedFor();
  }
  // SDL's X11 driver sets a handler of its own as it starts, which hands
  // every error on to Xlib's; these take its place. (SDL puts its own in
  // for a moment around a few calls, and the one before back after them.)
  if (driver && std::strcmp(driver, "x11") == 0) detail::SetX11ErrorHandlers(onConnectionLost);
  return {};
}

// The game's start of the video: a driver that shows nothing only when
// SDL_VIDEODRIVER names it (as tests may); NoWindowSystem says why none
// started.
void StartVideo() {
  const std::string tried = StartVideo(true, OnConnectionLost);
  NoWindowSystem() = tried.empty() ? std::string() : "No window system to show the game on: " + tried;
}

bool SystemOpenURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

// Only web and mail addresses are handed on: the opener would also launch
// local files and programs, and an address starting with "-" could be read
// as an option by the helper program behind it.
bool AcceptableURL(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return false;
  auto starts = [&](const char* prefix) {
    size_t n = std::strlen(prefix);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://") || starts("mailto:");
}

}  // namespace

namespace detail {

void EndOnLostConnection() {
  const bool first = !g_displayLost.exchange(true);
  std::fputs("The connection to the window system was lost\n", stderr);
  if (first && g_displayLostHandler) g_displayLostHandler(OnMainThread());
  std::fflush(stderr);
  _exit(1);
}

void SetX11ErrorHandlers(TX11ConnectionLost onConnectionLost) {
  XSetIOErrorHandler(onConnectionLost);
  XSetErrorHandler(OnProtocolError);
}

std::string StartVideoOnWindowSystem(TX11ConnectionLost onConnectionLost) {
  return StartVideo(false, onConnectionLost);
}

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return AppInit() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool TakeHangUp() { return g_hangUp.exchange(false); }

bool HasWindowSystem() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && !DrawsUnseen(driver);
}

}  // namespace detail

bool AppInit() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) StartVideo();
    return true;
  }
  // Large blocks (decoded pictures, sounds, file contents) go back to the
  // system when freed.
  MapLargeBlocksApart();
  // Mesa's software rasterizer starts a thread a core and wakes every one of
  // them for each frame it draws. Most of the game's frames draw a few small
  // changed parts, which the drawing thread rasterizes itself for less than
  // the wake-ups and hand-overs of even two helpers cost (the title's pulse:
  // about a tenth less CPU). A choice made in the environment stands.
  setenv("LP_NUM_THREADS", "0", 0);
  // The window's close box is the game's quit request (259); SDL must not
  // also turn the last window closing into a second one.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL would drop a click that arrives just after the window gained focus
  // (the pointer moving onto it, under focus-follows-pointer); the player
  // meant that click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A Wayland compositor lets no client move the pointer. SDL would stand in
  // for such a move (the game's, on changing the mode, and its own, on
  // leaving full screen) by locking the pointer in the window until the
  // system's pointer is shown there, which over the game's picture it never
  // is: the player could not take the pointer out of the window any more.
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    NoWindowSystem() = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  CatchHangUp();
  // Without a window system the shell still starts, so that an alert reaches
  // standard error; the game asks WhyNoWindowSystem before it touches any
  // of the player's files, and ends there.
  StartVideo();
  return true;
}

void AppShutdown() {
  CloseGraphics();
  // SDL would close the window left open on the lost connection and wait
  // there for ever (see OnConnectionLost).
  if (!DisplayLost()) SDL_Quit();
}

std::string WhyNoWindowSystem() {
  if (detail::EnsureVideo()) return {};
  if (NoWindowSystem().empty()) return "No window system to show the game on";
  return NoWindowSystem();
}

void SetDisplayLostHandler(void (*handler)(bool onMainThread)) { g_displayLostHandler = handler; }

bool DisplayLost() { return g_displayLost; }

std::vector<std::string> TakeWindowSystemErrors() {
  TRefusals& refusals = Refusals();
  const std::lock_guard<std::mutex> hold(refusals.lock);
  return std::exchange(refusals.lines, {});
}

void Alert(const std::string& title, const std::string& text) {
  // Always on standard error too, so a log of the run keeps the message.
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (!detail::HasWindowSystem()) return;
  if (detail::OnMainThread() && QuitPending()) return;
  switch (detail::ShowAlertInProcessOfItsOwn(title, text)) {
    case detail::TAlertOutcome::Closed:
    case detail::TAlertOutcome::Ended: return;
    case detail::TAlertOutcome::NotStarted: break;
  }
  // SDL's X11 box draws with the core X fonts (the package xfonts-base);
  // without them it cannot open and SDL then tries a helper program.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "%s: the alert could not be shown: %s\n", title.c_str(), SDL_GetError());
    std::fflush(stderr);
  }
}

bool OpenURL(const std::string& url) {
  if (url.empty() || !AcceptableURL(url)) return false;
  if (g_openURLHandler) return g_openURLHandler(url);
  return SystemOpenURL(url);
}

void SetOpenURLHandler(bool (*handler)(const std::string&)) { g_openURLHandler = handler; }

void EndProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  AppShutdown();
  std::exit(status);
}

}  // namespace plat

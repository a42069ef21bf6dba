#include "platform/window/display.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/egl_window.h"
#include "platform/window/event_translate.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/input.h"
#include "platform/window/wayland_keyboard.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

constexpr int kModeWidth = 800, kModeHeight = 600, kModeHz = 60;
constexpr int kModeDepths[] = {32, 24, 16};
// After this many frames in a row like the one on the screen (half a second
// at 60 Hz), the picture is at rest: see SkipFlip.
constexpr int kFramesToRest = 30;

// The open window and its context; destroying it closes both.
struct TDisplay {
  SDL_Window* window = nullptr;
  std::unique_ptr<detail::TEglWindowContext> egl;  // our own context, or
  SDL_GLContext context = nullptr;                  // SDL's
  unsigned contextId = 0;
  bool fullScreen = false;
  bool managerFullScreen = false;  // a window the window manager holds full screen
  int canvasW = 0, canvasH = 0;
  TLetterbox letterbox;
  int swapInterval = -1;      // last interval set; -1 not set yet
  bool softRenderer = false;  // drawn on the CPU; presents at once
  bool pacePresents = false;  // the driver ignores the swap interval
  bool keepsBackBuffer = false;
  bool checkButtons = true;  // see detail::CheckLostButtons
  TFramePacer pacer;
  int stillFrames = 0;  // presents left out in a row (SkipFlip)
  int presentDone = 0;   // when the last present (or one left out) returned, ms
  int restWait = 0;      // the last wait at rest, ms, until taken (TakeRestWait)
  int longestPaceWait = 0;  // see LongestPaceWait
  detail::TPointerFollow pointer;  // see detail::FollowPointer
  bool pointerChecked = false;     // whether XWayland's crossings were looked for
  std::unique_ptr<detail::TWaylandKeyboard> keyboard;  // under SDL's Wayland driver

  TDisplay() = default;
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;
  ~TDisplay() {
    keyboard.reset();
    egl.reset();
    if (context) SDL_GL_DeleteContext(context);
    // On a lost X connection SDL would wait for ever for the window to unmap
    // (see SetDisplayLostHandler); the process is ending, the window stays.
    // Nothing waits on a lost Wayland connection, and the renderer's threads
    // end with the window there.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window && !(DisplayLost() && driver && std::strcmp(driver, "x11") == 0)) {
      detail::NoteKeysHeldAtClose(window);
      SDL_DestroyWindow(window);
    }
  }
};

std::unique_ptr<TDisplay>& Display() {
  static std::unique_ptr<TDisplay> display;
  return display;
}

// Whether the pointer has been over one of the game's windows yet (a
// crossing or a move taken).
bool& PointerSeen() {
  static bool seen = false;
  return seen;
}

// Under XWayland, the place the server has for the pointer as the window
// opens may be long gone (see detail::TPointerFollow) until the pointer has
// been over one of the game's windows; looked for once per window, before
// any crossing of it is taken.
void CheckStalePointer(TDisplay& d) {
  if (std::exchange(d.pointerChecked, true) || PointerSeen()) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  d.pointer.stale = driver && std::strcmp(driver, "x11") == 0 && detail::XServerIsXWayland(d.window);
}

const TLetterbox& ClosedLetterbox() {
  static const TLetterbox lb;
  return lb;
}

// The system's pointer over the window: shown where the game asks for it
// (ShowPointer), and over the bars of the letterbox, where the game draws no
// arrow of its own.
struct TSystemPointer {
  bool wanted = true;
  bool overBar = false;
};

TSystemPointer& SystemPointer() {
  static TSystemPointer pointer;
  return pointer;
}

void ApplySystemPointer() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  const TSystemPointer& p = SystemPointer();
  SDL_ShowCursor(p.wanted || p.overBar ? SDL_ENABLE : SDL_DISABLE);
}

void SetPointerOverBar(bool over) {
  if (std::exchange(SystemPointer().overBar, over) != over) ApplySystemPointer();
}

void ApplyViewport(const TLetterbox& lb) {
  // GL counts rows from the bottom.
  glViewport(lb.ViewX, lb.WindowH - lb.ViewY - lb.ViewH, lb.ViewW, lb.ViewH);
}

void UpdateLetterbox(TDisplay& d) {
  int w = 0, h = 0;
  if (d.egl)
    SDL_GetWindowSize(d.window, &w, &h);  // X11 windows count in pixels
  else
    SDL_GL_GetDrawableSize(d.window, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(d.window, &w, &h);
  d.letterbox = ComputeLetterbox(w, h, d.canvasW, d.canvasH);
  ApplyViewport(d.letterbox);
}

// Software renderers and virtual displays present at once whatever the swap
// interval says.
bool SwapIntervalIgnored() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return true;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return true;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(renderer, soft)) return true;
  return false;
}

// Mesa unloads its driver module when SDL stops; the module's one-time
// allocations would then show as leaks of an unknown module under the leak
// checker, and the next start would load it again. Once used, it stays.
void KeepDriverModulesLoaded() {
  static bool done = false;
  if (done) return;
  done = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "gallium")))
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Makes the window and its context. On X11 the context comes through EGL,
// made by us on SDL's plain window (SDL's own GL path would make a GLX probe
// context first); an EGL window surface can be asked to keep its back buffer
// through a swap (see BackBufferKept), which GLX does not promise. Where EGL
// offers no desktop OpenGL context (or there is no EGL at all), SDL makes the
// window and context, through GLX, from then on. A choice made in the
// environment (SDL_VIDEO_X11_FORCE_EGL) leaves the context to SDL.
bool CreateWindowAndContext(TDisplay& d, const std::string& title, int x, int y, int w, int h, Uint32 flags) {
  static bool eglFailed = false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver && std::strcmp(driver, "x11") == 0;
  if (x11 && !eglFailed && !SDL_getenv(SDL_HINT_VIDEO_X11_FORCE_EGL)) {
    d.window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!d.window) return false;
    d.egl = detail::TEglWindowContext::Create(d.window);
    if (d.egl) return true;
    eglFailed = true;
    SDL_DestroyWindow(d.window);
    d.window = nullptr;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  d.window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags | SDL_WINDOW_OPENGL);
  if (d.window) d.context = SDL_GL_CreateContext(d.window);
  if (!d.context) return false;
  SDL_GL_MakeCurrent(d.window, d.context);
  return true;
}

// Mesa's software renderer under Wayland draws into a back buffer of its
// own and copies it into the compositor's buffer at each present, so that
// buffer keeps its pixels though no surface offers to; a driver that hands
// the compositor its buffers in turn does not. Seen by drawing, presenting
// and reading the back buffer again, twice, in colours next to black.
bool BackBufferSurvivesPresents(TDisplay& d) {
  const int w = d.letterbox.WindowW, h = d.letterbox.WindowH;
  if (w <= 0 || h <= 0) return false;
  bool kept = true;
  for (const GLubyte red : {GLubyte{1}, GLubyte{2}}) {
    glClearColor(red / 255.0f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(d.window);
    glReadBuffer(GL_BACK);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{w / 2, h / 2}}) {
      GLubyte pixel[4] = {};
      glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
      kept = kept && pixel[0] == red && pixel[1] == 0 && pixel[2] == 0;
    }
  }
  return kept;
}

// Whether the back buffer of a window whose surface promises none kept
// through a present is kept all the same: under SDL's Wayland driver, the
// software renderer's (on X the game's own EGL surface keeps it). Elsewhere
// every frame is drawn whole.
bool KeepsBackBufferAnyway(TDisplay& d) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !d.egl && d.softRenderer && driver && std::strcmp(driver, "wayland") == 0 && BackBufferSurvivesPresents(d);
}

void SetSwapInterval(TDisplay& d, int interval) {
  if (d.swapInterval == interval) return;
  d.swapInterval = interval;
  const bool set = d.egl ? d.egl->SetSwapInterval(interval) : SDL_GL_SetSwapInterval(interval) == 0;
  if (!set && interval != 0) d.pacePresents = true;
}

}  // namespace

namespace detail {

uint32_t CurrentWindowID() {
  auto& d = Display();
  return d ? SDL_GetWindowID(d->window) : 0;
}

void OnWindowSizeChanged() {
  ++WindowChangeCount();
  auto& d = Display();
  if (!d) return;
  const TLetterbox before = d->letterbox;
  UpdateLetterbox(*d);
  // The software renderer takes a window's new size at a present of its own
  // at best, and frames shown through the shared picture have none: its
  // back buffer would keep the old size. A new surface has the window's.
  if (d->egl && (before.WindowW != d->letterbox.WindowW || before.WindowH != d->letterbox.WindowH)) {
    d->egl->FollowWindowSize();
    d->keepsBackBuffer = d->egl->KeepsBackBuffer();
    d->swapInterval = -1;  // the interval belongs to the surface
    ApplyViewport(d->letterbox);
  }
}

void OnWindowExposed() { ++WindowChangeCount(); }

void OnWindowSystemEvent(const SDL_SysWMmsg& msg) {
  auto& d = Display();
  if (!d || d->fullScreen || !IsWindowStateChange(d->window, msg)) return;
  const bool full = WindowManagerFullScreen(d->window);
  if (full == d->managerFullScreen) return;
  d->managerFullScreen = full;
  // The window's fixed size would keep it 800 x 600 in the screen's corner:
  // while the window manager holds it full screen, it may give it any size,
  // and the canvas is letterboxed into that. Let go, the window takes its
  // own size again.
  SDL_SetWindowResizable(d->window, full ? SDL_TRUE : SDL_FALSE);
  if (!full) SDL_SetWindowSize(d->window, d->canvasW, d->canvasH);
}

void FollowPointer(const TEvent& ev, int wx, int wy, std::vector<TEvent>& out) {
  auto& d = Display();
  if (!d) {
    out.push_back(ev);
    return;
  }
  CheckStalePointer(*d);
  const size_t before = out.size();
  FollowPointer(d->pointer, d->letterbox, ev, wx, wy, out);
  for (size_t i = before; i < out.size(); ++i)
    if (out[i].id == EVENT_MOUSEENTER || out[i].id == EVENT_MOUSEMOVE) PointerSeen() = true;
  SetPointerOverBar(d->pointer.place == TWindowPart::Bar);
}

void CheckLostButtons() {
  auto& d = Display();
  if (d && d->checkButtons && ReleaseLostButtons(d->window)) d->checkButtons = false;
}

unsigned& WindowChangeCount() {
  static unsigned count = 0;
  return count;
}

TWaylandKeyboard* WaylandKeyboard() {
  auto& d = Display();
  return d ? d->keyboard.get() : nullptr;
}

}  // namespace detail

std::vector<TGraphicsMode> GraphicsModes() {
  std::vector<TGraphicsMode> modes;
  if (!detail::EnsureVideo() || SDL_GetNumVideoDisplays() < 1) return modes;
  for (int depth : kModeDepths) modes.push_back({kModeWidth, kModeHeight, depth, kModeHz});
  return modes;
}

bool GraphicsModeExists(int width, int height, int depth, int hz) {
  for (const auto& m : GraphicsModes())
    if (m.Width == width && m.Height == height && m.Depth == depth && (hz == 0 || m.Hz == hz)) return true;
  return false;
}

namespace {

// A software renderer's back buffer is in memory already: showing parts of it
// (or all of it) through memory shared with the X server costs less than the
// driver's present, which sends the whole picture through the connection.
// The back buffer stays as it is; it holds the frame shown.
bool ShowsFromBackBuffer(const TDisplay& d) { return d.egl && d.softRenderer && d.keepsBackBuffer; }

}  // namespace

void PrepareGraphicsDriver() {
  // Only the window made through EGL on X11 (CreateWindowAndContext) has a
  // use for it.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver && !std::strstr(driver, "x11")) return;
  if (!std::getenv("DISPLAY") || std::getenv(SDL_HINT_VIDEO_X11_FORCE_EGL)) return;
  detail::StartDriverWarmUp();
}

namespace {

// Where the window stood before it went full screen: a new window is made
// for each change of mode (see SwitchesInPlace), and one placed by the
// window manager would open in the middle of the screen, not where the
// player had put it.
struct TWindowedPlace {
  bool known = false;
  int x = 0, y = 0;  // the frame's corner, where a window made there puts it
};

TWindowedPlace& WindowedPlace() {
  static TWindowedPlace place;
  return place;
}

// SDL gives the place of the window's inside; a window made at a place has
// its frame's corner there.
void NoteWindowedPlace(const TDisplay& d) {
  TWindowedPlace& place = WindowedPlace();
  place.known = false;
  if (d.fullScreen || d.managerFullScreen || !d.window) return;
  int x = 0, y = 0, top = 0, left = 0;
  SDL_GetWindowPosition(d.window, &x, &y);
  if (SDL_GetWindowBordersSize(d.window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  place = {true, x - left, y - top};
}

}  // namespace

bool OpenGraphics(int width, int height, int depth, int hz, const std::string& title) {
  bool full = depth != 0;
  // Back from full screen, the window opens where it stood before.
  if (auto& open = Display(); open && full && !open->fullScreen) NoteWindowedPlace(*open);
  const TWindowedPlace place = std::exchange(WindowedPlace(), {});
  CloseGraphics();
  if (width <= 0 || height <= 0) return false;
  if (!detail::EnsureVideo()) return false;
  if (full && !GraphicsModeExists(width, height, depth, 0)) return false;

  auto d = std::make_unique<TDisplay>();
  d->fullScreen = full;
  d->canvasW = width;
  d->canvasH = height;
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (full) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Full screen opens on the desktop's own rectangle: without a window
  // manager to move it, a centred window would keep its windowed corner and
  // hang off the screen once it takes the desktop's size.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
  SDL_Rect desktop;
  if (full && SDL_GetDisplayBounds(0, &desktop) == 0) {
    x = desktop.x;
    y = desktop.y;
    w = desktop.w;
    h = desktop.h;
  }
  if (full && place.known) WindowedPlace() = place;  // kept for the way back
  if (!full && place.known) {
    x = place.x;
    y = place.y;
  }
  if (!CreateWindowAndContext(*d, title, x, y, w, h, flags)) return false;
  // SDL follows the keyboard on its own surface only (see TWaylandKeyboard).
  d->keyboard = detail::TWaylandKeyboard::Start(d->window);
  KeepDriverModulesLoaded();
  static unsigned contexts = 0;
  d->contextId = ++contexts;

  d->softRenderer = d->pacePresents = SwapIntervalIgnored();
  d->keepsBackBuffer = d->egl ? d->egl->KeepsBackBuffer() : detail::KeepCurrentBackBuffer();
  if (d->egl && !ShowsFromBackBuffer(*d)) d->egl->DropSharedImage();
  d->pacer.Reset(MilliSecs(), hz >= 24 && hz <= 240 ? hz : kModeHz);
  UpdateLetterbox(*d);
  if (!d->keepsBackBuffer) d->keepsBackBuffer = KeepsBackBufferAnyway(*d);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_StartTextInput();
  // A window manager's full screen comes as a change of the window's
  // states, which SDL does not pass on (see detail::OnWindowSystemEvent), and
  // a press SDL drops for a release it missed is seen only in the window
  // system's own event (see detail::PressAfterLostRelease).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  Display() = std::move(d);
  ++detail::WindowChangeCount();
  // A freshly opened display starts with polled input on; the game leaves it
  // (and drops what queued meanwhile) once its display is set up.
  EnablePolledInput();
  return true;
}

void CloseGraphics() {
  Display().reset();
  SetPointerOverBar(false);
}

namespace {

// On X11 a change of mode opens a new window: full screen there is a window
// made on the desktop's rectangle, which needs no window manager to place and
// size it (a bare X server has none to honour a full-screen request), and the
// window's own EGL surface and shared picture are made for it. Elsewhere the
// compositor places and sizes a full-screen window itself; and under Wayland a
// window must outlive the mode change: closing it while the decoration
// library still holds a configure event for it ends the process at the next
// pump of events.
bool SwitchesInPlace(const TDisplay& d) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !d.egl && driver && std::strcmp(driver, "x11") != 0;
}

}  // namespace

bool SwitchFullScreen(int depth) {
  auto& d = Display();
  if (!d || !SwitchesInPlace(*d)) return false;
  const bool full = depth != 0;
  if (full && !GraphicsModeExists(d->canvasW, d->canvasH, depth, 0)) return false;
  if (full == d->fullScreen) return true;
  // The size a window takes when it leaves full screen; one opened full
  // screen has the desktop's.
  if (!full) SDL_SetWindowSize(d->window, d->canvasW, d->canvasH);
  if (SDL_SetWindowFullscreen(d->window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  d->fullScreen = full;
  // The window's new size may come later, as a size change (OnWindowSizeChanged).
  UpdateLetterbox(*d);
  d->stillFrames = 0;
  ++detail::WindowChangeCount();
  return true;
}

std::string VideoDriver() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver ? driver : "";
}

bool GraphicsOpen() { return Display() != nullptr; }

bool PointerInWindow(int& x, int& y) {
  x = y = 0;
  auto& d = Display();
  if (!d) return false;
  SDL_PumpEvents();
  // XWayland's answer is where the pointer last was over one of its
  // windows, however long ago it went on to other clients, and a window
  // opened there gets a crossing into it: the pointer is taken as in only
  // once it moves.
  CheckStalePointer(*d);
  if (d->pointer.stale) return false;
  int wx = 0, wy = 0;
  if (SDL_GetMouseFocus() == d->window) {
    SDL_GetMouseState(&wx, &wy);
  } else {
    // On X the server says where the pointer is even before it first
    // crosses into the window; elsewhere only a crossing tells.
    if (VideoDriver() != "x11" || !detail::ServerPointerInWindow(d->window, wx, wy)) return false;
  }
  d->pointer.place = detail::WindowPartAt(d->letterbox, wx, wy);
  SetPointerOverBar(d->pointer.place == detail::TWindowPart::Bar);
  if (d->pointer.place != detail::TWindowPart::Picture) return false;
  WindowToLogical(d->letterbox, wx, wy, x, y);
  return true;
}

bool IsFullScreen() { return Display() && Display()->fullScreen; }

int GraphicsWidth() { return Display() ? Display()->canvasW : 0; }

int GraphicsHeight() { return Display() ? Display()->canvasH : 0; }

const TLetterbox& CurrentLetterbox() { return Display() ? Display()->letterbox : ClosedLetterbox(); }

void ApplyCanvasViewport() {
  if (auto& d = Display()) ApplyViewport(d->letterbox);
}

void ClearWindow(float r, float g, float b) {
  if (!Display()) return;
  // Leaves the drawing code's clear colour and clipping as they were.
  GLfloat saved[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(saved[0], saved[1], saved[2], saved[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

namespace {

// Sets the swap interval for a present and, where the driver ignores it,
// waits for the next 60 Hz boundary itself.
void PaceForPresent(TDisplay& d, bool sync) {
  SetSwapInterval(d, sync ? 1 : 0);
  if (sync && d.pacePresents) {
    int wait = d.pacer.WaitBefore(MilliSecs());
    d.longestPaceWait = std::max(d.longestPaceWait, wait);
    if (wait > 0) Delay(wait);
  }
}

void SwapBuffers(TDisplay& d) {
  if (d.egl)
    d.egl->SwapBuffers();
  else
    SDL_GL_SwapWindow(d.window);
}

// False when the parts could not be shown that way.
bool ShowFromBackBuffer(TDisplay& d, const std::vector<detail::TEglWindowContext::TPart>& parts) {
  if (!ShowsFromBackBuffer(d) || parts.empty()) return false;
  return d.egl->ShowParts(d.letterbox.WindowW, d.letterbox.WindowH, parts);
}

}  // namespace

void Flip(bool sync) {
  auto& d = Display();
  if (!d) return;
  d->stillFrames = 0;
  PaceForPresent(*d, sync);
  const TLetterbox& lb = d->letterbox;
  if (!ShowFromBackBuffer(*d, {{0, 0, lb.WindowW, lb.WindowH}})) SwapBuffers(*d);
  d->presentDone = MilliSecs();
}

void FlipChanged(bool sync, const std::vector<TCanvasRect>& parts) {
  auto& d = Display();
  if (!d) return;
  d->stillFrames = 0;
  PaceForPresent(*d, sync);
  bool partsShown = false;
  if (ShowsFromBackBuffer(*d) && !parts.empty()) {
    const TLetterbox& lb = d->letterbox;
    const int64_t cw = std::max(lb.CanvasW, 1), ch = std::max(lb.CanvasH, 1);
    std::vector<detail::TEglWindowContext::TPart> shown;
    for (const TCanvasRect& p : parts) {
      if (p.W <= 0 || p.H <= 0) continue;
      // Canvas to window pixels, a pixel wider each side for a scaled
      // canvas's smoothing; outside what was drawn, the back buffer holds the
      // window's own picture, so a wider part shows nothing new.
      const int x0 = std::max(0, static_cast<int>(lb.ViewX + int64_t(p.X) * lb.ViewW / cw) - 1);
      const int y0 = std::max(0, static_cast<int>(lb.ViewY + int64_t(p.Y) * lb.ViewH / ch) - 1);
      const int x1 = std::min(lb.WindowW, static_cast<int>(lb.ViewX + (int64_t(p.X) + p.W) * lb.ViewW / cw) + 2);
      const int y1 = std::min(lb.WindowH, static_cast<int>(lb.ViewY + (int64_t(p.Y) + p.H) * lb.ViewH / ch) + 2);
      if (x1 > x0 && y1 > y0) shown.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    partsShown = ShowFromBackBuffer(*d, shown);
  }
  if (!partsShown) SwapBuffers(*d);
  d->presentDone = MilliSecs();
}

namespace {

// The wait of a loop at rest: ms long, ending at once when input comes. A
// window manager sends the window events that change nothing on the screen
// (focus and property changes, crossings of its frame) whenever it likes;
// each wakes the wait, is read off the connection, and the wait goes on for
// what is left of it. Only input, a request to quit, or a change the window
// must show again ends it early. Without that the loop would run pass after
// pass with nothing to draw for as long as such events keep coming.
long& RestTotal() {
  static long total = 0;
  return total;
}

void WaitAtRest(TDisplay& d, int ms) {
  d.restWait = ms;
  SDL_Window* window = d.window;
  const int start = MilliSecs();
  struct TCount {
    int start;
    ~TCount() { RestTotal() += std::max(MilliSecs() - start, 0); }
  } count{start};
  const int end = start + ms;
  const unsigned changes = WindowChanges();
  bool quiet = false;
  for (int left = ms; left > 0; left = end - MilliSecs()) {
    bool woken = false;
    DelayWith(left, [window, &quiet, &woken](int waitMs) {
      quiet = detail::WaitWindowSystem(window, waitMs);
      woken = !quiet;
    });
    if (!woken) break;  // the whole time (or a test's clock moved on)
    detail::NoteRestWait(false);  // something came: the window system is asked
    PumpEvents();
    if (QueuedEventCount() > 0 || WindowChanges() != changes) return;
  }
  detail::NoteRestWait(quiet);
}

}  // namespace

void SkipFlip(bool sync, int restMs) {
  auto& d = Display();
  // A picture at rest wakes the loop kRestPassMs after the last present
  // returned, and at once when input arrives, so that a click is answered
  // without that delay. Such a pass books no refresh: the present that
  // answers the input is shown at once, not at a refresh booked for a frame
  // that was never drawn.
  if (d) ++d->stillFrames;
  if (PictureAtRest()) {
    const int since = std::max(MilliSecs() - d->presentDone, 0);
    WaitAtRest(*d, std::max(kRestPassMs - since, std::max(restMs, 0)));
  } else {
    // No swap to wait on: the pacer stands in for the vertical blank.
    const int wait = d && sync ? std::max(d->pacer.WaitBefore(MilliSecs()), 0) : 0;
    const int sleep = wait + std::max(restMs, 0);
    if (d) d->longestPaceWait = std::max(d->longestPaceWait, wait);
    if (sleep > 0) Delay(sleep);
  }
  if (d) d->presentDone = MilliSecs();
}

bool RestBeforeNextFrame(int paceMs) {
  auto& d = Display();
  if (!d || QueuedEventCount() > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
  const int since = std::max(MilliSecs() - d->presentDone, 0);
  if (since >= paceMs) return false;
  WaitAtRest(*d, paceMs - since);
  return true;
}

int LongestPaceWait() { return Display() ? Display()->longestPaceWait : 0; }

long TimeWaitedAtRest() { return RestTotal(); }

int TakeRestWait() {
  auto& d = Display();
  return d ? std::exchange(d->restWait, 0) : 0;
}

bool PictureAtRest() {
  auto& d = Display();
  return d && d->stillFrames > kFramesToRest && QueuedEventCount() == 0 &&
         !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void WaitFrameShown() {
  auto& d = Display();
  if (!d) return;
  glFinish();
  detail::SyncWindowSystem(d->window);
}

bool BackBufferKept() { return Display() && Display()->keepsBackBuffer; }

unsigned GLContextId() { return Display() ? Display()->contextId : 0; }

unsigned WindowChanges() { return detail::WindowChangeCount(); }

void ShowPointer() {
  SystemPointer().wanted = true;
  ApplySystemPointer();
}

void HidePointer() {
  SystemPointer().wanted = false;
  ApplySystemPointer();
}

void MovePointer(int x, int y) {
  auto& d = Display();
  if (!d) return;
  const TLetterbox& lb = d->letterbox;
  // Logical pixel -> the window pixel at its top-left corner, scaled back
  // from drawable pixels to window units.
  int64_t px = lb.ViewX + int64_t(x) * lb.ViewW / std::max(lb.CanvasW, 1);
  int64_t py = lb.ViewY + int64_t(y) * lb.ViewH / std::max(lb.CanvasH, 1);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d->window, &ww, &wh);
  if (ww > 0 && lb.WindowW > 0) px = px * ww / lb.WindowW;
  if (wh > 0 && lb.WindowH > 0) py = py * wh / lb.WindowH;
  SDL_WarpMouseInWindow(d->window, static_cast<int>(px), static_cast<int>(py));
}

void DesktopSize(int& width, int& height) {
  width = height = 0;
  if (!detail::EnsureVideo()) return;
  int index = Display() ? SDL_GetWindowDisplayIndex(Display()->window) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return;
  width = mode.w;
  height = mode.h;
}

void WindowOrigin(int& x, int& y) {
  x = y = 0;
  auto& d = Display();
  if (!d || d->fullScreen) return;
  SDL_GetWindowPosition(d->window, &x, &y);
}

bool WindowHasFocus() {
  auto& d = Display();
  return d && (SDL_GetWindowFlags(d->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int ActiveWindowHandle() {
  auto& d = Display();
  return WindowHasFocus() ? static_cast<int>(SDL_GetWindowID(d->window)) : 0;
}

}  // namespace plat

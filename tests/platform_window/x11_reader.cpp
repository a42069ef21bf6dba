#include "tests/platform_window/x11_reader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace plat::x11_reader {
namespace {

bool X11Of(SDL_Window* window, Display*& x11, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  x11 = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

}  // namespace

bool TakeReleaseBeforeSdl(SDL_Window* window) {
  Display* x11 = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, x11, xwindow)) return false;
  XSync(x11, False);
  XEvent release;
  return XCheckTypedWindowEvent(x11, xwindow, ButtonRelease, &release) == True;
}

}  // namespace plat::x11_reader

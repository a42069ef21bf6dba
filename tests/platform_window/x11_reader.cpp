#include "tests/platform_window/x11_reader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/window/window_internal.h"

namespace plat::x11_reader {

bool TakeReleaseBeforeSdl(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!detail::X11Window(window, info)) return false;
  Display* x11 = info.info.x11.display;
  XSync(x11, False);
  XEvent release;
  return XCheckTypedWindowEvent(x11, info.info.x11.window, ButtonRelease, &release) == True;
}

}  // namespace plat::x11_reader

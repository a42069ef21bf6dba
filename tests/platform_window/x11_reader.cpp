/*
 * Works on the X connection that SDL already holds for the window, so an event taken here is gone
 * for SDL too. Each function first gets the display or window id from detail::X11Window and gives
 * false, 0 or nothing when that fails. The display stays SDL's and is not closed here.
 */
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
  // The round trip brings in events the server has already sent; False keeps them queued, where
  // True would throw them away.
  XSync(x11, False);
  XEvent release;
  return XCheckTypedWindowEvent(x11, info.info.x11.window, ButtonRelease, &release) == True;
}

namespace {

Display* Connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  return detail::X11Window(window, info) ? info.info.x11.display : nullptr;
}

}  // namespace

unsigned long XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  return detail::X11Window(window, info) ? info.info.x11.window : 0;
}

unsigned long GoneWindow(SDL_Window* window) {
  Display* x11 = Connection(window);
  if (!x11) return 0;
  const Window made = XCreateSimpleWindow(x11, DefaultRootWindow(x11), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(x11, made);
  // Waits until the server has handled both requests, so the id is already dead when the caller
  // gets it.
  XSync(x11, False);
  return made;
}

bool AskAttributes(SDL_Window* window, unsigned long xWindow) {
  Display* x11 = Connection(window);
  XWindowAttributes attributes;
  return x11 && XGetWindowAttributes(x11, xWindow, &attributes) != 0;
}

void SendMap(SDL_Window* window, unsigned long xWindow) {
  if (Display* x11 = Connection(window)) {
    XMapWindow(x11, xWindow);
    XFlush(x11);
  }
}

void ReadUntilLost(SDL_Window* window) {
  if (Display* x11 = Connection(window))
    for (;;) XSync(x11, False);
}

}  // namespace plat::x11_reader

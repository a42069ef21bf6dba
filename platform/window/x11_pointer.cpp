// What the X server says of the pointer, and whether it is XWayland, which
// answers with the place the pointer last had over one of its windows: on a
// Wayland desktop that may be long gone.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

#include "platform/window/window_internal.h"

namespace plat::detail {

bool X11Window(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

bool XServerIsXWayland(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return false;
  ::Display* x11 = info.info.x11.display;
  int opcode = 0, event = 0, error = 0;
  if (XQueryExtension(x11, "XWAYLAND", &opcode, &event, &error)) return true;
  // Servers older than that extension name their outputs after themselves.
  // The outputs are asked for with a request of RandR 1.3, which a server
  // with an older RandR (some VNC servers) answers with an error, and Xlib's
  // handler for that ends the process; such a server is no XWayland.
  if (!XRRQueryExtension(x11, &event, &error)) return false;
  int major = 0, minor = 0;
  if (!XRRQueryVersion(x11, &major, &minor) || major < 1 || (major == 1 && minor < 3)) return false;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x11, DefaultRootWindow(x11));
  if (!resources) return false;
  bool xwayland = false;
  for (int i = 0; i < resources->noutput && !xwayland; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(x11, resources, resources->outputs[i]);
    if (!output) continue;
    xwayland = output->name && std::strncmp(output->name, "XWAYLAND", 8) == 0;
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return xwayland;
}

bool ServerPointerInWindow(SDL_Window* window, int& wx, int& wy) {
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return false;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &wx, &wy,
                       &buttons) != 0;
}

}  // namespace plat::detail

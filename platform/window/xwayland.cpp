// Telling XWayland from other X servers. XWayland answers where the pointer
// is with the place it last had over one of its windows, which on a Wayland
// desktop may be long gone; the game asks only for what a crossing says there.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

#include "platform/window/window_internal.h"

namespace plat::detail {

bool XServerIsXWayland(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Display* x11 = info.info.x11.display;
  int opcode = 0, event = 0, error = 0;
  if (XQueryExtension(x11, "XWAYLAND", &opcode, &event, &error)) return true;
  // Servers older than that extension name their outputs after themselves.
  if (!XRRQueryExtension(x11, &event, &error)) return false;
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

}  // namespace plat::detail

// Button releases lost with a closed window. SDL keeps one state of the
// buttons for all its windows and drops a press of a button it holds down. A
// release the X server sent to a window that has since been closed (the full
// screen switch makes a new window), or to no window of ours while none was
// open, never reaches SDL: it would go on holding the button, and take the
// next press in the new window for no change. The X server knows what is
// really held; a release SDL missed is handed to the window again once the
// pointer is over it, so SDL lets go of the button the way it always does and
// the next press is one.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <bitset>

#include "platform/window/window_internal.h"

namespace plat::detail {
namespace {

struct TButton {
  Uint32 sdlMask;
  unsigned int xButton;
  unsigned int xMask;
  int game;  // the game's number: 1 left, 2 right, 3 middle
};

constexpr TButton kButtons[] = {
    {SDL_BUTTON_LMASK, Button1, Button1Mask, 1},
    {SDL_BUTTON_MMASK, Button2, Button2Mask, 3},
    {SDL_BUTTON_RMASK, Button3, Button3Mask, 2},
};

// The keys (X key codes) held down as the last window closed for a new one,
// until the X server lets go of them.
std::bitset<256>& KeysHeldAcrossWindows() {
  static std::bitset<256> keys;
  return keys;
}

}  // namespace

void NoteKeysHeldAtClose(SDL_Window* window) {
  std::bitset<256>& held = KeysHeldAcrossWindows();
  held.reset();
  SDL_SysWMinfo info;
  if (!X11Window(window, info) || SDL_GetKeyboardFocus() != window) return;
  char keys[32] = {};
  XQueryKeymap(info.info.x11.display, keys);
  for (size_t code = 0; code < held.size(); ++code) held[code] = (keys[code / 8] >> (code % 8)) & 1;
}

bool FollowKeysHeldAcrossWindows(const SDL_SysWMmsg& msg) {
  std::bitset<256>& held = KeysHeldAcrossWindows();
  if (msg.subsystem != SDL_SYSWM_X11 || held.none()) return false;
  const XEvent& ev = msg.msg.x11.event;
  switch (ev.type) {
    case KeyPress:
      return ev.xkey.keycode < held.size() && held[ev.xkey.keycode];
    case KeyRelease:
      if (ev.xkey.keycode < held.size()) held[ev.xkey.keycode] = false;
      return false;
    case KeymapNotify:
      // Comes right after a window of ours gets the keyboard or the
      // pointer: a key up there was let go of elsewhere. The vector's first
      // byte stands for key codes 0 to 7, which no key has.
      for (size_t code = 8; code < held.size(); ++code)
        if (!((ev.xkeymap.key_vector[code / 8] >> (code % 8)) & 1)) held[code] = false;
      return false;
    default:
      return false;
  }
}

int PressAfterLostRelease(SDL_Window* window, const SDL_SysWMmsg& msg, int heldButtons, int& wx, int& wy) {
  if (msg.subsystem != SDL_SYSWM_X11 || msg.msg.x11.event.type != ButtonPress) return 0;
  const XButtonEvent& press = msg.msg.x11.event.xbutton;
  SDL_SysWMinfo info;
  if (!X11Window(window, info) || press.window != info.info.x11.window) return 0;
  for (const TButton& b : kButtons) {
    if (press.button != b.xButton) continue;
    // The event's state is the buttons' just before the press.
    if ((press.state & b.xMask) != 0 || (heldButtons & (1 << b.game)) == 0) return 0;
    wx = press.x;
    wy = press.y;
    return b.game;
  }
  return 0;
}

bool ReleaseLostButtons(SDL_Window* window) {
  const Uint32 held = SDL_GetMouseState(nullptr, nullptr);
  if ((held & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK)) == 0) return true;
  SDL_SysWMinfo info;
  if (!X11Window(window, info)) return true;
  // Not before SDL has the pointer over the window: a release while it is
  // elsewhere would have SDL take it as back over the window, where SDL last
  // saw it, and miss where it really comes in.
  if (SDL_GetMouseFocus() != window) return false;
  ::Display* x11 = info.info.x11.display;
  const ::Window xwindow = info.info.x11.window;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int state = 0;
  if (!XQueryPointer(x11, xwindow, &root, &child, &rootX, &rootY, &x, &y, &state)) return false;
  bool sent = false;
  for (const TButton& b : kButtons) {
    if ((held & b.sdlMask) == 0 || (state & b.xMask) != 0) continue;
    XEvent ev{};
    ev.xbutton.type = ButtonRelease;
    ev.xbutton.display = x11;
    ev.xbutton.window = xwindow;
    ev.xbutton.root = root;
    ev.xbutton.subwindow = None;
    ev.xbutton.time = CurrentTime;
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.x_root = rootX;
    ev.xbutton.y_root = rootY;
    ev.xbutton.state = state | b.xMask;  // as held just before the release
    ev.xbutton.button = b.xButton;
    ev.xbutton.same_screen = True;
    XSendEvent(x11, xwindow, False, ButtonReleaseMask, &ev);
    sent = true;
  }
  // SDL reads the releases at once, before anything that comes after them.
  if (sent) {
    XSync(x11, False);
    SDL_PumpEvents();
  }
  return false;
}

}  // namespace plat::detail

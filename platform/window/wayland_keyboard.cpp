#include "platform/window/wayland_keyboard.h"

#include <SDL2/SDL_syswm.h>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/window/events.h"

namespace plat::detail {
namespace {

// Keys that do not repeat (a keyboard map's modifiers and locks): their
// presses leave SDL repeating what it did.
bool ModifierCode(uint32_t code) {
  switch (code) {
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL:
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT:
    case KEY_LEFTALT:
    case KEY_RIGHTALT:
    case KEY_LEFTMETA:
    case KEY_RIGHTMETA:
    case KEY_CAPSLOCK:
    case KEY_NUMLOCK:
    case KEY_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

bool ModifierScancode(SDL_Scancode code) {
  return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_CAPSLOCK ||
         code == SDL_SCANCODE_NUMLOCKCLEAR || code == SDL_SCANCODE_SCROLLLOCK || code == SDL_SCANCODE_MODE;
}

}  // namespace

void TWaylandKeyboardFollow::Enter(bool) {
  onWindow_ = true;
  // Back before the game was told it went: the releases come here again.
  resetDue_ = false;
}

void TWaylandKeyboardFollow::Leave(bool sdlSurface) {
  LetGo(HeldModifiers());
  onWindow_ = false;
  mods_ = 0;
  // From its own surface SDL lets go of the keys and stops repeating itself.
  resetDue_ = !sdlSurface;
  stale_ = !sdlSurface;
}

void TWaylandKeyboardFollow::Key(uint32_t code, bool pressed) {
  if (pressed && !ModifierCode(code)) ++presses_;
}

void TWaylandKeyboardFollow::Modifiers(uint32_t depressed) {
  // A keyboard map's first eight modifiers are the core ones, always at the
  // same indices: Shift 0, Lock 1, Control 2, Mod1 (Alt) 3, Mod2 to Mod5 4
  // to 7, Mod4 being the Super key.
  const int before = HeldModifiers();
  mods_ = 0;
  if (depressed & (1u << 0)) mods_ |= MOD_SHIFT;
  if (depressed & (1u << 2)) mods_ |= MOD_CONTROL;
  if (depressed & (1u << 3)) mods_ |= MOD_OPTION;
  if (depressed & (1u << 6)) mods_ |= MOD_SYSTEM;
  LetGo(before & ~HeldModifiers());
}

void TWaylandKeyboardFollow::LetGo(int mods) {
  if (mods != 0) releases_.push_back({mods, presses_});
}

int TWaylandKeyboardFollow::TakeReleases(int presses) {
  int mods = 0;
  const auto due = [presses](const TRelease& r) { return r.afterPresses <= presses; };
  for (const TRelease& r : batchReleases_)
    if (due(r)) mods |= r.mods;
  batchReleases_.erase(std::remove_if(batchReleases_.begin(), batchReleases_.end(), due), batchReleases_.end());
  return mods;
}

int TWaylandKeyboardFollow::ReleasesBefore(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return 0;
  const int mods = TakeReleases(pressesPassed_);
  if (!ModifierScancode(e.key.keysym.scancode)) ++pressesPassed_;
  return mods;
}

int TWaylandKeyboardFollow::ReleasesLeft() { return TakeReleases(std::numeric_limits<int>::max()); }

TWaylandKeyboardFollow::TBatch TWaylandKeyboardFollow::TakeBatch() {
  TBatch batch;
  if (onWindow_ != told_) {
    batch.focus = onWindow_ ? 1 : -1;
    told_ = onWindow_;
  }
  batch.resetKeys = std::exchange(resetDue_, false);
  batchPresses_ = std::exchange(presses_, 0);
  // What the last batch did not place (none, when its caller asked for the
  // rest) comes first.
  for (TRelease& r : batchReleases_) r.afterPresses = 0;
  for (TRelease& r : releases_) batchReleases_.push_back(r);
  releases_.clear();
  pressesPassed_ = 0;
  filtering_ = stale_;
  // SDL repeats the key of a new press from now on (after this batch's own
  // presses, which are checked still).
  if (batchPresses_ > 0) stale_ = false;
  dropNextText_ = false;
  return batch;
}

bool TWaylandKeyboardFollow::Filter(SDL_Event& e) {
  const bool dropText = std::exchange(dropNextText_, false);
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED;
    case SDL_TEXTINPUT:
      return !dropText;
    case SDL_KEYDOWN:
      if (!filtering_ || ModifierScancode(e.key.keysym.scancode)) return true;
      if (batchPresses_ > 0) {
        --batchPresses_;
        e.key.repeat = 0;
        return true;
      }
      dropNextText_ = true;
      return false;
    default:
      return true;
  }
}

// The compositor's objects, on a queue of their own.
struct TWaylandKeyboard::TProxies {
  TWaylandKeyboard* owner = nullptr;
  wl_display* display = nullptr;
  wl_surface* sdlSurface = nullptr;
  wl_event_queue* queue = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;

  ~TProxies() {
    if (keyboard) {
      if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
      else
        wl_keyboard_destroy(keyboard);
    }
    if (seat) {
      if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat);
      else
        wl_seat_destroy(seat);
    }
    if (registry) wl_registry_destroy(registry);
    if (queue) wl_event_queue_destroy(queue);
  }
};

namespace {

using TProxies = TWaylandKeyboard::TProxies;

TWaylandKeyboardFollow& FollowOf(void* data) { return static_cast<TProxies*>(data)->owner->Follow(); }

void KeyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }

void KeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  FollowOf(data).Enter(surface && surface == static_cast<TProxies*>(data)->sdlSurface);
}

void KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
  // A surface already gone (the decoration's, taken away) is not SDL's.
  FollowOf(data).Leave(surface && surface == static_cast<TProxies*>(data)->sdlSurface);
}

void KeyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  FollowOf(data).Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void KeyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t, uint32_t, uint32_t) {
  FollowOf(data).Modifiers(depressed);
}

void KeyboardRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, KeyboardRepeatInfo};

void SeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
  auto* p = static_cast<TProxies*>(data);
  if (p->keyboard || (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0) return;
  p->keyboard = wl_seat_get_keyboard(seat);
  wl_keyboard_add_listener(p->keyboard, &kKeyboardListener, p);
}

void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

// The first seat, as SDL takes it.
void RegistryGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* p = static_cast<TProxies*>(data);
  if (p->seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
  p->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
  wl_seat_add_listener(p->seat, &kSeatListener, p);
}

void RegistryGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryGlobalRemove};

}  // namespace

TWaylandKeyboard::TWaylandKeyboard() : proxies_(std::make_unique<TProxies>()) { proxies_->owner = this; }

TWaylandKeyboard::~TWaylandKeyboard() = default;

std::unique_ptr<TWaylandKeyboard> TWaylandKeyboard::Start(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.display || !info.info.wl.surface)
    return nullptr;
  std::unique_ptr<TWaylandKeyboard> keyboard(new TWaylandKeyboard());
  TProxies& p = *keyboard->proxies_;
  p.display = info.info.wl.display;
  p.sdlSurface = info.info.wl.surface;
  p.queue = wl_display_create_queue(p.display);
  if (!p.queue) return nullptr;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(p.display));
  if (!wrapper) return nullptr;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), p.queue);
  p.registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  if (!p.registry) return nullptr;
  wl_registry_add_listener(p.registry, &kRegistryListener, &p);
  // The seat, then its keyboard, then what the compositor tells a new
  // keyboard (where the keyboard is now). What SDL's queue gets meanwhile
  // waits there for SDL.
  for (int round = 0; round < 3; ++round)
    if (wl_display_roundtrip_queue(p.display, p.queue) < 0) return nullptr;
  if (!p.keyboard) return nullptr;
  return keyboard;
}

void TWaylandKeyboard::Dispatch() { wl_display_dispatch_queue_pending(proxies_->display, proxies_->queue); }

}  // namespace plat::detail

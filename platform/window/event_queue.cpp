#include <SDL2/SDL.h>

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <deque>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "platform/window/display.h"
#include "platform/window/event_translate.h"
#include "platform/window/events.h"
#include "platform/window/keycodes.h"
#include "platform/window/wayland_keyboard.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

// The game drains the queue every tick; the cap only guards against a caller
// that stops draining (a long blocking prompt), dropping the oldest events.
constexpr size_t kMaxQueued = 8192;

std::deque<TEvent>& Queue() {
  static std::deque<TEvent> queue;
  return queue;
}

bool IsQuit(const TEvent& ev) { return ev.id == EVENT_APPTERMINATE; }

int& Held() {
  static int held = 0;
  return held;
}

bool ValidButton(int button) { return button >= 1 && button <= 3; }

// The held buttons as an event reports them.
void NoteButton(const TEvent& ev) {
  if (!ValidButton(ev.data)) return;
  if (ev.id == EVENT_MOUSEDOWN) Held() |= 1 << ev.data;
  if (ev.id == EVENT_MOUSEUP) Held() &= ~(1 << ev.data);
}

// The keys held down as the events taken so far report them.
std::bitset<kKeyCodes>& HeldKeys() {
  static std::bitset<kKeyCodes> held;
  return held;
}

bool ValidKey(int key) { return key >= 0 && key < kKeyCodes; }

void NoteKey(const TEvent& ev) {
  if (!ValidKey(ev.data)) return;
  if (ev.id == EVENT_KEYDOWN) HeldKeys()[static_cast<size_t>(ev.data)] = true;
  if (ev.id == EVENT_KEYUP) HeldKeys()[static_cast<size_t>(ev.data)] = false;
}

// What a flush keeps of the input: a release that leaves a key or a button
// up. A key's release followed in the queue by a new press of it is dropped
// with that press: the key is held now (SDL lets go of every key as a window
// closes and presses the modifiers still held again as the next window gets
// the keyboard; the release alone would have the game let go of an Alt the
// player still holds).
bool KeptByFlush(const TEvent& ev) {
  if (ev.id == EVENT_MOUSEUP) return true;
  return ev.id == EVENT_KEYUP && !(ValidKey(ev.data) && HeldKeys()[static_cast<size_t>(ev.data)]);
}

// SDL's own state of the buttons once its events are read: it lets go of a
// button on a release it takes, whatever becomes of its event.
int SdlHeldButtons() {
  const Uint32 state = SDL_GetMouseState(nullptr, nullptr);
  int held = 0;
  if (state & SDL_BUTTON_LMASK) held |= 1 << 1;
  if (state & SDL_BUTTON_RMASK) held |= 1 << 2;
  if (state & SDL_BUTTON_MMASK) held |= 1 << 3;
  return held;
}

// The modifier keys of the MOD_* bits.
int ModifierKind(int key) {
  switch (key) {
    case kKeyLeftShift:
    case kKeyRightShift: return MOD_SHIFT;
    case kKeyLeftControl:
    case kKeyRightControl: return MOD_CONTROL;
    case kKeyLeftAlt:
    case kKeyRightAlt: return MOD_OPTION;
    case kKeyLeftSystem:
    case kKeyRightSystem: return MOD_SYSTEM;
    default: return 0;
  }
}

// Whether the window system holds a modifier key down, by its own word: the
// modifiers SDL has on X (which it takes from the server as the window gets
// the keyboard, and follows from there), the compositor's under Wayland. The
// game's belief from the events it took can be wrong (a release made while
// the keyboard was on another surface of the window, or taken by a flush in
// another order), and a modifier wrongly held would make every Enter an
// Alt+Enter until it is pressed again. Nothing for a key that is no
// modifier, or with no window open (the events taken then stand).
std::optional<bool> SystemHoldsModifier(int key) {
  SDL_Keymod own = KMOD_NONE, other = KMOD_NONE;
  switch (key) {
    case kKeyLeftShift: own = KMOD_LSHIFT, other = KMOD_RSHIFT; break;
    case kKeyRightShift: own = KMOD_RSHIFT, other = KMOD_LSHIFT; break;
    case kKeyLeftControl: own = KMOD_LCTRL, other = KMOD_RCTRL; break;
    case kKeyRightControl: own = KMOD_RCTRL, other = KMOD_LCTRL; break;
    case kKeyLeftAlt: own = KMOD_LALT, other = KMOD_RALT; break;
    case kKeyRightAlt: own = KMOD_RALT, other = KMOD_LALT; break;
    case kKeyLeftSystem: own = KMOD_LGUI, other = KMOD_RGUI; break;
    case kKeyRightSystem: own = KMOD_RGUI, other = KMOD_LGUI; break;
    default: return std::nullopt;
  }
  if (!SDL_GetWindowFromID(detail::CurrentWindowID())) return std::nullopt;
  const SDL_Keymod sdl = SDL_GetModState();
  if (const detail::TWaylandKeyboardFollow* follow = detail::KeyboardFollow()) {
    if ((follow->HeldModifiers() & ModifierKind(key)) == 0) return false;
    // The compositor does not say on which side: SDL's word on that, else
    // the left one.
    if ((sdl & (own | other)) != 0) return (sdl & own) != 0;
    return key == kKeyLeftShift || key == kKeyLeftControl || key == kKeyLeftAlt || key == kKeyLeftSystem;
  }
  return (sdl & own) != 0;
}

bool HoldsQuit() {
  const auto& q = Queue();
  return std::any_of(q.begin(), q.end(), IsQuit);
}

void Push(const TEvent& ev) {
  auto& q = Queue();
  if (q.size() >= kMaxQueued) {
    // Input may be lost there; a request to quit never is.
    auto oldest = std::find_if_not(q.begin(), q.end(), IsQuit);
    q.erase(oldest == q.end() ? q.begin() : oldest);
  }
  q.push_back(ev);
}

// Window events of a window that has since been closed (a full-screen switch
// re-creates the window) must not reach the game.
bool ForOtherWindow(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  uint32_t current = detail::CurrentWindowID();
  return current != 0 && e.window.windowID != current;
}

// Asking the window system for its events costs several reads of its
// connection. After a rest wait through which nothing came on that
// connection, with no event taken since the wait before, there is nothing to
// read: the pump is left out, at most twice in a row, so that what comes by
// other ways (SDL's quit request for SIGTERM, an input method's text) waits
// two rest passes at most. A hang-up waits for none (see PumpEvents).
struct TPumpSkip {
  bool leaveOut = false;     // the next pump may be left out
  bool eventsTaken = false;  // since the last rest wait
  int skipped = 0;           // pumps left out in a row
};
constexpr int kMostPumpsSkipped = 2;

TPumpSkip& PumpSkip() {
  static TPumpSkip skip;
  return skip;
}

// Where the pointer crossed into the window, for SDL's enter, which carries
// no place: SDL follows it with a move to the crossing's place unless it had
// the pointer there already. Not the place SDL has once it has read the
// whole batch: under XWayland the crossing into a window opened under a
// resting pointer names the place the pointer last had over one of
// XWayland's windows, and a move to the real one follows; the crossing's
// place is what tells that first move for the stale one it is (see
// detail::TPointerFollow).
void CrossingPlace(int& wx, int& wy) {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 && next.type == SDL_MOUSEMOTION) {
    wx = next.motion.x;
    wy = next.motion.y;
  } else {
    SDL_GetMouseState(&wx, &wy);
  }
}

bool HasPlace(const TEvent& ev) {
  return ev.id == EVENT_MOUSEMOVE || ev.id == EVENT_MOUSEDOWN || ev.id == EVENT_MOUSEUP || ev.id == EVENT_MOUSEWHEEL;
}

// SDL drops a press of a button it holds for a release it never got: the
// game gets that release, then the press, where it was made (SDL lets go of
// the button at this press's release as usual). Should SDL count the press
// all the same, its own follows at once and only the release is added.
void FollowPressAfterLostRelease(SDL_Window* window, const SDL_SysWMmsg& msg, std::vector<TEvent>& out) {
  int wx = 0, wy = 0;
  const int button = detail::PressAfterLostRelease(window, msg, Held(), wx, wy);
  if (button == 0) return;
  SDL_Event next;
  const bool counted = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 &&
                       next.type == SDL_MOUSEBUTTONDOWN && detail::GameButton(next.button.button) == button;
  const int mods = detail::ModsFromSDL(static_cast<Uint16>(SDL_GetModState()));
  for (const int id : {EVENT_MOUSEUP, EVENT_MOUSEDOWN}) {
    if (id == EVENT_MOUSEDOWN && counted) break;
    TEvent ev{id, button, mods};
    WindowToLogical(CurrentLetterbox(), wx, wy, ev.x, ev.y);
    detail::FollowPointer(ev, wx, wy, out);
  }
}

}  // namespace

namespace detail {

namespace {
TWaylandKeyboardFollow* testFollow = nullptr;
}  // namespace

TWaylandKeyboardFollow* KeyboardFollow() {
  if (TWaylandKeyboard* keyboard = WaylandKeyboard()) return &keyboard->Follow();
  return testFollow;
}

void FollowKeyboardInTests(TWaylandKeyboardFollow* follow) { testFollow = follow; }

void NoteRestWait(bool quiet) {
  TPumpSkip& skip = PumpSkip();
  skip.leaveOut = quiet && !skip.eventsTaken;
  skip.eventsTaken = false;
}

}  // namespace detail

void PumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  // A hang-up becomes a quit request on every read of the queue, pump left
  // out or not. The window system is asked then too: a session's end sends
  // SIGTERM just before, which SDL turns into its own request as it pumps,
  // and the two make one.
  const bool hungUp = detail::TakeHangUp();
  TPumpSkip& skip = PumpSkip();
  if (std::exchange(skip.leaveOut, false) && skip.skipped < kMostPumpsSkipped && !hungUp) {
    ++skip.skipped;
  } else {
    skip.skipped = 0;
    // One pump, then the queue is drained as it stands: SDL_PollEvent would
    // pump (ask the X server) again for every event taken.
    SDL_PumpEvents();
    // Right after the read and before its events are handed on: once the
    // game has the pointer back over a new window, a button SDL held for a
    // release it never got has been let go.
    detail::CheckLostButtons();
  }
  std::vector<TEvent> translated, followed;
  const auto take = [&skip](const std::vector<TEvent>& events) {
    for (const TEvent& ev : events) {
      skip.eventsTaken = true;
      NoteButton(ev);
      NoteKey(ev);
      Push(ev);
      detail::FeedPolledInput(ev);
    }
  };
  SDL_Window* const window = SDL_GetWindowFromID(detail::CurrentWindowID());
  // Under Wayland the compositor's word on the keyboard (whichever of the
  // window's surfaces has it) stands in for SDL's focus events, SDL's
  // repeats of a key it never saw let go of are dropped, and a modifier the
  // compositor let go of is let go of whatever SDL reports.
  if (detail::TWaylandKeyboard* const keyboard = detail::WaylandKeyboard()) keyboard->Dispatch();
  detail::TWaylandKeyboardFollow* const follow = detail::KeyboardFollow();
  if (follow) {
    const auto batch = follow->TakeBatch();
    // Its releases come in SDL's queue, after what came before.
    if (batch.resetKeys) SDL_ResetKeyboard();
    if (batch.focus != 0) take({TEvent{batch.focus > 0 ? EVENT_APPRESUME : EVENT_APPSUSPEND}});
  }
  // The game is told of the release of each key of those modifiers that it
  // holds (a release SDL reported has been taken by then).
  const auto letGoOf = [&take](int mods) {
    if (mods == 0) return;
    const int stillHeld = detail::ModsFromSDL(static_cast<Uint16>(SDL_GetModState())) & ~mods;
    for (const int key : kModifierKeys)
      if ((ModifierKind(key) & mods) != 0 && HeldKeys()[static_cast<size_t>(key)])
        take({TEvent{EVENT_KEYUP, key, stillHeld}});
  };
  // SDL sends the key press that follows a window-system event of a repeat
  // of a key held across windows as a new one.
  bool repeat = false;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (ForOtherWindow(e)) continue;
    if (follow) {
      if (!follow->Filter(e)) continue;
      letGoOf(follow->ReleasesBefore(e));
    }
    if (e.type == SDL_SYSWMEVENT) {
      if (!e.syswm.msg) continue;
      detail::OnWindowSystemEvent(*e.syswm.msg);
      repeat = detail::FollowKeysHeldAcrossWindows(*e.syswm.msg);
      followed.clear();
      FollowPressAfterLostRelease(window, *e.syswm.msg, followed);
      take(followed);
      continue;
    }
    // A quit request SDL made of a broken connection to the compositor is
    // no player's: the game ends as on a lost X server. With no window open
    // yet (an alert during start-up) the compositor is asked anew.
    if (e.type == SDL_QUIT && detail::WaylandConnectionLost(window)) detail::EndOnLostConnection();
    if (std::exchange(repeat, false) && e.type == SDL_KEYDOWN) e.key.repeat = 1;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) detail::OnWindowSizeChanged();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) detail::OnWindowExposed();
    translated.clear();
    detail::TranslateEvent(e, CurrentLetterbox(), static_cast<Uint16>(SDL_GetModState()), translated);
    followed.clear();
    for (TEvent& ev : translated) {
      // Where the pointer is in the window's pixels, for a move or an enter.
      int wx = e.type == SDL_MOUSEMOTION ? e.motion.x : 0, wy = e.type == SDL_MOUSEMOTION ? e.motion.y : 0;
      if (ev.id == EVENT_MOUSEENTER) {
        CrossingPlace(wx, wy);
        WindowToLogical(CurrentLetterbox(), wx, wy, ev.x, ev.y);
      }
      detail::FollowPointer(ev, wx, wy, followed);
    }
    take(followed);
  }
  if (follow) letGoOf(follow->ReleasesLeft());
  if (hungUp && !HoldsQuit()) take({TEvent{EVENT_APPTERMINATE}});
  // Every event SDL has taken is in the queue now.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) Held() = SdlHeldButtons();
}

bool PollEvent(TEvent& ev) {
  if (Queue().empty()) PumpEvents();
  return TakeQueuedEvent(ev);
}

bool TakeQueuedEvent(TEvent& ev) {
  if (Queue().empty()) return false;
  ev = Queue().front();
  Queue().pop_front();
  return true;
}

void PostEvent(const TEvent& ev) {
  NoteButton(ev);
  NoteKey(ev);
  Push(ev);
  detail::FeedPolledInput(ev);
}

void FlushEvents() {
  // Presses and moves may be dropped; a request to quit (the close box, a
  // logout's SIGTERM, a closed terminal's SIGHUP) stays queued for the
  // game's next tick, and so does the window's last change of focus (a
  // window that gained it again unheard of would stay paused in the
  // background for the game, and a window that lost it would play on) and
  // the pointer's last crossing of the window's edge: the game draws its own
  // pointer only while the system's is over the window. An entering is kept
  // at the place of the last event after it that has one, where the pointer
  // is now.
  auto& q = Queue();
  const bool quit = HoldsQuit();
  std::optional<TEvent> focus, crossing;
  for (const TEvent& ev : q) {
    if (ev.id == EVENT_APPSUSPEND || ev.id == EVENT_APPRESUME) {
      focus = ev;
    } else if (ev.id == EVENT_MOUSEENTER || ev.id == EVENT_MOUSELEAVE) {
      crossing = ev;
    } else if (crossing && crossing->id == EVENT_MOUSEENTER && HasPlace(ev)) {
      crossing->x = ev.x;
      crossing->y = ev.y;
    }
  }
  // No flush drops a release that leaves a key or a button up, or the game
  // would go on holding it down, and take the next press for no change.
  std::vector<TEvent> releases;
  std::copy_if(q.begin(), q.end(), std::back_inserter(releases), KeptByFlush);
  q.clear();
  if (focus) q.push_back(*focus);
  if (crossing) q.push_back(*crossing);
  q.insert(q.end(), releases.begin(), releases.end());
  if (quit) q.push_back(TEvent{EVENT_APPTERMINATE});
}

void FlushInputEvents() {
  PumpEvents();
  auto& q = Queue();
  q.erase(std::remove_if(q.begin(), q.end(),
                         [](const TEvent& ev) {
                           switch (ev.id) {
                             case EVENT_KEYUP: return !KeptByFlush(ev);
                             case EVENT_KEYDOWN:
                             case EVENT_KEYCHAR:
                             case EVENT_KEYREPEAT:
                             case EVENT_MOUSEDOWN:
                             case EVENT_MOUSEWHEEL:
                               return true;
                             default:
                               return false;
                           }
                         }),
          q.end());
}

bool QuitPending() {
  PumpEvents();
  return HoldsQuit();
}

int QueuedEventCount() { return static_cast<int>(Queue().size()); }

int HeldButtons() { return Held(); }

bool KeyHeld(int key) {
  if (!ValidKey(key)) return false;
  if (const std::optional<bool> held = SystemHoldsModifier(key)) {
    // The game takes this answer (see FlushKeys): from here on it holds the
    // key or not as the window system says, and a modifier it holds so is
    // let go of when the window system lets go of it, whatever SDL reports.
    HeldKeys()[static_cast<size_t>(key)] = *held;
    return *held;
  }
  return HeldKeys()[static_cast<size_t>(key)];
}

}  // namespace plat

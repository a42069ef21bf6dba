/*
 * Turns input events into state that can be asked for at any moment: press counts, held flags, a
 * queue of characters and the pointer's last place. FeedPolledInput writes one shared state while
 * polling is on; the key, character and mouse queries call PumpEvents before they read it. Reading
 * uses up hit counts and characters, but leaves held flags and the pointer's place as they are.
 */
#include <array>
#include <cstddef>
#include <deque>

#include "platform/window/events.h"
#include "platform/window/input.h"
#include "platform/window/keycodes.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

struct TPolledState {
  bool enabled = false;
  std::array<int, 256> keyHits{};
  std::array<bool, 256> keyDown{};
  std::deque<int> chars;
  std::array<int, 4> mouseHits{};
  std::array<bool, 4> mouseDown{};
  int mouseX = 0, mouseY = 0;

  // Forgets the presses, the characters and the keys held, but not the
  // modifiers the window system holds (see KeyHeld).
  void ClearKeys() {
    keyHits.fill(0);
    keyDown.fill(false);
    // Has to follow the fill, which would wipe these flags again.
    for (const int key : kModifierKeys) keyDown[static_cast<size_t>(key)] = KeyHeld(key);
    chars.clear();
  }
  // Held buttons count as up until their next EVENT_MOUSEDOWN; the pointer's place is kept.
  void ClearMouse() {
    mouseHits.fill(0);
    mouseDown.fill(false);
  }
};

// Typed characters nobody reads are kept up to this many, like the game's ring.
constexpr size_t kMaxChars = 256;

TPolledState& State() {
  static TPolledState state;
  return state;
}

bool ValidKey(int key) { return key >= 0 && key < 256; }
bool ValidButton(int b) { return b >= 1 && b <= 3; }

}  // namespace

namespace detail {

void FeedPolledInput(const TEvent& ev) {
  auto& s = State();
  if (!s.enabled) return;
  switch (ev.id) {
    case EVENT_KEYDOWN:
      if (ValidKey(ev.data)) {
        // A second key down without a key up between counts as another hit.
        ++s.keyHits[ev.data];
        s.keyDown[ev.data] = true;
      }
      break;
    case EVENT_KEYUP:
      if (ValidKey(ev.data)) s.keyDown[ev.data] = false;
      break;
    case EVENT_KEYCHAR:
      // When full, the new character is dropped and the oldest stay: with 256 waiting, the 257th
      // is lost.
      if (s.chars.size() < kMaxChars) s.chars.push_back(ev.data);
      break;
    case EVENT_MOUSEDOWN:
      s.mouseX = ev.x, s.mouseY = ev.y;
      if (ValidButton(ev.data)) {
        ++s.mouseHits[ev.data];
        s.mouseDown[ev.data] = true;
      }
      break;
    case EVENT_MOUSEUP:
      s.mouseX = ev.x, s.mouseY = ev.y;
      if (ValidButton(ev.data)) s.mouseDown[ev.data] = false;
      break;
    case EVENT_MOUSEMOVE:
      s.mouseX = ev.x, s.mouseY = ev.y;
      break;
    default:
      break;
  }
}

}  // namespace detail

void EnablePolledInput() {
  auto& s = State();
  // A repeated call must not wipe hits and characters still waiting to be read.
  if (s.enabled) return;
  s.ClearKeys();
  s.ClearMouse();
  s.enabled = true;
}

// What was gathered stays readable until the next EnablePolledInput clears it.
void DisablePolledInput() { State().enabled = false; }

bool PolledInputEnabled() { return State().enabled; }

int PolledKeyHit(int key) {
  PumpEvents();
  if (!ValidKey(key)) return 0;
  // Three presses since the last call give 3, and the next call gives 0.
  int n = State().keyHits[key];
  State().keyHits[key] = 0;
  return n;
}

bool PolledKeyDown(int key) {
  PumpEvents();
  return ValidKey(key) && State().keyDown[key];
}

int PolledGetChar() {
  PumpEvents();
  auto& chars = State().chars;
  // 0 stands for an empty queue.
  if (chars.empty()) return 0;
  int c = chars.front();
  chars.pop_front();
  return c;
}

void PolledFlushKeys() {
  // Pumped first, so that presses already waiting are forgotten too.
  PumpEvents();
  State().ClearKeys();
}

int PolledMouseHit(int button) {
  PumpEvents();
  if (!ValidButton(button)) return 0;
  int n = State().mouseHits[button];
  State().mouseHits[button] = 0;
  return n;
}

bool PolledMouseDown(int button) {
  PumpEvents();
  return ValidButton(button) && State().mouseDown[button];
}

int PolledMouseX() {
  PumpEvents();
  return State().mouseX;
}

int PolledMouseY() {
  PumpEvents();
  return State().mouseY;
}

void PolledFlushMouse() {
  PumpEvents();
  State().ClearMouse();
}

}  // namespace plat

#pragma once
// The event queue the game drains once per logic tick. Ids and key codes:
//   257/258 focus lost/gained, 259 quit request or window close,
//   513/514 key down/up, 516 key repeat, 515 typed character (one per code
//   point; Backspace 8, Enter 13, Esc 27 too), 1025/1026 button down/up
//   (1 left, 2 right, 3 middle), 1027 move, 1028 wheel, 1029/1030 pointer
//   entered/left the window. Key codes are Windows virtual-key numbers
//   (A-Z 65-90, 0-9 48-57, Enter 13, Esc 27, Space 32, Backspace 8, Delete 46,
//   arrows 37-40, Shift 160/161, Ctrl 162/163, Alt 164/165, Super 91,
//   F1-F12 112-123); keys outside 0-255 never reach the queue.
#include <cstdint>

namespace plat {

enum : int {
  EVENT_APPSUSPEND = 257,
  EVENT_APPRESUME = 258,
  EVENT_APPTERMINATE = 259,
  EVENT_KEYDOWN = 513,
  EVENT_KEYUP = 514,
  EVENT_KEYCHAR = 515,
  EVENT_KEYREPEAT = 516,
  EVENT_MOUSEDOWN = 1025,
  EVENT_MOUSEUP = 1026,
  EVENT_MOUSEMOVE = 1027,
  EVENT_MOUSEWHEEL = 1028,
  EVENT_MOUSEENTER = 1029,
  EVENT_MOUSELEAVE = 1030,
};

struct TEvent {
  int id = 0;
  int data = 0;  // key code, character code point, button number or wheel delta
  int mods = 0;  // MOD_* bits held when the event happened
  int x = 0, y = 0;  // logical pointer position for mouse events and the pointer's entering
};

enum : int { MOD_SHIFT = 1, MOD_CONTROL = 2, MOD_OPTION = 4, MOD_SYSTEM = 8 };

// Moves pending system events into the queue (and into the polled input state
// when it is on). Called by PollEvent and by the polled input functions.
void PumpEvents();
// Takes the next event off the queue; false when it is empty.
bool PollEvent(TEvent& ev);
// Takes the next event already in the queue without asking the system for
// new ones; false when the queue is empty.
bool TakeQueuedEvent(TEvent& ev);
// Queues an event as if it came from the system (tests and the game's own requests).
void PostEvent(const TEvent& ev);
// Drops every queued event but a request to quit, which is kept (once), the
// pointer's last entering or leaving the window, and the releases of buttons
// and of keys that are up now: what the game holds down is let go of however
// much is dropped (a release followed by a new press of the key goes with
// the press, see KeyHeld).
void FlushEvents();
// Reads what the system has, then drops the queued key presses, typed
// characters, button presses and wheel turns; focus changes, moves, the
// pointer's entering and leaving, the releases of buttons and of keys that
// are up now, and requests to quit stay, in their order.
void FlushInputEvents();
// Whether the key (a code of the key tables) is held down as the window
// system last reported it: every press and release it reported has come
// into the queue by then, and no flush of the queue changes the answer.
// After a flush the game takes the modifier keys held from here (a press
// dropped with the rest may be the one that holds Alt down for the next
// Enter). While a window is open a modifier key (Shift, Ctrl, Alt, the
// system key) is held as the window system itself says, whatever the events
// taken said; otherwise events posted as if from the system count as its
// reports.
bool KeyHeld(int key);
// The mouse buttons held down as the window system last reported them, a bit
// (1 << button) for each of the game's buttons 1 to 3: every release it
// reported has come into the queue by then. Events posted as if from the
// system count as its reports.
int HeldButtons();
// Pumps the system's queue; true while a request to quit (the window's close
// box, SIGTERM, SIGHUP: see AppInit) waits in the queue. Blocking waits end
// on it, so that the game's loop can honour it.
bool QuitPending();
int QueuedEventCount();

}  // namespace plat

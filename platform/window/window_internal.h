#pragma once
// Links between the parts of the window library (not for the game).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/events.h"

struct SDL_Window;
struct SDL_SysWMinfo;
struct SDL_SysWMmsg;
struct _XDisplay;  // Xlib's Display

namespace plat::detail {

// Starts SDL's video subsystem if it is not running; false when it cannot.
bool EnsureVideo();
// Xlib's handler of a lost connection: it must end the process (with _exit:
// exit's clean-up would wait on the dead connection).
using TX11ConnectionLost = int (*)(_XDisplay*);
// Sets Xlib's handlers, for the whole process (a child forked later keeps
// them): a request the X server refuses is noted as the game notes it (see
// TakeWindowSystemErrors), printed nowhere and ending nothing; a lost
// connection goes to `onConnectionLost`.
void SetX11ErrorHandlers(TX11ConnectionLost onConnectionLost);
// Starts SDL's video subsystem as the game's start does, but on a window
// system only: a driver that shows nothing (offscreen, dummy) is refused even
// where SDL_VIDEODRIVER names it. On X the handlers are then set as
// SetX11ErrorHandlers does. "" once started, else what was tried (each
// driver, with the display or compositor it looked for).
std::string StartVideoOnWindowSystem(TX11ConnectionLost onConnectionLost);
// True when SDL video runs on a real window system (not offscreen or dummy).
bool HasWindowSystem();
// SDL's id of the open window, 0 when none.
uint32_t CurrentWindowID();
// The window's X connection and X window, in `info`; false where it is no X
// window.
bool X11Window(SDL_Window* window, SDL_SysWMinfo& info);
// The window's drawable changed size: recompute the letterbox and viewport.
void OnWindowSizeChanged();
// Part of the window was uncovered: its picture has to be shown again.
void OnWindowExposed();
// An event of the window system that SDL does not translate (see
// OpenGraphics): the window manager's full screen is looked for in it.
void OnWindowSystemEvent(const SDL_SysWMmsg& msg);
unsigned& WindowChangeCount();
// The compositor's keyboard for the open window, read beside SDL's Wayland
// driver; null under any other driver.
class TWaylandKeyboard;
TWaylandKeyboard* WaylandKeyboard();
// Hands the window releases of buttons SDL still holds down though they are
// up (their releases went to a window since closed); true once SDL holds no
// button, so nothing is left to check.
bool ReleaseLostButtons(SDL_Window* window);
// A press of a button SDL still holds down, though the X server reports it
// up just before the press: SDL never got its release (it went elsewhere, or
// was taken off the connection by another reader), holds on to the button,
// and drops the press as no change. For such a press in `window`, given the
// buttons held as the game was last told (1 << 1 left, 1 << 2 right,
// 1 << 3 middle), returns the game's button (1, 2 or 3) and where the press
// was made in the window's pixels; otherwise 0.
int PressAfterLostRelease(SDL_Window* window, const SDL_SysWMmsg& msg, int heldButtons, int& wx, int& wy);
// Keys held down across a change of window (a switch to or from full screen
// makes a new one). SDL lets go of every key as the old window closes, so
// the X server's repeats of a key still held would reach the new window as
// new presses (an Alt+Enter held a little long would act as an Enter).
// NoteKeysHeldAtClose, as `window` closes, notes the keys the X server holds
// (none unless the window has the keyboard). FollowKeysHeldAcrossWindows
// reads each of the window system's events in the order they came: a
// release of a noted key, or the server's state of the keys as a window of
// ours gets the keyboard or the pointer with the key up, forgets it; it
// returns whether the event is a press of a key still noted, a repeat. In
// order, not by asking the server at some moment: a repeat read in the same
// batch as the release after it is still a repeat.
void NoteKeysHeldAtClose(SDL_Window* window);
bool FollowKeysHeldAcrossWindows(const SDL_SysWMmsg& msg);
// After the window was made, until SDL holds no button: the releases lost
// with the windows before it (see ReleaseLostButtons).
void CheckLostButtons();
// Hands one translated event to the polled input state (when it is on).
void FeedPolledInput(const TEvent& ev);
// Appends the game's events for one translated event, the pointer then at
// window pixel (wx, wy) (see FollowPointer in event_translate.h): its
// passages between the open window's picture and the bars of its letterbox
// become crossings, and the system's pointer shows while it is over a bar.
void FollowPointer(const TEvent& ev, int wx, int wy, std::vector<TEvent>& out);
// True when the window's X server is XWayland (false for any other server
// or window system).
bool XServerIsXWayland(SDL_Window* window);
// Where the window's X server has the pointer, in the window's pixels
// (measured from the window itself, wherever a window manager placed it);
// false where the window is no X window or the server did not answer.
bool ServerPointerInWindow(SDL_Window* window, int& wx, int& wy);
// The loop at rest waited its whole time and nothing came on the window's
// connection (true), or something did or it could not tell (false). The next
// PumpEvents may then leave the window system unasked (see there).
void NoteRestWait(bool quiet);

// True on the thread that runs main.
bool OnMainThread();
// True once after SIGHUP came (see AppInit); PumpEvents alone asks.
bool TakeHangUp();
// The window system's connection is lost: runs the game's handler once (see
// SetDisplayLostHandler), then ends the process with status 1.
[[noreturn]] void EndOnLostConnection();
// True when the window is a Wayland one whose connection to the compositor
// has failed (the compositor ended, or broke the protocol): SDL's driver
// then sends a quit request, as for the player's. With no window open,
// SDL's connection is out of reach: WaylandCompositorGone answers then.
bool WaylandConnectionLost(SDL_Window* window);
// True when SDL's Wayland driver runs and the compositor it was started on
// is gone: a new connection to it fails, or breaks on its first roundtrip.
bool WaylandCompositorGone();
// How an alert shown from a process of its own went: the player closed it,
// a quit request ended it (the request stays queued), or it was not shown
// that way (the program did not offer it, or the process could not start).
enum class TAlertOutcome { Closed, Ended, NotStarted };
// Shows an alert from a second process of the program and reads the game's
// events until it is closed or a quit request comes.
TAlertOutcome ShowAlertInProcessOfItsOwn(const std::string& title, const std::string& text);

}  // namespace plat::detail

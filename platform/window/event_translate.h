#pragma once
// Turning SDL's events into the game's events. Kept free of any window or
// global state so that every rule can be checked without a display.
// Internal to the platform layer (and its tests): it includes SDL.
#include <SDL2/SDL.h>

#include <string_view>
#include <vector>

#include "platform/window/display.h"
#include "platform/window/events.h"

namespace plat::detail {

// The Windows virtual-key number for an SDL key, or -1 when the key has none.
// Letters and the digit row follow the symbol the layout gives them and fall
// back to the key's position when the layout gives something else.
int VirtualKey(SDL_Keycode sym, SDL_Scancode scancode);

// MOD_* bits for SDL's modifier state.
int ModsFromSDL(Uint16 sdlMods);

// The game's mouse button for an SDL button: 1 left, 2 right, 3 middle; 0 for
// any other (those are not reported).
int GameButton(Uint8 sdlButton);

// Appends the game events for one SDL event (none, one, or several for typed
// text). A press, a release, a wheel turn and a move each carry the place
// where it was made, through the letterbox into logical pixels;
// keyboardMods is the modifier state for events that carry none themselves.
// Returns the number of events appended.
int TranslateEvent(const SDL_Event& e, const TLetterbox& letterbox, Uint16 keyboardMods,
                   std::vector<TEvent>& out);

// Code points of a UTF-8 text. A byte that starts no character (a stray
// continuation, a sequence cut short or broken, an overlong form, a
// surrogate, a value past Unicode) is skipped, or stands as `replacement`
// when one is given; the bytes after it are read afresh.
std::vector<int> DecodeUtf8(std::string_view text, int replacement = 0);

// Where a window pixel lies: on the canvas's picture, on a bar of the
// letterbox beside it, or outside the window.
enum class TWindowPart { Outside, Picture, Bar };
TWindowPart WindowPartAt(const TLetterbox& lb, int wx, int wy);

// What the game has been told of the pointer over a window.
struct TPointerFollow {
  TWindowPart place = TWindowPart::Outside;  // where the pointer was
  // Under XWayland a window opened where the pointer last was over one of
  // XWayland's windows gets a crossing into it and a move to that place,
  // however long ago the pointer went on to other clients. While `stale` is
  // set, crossings are not taken, nor a move to the place the last crossing
  // named: the game has the pointer out until it moves over the window.
  bool stale = false;
  bool crossed = false;  // while stale: a crossing came, at (crossX, crossY)
  int crossX = 0, crossY = 0;
};

// The pointer over a bar of a letterboxed window is off the picture: the
// game draws its own arrow only over the picture, and the system's pointer
// shows over the bars. So a passage from the picture onto a bar is, for the
// game, the pointer leaving (1030), and one back onto the picture its
// entering (1029, where it came back). Appends the game's events for one
// translated event `ev`, after which the pointer lies at window pixel
// (wx, wy), and keeps `follow` up to date. An entering onto a bar is a leaving for the
// game; a leaving of the window from a bar says nothing new. Moves outside
// the window (a held button's drag) change nothing.
void FollowPointer(TPointerFollow& follow, const TLetterbox& lb, const TEvent& ev, int wx, int wy,
                   std::vector<TEvent>& out);

}  // namespace plat::detail

#pragma once
// The keyboard as a Wayland compositor gives it to the game's window, read
// beside SDL's Wayland driver. Internal to the platform layer (and its
// tests): it includes SDL.
//
// SDL 2.26 takes the keyboard as the window's only while it is on the one
// surface SDL made for it, and reads nothing said of any other surface. The
// window's title bar and borders are surfaces of the decoration library's
// own. A compositor may give the keyboard to one of those (weston does, for
// a click on the title bar: a move of the window by its title bar leaves the
// keyboard there): SDL then reports the focus lost though every key still
// comes to the program, and when the keyboard later goes on from the title
// bar (the decoration taken away for full screen, another window chosen)
// SDL is told nothing: it keeps every key held as it was and repeats the
// last one for ever (SDL makes a held key's repeats itself under Wayland).
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace plat::detail {

// What the compositor says of the keyboard, whichever of the window's
// surfaces has it, and what that makes of SDL's events. Keeps no window
// state, so that every rule can be checked without a compositor.
class TWaylandKeyboardFollow {
 public:
  // The compositor's events as they come, in its own key codes
  // (`sdlSurface`: the surface is the one SDL made, not the decoration's).
  void Enter(bool sdlSurface);
  void Leave(bool sdlSurface);
  void Key(uint32_t code, bool pressed);
  // The modifiers the compositor says are held down (its mask of depressed
  // modifiers, by the keyboard map's indices).
  void Modifiers(uint32_t depressed);
  // Those modifiers as MOD_* bits: none while the keyboard is on none of the
  // window's surfaces (until the compositor says again as it comes back).
  // The compositor says which modifiers are held, not on which side of the
  // keyboard.
  int HeldModifiers() const { return onWindow_ ? mods_ : 0; }

  // What the game is to be told once the compositor's events read with a
  // batch of SDL's are in: the keyboard came to one of the window's surfaces
  // (+1) or went from all of them (-1), or neither since last told (0); and
  // whether SDL still holds keys whose release it will never see (the
  // keyboard went from a surface SDL does not follow: SDL_ResetKeyboard lets
  // go of them, as SDL does itself when the keyboard leaves its own surface).
  struct TBatch {
    int focus = 0;
    bool resetKeys = false;
  };
  // Starts the batch: Filter then takes its SDL events in order.
  TBatch TakeBatch();

  // For one SDL event of the batch: false where the game is not to see it.
  // SDL's focus events are left out: the compositor's word stands in. Once
  // the keyboard has gone from a surface SDL does not follow, SDL goes on
  // repeating the key it last saw pressed: from then until the compositor
  // sends a press of a key that repeats (which SDL repeats in its place), a
  // press of such a key is passed on only as the answer to a press the
  // compositor sent (a press, even where SDL, holding the key from its own
  // repeats, calls it a repeat); any other is SDL's, and is dropped with the
  // text it typed.
  bool Filter(SDL_Event& e);

  // The modifiers (MOD_* bits) the compositor let go of, by its `modifiers`
  // event or as the keyboard left the window, whose release the game is to
  // be told of itself: SDL may never report one. The keyboard on a surface
  // SDL does not follow with a modifier held, SDL holds nothing (it let go
  // of its keys as the keyboard left its own surface), and it drops the
  // release of a key it does not hold; the game, which takes the modifiers
  // held from the compositor after a flush, would go on holding it (every
  // Enter an Alt+Enter, a Ctrl or Shift held in the layout editor) until the
  // next flush or press of the key. A release is placed among SDL's events
  // of the batch where the compositor said it: before the first press SDL
  // passes on (Filter, then this, for each of SDL's events that is passed
  // on) that came after it, and before any press of a modifier key; the
  // rest at the batch's end (ReleasesLeft). The game is told of each only
  // for a key it holds then, so a release SDL reported itself is told once.
  int ReleasesBefore(const SDL_Event& e);
  int ReleasesLeft();

 private:
  // A modifier let go of after so many of the batch's presses of keys that repeat.
  struct TRelease {
    int mods = 0;
    int afterPresses = 0;
  };
  void LetGo(int mods);
  int TakeReleases(int presses);

  std::vector<TRelease> releases_;       // since the batch began
  std::vector<TRelease> batchReleases_;  // the batch's, not yet placed
  int pressesPassed_ = 0;                // the batch's presses SDL passed on so far

  bool onWindow_ = true, told_ = true;  // at first the window is taken to have it, as the game does
  bool resetDue_ = false;  // the keyboard went from a surface SDL does not follow
  bool stale_ = false;     // SDL repeats a key that may no longer be held
  bool filtering_ = false;  // this batch's presses are checked
  int presses_ = 0;         // presses of keys that repeat, since the batch began
  int batchPresses_ = 0;    // of the batch's, those not yet matched with SDL's
  bool dropNextText_ = false;
  int mods_ = 0;  // MOD_* bits, as the compositor last said
};

// The compositor's keyboard for an open window under SDL's Wayland driver,
// read through a queue of its own on SDL's connection (its events are read
// from the connection whenever SDL reads it).
class TWaylandKeyboard {
 public:
  // Null where the window is no Wayland window or no seat with a keyboard
  // answers.
  static std::unique_ptr<TWaylandKeyboard> Start(SDL_Window* window);
  ~TWaylandKeyboard();
  TWaylandKeyboard(const TWaylandKeyboard&) = delete;
  TWaylandKeyboard& operator=(const TWaylandKeyboard&) = delete;

  // Takes in what the compositor sent that the connection has read so far.
  void Dispatch();
  TWaylandKeyboardFollow& Follow() { return follow_; }

  struct TProxies;

 private:
  TWaylandKeyboard();
  std::unique_ptr<TProxies> proxies_;
  TWaylandKeyboardFollow follow_;
};

// The follower the event queue goes by: the open Wayland window's, else the
// one a test put in place here (null takes it away), so that what the queue
// makes of the compositor's word can be checked without a compositor.
TWaylandKeyboardFollow* KeyboardFollow();
void FollowKeyboardInTests(TWaylandKeyboardFollow* follow);

}  // namespace plat::detail

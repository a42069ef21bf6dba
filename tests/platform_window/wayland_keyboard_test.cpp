// What the compositor says of the keyboard under SDL's Wayland driver, and
// what that makes of SDL's events, without a compositor: the compositor's
// events as weston sends them around a move of the window by its title bar
// (a surface of the decoration's, which SDL does not follow), and SDL's as
// SDL 2.26 makes them.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/events.h"
#include "platform/window/wayland_keyboard.h"

namespace plat::detail {
namespace {

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

SDL_Event KeyDown(SDL_Scancode code, bool repeat) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Text(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

// SDL's events of one batch as the game gets them: "down A" (a press),
// "repeat A", "text a", "focus lost" and "focus gained"; dropped ones are left out.
std::vector<std::string> Filtered(TWaylandKeyboardFollow& follow, std::vector<SDL_Event> events) {
  std::vector<std::string> out;
  for (SDL_Event& e : events) {
    if (!follow.Filter(e)) continue;
    if (e.type == SDL_KEYDOWN)
      out.push_back(std::string(e.key.repeat ? "repeat " : "down ") + SDL_GetScancodeName(e.key.keysym.scancode));
    if (e.type == SDL_TEXTINPUT) out.push_back(std::string("text ") + e.text.text);
    if (e.type == SDL_WINDOWEVENT) out.push_back(e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "focus gained");
  }
  return out;
}

using TLines = std::vector<std::string>;

// A click on the title bar moves the keyboard there: the window keeps it,
// and SDL's word that it was lost is not passed on. Keys still come.
TEST(WaylandKeyboardFollow, TheKeyboardOnTheTitleBarIsStillTheWindows) {
  TWaylandKeyboardFollow follow;
  follow.Leave(true);
  follow.Enter(false);
  const auto batch = follow.TakeBatch();
  EXPECT_EQ(batch.focus, 0);
  EXPECT_FALSE(batch.resetKeys);
  EXPECT_EQ(Filtered(follow, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}), TLines{});

  follow.Key(KEY_A, true);
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_A, false), Text("a")}), (TLines{"down A", "text a"}));
  // Held: SDL's repeats of it are passed on.
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_A, true), Text("a")}), (TLines{"repeat A", "text a"}));
  // Back on the window's own surface: nothing to tell.
  follow.Key(KEY_A, false);
  follow.Leave(false);
  follow.Enter(true);
  EXPECT_EQ(follow.TakeBatch().focus, 0);
}

// The keyboard goes from the title bar (weston, when the decoration is taken
// away for full screen) while Alt and Return are held: the window lost it,
// SDL is to let go of the keys it holds, and its repeats of Return (the
// first a press, SDL having let go of the key) are dropped, before and
// after the keyboard comes back, until a key that repeats is pressed again;
// that press is one even where SDL calls it a repeat.
TEST(WaylandKeyboardFollow, RepeatsOfAKeyHeldAsTheKeyboardLeftTheTitleBarAreDropped) {
  TWaylandKeyboardFollow follow;
  follow.Leave(true);
  follow.Enter(false);
  follow.TakeBatch();
  follow.Key(KEY_LEFTALT, true);
  follow.Key(KEY_ENTER, true);
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_LALT, false), KeyDown(SDL_SCANCODE_RETURN, false)}),
            (TLines{"down Left Alt", "down Return"}));

  follow.Leave(false);
  auto batch = follow.TakeBatch();
  EXPECT_EQ(batch.focus, -1);
  EXPECT_TRUE(batch.resetKeys);
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_RETURN, false), KeyDown(SDL_SCANCODE_RETURN, true)}), TLines{});
  batch = follow.TakeBatch();
  EXPECT_EQ(batch.focus, 0);
  EXPECT_FALSE(batch.resetKeys);

  // A click gives the window the keyboard back, Return up: SDL goes on.
  follow.Enter(true);
  batch = follow.TakeBatch();
  EXPECT_EQ(batch.focus, 1);
  EXPECT_FALSE(batch.resetKeys);
  EXPECT_EQ(Filtered(follow, {Window(SDL_WINDOWEVENT_FOCUS_GAINED), KeyDown(SDL_SCANCODE_RETURN, true)}), TLines{});
  // Shift repeats nothing: SDL still repeats Return.
  follow.Key(KEY_LEFTSHIFT, true);
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_LSHIFT, false), KeyDown(SDL_SCANCODE_RETURN, true)}),
            TLines{"down Left Shift"});

  // Return pressed again: SDL, holding it from its own repeats, calls it a
  // repeat. From then on its repeats are the new press's.
  follow.Key(KEY_ENTER, true);
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_RETURN, true)}), TLines{"down Return"});
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_RETURN, true)}), TLines{"repeat Return"});
}

// Typed text a repeat of SDL's brings goes with it; a batch with a press of
// the compositor's and SDL's repeats before it: SDL's events follow its
// reading order (its repeats come after the presses it read).
TEST(WaylandKeyboardFollow, TheTextOfADroppedRepeatGoesWithIt) {
  TWaylandKeyboardFollow follow;
  follow.Enter(false);
  follow.Key(KEY_A, true);
  follow.TakeBatch();
  follow.Leave(false);
  follow.Enter(true);
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_A, true), Text("a"), KeyDown(SDL_SCANCODE_A, true), Text("a")}),
            TLines{});
  follow.Key(KEY_B, true);
  follow.TakeBatch();
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_B, false), Text("b"), KeyDown(SDL_SCANCODE_B, true), Text("b")}),
            (TLines{"down B", "text b"}));
}

// The keyboard leaving SDL's own surface: SDL lets go of the keys and stops
// its repeats itself; the window lost it all the same.
TEST(WaylandKeyboardFollow, LeavingSdlsOwnSurfaceAsksNoReset) {
  TWaylandKeyboardFollow follow;
  follow.Key(KEY_A, true);
  follow.TakeBatch();
  follow.Leave(true);
  const auto batch = follow.TakeBatch();
  EXPECT_EQ(batch.focus, -1);
  EXPECT_FALSE(batch.resetKeys);
  follow.Enter(true);
  follow.Key(KEY_A, true);
  EXPECT_EQ(follow.TakeBatch().focus, 1);
  EXPECT_EQ(Filtered(follow, {KeyDown(SDL_SCANCODE_A, false)}), TLines{"down A"});
}

// The modifiers held are the compositor's word, by the keyboard map's core
// indices (Shift 0, Control 2, Mod1 the Alt 3, Mod4 the Super key 6; Lock
// and the others count for nothing), and none once the keyboard has gone
// from every surface of the window, until it comes back and the compositor
// says again.
TEST(WaylandKeyboardFollow, TheModifiersHeldAreTheCompositorsWord) {
  const struct {
    uint32_t depressed;
    int held;
  } cases[] = {
      {0, 0},
      {1u << 0, MOD_SHIFT},
      {1u << 2, MOD_CONTROL},
      {1u << 3, MOD_OPTION},
      {1u << 6, MOD_SYSTEM},
      {(1u << 3) | (1u << 0), MOD_OPTION | MOD_SHIFT},
      {(1u << 1) | (1u << 4) | (1u << 7), 0},
  };
  for (const auto& c : cases) {
    TWaylandKeyboardFollow follow;
    follow.Modifiers(c.depressed);
    EXPECT_EQ(follow.HeldModifiers(), c.held) << c.depressed;
  }
  TWaylandKeyboardFollow follow;
  follow.Modifiers(1u << 3);
  follow.Leave(false);
  EXPECT_EQ(follow.HeldModifiers(), 0);
  follow.Enter(true);
  follow.Modifiers(0);
  EXPECT_EQ(follow.HeldModifiers(), 0);
}

}  // namespace
}  // namespace plat::detail

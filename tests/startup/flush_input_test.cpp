// Presses made while start-up blocks the thread reach nothing afterwards,
// not even those still waiting in the system's queue.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/gameinits.h"
#include "core/game.h"
#include "core/keys.h"
#include "platform/window/app.h"
#include "tests/startup/startup_fixture.h"

namespace {

using FlushInputTest = StartupFixture;

void PushKey(SDL_Keycode key, SDL_Scancode code) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = code;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(FlushInputTest, KeysStillInTheSystemQueueAreDropped) {
  ASSERT_TRUE(plat::AppInit());
  // Control: a queued Esc does reach the key tables on the next tick's read.
  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  Game->DoPeekEvent();
  EXPECT_EQ(KeyHit(27), 1);

  PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
  FlushStartUpInput();
  Game->DoPeekEvent();
  EXPECT_EQ(KeyHit(27), 0);
  EXPECT_EQ(KeyHit(13), 0);
}

}  // namespace

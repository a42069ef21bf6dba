// Real input through a real window: xdotool presses and clicks reach the key
// tables and the click tracker through the SDL event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "tests/core/core_fixture.h"
#include "tests/support/test_display.h"

namespace {

class WindowTest : public CoreFixture {
 protected:
  void TearDown() override {
    plat::CloseGraphics();
    CoreFixture::TearDown();
  }
  // Drains the queue into the tables until `done` holds or about 5 s passed;
  // the wait is for another process's input, not for game time.
  template <class F>
  bool DrainUntil(F done) {
    for (int i = 0; i < 500; ++i) {
      Game->DoPeekEvent();
      qmouse.UpdateMouseClicks();
      if (done()) return true;
      SDL_Delay(10);
    }
    return false;
  }
};

TEST_F(WindowTest, XdotoolInputReachesKeysAndTheClickTracker) {
  REQUIRE_DISPLAY();
  ASSERT_TRUE(plat::AppInit());
  MakeGame();
  Game->FullScreen = 0;
  ASSERT_TRUE(plat::OpenGraphics(800, 600, 0, 60, APP_NAME));
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  FlushKeys();

  ASSERT_EQ(testsupport::RunWithDisplay("xdotool search --sync --name '^Tarnwick$' windowfocus --sync %1 "
                                        "mousemove --window %1 100 120 key a mousedown 1"),
            0);
  EXPECT_TRUE(DrainUntil([] { return Keys[65] > 0 && qmouse.LeftClick() > 0; }));
  EXPECT_EQ(KeyHit(65), 1);
  EXPECT_EQ(qmouse.x, 100);
  EXPECT_EQ(qmouse.y, 120);
  EXPECT_EQ(Game->Mouse.b1, 1);

  ASSERT_EQ(testsupport::RunWithDisplay("xdotool mouseup 1"), 0);
  EXPECT_TRUE(DrainUntil([] { return qmouse.LeftClick() == 0; }));
  EXPECT_EQ(Game->Mouse.b1, 0);
}

}  // namespace

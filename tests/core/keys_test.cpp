// The event drain into the key tables, the character ring and the mouse.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/game.h"
#include "core/keys.h"
#include "platform/io/clock.h"
#include "platform/window/events.h"
#include "platform/window/input.h"
#include "platform/window/keycodes.h"
#include "tests/core/core_fixture.h"

namespace {

class KeysTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    Game = std::make_unique<TQuillmereGame>();
  }
  void Drain() { Game->DoPeekEvent(); }
};

TEST_F(KeysTest, PressesAreCountedOncePerPhysicalPress) {
  // Pressed and released within one tick: one hit, not held.
  Post(plat::EVENT_KEYDOWN, 65);
  Post(plat::EVENT_KEYUP, 65);
  Drain();
  EXPECT_EQ(KeyDown(65), 0);
  EXPECT_EQ(AnyKeyPressed(), 1);
  EXPECT_EQ(KeyPressed(), 65);
  EXPECT_EQ(KeyHit(65), 1);
  EXPECT_EQ(KeyHit(65), 0);

  // Held with repeats: one hit, held until released.
  Post(plat::EVENT_KEYDOWN, 66);
  for (int i = 0; i < 5; ++i) Post(plat::EVENT_KEYREPEAT, 66);
  Drain();
  EXPECT_EQ(KeyDown(66), 1);
  EXPECT_EQ(Keys[66], 1);
  EXPECT_EQ(KeyHit(66), 1);
  EXPECT_EQ(KeyHit(66), 0);
  EXPECT_EQ(KeyDown(66), 1);

  // Pressed twice in one tick: the scans do not report it, KeyHit takes both.
  Post(plat::EVENT_KEYDOWN, 67);
  Post(plat::EVENT_KEYDOWN, 67);
  Drain();
  EXPECT_EQ(AnyKeyPressed(), 0);
  EXPECT_EQ(KeyPressed(), -1);
  EXPECT_EQ(KeyHit(67), 1);
  EXPECT_EQ(KeyHit(67), 0);
}

TEST_F(KeysTest, CodesOutsideTheTablesTouchNothing) {
  Post(plat::EVENT_KEYDOWN, 300);
  Post(plat::EVENT_KEYDOWN, -4);
  Drain();
  EXPECT_EQ(KeyPressed(), -1);
  EXPECT_EQ(KeyHit(300), 0);
  EXPECT_EQ(KeyHit(-1), 0);
  EXPECT_EQ(KeyDown(256), 0);
  EXPECT_EQ(KeyDown(-1), 0);
  EXPECT_EQ(FlushKey(999), 0);
  EXPECT_EQ(FlushKey(-1), 0);
}

TEST_F(KeysTest, TheCharacterRingKeeps256AndDropsTheRest) {
  for (int i = 0; i < 257; ++i) Post(plat::EVENT_KEYCHAR, 1000 + i);
  Drain();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(GetChar(), 1000 + i);
  EXPECT_EQ(GetChar(), 0);  // the 257th was lost
  Post(plat::EVENT_KEYCHAR, 0x263A);
  Drain();
  FlushKeys();
  EXPECT_EQ(charGet, 0);
  EXPECT_EQ(charPut, 0);
  Post(plat::EVENT_KEYCHAR, 'x');
  Drain();
  EXPECT_EQ(charQueue[0], 'x');
  EXPECT_EQ(GetChar(), 'x');
}

TEST_F(KeysTest, ADrainTakesOneButtonChangeAndLeavesWhatFollowsQueued) {
  Post(plat::EVENT_MOUSEMOVE, 0, 120, 340);
  Post(plat::EVENT_MOUSEWHEEL, -2, 120, 340);
  Post(plat::EVENT_MOUSEDOWN, 1, 120, 340);
  Post(plat::EVENT_MOUSEDOWN, 2, 120, 340);
  Post(plat::EVENT_MOUSEMOVE, 0, 200, 100);
  Drain();
  auto& m = Game->Mouse;
  EXPECT_EQ(m.x, 120);
  EXPECT_EQ(m.y, 340);
  EXPECT_EQ(m.z, -2);
  EXPECT_EQ(m.h1, 1);
  EXPECT_EQ(m.b1 + m.b2, 1);
  EXPECT_EQ(plat::QueuedEventCount(), 2);
  // The next drain, with the hits of the last still standing: a press
  // forgets every earlier press, so at most one is counted.
  Drain();
  EXPECT_EQ(m.h1, 0);
  EXPECT_EQ(m.h2, 1);
  EXPECT_EQ(m.b1 + m.b2, 2);
  EXPECT_EQ(m.mb, 2);
  EXPECT_EQ(m.mh, 1);
  EXPECT_EQ(m.x, 120) << "the move after the press came before it";
  Drain();
  EXPECT_EQ(m.x, 200);
  EXPECT_EQ(m.y, 100);
  Post(plat::EVENT_MOUSEUP, 1, 200, 100);
  Post(plat::EVENT_MOUSEDOWN, 7, 200, 100);  // an unknown button clears the hits and holds nothing up
  Post(plat::EVENT_KEYDOWN, 65);
  Drain();
  EXPECT_EQ(m.b1, 0);
  EXPECT_EQ(m.h2, 1);
  EXPECT_EQ(Keys[65], 0);
  Drain();
  EXPECT_EQ(m.h2, 0);
  EXPECT_EQ(m.mb, 1);
  EXPECT_EQ(Keys[65], 1);
  FlushMouse();
  EXPECT_EQ(m.mb, 0);

  // A blocking wait right after a press drops the queue with the release
  // still in it: the button is not left held.
  Post(plat::EVENT_MOUSEDOWN, 1);
  Post(plat::EVENT_MOUSEUP, 1);
  Drain();
  EXPECT_EQ(m.b1, 1);
  plat::TManualClock clock;
  ccWaitForTime(0);
  EXPECT_EQ(m.b1, 0);
  EXPECT_EQ(m.mb, 0);
}

// The game holds a button as long as the window system does: a release that
// never reached the queue still lets go of it, once every change queued
// before has been taken, and the next press is one.
TEST_F(KeysTest, AButtonTheWindowSystemLetGoOfIsNotHeldOnWhenItsReleaseIsLost) {
  auto& m = Game->Mouse;
  auto loseRelease = [](int button) {
    Post(plat::EVENT_MOUSEUP, button);
    plat::TEvent ev;
    ASSERT_TRUE(plat::TakeQueuedEvent(ev));  // taken by nobody
  };
  for (int button : {1, 2, 3}) {
    SCOPED_TRACE(button);
    Post(plat::EVENT_MOUSEDOWN, button);
    Drain();
    EXPECT_EQ(m.mb, 1);
    Drain();  // held by the window system too: held on, as in a drag
    EXPECT_EQ(m.mb, 1);
    loseRelease(button);
    Drain();
    EXPECT_EQ(m.mb, 0);
    // The next press counts once, and is seen for a tick before its release.
    Post(plat::EVENT_MOUSEDOWN, button);
    Post(plat::EVENT_MOUSEUP, button);
    Drain();
    EXPECT_EQ(m.mb, 1);
    EXPECT_EQ(m.mh, 1);
    Drain();
    EXPECT_EQ(m.mb, 0);
  }

  // A lost release waits for the changes queued before it: a press and
  // release of another button each take their tick first.
  Post(plat::EVENT_MOUSEDOWN, 1);
  Drain();
  loseRelease(1);
  Post(plat::EVENT_MOUSEDOWN, 2);
  Post(plat::EVENT_MOUSEUP, 2);
  Drain();
  EXPECT_EQ(m.b1 + m.b2, 2);
  Drain();
  EXPECT_EQ(m.b1 + m.b2, 1);
  EXPECT_EQ(m.b1, 1);
  Drain();
  EXPECT_EQ(m.mb, 0);

  // A flush keeps a queued release: the key and the button are let go of.
  Post(plat::EVENT_KEYDOWN, 65);
  Post(plat::EVENT_MOUSEDOWN, 1);
  Drain();
  Drain();
  EXPECT_EQ(KeyDown(65), 1);
  EXPECT_EQ(m.b1, 1);
  Post(plat::EVENT_KEYUP, 65);
  Post(plat::EVENT_MOUSEUP, 1);
  Post(plat::EVENT_MOUSEDOWN, 2);
  plat::FlushEvents();
  Drain();
  Drain();
  EXPECT_EQ(KeyDown(65), 0);
  EXPECT_EQ(m.mb, 0);
  Post(plat::EVENT_MOUSEUP, 2);  // the window system lets go of the flushed press
}

// A window opened under a resting pointer may have seen no move, or one to a
// place the pointer has long left: a press, its release and a wheel turn
// each act where they were made.
TEST_F(KeysTest, APressAReleaseAndAWheelTurnActWhereTheyWereMade) {
  auto& m = Game->Mouse;
  Post(plat::EVENT_MOUSEMOVE, 0, 80, 40);
  Post(plat::EVENT_MOUSEDOWN, 1, 400, 209);
  Drain();
  EXPECT_EQ(m.h1, 1);
  EXPECT_EQ(m.x, 400);
  EXPECT_EQ(m.y, 209);
  Post(plat::EVENT_MOUSEUP, 1, 402, 211);
  Drain();
  EXPECT_EQ(m.b1, 0);
  EXPECT_EQ(m.x, 402);
  EXPECT_EQ(m.y, 211);
  Post(plat::EVENT_MOUSEWHEEL, 1, 300, 500);
  Drain();
  EXPECT_EQ(m.z, 1);
  EXPECT_EQ(m.x, 300);
  EXPECT_EQ(m.y, 500);
}

TEST_F(KeysTest, BulkHelpersConsumeOneKeyAtATime) {
  Post(plat::EVENT_KEYDOWN, 65);
  Post(plat::EVENT_KEYDOWN, 66);
  Drain();
  EXPECT_EQ(ccAnyKeyPressed(), 1);
  EXPECT_EQ(Keys[65], 0);
  EXPECT_EQ(Keys[66], 1);
  EXPECT_EQ(ccAnyKeyPressed(), 1);
  EXPECT_EQ(ccAnyKeyPressed(), 0);
  Game->Mouse.x = 5;
  Game->Mouse.y = 5;
  EXPECT_EQ(IsMouseInside(0, 0, 10, 10), 1);
  Game->Mouse.x = 10;
  EXPECT_EQ(IsMouseInside(0, 0, 10, 10), 0);
  EXPECT_FLOAT_EQ(ccCalcPan(0), -0.5f);
  EXPECT_FLOAT_EQ(ccCalcPan(400), 0.0f);
  EXPECT_FLOAT_EQ(ccCalcPan(800), 0.5f);
  EXPECT_EQ(ccFixMacWindowY(100, 900), 200);
}

TEST_F(KeysTest, PolledInputAnswersTheKeyFunctionsAndLeavingItDropsTheQueue) {
  plat::TManualClock clock;
  EXPECT_EQ(ccWaitForTime(20), 0);  // no input: waits on the game's clock
  EXPECT_GT(clock.Now(), 20);

  ccEnablePolledInput();
  Post(plat::EVENT_KEYDOWN, 65);
  EXPECT_EQ(ccWaitForTime(1000), -1);  // a key ends the wait at once
  Post(plat::EVENT_KEYDOWN, 66);
  EXPECT_EQ(KeyDown(66), 1);
  EXPECT_EQ(KeyHit(66), 1);
  EXPECT_EQ(Keys[66], 0);  // the event-fed table is not used meanwhile
  for (int i = 0; i < 10; ++i) Post(plat::EVENT_KEYCHAR, 'a');
  ccDisablePolledInput();
  EXPECT_EQ(ccPolledInputState, 0);
  EXPECT_EQ(plat::QueuedEventCount(), 0);
}

// Every flush forgets the presses not yet taken, the typed characters and
// the keys held, but not the modifiers the window system still holds, nor a
// modifier whose press a flush of the queue dropped before the tables read
// it (a new screen's start): let go, they are up again.
TEST_F(KeysTest, AFlushForgetsPressesCharactersAndKeysButNotTheModifiersHeld) {
  const std::pair<const char*, std::function<void()>> flushes[] = {
      {"FlushKeys", [] { FlushKeys(); }},
      {"ccFlushAll", [] { ccFlushAll(); }},
      {"the queue at a screen's start",
       [] {
         plat::FlushInputEvents();
         ccFlushAll();
       }},
      {"the queue after start-up's loading",
       [] {
         plat::FlushEvents();
         ccFlushAll();
       }},
  };
  for (const auto& [name, flush] : flushes) {
    SCOPED_TRACE(name);
    Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
    Post(plat::EVENT_KEYDOWN, 65);
    Post(plat::EVENT_KEYCHAR, 'a');
    Drain();
    Post(plat::EVENT_KEYDOWN, plat::kKeyRightControl);  // still queued
    flush();
    Drain();
    EXPECT_EQ(KeyDown(plat::kKeyLeftAlt), 1);
    EXPECT_EQ(KeyDown(plat::kKeyRightControl), 1);
    EXPECT_EQ(ccControlDown(), 1);
    EXPECT_EQ(KeyDown(65), 0);
    EXPECT_EQ(KeyHit(plat::kKeyLeftAlt), 0);
    EXPECT_EQ(KeyHit(65), 0);
    EXPECT_EQ(GetChar(), 0);

    for (const int key : {int(plat::kKeyLeftAlt), int(plat::kKeyRightControl), 65}) Post(plat::EVENT_KEYUP, key);
    flush();
    Drain();
    EXPECT_EQ(KeyDown(plat::kKeyLeftAlt), 0);
    EXPECT_EQ(ccControlDown(), 0);
  }

  // In a blocking wait (polled input) the same, and as it ends (the presses
  // it took are dropped from the queue).
  Post(plat::EVENT_KEYDOWN, plat::kKeyLeftShift);
  Drain();
  ccEnablePolledInput();
  EXPECT_EQ(KeyDown(plat::kKeyLeftShift), 1);
  Post(plat::EVENT_KEYDOWN, plat::kKeyLeftAlt);
  Post(plat::EVENT_KEYDOWN, 65);
  FlushKeys();
  EXPECT_EQ(ccShiftDown(), 1);
  EXPECT_EQ(KeyDown(plat::kKeyLeftAlt), 1);
  EXPECT_EQ(KeyDown(65), 0);
  EXPECT_EQ(KeyHit(plat::kKeyLeftAlt), 0);
  ccDisablePolledInput();
  Drain();
  EXPECT_EQ(ccShiftDown(), 1);
  EXPECT_EQ(KeyDown(plat::kKeyLeftAlt), 1);
  EXPECT_EQ(KeyDown(65), 0);
}

TEST_F(KeysTest, AQuitRequestEndsEveryBlockingWaitAndReachesTheGameLoop) {
  plat::TManualClock clock;
  Post(plat::EVENT_KEYDOWN, 65);
  Post(plat::EVENT_APPTERMINATE, 0);
  Post(plat::EVENT_MOUSEDOWN, 1);
  // Neither wait would end on its own: without the request both would hang.
  EXPECT_EQ(ccWaitForTime(60 * 60 * 1000), -1);
  EXPECT_EQ(ccWaitForKeyOrMouse(), 0);
  ccFlushAll();
  // The presses are gone, the request is not: the next tick ends the game.
  EXPECT_EQ(plat::QueuedEventCount(), 1);
  Drain();
  EXPECT_EQ(Game->TerminatedEvent, 1);
  EXPECT_EQ(Keys[65], 0);
  EXPECT_FALSE(plat::QuitPending());
}

}  // namespace

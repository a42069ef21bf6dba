// The event queue, the polled input it feeds, and the pacing of synced
// presents, all driven without a window.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/window/events.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/input.h"
#include "platform/window/keycodes.h"

namespace plat {
namespace {

TEvent Make(int id, int data = 0, int x = 0, int y = 0) {
  TEvent ev;
  ev.id = id;
  ev.data = data;
  ev.x = x;
  ev.y = y;
  return ev;
}

// Empties the queue whole (a flush keeps releases), the keys a test left
// held let go of.
void Drain() {
  for (int key = 0; key < kKeyCodes; ++key)
    if (KeyHeld(key)) PostEvent(Make(EVENT_KEYUP, key));
  for (TEvent ev; TakeQueuedEvent(ev);) {
  }
}

class EventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Drain();
    DisablePolledInput();
  }
  void TearDown() override {
    Drain();
    DisablePolledInput();
  }
};

TEST_F(EventQueueTest, EventsComeOutInOrderAndFlushDropsThem) {
  TEvent ev;
  EXPECT_FALSE(PollEvent(ev));
  for (int i = 0; i < 10; ++i) PostEvent(Make(EVENT_KEYDOWN, 65 + i));
  EXPECT_EQ(QueuedEventCount(), 10);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PollEvent(ev));
    EXPECT_EQ(ev.data, 65 + i);
  }
  EXPECT_EQ(QueuedEventCount(), 7);
  FlushEvents();
  EXPECT_EQ(QueuedEventCount(), 0);
  EXPECT_FALSE(PollEvent(ev));
}

TEST_F(EventQueueTest, AnUndrainedQueueKeepsTheNewestEvents) {
  for (int i = 0; i < 20000; ++i) PostEvent(Make(EVENT_MOUSEMOVE, 0, i, 0));
  EXPECT_LE(QueuedEventCount(), 8192);
  EXPECT_GT(QueuedEventCount(), 1000);
  TEvent ev, last;
  while (PollEvent(ev)) last = ev;
  EXPECT_EQ(last.x, 19999);
}

TEST_F(EventQueueTest, AQuitRequestOutlivesFlushesAndAFullQueue) {
  PostEvent(Make(EVENT_KEYDOWN, 65));
  PostEvent(Make(EVENT_APPTERMINATE));
  PostEvent(Make(EVENT_APPTERMINATE));
  PostEvent(Make(EVENT_MOUSEDOWN, 1));
  EXPECT_TRUE(QuitPending());
  FlushEvents();
  EXPECT_TRUE(QuitPending());
  EXPECT_EQ(QueuedEventCount(), 1);  // the presses went, one request stayed
  TEvent ev;
  ASSERT_TRUE(PollEvent(ev));
  EXPECT_EQ(ev.id, EVENT_APPTERMINATE);
  EXPECT_FALSE(QuitPending());
  FlushEvents();
  EXPECT_EQ(QueuedEventCount(), 0);

  // An undrained queue drops its oldest input, never the request.
  PostEvent(Make(EVENT_APPTERMINATE));
  for (int i = 0; i < 20000; ++i) PostEvent(Make(EVENT_MOUSEMOVE, 0, i, 0));
  EXPECT_LE(QueuedEventCount(), 8192);
  ASSERT_TRUE(PollEvent(ev));
  EXPECT_EQ(ev.id, EVENT_APPTERMINATE);
  while (PollEvent(ev)) EXPECT_NE(ev.id, EVENT_APPTERMINATE);
}

// The game draws its own pointer only while the system's is over the window,
// where the pointer is: a flush keeps the pointer's last crossing of the
// window's edge, an entering at the place of the last event after it that
// has one.
TEST_F(EventQueueTest, AFlushKeepsWhereThePointerIs) {
  struct Case {
    const char* what;
    std::vector<TEvent> queued;
    std::vector<TEvent> kept;  // before the quit request, which always stays
  };
  const Case cases[] = {
      {"in, then moves", {Make(EVENT_MOUSELEAVE), Make(EVENT_KEYDOWN, 65), Make(EVENT_MOUSEENTER, 0, 30, 40),
                          Make(EVENT_MOUSEMOVE, 0, 31, 41), Make(EVENT_KEYDOWN, 66)},
       {Make(EVENT_MOUSEENTER, 0, 31, 41)}},
      // Under XWayland: the crossing where the pointer last was over one of
      // its windows, then the pointer's real place. The release stays too.
      {"in at a stale place, then a click", {Make(EVENT_MOUSEENTER, 0, 80, 40), Make(EVENT_MOUSEMOVE, 0, 80, 40),
                                             Make(EVENT_MOUSEDOWN, 1, 400, 209), Make(EVENT_MOUSEUP, 1, 400, 210)},
       {Make(EVENT_MOUSEENTER, 0, 400, 210), Make(EVENT_MOUSEUP, 1, 400, 210)}},
      {"in, then a wheel turn", {Make(EVENT_MOUSEENTER, 0, 3, 4), Make(EVENT_MOUSEWHEEL, -1, 7, 8)},
       {Make(EVENT_MOUSEENTER, 0, 7, 8)}},
      {"out, then a drag beyond the window", {Make(EVENT_MOUSEENTER, 0, 30, 40), Make(EVENT_MOUSELEAVE),
                                              Make(EVENT_MOUSEMOVE, 0, 900, 40), Make(EVENT_MOUSEUP, 1, 901, 40)},
       {Make(EVENT_MOUSELEAVE), Make(EVENT_MOUSEUP, 1, 901, 40)}},
      {"no crossing", {Make(EVENT_MOUSEMOVE, 0, 5, 6), Make(EVENT_MOUSEDOWN, 1, 5, 6), Make(EVENT_KEYDOWN, 65)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const TEvent& ev : c.queued) PostEvent(ev);
    PostEvent(Make(EVENT_APPTERMINATE));
    FlushEvents();
    TEvent ev;
    for (const TEvent& kept : c.kept) {
      ASSERT_TRUE(PollEvent(ev));
      EXPECT_EQ(ev.id, kept.id);
      EXPECT_EQ(ev.data, kept.data);
      EXPECT_EQ(ev.x, kept.x);
      EXPECT_EQ(ev.y, kept.y);
    }
    ASSERT_TRUE(PollEvent(ev));
    EXPECT_EQ(ev.id, EVENT_APPTERMINATE);
    EXPECT_FALSE(PollEvent(ev));
  }
}

// A release dropped would leave the game holding a key or a button the
// window system has let go of, and the next press would change nothing.
TEST_F(EventQueueTest, AFlushKeepsTheReleasesOfKeysAndButtonsInOrder) {
  for (const TEvent& ev : {Make(EVENT_MOUSEDOWN, 1), Make(EVENT_KEYDOWN, 65), Make(EVENT_MOUSEMOVE, 0, 5, 6),
                           Make(EVENT_KEYUP, 65), Make(EVENT_MOUSEUP, 1), Make(EVENT_MOUSEDOWN, 2),
                           Make(EVENT_MOUSEWHEEL, 1)})
    PostEvent(ev);
  EXPECT_EQ(HeldButtons(), 1 << 2);
  FlushEvents();
  std::vector<std::pair<int, int>> left;
  TEvent ev;
  while (PollEvent(ev)) left.emplace_back(ev.id, ev.data);
  EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{EVENT_KEYUP, 65}, {EVENT_MOUSEUP, 1}}));
  // What the window system holds is not the queue's: a flush leaves it.
  EXPECT_EQ(HeldButtons(), 1 << 2);
  PostEvent(Make(EVENT_MOUSEUP, 2));
  PostEvent(Make(EVENT_MOUSEUP, 9));  // a button the game has not
  EXPECT_EQ(HeldButtons(), 0);
}

// A flush (a full-screen switch makes one) keeps the window's last change of
// focus: one dropped there left the game in the background for good (SDL
// tells a gain only once), or playing on without the keyboard.
TEST_F(EventQueueTest, AFlushKeepsTheLastChangeOfFocus) {
  for (const std::vector<int>& changes :
       {std::vector<int>{EVENT_APPRESUME}, {EVENT_APPSUSPEND}, {EVENT_APPSUSPEND, EVENT_APPRESUME},
        {EVENT_APPRESUME, EVENT_APPSUSPEND}}) {
    SCOPED_TRACE(changes.back());
    for (const int change : changes) {
      PostEvent(Make(EVENT_KEYDOWN, 13));
      PostEvent(Make(change));
      PostEvent(Make(EVENT_MOUSEMOVE, 0, 5, 6));
    }
    FlushEvents();
    std::vector<int> left;
    for (TEvent ev; TakeQueuedEvent(ev);) left.push_back(ev.id);
    EXPECT_EQ(left, std::vector<int>{changes.back()});
  }
}

// Dropping the input of a screen that has gone keeps what tells the game
// about its window and the pointer: a focus change lost there would leave the
// game unaware that it is in the background. Releases stay too.
TEST_F(EventQueueTest, DroppingInputKeepsWindowEventsMovesAndReleasesInOrder) {
  for (const TEvent& ev : {Make(EVENT_APPSUSPEND), Make(EVENT_KEYDOWN, 13), Make(EVENT_KEYCHAR, 13),
                           Make(EVENT_KEYREPEAT, 13), Make(EVENT_KEYUP, 13), Make(EVENT_MOUSEMOVE, 0, 5, 6),
                           Make(EVENT_MOUSEDOWN, 1), Make(EVENT_MOUSEUP, 1), Make(EVENT_MOUSEWHEEL, -1),
                           Make(EVENT_MOUSELEAVE), Make(EVENT_APPRESUME), Make(EVENT_MOUSEENTER),
                           Make(EVENT_APPTERMINATE)})
    PostEvent(ev);
  FlushInputEvents();
  std::vector<int> left;
  TEvent ev;
  while (PollEvent(ev)) left.push_back(ev.id);
  EXPECT_EQ(left, (std::vector<int>{EVENT_APPSUSPEND, EVENT_KEYUP, EVENT_MOUSEMOVE, EVENT_MOUSEUP, EVENT_MOUSELEAVE,
                                    EVENT_APPRESUME, EVENT_MOUSEENTER, EVENT_APPTERMINATE}));
}

// Alt held and Enter tapped as a switch to full screen makes a new window:
// SDL lets go of both keys as the old window closes and presses the Alt
// again once the new one has the keyboard. Whichever flush comes then, the
// Alt is held (its release before the new press is dropped with the press)
// and the Enter is up; the polled input, switched on or flushed, holds the
// Alt too.
TEST_F(EventQueueTest, AFlushKeepsAKeysReleaseOnlyWhileTheKeyIsUp) {
  for (const auto flush : {&FlushEvents, &FlushInputEvents}) {
    for (const TEvent& ev :
         {Make(EVENT_KEYDOWN, kKeyLeftAlt), Make(EVENT_KEYDOWN, kKeyEnter), Make(EVENT_KEYUP, kKeyLeftAlt),
          Make(EVENT_KEYUP, kKeyEnter), Make(EVENT_APPRESUME), Make(EVENT_KEYDOWN, kKeyLeftAlt)})
      PostEvent(ev);
    EXPECT_TRUE(KeyHeld(kKeyLeftAlt));
    EXPECT_FALSE(KeyHeld(kKeyEnter));
    flush();
    std::vector<std::pair<int, int>> left;
    TEvent ev;
    while (TakeQueuedEvent(ev))
      if (ev.id != EVENT_APPRESUME) left.emplace_back(ev.id, ev.data);
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{EVENT_KEYUP, kKeyEnter}}));
    EXPECT_TRUE(KeyHeld(kKeyLeftAlt));

    EnablePolledInput();
    EXPECT_TRUE(PolledKeyDown(kKeyLeftAlt));
    PostEvent(Make(EVENT_KEYDOWN, 65));
    PolledFlushKeys();
    EXPECT_TRUE(PolledKeyDown(kKeyLeftAlt));
    EXPECT_FALSE(PolledKeyDown(65));
    EXPECT_EQ(PolledKeyHit(kKeyLeftAlt), 0);
    PostEvent(Make(EVENT_KEYUP, kKeyLeftAlt));
    EXPECT_FALSE(PolledKeyDown(kKeyLeftAlt));
    DisablePolledInput();
    EXPECT_FALSE(KeyHeld(kKeyLeftAlt));
    Drain();
  }
  EXPECT_FALSE(KeyHeld(-1));
  EXPECT_FALSE(KeyHeld(kKeyCodes));
}

TEST_F(EventQueueTest, PolledInputCountsKeysWhileOn) {
  PostEvent(Make(EVENT_KEYDOWN, 65));  // before it is on: not seen
  EnablePolledInput();
  EXPECT_TRUE(PolledInputEnabled());
  EXPECT_EQ(PolledKeyHit(65), 0);

  PostEvent(Make(EVENT_KEYDOWN, 66));
  PostEvent(Make(EVENT_KEYREPEAT, 66));  // repeats are not presses
  PostEvent(Make(EVENT_KEYUP, 66));
  PostEvent(Make(EVENT_KEYDOWN, 66));
  EXPECT_TRUE(PolledKeyDown(66));
  EXPECT_EQ(PolledKeyHit(66), 2);
  EXPECT_EQ(PolledKeyHit(66), 0);  // reading clears
  PostEvent(Make(EVENT_KEYUP, 66));
  EXPECT_FALSE(PolledKeyDown(66));

  // Codes outside the table answer nothing and break nothing.
  PostEvent(Make(EVENT_KEYDOWN, 300));
  PostEvent(Make(EVENT_KEYDOWN, -1));
  EXPECT_EQ(PolledKeyHit(300), 0);
  EXPECT_EQ(PolledKeyHit(-1), 0);
  EXPECT_FALSE(PolledKeyDown(256));

  // The queue still receives everything for the game to drain.
  EXPECT_EQ(QueuedEventCount(), 8);
}

TEST_F(EventQueueTest, PolledCharactersAndFlush) {
  EnablePolledInput();
  for (int c : {int('h'), 0xE9, 8, 13}) PostEvent(Make(EVENT_KEYCHAR, c));
  EXPECT_EQ(PolledGetChar(), 'h');
  EXPECT_EQ(PolledGetChar(), 0xE9);
  PostEvent(Make(EVENT_KEYDOWN, 27));
  PolledFlushKeys();
  EXPECT_EQ(PolledGetChar(), 0);
  EXPECT_EQ(PolledKeyHit(27), 0);
  EXPECT_FALSE(PolledKeyDown(27));

  // Characters nobody reads stop piling up.
  for (int i = 0; i < 1000; ++i) PostEvent(Make(EVENT_KEYCHAR, 'x'));
  int n = 0;
  while (PolledGetChar() != 0) ++n;
  EXPECT_EQ(n, 256);
}

TEST_F(EventQueueTest, PolledMouse) {
  EnablePolledInput();
  PostEvent(Make(EVENT_MOUSEMOVE, 0, 120, 45));
  EXPECT_EQ(PolledMouseX(), 120);
  EXPECT_EQ(PolledMouseY(), 45);
  PostEvent(Make(EVENT_MOUSEDOWN, 2, 130, 50));
  PostEvent(Make(EVENT_MOUSEDOWN, 1, 130, 50));
  PostEvent(Make(EVENT_MOUSEUP, 1, 131, 51));
  PostEvent(Make(EVENT_MOUSEDOWN, 7, 131, 51));  // not a game button
  EXPECT_EQ(PolledMouseX(), 131);
  EXPECT_TRUE(PolledMouseDown(2));
  EXPECT_FALSE(PolledMouseDown(1));
  EXPECT_EQ(PolledMouseHit(1), 1);
  EXPECT_EQ(PolledMouseHit(1), 0);
  EXPECT_EQ(PolledMouseHit(3), 0);
  EXPECT_EQ(PolledMouseHit(7), 0);
  PolledFlushMouse();
  EXPECT_FALSE(PolledMouseDown(2));
  EXPECT_EQ(PolledMouseHit(2), 0);
}

TEST_F(EventQueueTest, SwitchingPolledInputOnStartsClean) {
  EnablePolledInput();
  PostEvent(Make(EVENT_KEYDOWN, 70));
  PostEvent(Make(EVENT_MOUSEDOWN, 1));
  EnablePolledInput();  // already on: keeps its state
  EXPECT_TRUE(PolledKeyDown(70));
  DisablePolledInput();
  EXPECT_FALSE(PolledInputEnabled());
  PostEvent(Make(EVENT_KEYDOWN, 71));  // off: not recorded
  EnablePolledInput();
  EXPECT_FALSE(PolledKeyDown(70));
  EXPECT_EQ(PolledKeyHit(71), 0);
  EXPECT_EQ(PolledMouseHit(1), 0);
}

// A call of the pacer at a time, and the wait it must give.
struct TPaceStep {
  int now, wait;
};

void ExpectWaits(TFramePacer& pacer, const std::vector<TPaceStep>& steps) {
  int t = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(pacer.WaitBefore(s.now), s.wait) << "at " << s.now << " step " << t;
    ++t;
  }
}

TEST(FramePacer, WaitsForTheNextSixtyHertzBoundary) {
  TFramePacer pacer;
  pacer.Reset(1000, 60);
  // Boundaries at 1000, 1017, 1034, 1050, 1067, 1084, 1100, 1117, 1134, 1150, 1167 ...
  ExpectWaits(pacer, {
      {1000, 0},   // on a boundary: present at once
      {1000, 17},  // the same boundary is not used twice
      {1017, 17},  // presented at 1017, so the next is 1034
      {1040, 10},  // mid-frame: up to 1050
      {1070, 14},  // a slow frame misses 1067 and waits for 1084
      {1084, 16},  // up to 1100
      {1133, 1},   // not quite two boundaries after 1100: waits for 1134
      {1170, 0},   // past 1167, two after 1134: the picture stood still, shown at once
      {1175, 12},  // the grid started again at 1170: the next is 1187
  });
}

TEST(FramePacer, TheFirstPresentAndAClockThatGoesBackStartAFreshGrid) {
  TFramePacer pacer;
  pacer.Reset(5000, 60);
  // The display's first frame is shown at once; its grid starts there.
  EXPECT_EQ(pacer.WaitBefore(5005), 0);
  EXPECT_EQ(pacer.WaitBefore(5010), 12);
  EXPECT_EQ(pacer.WaitBefore(0), 0);
  EXPECT_EQ(pacer.WaitBefore(0), 17);
  EXPECT_EQ(pacer.WaitBefore(17), 17);
}

// A wait at rest that input cut short leaves its boundary booked; every call
// that comes before that boundary (a loop woken over and over by a window
// manager's events, passes that neither present nor wait) takes the same
// one, so the next present never waits more than one frame.
TEST(FramePacer, CallsThatDoNotWaitBookOneFrameAheadAtMost) {
  TFramePacer pacer;
  pacer.Reset(1000, 60);
  EXPECT_EQ(pacer.FrameMs(), 17);
  EXPECT_EQ(pacer.WaitBefore(1000), 0);  // the grid starts at 1000
  for (int call = 0; call < 70; ++call) ASSERT_EQ(pacer.WaitBefore(1005), 12) << "call " << call;
  EXPECT_EQ(pacer.WaitBefore(1010), 7);  // still the boundary at 1017
  EXPECT_EQ(pacer.WaitBefore(1017), 17);  // 1017 was taken: up to 1034
  for (int call = 0; call < 70; ++call) ASSERT_EQ(pacer.WaitBefore(1020), 14) << "call " << call;
}

TEST(FramePacer, AClockThatJumpsNeverMakesAWaitLongerThanAFrame) {
  TFramePacer pacer;
  pacer.Reset(0, 60);
  ExpectWaits(pacer, {
      {5000, 0},   // the first present: a grid from 5000 (5017, 5034, 5050, 5067, 5084 ...)
      {5000, 17},  // presented at 5017
      {5017, 17},  // at 5034
      {5034, 16},  // at 5050
      {5050, 17},  // at 5067
      {5010, 0},   // back by more than a frame, within the grid: a fresh grid from 5010
      {5010, 17},  // then a frame's distance as ever
      {4000, 0},   // back before the grid's start
      {4001, 16},
      {90000, 0},  // far forward: the picture stood still; a fresh grid
      {90003, 14},
  });
}

// Whatever the calls: a present (a call whose wait is slept out) comes a
// frame at least after the one before, and no call waits more than a frame.
TEST(FramePacer, AnyRunOfCallsKeepsPresentsAFrameApartAndWaitsAFrameAtMost) {
  std::mt19937 random(20261217);
  auto upTo = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
  for (int hz : {60, 50, 75, 144}) {
    TFramePacer pacer;
    int now = 1000;
    pacer.Reset(now, hz);
    int lastPresent = -1000000;
    for (int call = 0; call < 20000; ++call) {
      const int wait = pacer.WaitBefore(now);
      ASSERT_GE(wait, 0) << hz << " Hz, call " << call;
      ASSERT_LE(wait, pacer.FrameMs()) << hz << " Hz, call " << call << " at " << now;
      switch (upTo(3)) {
        case 0:  // presented: the wait slept out, then some work
          now += wait;
          ASSERT_GE(now - lastPresent, 1000 / hz) << hz << " Hz, call " << call;
          lastPresent = now;
          now += upTo(25);
          break;
        case 1:  // a wait cut short at once, over and over
          break;
        case 2:  // a wait cut short part of the way
          now += upTo(wait);
          break;
        default:  // a rest
          now += upTo(300);
      }
    }
  }
}

}  // namespace
}  // namespace plat

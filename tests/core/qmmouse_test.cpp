// The click tracker: clicks, double clicks and drags over real milliseconds.
#include <gtest/gtest.h>

#include "core/game.h"
#include "core/keys.h"
#include "core/qmmouse.h"
#include "platform/io/clock.h"

namespace {

class QMMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game = std::make_unique<TQuillmereGame>();
    qmouse = QMMouse{};
    qmouse.DraggingPixels = 2;
    FlushKeys();
    clock.Set(100000);
    qmouse.UpdateMouseClicks();  // the first update subtracts nothing
  }
  void TearDown() override { Game.reset(); }
  TGameLinks links_;
  void Update(int ms = 5) {
    clock.Advance(ms);
    qmouse.UpdateMouseClicks();
  }
  void MoveTo(int x, int y) {
    Game->Mouse.x = x;
    Game->Mouse.y = y;
  }
  // Updates every 5 ms, as the logic ticks do.
  void Wait(int ms) {
    for (; ms > 0; ms -= 5) Update(ms < 5 ? ms : 5);
  }
  // A press at (x, y) seen by the update `gap` ms after the previous press,
  // then the release seen by the next update.
  int Click(int x, int y, int gap) {
    Wait(gap - 10);
    MoveTo(x, y);
    Game->Mouse.b1 = 1;
    Update();
    const int doubleClick = qmouse.DoubleClick();
    Game->Mouse.b1 = 0;
    Update();
    return doubleClick;
  }
  plat::TManualClock clock;
};

TEST_F(QMMouseTest, ASecondPressNearAndSoonIsADoubleClick) {
  struct Case {
    int ms, dx, dy, expected;
  } cases[] = {{400, 20, 0, 1}, {400, 29, 29, 1}, {400, 30, 0, 0}, {400, 0, -30, 0}, {600, 0, 0, 0}};
  for (const auto& c : cases) {
    SetUp();
    Click(200, 200, 10);
    EXPECT_EQ(Click(200 + c.dx, 200 + c.dy, c.ms), c.expected)
        << c.ms << " ms, " << c.dx << "/" << c.dy << " px";
  }
}

TEST_F(QMMouseTest, TheDoubleClickTimeRunsBetweenTheTicksThatSeeThePresses) {
  // Ticks that come late, as on a busy machine: the gap before the tick that
  // sees the first press is not part of the double-click time, the gap before
  // the tick that sees the second is. The window is shorter than 500 ms: a
  // second press 500 ms after the first is a new click. Each row but the
  // last fails when the time since the last tick comes off the window after
  // a press is looked at instead of before.
  struct Case {
    int firstSeenAfter, releaseSeenAfter, secondSeenAfter, expected;
  } cases[] = {{450, 100, 300, 1}, {900, 200, 200, 1}, {5, 300, 300, 0},
               {450, 50, 449, 1},  {5, 5, 495, 0},     {5, 5, 480, 1}};
  for (const auto& c : cases) {
    SetUp();
    MoveTo(200, 200);
    Game->Mouse.b1 = 1;
    Update(c.firstSeenAfter);
    Game->Mouse.b1 = 0;
    Update(c.releaseSeenAfter);
    Game->Mouse.b1 = 1;
    Update(c.secondSeenAfter);
    EXPECT_EQ(qmouse.DoubleClick(), c.expected)
        << c.firstSeenAfter << "/" << c.releaseSeenAfter << "/" << c.secondSeenAfter << " ms";
  }
}

TEST_F(QMMouseTest, AThirdQuickPressReportsAnotherDoubleClick) {
  EXPECT_EQ(Click(100, 100, 10), 0);
  EXPECT_EQ(Click(105, 100, 100), 1);
  EXPECT_EQ(Click(110, 100, 100), 1);
  EXPECT_EQ(Click(110, 100, 600), 0);
}

TEST_F(QMMouseTest, ADragStartsOnlyPastTheThreshold) {
  MoveTo(100, 100);
  Game->Mouse.b1 = 1;
  Update();
  EXPECT_EQ(qmouse.LeftClick(), 1);
  EXPECT_EQ(qmouse.Drag(), 0);  // armed at the press point
  MoveTo(101, 101);
  Update();
  EXPECT_EQ(qmouse.LeftClick(), 2);
  EXPECT_EQ(qmouse.Drag(), 0);  // 2 pixels: not yet
  MoveTo(102, 101);
  Update();
  EXPECT_EQ(qmouse.Drag(), 1);  // 3 pixels
  MoveTo(100, 100);
  Update();
  EXPECT_EQ(qmouse.Drag(), 1);  // back at the start: still dragging
  Game->Mouse.b1 = 0;
  Update();
  EXPECT_EQ(qmouse.LeftClick(), 0);
  EXPECT_EQ(qmouse.Drag(), 0);
}

TEST_F(QMMouseTest, ControlWithTheLeftButtonCountsAsRight) {
  KeyStates[162] = 1;
  Game->Mouse.b1 = 1;
  Update();
  EXPECT_EQ(qmouse.RightClick(), 1);
  EXPECT_EQ(qmouse.LeftClick(), 0);
  Update();
  EXPECT_EQ(qmouse.RightClick(), 2);
  KeyStates[162] = 0;  // releasing Control while holding: a new left press
  Update();
  EXPECT_EQ(qmouse.LeftClick(), 1);
  EXPECT_EQ(qmouse.RightClick(), 0);
}

}  // namespace

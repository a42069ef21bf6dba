/*
 * Advances a degree counter once per tick and reads the sine of it as ratio, then checks the small
 * shadow type that feeds draw and text state. Manage moves the counter and wraps or stops it at
 * the range end, while SetCounter places it directly. The shadow cases write to global state and
 * put it back.
 */
#include <gtest/gtest.h>

#include "common/textshadow.h"
#include "graphics/shadow.h"
#include "graphics/sinecounter.h"
#include "platform/gfx/draw.h"
#include "tickfixture.h"

namespace {

using SineCounter = TickTest;

TEST_F(SineCounter, DefaultCounterTurnsOnceIn360Ticks) {
  TSineCounter s;
  Ticks(90, [&] { s.Manage(); });
  EXPECT_FLOAT_EQ(s.Counter, 90.0f);
  EXPECT_FLOAT_EQ(s.ratio, 1.0f);
  Ticks(270, [&] { s.Manage(); });
  EXPECT_NEAR(s.Counter, 0.0f, 1e-4);
}

// 359.5 + 1 leaves the range and loses 360, giving 0.5; going down, 0 - 1 comes back in as 359.
TEST_F(SineCounter, WrapsWithinTheRangeBothWays) {
  TSineCounter up;
  up.SetCounter(359.5f);
  up.Manage();
  EXPECT_FLOAT_EQ(up.Counter, 0.5f);

  auto down = TSineCounter::Create(0, 360, -1, 0);
  down->Manage();
  EXPECT_FLOAT_EQ(down->Counter, 359.0f);
}

// The second step would reach 100 but is held at the end, 90, where the sine is 1. That tick still
// returns 1; the counter is off from then on.
TEST_F(SineCounter, RunOnceStopsAtTheEndAndStaysOff) {
  auto s = TSineCounter::Create(0, 90, 50, 1);
  EXPECT_EQ(s->Manage(), 1);
  EXPECT_FLOAT_EQ(s->Counter, 50.0f);
  EXPECT_EQ(s->Manage(), 1);
  EXPECT_FLOAT_EQ(s->Counter, 90.0f);
  EXPECT_EQ(s->Active, 0);
  EXPECT_EQ(s->Manage(), 0);
  EXPECT_FLOAT_EQ(s->ratio, 1.0f);
  // Init does not switch it back on.
  s->Init(0, 90, 50, 1);
  EXPECT_EQ(s->Active, 0);
  EXPECT_EQ(s->Manage(), 0);
}

// The sine of 450 degrees equals that of 90, so ratio is right even out of range. The next tick
// makes 451 and wraps it to 91.
TEST_F(SineCounter, SetCounterIsNotWrappedUntilTheNextTick) {
  TSineCounter s;
  s.SetCounter(450);
  EXPECT_FLOAT_EQ(s.Counter, 450.0f);
  EXPECT_FLOAT_EQ(s.ratio, 1.0f);
  s.Manage();
  EXPECT_FLOAT_EQ(s.Counter, 91.0f);
}

TEST(Shadow, AppliesBlackAtItsAlphaAndRestoresWhite) {
  plat::ResetDrawState();
  auto shadow = TShadow::Create(3, 3, 0.4f);
  shadow->Apply();
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 0);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.4f);
  shadow->Restore();
  plat::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 1.0f);
}

TEST(Shadow, CopiesAndHandsItsValuesToText) {
  TShadow a, b;
  EXPECT_FLOAT_EQ(a.X, 1.0f);
  EXPECT_FLOAT_EQ(a.Alpha, 0.5f);
  b.Init(2, 4, 0.25f);
  a.Copy(b);
  a.ApplyToText();
  EXPECT_FLOAT_EQ(ccShadowTextDepthX, 2.0f);
  EXPECT_FLOAT_EQ(ccShadowTextDepthY, 4.0f);
  EXPECT_FLOAT_EQ(ccShadowTextAlpha, 0.25f);
  // The text shadow values are global, so they are set again for later tests.
  ccShadowTextSet(1, 1, 0.5f);
}

}  // namespace

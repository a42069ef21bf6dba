/*
 * Steps a point along a cubic curve tick by tick and compares it with values worked out from the
 * four control points. MovePoint advances the curve's own t and returns a point, while GetPoint
 * evaluates a given parameter, so one checks the other. Finishing, wrapping, backward travel,
 * constant screen speed, the saved record and the test drawing follow in turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/bezier.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/recorder.h"
#include "platform/io/stream.h"
#include "tests/support/fake_hosts.h"
#include "tickfixture.h"

namespace {

using Bezier = TickTest;

// Both control points lie at y 300 between ends at y 100, so halfway x is (100 + 3*100 + 3*500 +
// 500) / 8 = 300 and y is 250.
TBezier Arch(float speed, int speedCorr = 0, int goBackward = 0, int reset = 0) {
  TBezier b;
  b.Init(100, 100, 100, 300, 500, 300, 500, 100, speed, speedCorr, goBackward, reset);
  return b;
}

TEST_F(Bezier, FollowsTheCurveAndEndsOnTheFiftyFirstTick) {
  TBezier b = Arch(0.02f);
  EXPECT_FLOAT_EQ(b.t, 0.0f);
  EXPECT_FLOAT_EQ(b.x, 100.0f);
  EXPECT_FLOAT_EQ(b.currSpeed, 0.02f);
  float px, py, ex, ey;
  b.MovePoint(px, py);
  b.GetPoint(0.02f, ex, ey);
  EXPECT_FLOAT_EQ(px, ex);
  EXPECT_FLOAT_EQ(py, ey);
  // A parameter inside 0..1 leaves t alone; were 0.5 stored here, the loop below would finish long
  // before tick 51.
  b.GetPoint(0.5f, ex, ey);
  EXPECT_FLOAT_EQ(ex, 300.0f);
  EXPECT_FLOAT_EQ(ey, 250.0f);

  int finishedOn = 0;
  for (int tick = 2; tick <= 60 && !finishedOn; ++tick) {
    b.MovePoint(px, py);
    if (b.IsFinished()) finishedOn = tick;
  }
  // Nominally 50 steps of 0.02 and 25 of 0.04 both reach 1.0, yet the slow one needs a tick more,
  // so these counts rest on the rounding of the summed floats.
  EXPECT_EQ(finishedOn, 51);
  EXPECT_EQ(b.t, 1.0f);
  EXPECT_LT(py, 100.0f);  // a little beyond the end, along the curve

  TBezier fast = Arch(0.04f);
  int fastOn = 0;
  for (int tick = 1; tick <= 30 && !fastOn; ++tick) {
    fast.MovePoint(px, py);
    if (fast.IsFinished()) fastOn = tick;
  }
  EXPECT_EQ(fastOn, 25);
}

TEST_F(Bezier, WrappingBackwardAndOutsideTheRange) {
  TBezier wrap = Arch(0.5f, 0, 0, 1);
  float px, py;
  wrap.MovePoint(px, py);
  // Lands on exactly 1.0, which must not wrap yet; otherwise the third step would leave t at 0.5
  // instead of 0.
  wrap.MovePoint(px, py);
  wrap.MovePoint(px, py);  // 1.5: wraps
  EXPECT_FLOAT_EQ(wrap.t, 0.0f);

  TBezier back = Arch(0.25f, 0, 1, 0);
  back.t = 1;
  // Six steps of 0.25 from 1 would reach -0.5, but t stops at 0 and the path does not count as
  // finished there.
  for (int i = 0; i < 6; ++i) {
    back.MovePoint(px, py);
    EXPECT_EQ(back.IsFinished(), 0);
  }
  EXPECT_FLOAT_EQ(back.t, 0.0f);

  TBezier b = Arch(0.02f);
  float ex, ey;
  b.GetPoint(1.5f, px, py);
  EXPECT_FLOAT_EQ(b.t, 1.0f);
  // With s = 1.5 the y terms are -12.5 + 337.5 - 1012.5 + 337.5 = -350, although the stored t is
  // held at 1.
  EXPECT_FLOAT_EQ(py, -350.0f);  // the curve continued to s = 1.5
  b.GetPoint(-0.5f, ex, ey);
  EXPECT_FLOAT_EQ(b.t, 0.0f);
  TBezier r = Arch(0.02f, 0, 0, 1);
  r.GetPoint(-0.5f, ex, ey);
  EXPECT_FLOAT_EQ(r.t, 1.0f);
}

TEST_F(Bezier, ConstantSpeedKeepsAScreenSpeed) {
  TBezier b = Arch(5.0f, 1);
  float px, py;
  b.MovePoint(px, py);  // the first step only computes the step
  EXPECT_FLOAT_EQ(px, 100.0f);
  EXPECT_FLOAT_EQ(py, 100.0f);
  float lastX = px, lastY = py;
  for (int i = 0; i < 20; ++i) {
    b.MovePoint(px, py);
    EXPECT_NEAR(std::hypot(px - lastX, py - lastY), 5.0, 0.6) << i;
    lastX = px;
    lastY = py;
  }
}

// A control point lying on its end point makes the curve's derivative zero there, so a step found
// by dividing by it would be infinite. The 1000 tick limit turns a path that never ends into a
// failure, not a hang.
TEST_F(Bezier, ConstantSpeedWhereTheCurveStandsStillStaysFinite) {
  struct Case {
    int ax, ay, bx, by, cx, cy, dx, dy;
  };
  for (Case c : {Case{100, 100, 100, 100, 300, 300, 400, 100},  // first control point on the start
                 Case{100, 100, 300, 300, 400, 100, 400, 100},  // second control point on the end
                 Case{200, 200, 200, 200, 200, 200, 200, 200}}) {  // a curve of no length
    TBezier b;
    b.Init(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy, 4.0f, 1, 0, 0);
    float px = 0, py = 0;
    int tick = 0;
    for (; tick < 1000 && !b.IsFinished(); ++tick) {
      b.MovePoint(px, py);
      ASSERT_TRUE(std::isfinite(b.t) && std::isfinite(b.currSpeed) && std::isfinite(px) && std::isfinite(py));
    }
    EXPECT_LT(tick, 1000) << c.ax << "," << c.bx;  // the path still ends
  }
}

TEST_F(Bezier, RecordRoundTripsInSixtyFourBytes) {
  TBezier b = Arch(3.0f, 1, 1, 0);
  float px, py;
  b.t = 0.7f;
  for (int i = 0; i < 3; ++i) b.MovePoint(px, py);
  auto out = plat::CreateGrowingStream();
  b.Save(*out);
  // Thirteen 4-byte floats take 52 bytes, which leaves 12 for the three flags.
  ASSERT_EQ(out->Bytes().size(), 64u);
  plat::TMemoryStream in(out->Bytes());
  TBezier c;
  c.Load(in);
  for (auto f : {&TBezier::ax, &TBezier::ay, &TBezier::bx, &TBezier::by, &TBezier::cx, &TBezier::cy, &TBezier::dx,
                 &TBezier::dy, &TBezier::t, &TBezier::x, &TBezier::y, &TBezier::baseSpeed, &TBezier::currSpeed})
    EXPECT_EQ(c.*f, b.*f);
  EXPECT_EQ(c.speedCorr, 1);
  EXPECT_EQ(c.goBackward, 1);
  EXPECT_EQ(c.reset, 0);
  // A cut record raises the stream's read error.
  std::vector<uint8_t> cut(out->Bytes().begin(), out->Bytes().begin() + 60);
  plat::TMemoryStream shortIn(cut);
  EXPECT_THROW(c.Load(shortIn), TStreamReadError);
}

TEST_F(Bezier, DrawCurveAndTestCurve) {
  plat::TDrawRecorder rec;
  plat::SetDrawRecorder(&rec);
  TBezier b = Arch(0.02f);
  {
    testsupport::TFakeGraphics dragging;
    dragging.MouseValue = {250, 50, 1, 0};
    b.t = 0.3f;
    b.TestCurve(10, 20, 700, 500);
  }
  // The recorder is a local object, so it is detached before it goes out of scope.
  plat::SetDrawRecorder(nullptr);
  EXPECT_FLOAT_EQ(b.bx, 250.0f);
  EXPECT_FLOAT_EQ(b.cx, 500.0f);  // the right button is not held
  EXPECT_FLOAT_EQ(b.ax, 10.0f);
  EXPECT_FLOAT_EQ(b.t, 0.3f);
  EXPECT_EQ(rec.Count(plat::TDrawOp::Rect), 101u);
  EXPECT_EQ(rec.Count(plat::TDrawOp::Line), 103u);
  EXPECT_FLOAT_EQ(rec.Records[0].X, 10.0f);
  // A line record keeps its end x in W; as a width, 10 to 250 would give 240.
  EXPECT_FLOAT_EQ(rec.Records[0].W, 250.0f);  // the first handle ends on the control point
}

}  // namespace

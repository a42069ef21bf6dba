/*
 * Moves a point along a cubic curve by stepping t and evaluating both axes at the new value.
 * MovePoint drives the tick: it advances t, lets GetPoint place the point and treat the ends, then
 * with speedCorr works out the step for the following tick. Init has to set the curve before
 * movement means anything.
 */
#include "graphics/bezier.h"

#include <cmath>

#include "common/gamelink.h"
#include "graphics/graphicshost.h"
#include "platform/gfx/draw.h"
#include "platform/io/stream.h"

namespace {
double CurveAt(double a, double b, double c, double d, double s) {
  // The four weights sum to 1, so s 0 gives a and s 1 gives d; at s 0.5 the values 0, 0, 100, 100
  // give 50. Values of s beyond the ends extrapolate.
  const double u = 1.0 - s;
  return a * u * u * u + 3.0 * b * u * u * s + 3.0 * c * u * s * s + d * s * s * s;
}
// The derivative of CurveAt by s, in pixels per unit of t for one axis.
double SlopeAt(double a, double b, double c, double d, double s) {
  const double u = 1.0 - s;
  return -3.0 * a * u * u + 3.0 * b * u * (u - 2.0 * s) + 3.0 * c * s * (2.0 * u - s) + 3.0 * d * s * s;
}
}  // namespace

int TBezier::Save(TStream& stream) const {
  // Load reads in this same order without tags, so a change to one list must be made in both or
  // every later value shifts.
  for (float v : {ax, ay, bx, by, cx, cy, dx, dy, t, x, y, baseSpeed, currSpeed}) stream.WriteFloat(v);
  stream.WriteInt(speedCorr);
  stream.WriteInt(goBackward);
  stream.WriteInt(reset);
  return 0;
}

int TBezier::Load(TStream& stream) {
  for (float* v : {&ax, &ay, &bx, &by, &cx, &cy, &dx, &dy, &t, &x, &y, &baseSpeed, &currSpeed})
    *v = stream.ReadFloat();
  speedCorr = stream.ReadInt();
  goBackward = stream.ReadInt();
  reset = stream.ReadInt();
  return 0;
}

int TBezier::Init(int ax_, int ay_, int bx_, int by_, int cx_, int cy_, int dx_, int dy_, float speed,
                  int speedCorr_, int goBackward_, int reset_) {
  ax = static_cast<float>(ax_);
  ay = static_cast<float>(ay_);
  bx = static_cast<float>(bx_);
  by = static_cast<float>(by_);
  cx = static_cast<float>(cx_);
  cy = static_cast<float>(cy_);
  dx = static_cast<float>(dx_);
  dy = static_cast<float>(dy_);
  baseSpeed = speed;
  speedCorr = speedCorr_;
  goBackward = goBackward_;
  reset = reset_;
  // With speedCorr the old currSpeed stays: a new object has 0, so its first MovePoint remains at
  // the start point and only computes the real step.
  if (speedCorr == 0) currSpeed = baseSpeed;
  x = ax;
  y = ay;
  t = 0;
  return 0;
}

int TBezier::GetPoint(float s, float& outX, float& outY) {
  outX = static_cast<float>(CurveAt(ax, bx, cx, dx, s));
  outY = static_cast<float>(CurveAt(ay, by, cy, dy, s));
  // Only t is moved to an end. The point returned still belongs to s, so for one tick it can lie
  // slightly beyond the curve's end.
  if (s > 1.0f)
    t = reset == 1 ? 0.0f : 1.0f;
  else if (s < 0.0f)
    t = reset == 1 ? 1.0f : 0.0f;
  return 0;
}

float TBezier::ConstantSpeedStep(float s) const {
  const double sx = SlopeAt(ax, bx, cx, dx, s);
  const double sy = SlopeAt(ay, by, cy, dy, s);
  const double slope = std::sqrt(sx * sx + sy * sy);
  // Speed 5 where the curve covers 500 pixels per unit of t gives a step of 0.01.
  const double step = baseSpeed / slope;
  if (slope > 1e-3 && std::isfinite(step)) return static_cast<float>(step);
  // Where the curve stands still (a control point on its end point) the
  // speed there says nothing: take the average step over the whole curve
  // instead, so the path moves on and no infinity reaches t.
  double length = 0, px = ax, py = ay;
  // Approximates the length by 32 straight chords between evenly spaced values of t.
  for (int i = 1; i <= 32; ++i) {
    const double q = i / 32.0;
    const double nx = CurveAt(ax, bx, cx, dx, q), ny = CurveAt(ay, by, cy, dy, q);
    length += std::hypot(nx - px, ny - py);
    px = nx;
    py = ny;
  }
  if (length > 1e-6 && std::isfinite(baseSpeed / length)) return static_cast<float>(baseSpeed / length);
  // A curve of no length at all is crossed in one tick.
  return baseSpeed > 0 ? 1.0f : 0.0f;
}

int TBezier::MovePoint(float& outX, float& outY) {
  if (goBackward == 1)
    t -= currSpeed * Delta;
  else
    t += currSpeed * Delta;
  // Keeps the value from before GetPoint may wrap t, so the next step is measured at the point
  // just placed.
  const float s = t;
  GetPoint(s, x, y);
  if (speedCorr == 1) currSpeed = ConstantSpeedStep(s);
  outX = x;
  outY = y;
  return 0;
}

int TBezier::Logic(float& outX, float& outY) { return MovePoint(outX, outY); }

// With reset 1, a forward step past 1 has already put t back to 0, so this gives 1 only if t lands
// exactly on 1 or a backward wrap set it there.
int TBezier::IsFinished() const { return t >= 1.0f ? 1 : 0; }

int TBezier::GetCurrentPoint(float& outX, float& outY) { return GetPoint(t, outX, outY); }

int TBezier::DrawCurve() {
  plat::DrawLine(ax, ay, bx, by);
  plat::DrawLine(cx, cy, dx, dy);
  float lastX = ax, lastY = ay;
  // Adding 0.01 in floats drifts, so the last sample lies near d but not necessarily on it.
  for (float s = 0.0f; s <= 1.0f; s += 0.01f) {
    float px = 0, py = 0;
    // Sampling must not disturb t, which GetPoint moves only outside 0..1.
    GetPoint(s, px, py);
    plat::DrawRect(px - 1, py - 1, 3, 3);
    plat::DrawLine(lastX, lastY, px, py);
    lastX = px;
    lastY = py;
  }
  return 0;
}

int TBezier::TestCurve(int x1, int y1, int x2, int y2) {
  ax = static_cast<float>(x1);
  ay = static_cast<float>(y1);
  dx = static_cast<float>(x2);
  dy = static_cast<float>(y2);
  const auto mouse = GraphicsHost().Mouse();
  // A control point whose button is up keeps its place, so the two can be shaped in turn.
  if (mouse.b1 > 0) {
    bx = static_cast<float>(mouse.x);
    by = static_cast<float>(mouse.y);
  }
  if (mouse.b2 > 0) {
    cx = static_cast<float>(mouse.x);
    cy = static_cast<float>(mouse.y);
  }
  return DrawCurve();
}

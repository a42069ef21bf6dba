/*
 * Does the number work for curves, hit tests, distances, random picks, note pitches and angles.
 * The functions keep no changing state of their own, but ccFastRand draws from the platform
 * generator that ccFastRandSeed seeds, and ccSecondsToGameUnits depends on the game link's tick
 * rate. Integer tests widen their values before multiplying or adding, and floats that may exceed
 * an integer pass through SaturateToInt32.
 */
#include "common/geometry.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "common/gamelink.h"
#include "platform/io/random.h"

namespace {

double SinDeg(double a) { return std::sin(a * std::numbers::pi / 180.0); }

// Converting a NaN or an out-of-range double to an integer is undefined, so NaN becomes 0 and the
// rest stops at the nearest limit.
int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

// The two end points come first in the argument list, then the two control points. A t of 0 gives
// the start and 1 the end; at 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8 in curve order.
void ccBezier(float x0, float y0, float x3, float y3, float x1, float y1, float x2, float y2, float t,
              float& x, float& y) {
  const float u = 1.0f - t;
  const double U = u, T = t;
  x = static_cast<float>(x0 * U * U * U + 3.0 * x1 * U * U * T + 3.0 * x2 * U * T * T + x3 * T * T * T);
  y = static_cast<float>(y0 * U * U * U + 3.0 * y1 * U * U * T + 3.0 * y2 * U * T * T + y3 * T * T * T);
}

float ccCalcMSPerFrame(int32_t rate) { return 1000.0f / static_cast<float>(rate); }

// A radius of 5 at y 3 gives 4. A y beyond the radius makes the root negative and the result NaN.
float ccCircleHalfWidthAtY(float r, float y) { return std::sqrt(r * r - y * y); }

int32_t ccCircleLineIntersect(const TCircle& circle, const TLine& line) {
  const TVector c{circle.x, circle.y};
  const TVector s{line.sx, line.sy};
  const TVector d = line.GetVector();
  // k is the fraction along the line at which it comes closest to the centre, clamped below to
  // stay between the ends. A line of no length gives 0 / 0, and the NaN test then uses its start
  // point.
  double k = TVector::CreateFromVectorsSubtracted(s, c).DotProduct(d) / d.DotProduct(d);
  if (std::isnan(k) || k < 0) k = 0;
  if (k > 1) k = 1;
  TVector p = s;
  p.AddVector(TVector::CreateFromVectorScaled(d, k));
  const TVector cp = TVector::CreateFromVectorsSubtracted(p, c);
  const double r = circle.r;
  // Compares squares to avoid a root. Touching counts as a hit here, while ccCircleLineIntersect2
  // needs the distance to be less than the radius.
  return cp.DotProduct(cp) <= r * r ? 1 : 0;
}

int32_t ccCircleLineIntersect2(double x1, double y1, double x2, double y2, double cx, double cy, double r) {
  const double dx = x2 - x1, dy = y2 - y1;
  double k = ((cx - x1) * dx + (cy - y1) * dy) / (dx * dx + dy * dy);
  // Written as a negation so that the NaN of a zero-length line also ends up at 0.
  if (!(k >= 0)) k = 0;
  if (k > 1) k = 1;
  const double px = x1 * (1 - k) + x2 * k;
  const double py = y1 * (1 - k) + y2 * k;
  return ccPointToPointDist(cx, cy, px, py) < r ? 1 : 0;
}

int32_t ccFastRand(int32_t lo, int32_t hi) {
  // An empty range (hi below lo) would divide by zero: it gives lo.
  const int64_t span = static_cast<int64_t>(hi) - lo + 1;
  if (span <= 0) return lo;
  return static_cast<int32_t>(lo + plat::CRand() % span);
}

void ccFastRandSeed(int32_t seed) { plat::CSrand(static_cast<unsigned>(seed)); }

int32_t ccGenericPointInQuad(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  // Wide products: far-off coordinates must not overflow.
  using Wide = __int128;
  const Wide xs[5] = {x1, x2, x3, x4, x1};
  const Wide ys[5] = {y1, y2, y3, y4, y1};
  for (int k = 0; k < 4; ++k) {
    // The point must lie strictly on the same side of all four edges, so a point on an edge is
    // outside. The corners must run like (0,0), (10,0), (10,10), (0,10), where (5,5) gives 50 for
    // each edge; in the reverse order inside points fail.
    const Wide cross = (py - ys[k]) * (xs[k + 1] - xs[k]) - (px - xs[k]) * (ys[k + 1] - ys[k]);
    if (cross <= 0) return 0;
  }
  return 1;
}

// Twelve steps double the value: 0 gives 1.0, 12 gives 2.0 and -12 gives 0.5.
float ccGetMusicalNote(int32_t n) { return static_cast<float>(std::pow(2.0, n / 12.0)); }

float ccGetMusicalNoteInScaleC(int32_t n) {
  static const int32_t thresholds[] = {1, 2, 4, 5, 6, 8, 9, 11, 12, 13};
  int64_t e = n;
  for (int32_t t : thresholds)
    if (n >= t) ++e;
  return static_cast<float>(std::pow(2.0, static_cast<double>(e) / 12.0));
}

double ccPointToPointDist(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

float ccRatioToSine180(float ratio) {
  // Eases in and out along the rising half of a sine: 0 gives 0, 0.25 about 0.146, 0.5 gives 0.5
  // and 1 gives 1.
  return static_cast<float>(0.5 + SinDeg((ratio - 0.5) * 2.0 * 90.0) / 2.0);
}

int32_t ccRectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                       int32_t h2) {
  const int64_t X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
  // Rectangles that only share an edge do not overlap: x 0 with width 10 ends at 10, where a
  // neighbour at 10 starts.
  if (X1 >= X2 + w2 || X1 + w1 <= X2) return 0;
  if (Y1 >= Y2 + h2 || Y1 + h1 <= Y2) return 0;
  return 1;
}

int32_t ccSecondsToGameUnits(int32_t seconds) {
  const double ms = static_cast<double>(seconds) * 1000.0;
  // At the default 5 ms a tick, 2 seconds are 2000 ms and so 400 units.
  return SaturateToInt32(CalcAnimLength(static_cast<float>(ms)));
}

TVector ccVectorAdd(const TVector& a, const TVector& b) {
  TVector v;
  v.CopyFrom(a);
  v.AddVector(b);
  return v;
}

TVector ccVectorMultiply(const TVector& v, float s) {
  TVector r;
  r.CopyFrom(v);
  r.Multiply(s);
  return r;
}

TVector ccVectorSubtract(const TVector& a, const TVector& b) {
  TVector v;
  v.CopyFrom(a);
  v.SubtractVector(b);
  return v;
}

float qmGetDistance(float x1, float y1, float x2, float y2) {
  // Each difference is cut to a whole number first, so offsets of 3.9 and 4.9 count as 3 and 4 and
  // give exactly 5.
  const double dx = SaturateToInt32(std::fabs(x1 - x2));
  const double dy = SaturateToInt32(std::fabs(y1 - y2));
  const double s = std::trunc(std::pow(dx, 2) + std::pow(dy, 2));
  return static_cast<float>(std::sqrt(s));
}

int32_t qmIsInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3) {
  const float A = x2 * y3 - x3 * y2;
  const float B = x3 * y1 - x1 * y3;
  const float C = x1 * y2 - x2 * y1;
  const float sum = A + B + C;
  // sum is twice the signed area, and its sign makes the tests work for either corner order. A
  // flat triangle gives 0, so no point is inside it; points on an edge are outside too.
  const float s = sum > 0 ? 1.0f : (sum < 0 ? -1.0f : 0.0f);
  const float D = x1 * py - y1 * px;
  const float E = x2 * py - y2 * px;
  const float F = x3 * py - y3 * px;
  if (!(s * (A - E + F) > 0)) return 0;
  if (!(s * (B - F + D) > 0)) return 0;
  if (!(s * (C - D + E) > 0)) return 0;
  return 1;
}

float qmWrapAngle(float angle) {
  // An infinite angle would never leave the loops below.
  if (!std::isfinite(angle)) return angle;
  // Turn by turn, as the game always wrapped; beyond a few thousand turns a
  // float no longer moves by 360, so the remainder is taken directly.
  if (std::fabs(angle) > 1.0e6f) {
    float r = std::fmod(angle, 360.0f);
    // A whole number of turns leaves a remainder of 0, but the loops would stop at 360 or -360, so
    // the remainder is moved there to match. The sign is kept: 725 gives 5 and -725 gives -5.
    if (angle > 0 && r <= 0) r += 360.0f;
    if (angle < 0 && r >= 0) r -= 360.0f;
    return r;
  }
  while (angle > 360.0f) angle -= 360.0f;
  while (angle < -360.0f) angle += 360.0f;
  return angle;
}

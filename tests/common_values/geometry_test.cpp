/*
 * Covers small pieces of maths and the plain value types used for drawing and collisions. Many
 * cases sit exactly on a limit, such as a tangent line, a touching edge or a full turn, because
 * whether the limit counts differs between functions and callers depend on it. Others use INT_MIN,
 * INT_MAX, infinity or zero-length input, to make sure that intermediate results do not overflow
 * and loops end. The value type tests show which derived fields are refreshed automatically and
 * which are shared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "common/color.h"
#include "common/gamelink.h"
#include "common/geometry.h"
#include "common/osrecords.h"
#include "common/points.h"
#include "common/shapes.h"
#include "tests/support/fake_hosts.h"

namespace {

TEST(Geometry, BezierEndsAndMiddle) {
  float x = -1, y = -1;
  ccBezier(0, 0, 100, 0, 50, 100, 50, 100, 0.5f, x, y);
  // The two end points come first, then the two control points. At one half the weights are 1/8,
  // 3/8, 3/8 and 1/8, so x = 18.75 + 18.75 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(y, 75);
  ccBezier(3, 4, 100, 7, 50, 100, 50, 100, 0, x, y);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 4);
  ccBezier(3, 4, 100, 7, 50, 100, 50, 100, 1, x, y);
  EXPECT_FLOAT_EQ(x, 100);
  EXPECT_FLOAT_EQ(y, 7);
}

TEST(Geometry, CircleAgainstSegmentTangentCountsOnlyForTheObjectForm) {
  auto circle = TCircle::Create(50, 0, 10, nullptr);
  const TLine line = TLine::Create(0, 10, 100, 10);
  // The line runs at a distance of exactly 10 from a circle of radius 10. This form needs the
  // distance to be smaller than the radius; the object form also accepts equality.
  EXPECT_EQ(ccCircleLineIntersect2(0, 10, 100, 10, 50, 0, 10), 0);
  EXPECT_EQ(ccCircleLineIntersect(*circle, line), 1);
  circle->r = 10.5f;
  EXPECT_EQ(ccCircleLineIntersect2(0, 10, 100, 10, 50, 0, 10.5), 1);
  EXPECT_EQ(ccCircleLineIntersect(*circle, line), 1);
  circle->r = 9;
  EXPECT_EQ(ccCircleLineIntersect(*circle, line), 0);
  // A segment of zero length tests its start point instead of dividing by zero.
  EXPECT_EQ(ccCircleLineIntersect(*circle, TLine::Create(50, 5, 50, 5)), 1);
  EXPECT_EQ(ccCircleLineIntersect2(50, 50, 50, 50, 50, 0, 10), 0);
  // Beyond the segment's end the end point is the nearest.
  EXPECT_EQ(ccCircleLineIntersect2(0, 0, 10, 0, 25, 0, 10), 0);
}

TEST(Geometry, TriangleAndQuadContainment) {
  EXPECT_EQ(qmIsInTriangle(1, 1, 0, 0, 4, 0, 0, 4), 1);
  // Either winding is accepted for a triangle, but points on an edge or corner are outside.
  EXPECT_EQ(qmIsInTriangle(1, 1, 0, 4, 4, 0, 0, 0), 1);  // other winding
  EXPECT_EQ(qmIsInTriangle(2, 2, 0, 0, 4, 0, 0, 4), 0);  // on the edge
  EXPECT_EQ(qmIsInTriangle(2, 2, 0, 4, 4, 0, 0, 0), 0);
  EXPECT_EQ(qmIsInTriangle(0, 0, 0, 0, 4, 0, 0, 4), 0);  // corner
  EXPECT_EQ(qmIsInTriangle(1, 1, 0, 0, 2, 2, 4, 4), 0);  // no area

  EXPECT_EQ(ccGenericPointInQuad(5, 5, 0, 0, 10, 0, 10, 10, 0, 10), 1);
  // Unlike the triangle test, this one accepts a single corner order; the same square listed the
  // other way round contains nothing.
  EXPECT_EQ(ccGenericPointInQuad(5, 5, 0, 10, 10, 10, 10, 0, 0, 0), 0);
  EXPECT_EQ(ccGenericPointInQuad(0, 5, 0, 0, 10, 0, 10, 10, 0, 10), 0);
  // Far-off corners must not overflow the cross products.
  EXPECT_EQ(ccGenericPointInQuad(0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX), 1);
}

TEST(Geometry, RectanglesOverlapOnlyWithArea) {
  // Arguments are x, y, width and height. The first rectangle ends at 10 where the second begins,
  // and a shared edge is no overlap.
  EXPECT_EQ(ccRectsOverlap(0, 0, 10, 10, 10, 0, 10, 10), 0);
  EXPECT_EQ(ccRectsOverlap(0, 0, 10, 10, 0, 10, 10, 10), 0);
  EXPECT_EQ(ccRectsOverlap(0, 0, 10, 10, 9, 9, 10, 10), 1);
  // Left plus width passes INT_MAX; a wrapped sum would give a wrong right edge.
  EXPECT_EQ(ccRectsOverlap(INT_MAX, 0, INT_MAX, 10, 0, 0, 10, 10), 0);
}

TEST(Geometry, WrapAngleKeepsSign) {
  // A full turn of 360 is kept and not reduced to 0, so 720 gives 360 while 725 gives 5. Negative
  // angles mirror this.
  for (auto [in, out] : {std::pair{720.f, 360.f}, {725.f, 5.f}, {-725.f, -5.f}, {359.f, 359.f}, {360.f, 360.f},
                         {-360.f, -360.f}, {370.f, 10.f}, {-370.f, -10.f}, {-10.f, -10.f}})
    EXPECT_FLOAT_EQ(qmWrapAngle(in), out) << in;
  // Angles no float step of 360 can move still come back, within one turn.
  const float big = qmWrapAngle(1e30f);
  EXPECT_TRUE(big > 0 && big <= 360) << big;
  EXPECT_TRUE(std::isinf(qmWrapAngle(INFINITY)));
  EXPECT_TRUE(std::isnan(qmWrapAngle(NAN)));
}

TEST(Geometry, DistancesNotesEasingAndTiming) {
  EXPECT_FLOAT_EQ(qmGetDistance(0, 0, 3, 4), 5);
  // Coordinates are cut to whole numbers before the distance is taken: (0.5, 0.5) and (3.9, 4.9)
  // become (0, 0) and (3, 4), hence 5.
  EXPECT_FLOAT_EQ(qmGetDistance(0.5f, 0.5f, 3.9f, 4.9f), 5);
  EXPECT_FLOAT_EQ(qmGetDistance(0, 0, 2.9f, 3.9f), std::sqrt(13.0f));
  EXPECT_DOUBLE_EQ(ccPointToPointDist(0, 0, 3, 4), 5);
  EXPECT_FLOAT_EQ(ccCircleHalfWidthAtY(5, 3), 4);
  // The height lies outside the circle, so the root is of 1 - 4 = -3 and the result is NaN.
  EXPECT_TRUE(std::isnan(ccCircleHalfWidthAtY(1, 2)));

  // The result is a frequency factor of 2^(n/12): twelve semitones double it, and minus twelve
  // halve it.
  EXPECT_FLOAT_EQ(ccGetMusicalNote(12), 2.0f);
  EXPECT_FLOAT_EQ(ccGetMusicalNote(-12), 0.5f);
  EXPECT_NEAR(ccGetMusicalNote(7), 1.4983f, 1e-4);
  // Two octaves of the major scale, where step 4 is 7 semitones and step 14 is 24. Below 0 the
  // number is taken as plain semitones, and 15 must equal 25 semitones.
  const float scale[] = {1.0f, 1.1225f, 1.2599f, 1.3348f, 1.4983f, 1.6818f, 1.8877f, 2.0f,
                         2.2449f, 2.5198f, 2.6697f, 2.9966f, 3.3636f, 3.7755f, 4.0f};
  for (int n = 0; n <= 14; ++n) EXPECT_NEAR(ccGetMusicalNoteInScaleC(n), scale[n], 1e-4) << n;
  EXPECT_FLOAT_EQ(ccGetMusicalNoteInScaleC(-1), ccGetMusicalNote(-1));
  EXPECT_FLOAT_EQ(ccGetMusicalNoteInScaleC(15), ccGetMusicalNote(25));

  // Follows (1 - cos(180 * t)) / 2 in degrees, a slow start and end: a quarter gives 0.1464, and
  // beyond 1 the curve comes back down.
  EXPECT_NEAR(ccRatioToSine180(0.25f), 0.1464f, 1e-4);
  EXPECT_NEAR(ccRatioToSine180(0), 0, 1e-6);
  EXPECT_NEAR(ccRatioToSine180(0.5f), 0.5, 1e-6);
  EXPECT_NEAR(ccRatioToSine180(1), 1, 1e-6);
  EXPECT_NEAR(ccRatioToSine180(1.5f), 0.5, 1e-6);

  EXPECT_FLOAT_EQ(ccCalcMSPerFrame(200), 5.0f);
  EXPECT_EQ(ccSecondsToGameUnits(1), 200);
  EXPECT_EQ(ccSecondsToGameUnits(3), 600);
  // Between the two results only this object is created and its tick length set, so the conversion
  // uses the link's value: 1000 / 10 = 100 units a second instead of 1000 / 5 = 200.
  testsupport::TFakeGameLink link;
  link.MsPerTick = 10.0f;  // double speed
  EXPECT_EQ(ccSecondsToGameUnits(1), 100);
}

TEST(Geometry, FastRandomStaysInRange) {
  ccFastRandSeed(42);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(ccFastRand(5, 5), 5);
    const int r = ccFastRand(1, 6);
    EXPECT_TRUE(r >= 1 && r <= 6) << r;
  }
  EXPECT_EQ(ccFastRand(5, 4), 5);  // empty range: no division by zero
  // This range holds 2^32 values, a count that becomes 0 in 32 bits. The value itself is free; the
  // call just must not divide by zero.
  const int wide = ccFastRand(INT_MIN, INT_MAX);
  (void)wide;
  ccFastRandSeed(7);
  const int a = ccFastRand(0, 1000000);
  ccFastRandSeed(7);
  EXPECT_EQ(ccFastRand(0, 1000000), a);
}

TEST(Vectors, ArithmeticReboundRotationAndNormalising) {
  // The first vector is subtracted from the second: 4 - 1 = 3.
  EXPECT_EQ(TVector::CreateFromVectorsSubtracted({1, 1}, {4, 5}).x, 3);
  EXPECT_EQ(TVector::CreateFromVectorsSubtracted({1, 1}, {4, 5}).y, 4);
  EXPECT_EQ(TVector::CreateFromPoints(1, 1, 4, 5).y, 4);

  TVector v{3, -4};
  // The argument is the direction of the surface: movement along it is kept and movement across it
  // is reversed.
  v.Rebound({1, 0});
  EXPECT_DOUBLE_EQ(v.x, 3);
  EXPECT_DOUBLE_EQ(v.y, 4);

  TVector r{1, 0};
  r.Rotate(90);
  EXPECT_NEAR(r.x, 6.1e-17, 1e-17);
  EXPECT_DOUBLE_EQ(r.y, 1);
  TVector r30{1, 0};
  r30.Rotate(30);
  // After a rotation x is rounded to single precision while y keeps double precision, so an exact
  // comparison has to repeat that rounding.
  EXPECT_EQ(r30.x, static_cast<double>(static_cast<float>(std::cos(30 * M_PI / 180))));
  EXPECT_DOUBLE_EQ(r30.y, std::sin(30 * M_PI / 180));

  TVector n{3, 4};
  n.Normalise();
  EXPECT_DOUBLE_EQ(n.x, 0.6);
  EXPECT_DOUBLE_EQ(n.y, 0.8);
  TVector z;
  z.Normalise();
  // Normalising a zero vector divides 0 by 0; callers that may pass one have to check for it
  // first.
  EXPECT_TRUE(std::isnan(z.x) && std::isnan(z.y));

  const TVector a{1, 2}, b{10, 20};
  const TVector sum = ccVectorAdd(a, b), diff = ccVectorSubtract(a, b), scaled = ccVectorMultiply(a, 2.5f);
  EXPECT_EQ(sum.x, 11);
  EXPECT_EQ(diff.y, -18);
  EXPECT_EQ(scaled.y, 5);
  EXPECT_EQ(a.x, 1);  // inputs untouched
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ((TVector{2, 3}.CalcNormal().x), -3);
  EXPECT_EQ((TVector{2, 3}.DotProduct({4, 5})), 23);
}

TEST(ValueTypes, LinesColoursAndRecords) {
  TLine line = TLine::Create(0, 0, 3, 4);
  // The length is computed only on request. It is 0 after Create and stays at the old 5 after
  // SetFromVector, although the new line is 10 long.
  EXPECT_EQ(line.length, 0);
  line.CalcLength();
  EXPECT_EQ(line.length, 5);
  line.SetFromVector({10, 0}, 1, 1);
  EXPECT_EQ(line.length, 5);  // not updated
  EXPECT_EQ(line.ex, 11);
  EXPECT_EQ(TLine::CreateFromVector(1, 2, {3, 4}).ey, 6);
  EXPECT_DOUBLE_EQ(TLine::Create(0, 0, 2, 1).CalcSlope(), 0.5);

  const TColor black;
  EXPECT_EQ(black, (TColor{0, 0, 0, 1.0f}));
  auto shared = TColor::Create(10, 20, 30, 0.5f);
  auto box = TBox::Create(1, 2, 3, 4, shared);
  // The box holds the same colour object, not a copy, so one change reaches everyone sharing it.
  shared->R = 99;  // the box sees later changes of the colour it was given
  EXPECT_EQ(box->Color->R, 99);
  EXPECT_EQ(box->Active, 1);
  // Kill drops only the box's own reference; the test still holds the colour and goes on using it.
  box->Kill();
  EXPECT_EQ(box->Color, nullptr);
  int32_t r, g, b;
  float alpha;
  shared->GetFull(r, g, b, alpha);
  EXPECT_EQ(g, 20);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  TColor copy;
  copy.Copy(*shared);
  EXPECT_EQ(copy, *shared);

  auto circle = TCircle::Create(100, 50, 10, shared);
  // Position is the centre, so the left edge is 100 - 10 = 90.
  EXPECT_EQ(circle->x - circle->r, 90);
  EXPECT_EQ(circle->y - circle->r, 40);

  TPoint p;
  p.Set(3, 4);
  EXPECT_EQ(p, (TPoint{3, 4}));
  EXPECT_EQ(TMemoryStatus{}.dwLength, 32);
  EXPECT_EQ(TMemoryStatus{}.dwAvailVirtual, 0);
  EXPECT_EQ(TWindowInfo{}.cbSize, 0);
  EXPECT_EQ(TCollideObject{}.Value, 0);
}

}  // namespace

#pragma once
// Plane geometry, timing conversions, easing, pitch ratios, angle wrapping and
// the C library's fast random numbers. Angles are degrees; y grows downward.
#include <cstdint>

#include "common/shapes.h"
#include "common/vector.h"

// Point at t of the cubic Bezier curve from (x0, y0) to (x3, y3) with the
// control points (x1, y1) and (x2, y2). t is not clamped.
void ccBezier(float x0, float y0, float x3, float y3, float x1, float y1, float x2, float y2, float t,
              float& x, float& y);
float ccCalcMSPerFrame(int32_t rate);
float ccCircleHalfWidthAtY(float r, float y);
// 1 when the segment comes within the radius, touching included.
int32_t ccCircleLineIntersect(const TCircle& circle, const TLine& line);
// 1 when the segment comes strictly closer than r: a tangent does not count.
int32_t ccCircleLineIntersect2(double x1, double y1, double x2, double y2, double cx, double cy, double r);
// lo + rand() mod (hi - lo + 1); with hi below lo it gives lo.
int32_t ccFastRand(int32_t lo, int32_t hi);
void ccFastRandSeed(int32_t seed);
// Strictly inside a convex quadrilateral whose corners run clockwise on the screen.
int32_t ccGenericPointInQuad(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t x3, int32_t y3, int32_t x4, int32_t y4);
float ccGetMusicalNote(int32_t n);
float ccGetMusicalNoteInScaleC(int32_t n);
double ccPointToPointDist(double x1, double y1, double x2, double y2);
float ccRatioToSine180(float ratio);
// 1 when the rectangles share interior area; touching edges do not overlap.
int32_t ccRectsOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                       int32_t h2);
int32_t ccSecondsToGameUnits(int32_t seconds);
TVector ccVectorAdd(const TVector& a, const TVector& b);
TVector ccVectorMultiply(const TVector& v, float s);
TVector ccVectorSubtract(const TVector& a, const TVector& b);
// Distance over the coordinate differences truncated to whole pixels.
float qmGetDistance(float x1, float y1, float x2, float y2);
// Strictly inside the triangle, either winding; edges and corners are outside.
int32_t qmIsInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);
// Brought into -360..360 by whole turns, keeping its sign; non-finite angles
// come back unchanged.
float qmWrapAngle(float angle);

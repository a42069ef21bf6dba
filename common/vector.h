#pragma once
// A 2-D vector in double precision, for the geometry helpers and rebounds.
// y grows downward, as on the screen.
#include <cstdint>

struct TVector {
  double x = 0;
  double y = 0;

  static TVector Create(double x, double y) { return TVector{x, y}; }
  // The vector from the first point to the second.
  static TVector CreateFromPoints(double x1, double y1, double x2, double y2) { return {x2 - x1, y2 - y1}; }
  static TVector CreateFromVectorsAdded(const TVector& a, const TVector& b) { return {a.x + b.x, a.y + b.y}; }
  static TVector CreateFromVectorScaled(const TVector& v, double s) { return {v.x * s, v.y * s}; }
  // b - a: the vector from a to b, in the same sense as CreateFromPoints.
  static TVector CreateFromVectorsSubtracted(const TVector& a, const TVector& b) { return {b.x - a.x, b.y - a.y}; }

  void AddVector(const TVector& v) {
    x += v.x;
    y += v.y;
  }
  double CalcLength() const;
  TVector CalcNormal() const { return {-y, x}; }
  double CalcSlope() const { return y / x; }  // unchecked for x = 0
  TVector CreateCopy() const { return *this; }
  void CopyFrom(const TVector& v) { *this = v; }
  double DotProduct(const TVector& v) const { return x * v.x + y * v.y; }
  // A line from (px, py) along this vector in the current drawing colour; the
  // end pixel is drawn when lastPixel is not 0.
  void Draw(double px, double py, int32_t lastPixel) const;
  void Multiply(double s) {
    x *= s;
    y *= s;
  }
  // Divides by the length unchecked: a zero vector becomes not-a-number.
  void Normalise();
  // Reflects the vector at a wall running along the given direction.
  void Rebound(const TVector& wall);
  void Reverse() {
    x = -x;
    y = -y;
  }
  // Turns by degrees; positive turns clockwise on the screen.
  void Rotate(double angle);
  void Scale(double s) { Multiply(s); }
  void SubtractVector(const TVector& v) {
    x -= v.x;
    y -= v.y;
  }
};

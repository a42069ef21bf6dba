/*
 * Measures, draws, reflects and rotates 2-D vectors, changing them in place.
 */
#include "common/vector.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/draw.h"

double TVector::CalcLength() const { return std::sqrt(x * x + y * y); }

void TVector::Draw(double px, double py, int32_t lastPixel) const {
  plat::DrawLine(static_cast<float>(px), static_cast<float>(py), static_cast<float>(px + x),
                 static_cast<float>(py + y), lastPixel != 0);
}

void TVector::Normalise() {
  const double length = CalcLength();
  x /= length;
  y /= length;
}

// Subtracts twice the part along the wall's unit normal: with wall (1, 0), (3, 4) has d = 4 and
// becomes (3, -4). The wall's length does not matter, but it must not be zero.
void TVector::Rebound(const TVector& wall) {
  TVector n = wall.CalcNormal();
  n.Normalise();
  const double d = n.DotProduct(*this);
  n.Multiply(d * 2.0);
  SubtractVector(n);
}

void TVector::Rotate(double angle) {
  const double rad = angle * std::numbers::pi / 180.0;
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  // The new x goes through single precision, as the game's rotations always did.
  const float nx = static_cast<float>(x * c - y * s);
  const double ny = x * s + y * c;
  // Stored only after ny, which needs the old x.
  x = nx;
  y = ny;
}

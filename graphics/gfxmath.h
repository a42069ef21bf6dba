#pragma once
// Number helpers of the graphics layer: float to int without undefined
// behaviour, and the sine in degrees.
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace gfx {

// Truncated toward zero; not-a-number gives 0 and values beyond the int range
// are held to its ends, so a damaged timer can never turn into a bad index.
inline int32_t TruncInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

inline double SinDeg(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
inline double CosDeg(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

// A duration in milliseconds as whole logic ticks (truncated).
int32_t MsToTicks(int ms);

}  // namespace gfx

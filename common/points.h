#pragma once
// Small point and rectangle records: the integer point the cursor and window
// queries return, its float twin, the integer rectangle, and the one-field
// collision tag.
#include <cstdint>

struct TPoint {
  int32_t X = 0, Y = 0;
  void Set(int32_t x, int32_t y) {
    X = x;
    Y = y;
  }
  bool operator==(const TPoint&) const = default;
};

struct TAccuratePoint {
  float X = 0, Y = 0;
  void Set(float x, float y) {
    X = x;
    Y = y;
  }
};

struct TRect {
  int32_t L = 0, T = 0, R = 0, B = 0;
};

struct TCollideObject {
  int32_t Value = 0;
};

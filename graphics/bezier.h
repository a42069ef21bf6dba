#pragma once
// A cubic Bezier path that a flying object follows one step per logic tick:
// start point a, control points b and c, end point d. The owner ends the
// flight when t reaches 1. Optional: constant screen speed, backward travel,
// wrapping at the ends, a 64-byte saved record and two drawing aids.
#include <cstdint>

class TStream;

class TBezier {
 public:
  float ax = 0, ay = 0;
  float bx = 0, by = 0;
  float cx = 0, cy = 0;
  float dx = 0, dy = 0;
  float t = 0;           // summed in 32-bit floats once per tick
  float x = 0, y = 0;    // the point last computed by MovePoint
  float baseSpeed = 0;   // step of t, or pixels per tick with speedCorr
  float currSpeed = 0;   // step of t in use
  int32_t speedCorr = 0;
  int32_t goBackward = 0;
  int32_t reset = 1;     // 1: t wraps at the ends; 0: it stops at the end it passed

  virtual ~TBezier() = default;

  // The whole state as 64 bytes: 13 floats, then speedCorr, goBackward, reset.
  int Save(TStream& stream) const;
  int Load(TStream& stream);
  int Init(int ax, int ay, int bx, int by, int cx, int cy, int dx, int dy, float speed, int speedCorr,
           int goBackward, int reset);
  // The curve at s; an s outside 0..1 also moves t to an end.
  int GetPoint(float s, float& outX, float& outY);
  // One tick along the path.
  int MovePoint(float& outX, float& outY);
  int Logic(float& outX, float& outY);
  // Draws the handles and the curve with the current colour and alpha.
  int DrawCurve();
  int IsFinished() const;
  // Lets the mouse shape a curve from (x1, y1) to (x2, y2): the left button
  // drags the first control point, the right button the second.
  int TestCurve(int x1, int y1, int x2, int y2);
  int GetCurrentPoint(float& outX, float& outY);

 private:
  // Step of t for a screen speed of baseSpeed at s.
  float ConstantSpeedStep(float s) const;
};

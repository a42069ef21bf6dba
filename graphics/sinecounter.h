#pragma once
// An angle in degrees that advances every logic tick and wraps within a range
// (or stops at an end), with the sine of that angle: the phase of every
// pulsing effect.
#include <cstdint>
#include <memory>

class TSineCounter {
 public:
  int32_t Active = 1;      // 0 freezes the counter
  float Counter = 0;       // degrees
  float Speed = 1.0f;      // degrees per logic tick, scaled by Delta
  float StartPoint = 0;
  float EndPoint = 360;
  float ratio = 0;         // the sine of Counter
  int32_t RunOnce = 0;     // stop at an end instead of wrapping

  static std::shared_ptr<TSineCounter> Create(float start, float end, float speed, int runOnce);
  // Puts the counter at the start; leaves Active as it is.
  int Init(float start, float end, float speed, int runOnce);
  // One tick; 1 while active (also on the tick that switches it off), else 0.
  int Manage();
  // Puts the counter at the angle as given (not wrapped) and sets ratio.
  int SetCounter(float angle);
};

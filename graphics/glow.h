#pragma once
// A pulsing glow: a sine counter drives a brightness that the owner applies
// as an additive grey tint while it draws something a second time.
#include "graphics/sinecounter.h"

class QMGlow {
 public:
  TSineCounter GlowCounter;
  float Glow = 0;              // 0 to 1
  float GlowModifier = 0.3f;   // depth of the pulse
  float lastCounter = 0;
  int numWraps = 0;
  int reverse = 1;             // 1: dips from 1; 0: rises from 0

  static std::unique_ptr<QMGlow> Create(float speed, float depth, float start, float end, int unused);
  // A fresh counter with the same range and speed; no wraps, no glow.
  int Reset();
  int Logic();
  // 1 (and one more wrap) when the counter went back since the last check.
  int CheckCounter();
  // Additive blending in grey at the glow's brightness.
  int Process1_StartGlow() const;
  // Alpha blending and white.
  int Process2_EndGlow() const;
};

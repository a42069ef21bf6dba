/*
 * Steps an angle by Speed times Delta and refreshes its sine in the same call, so readers of ratio
 * never need the angle itself.
 */
#include "graphics/sinecounter.h"

#include "common/gamelink.h"
#include "graphics/gfxmath.h"

std::shared_ptr<TSineCounter> TSineCounter::Create(float start, float end, float speed, int runOnce) {
  auto counter = std::make_shared<TSineCounter>();
  counter->Init(start, end, speed, runOnce);
  return counter;
}

int TSineCounter::Init(float start, float end, float speed, int runOnce) {
  StartPoint = start;
  EndPoint = end;
  Speed = speed;
  RunOnce = runOnce;
  Counter = start;
  // Stays 0 until the first Manage or SetCounter, whatever the sine of start is.
  ratio = 0;
  return 0;
}

int TSineCounter::Manage() {
  if (!Active) return 0;
  Counter += Speed * Delta;
  if (Counter >= EndPoint) {
    if (RunOnce) {
      Counter = EndPoint;
      Active = 0;
    } else {
      // From 0 to 360, 350 plus 20 wraps to 10. One span comes off per tick, so a step should be
      // shorter than the range.
      Counter -= EndPoint - StartPoint;
    }
  } else if (Counter < StartPoint) {
    if (RunOnce) {
      Counter = StartPoint;
      Active = 0;
    } else {
      Counter += EndPoint - StartPoint;
    }
  }
  ratio = static_cast<float>(gfx::SinDeg(Counter));
  return 1;
}

int TSineCounter::SetCounter(float angle) {
  Counter = angle;
  ratio = static_cast<float>(gfx::SinDeg(angle));
  return 0;
}

/*
 * Turns clock readings into tick counts for the logic loop and into the numbers of the debug
 * overlay. The logic clock compares each reading with the previous one, limits the gap, usually
 * smooths it over a ring of recent passes and divides it by the length of a tick. Init must run
 * before the first measurement, since it sets the starting time.
 */
#include "core/fixed_rate_logic.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/gamelink.h"
#include "common/geometry.h"
#include "platform/gfx/draw.h"
#include "platform/io/clock.h"

namespace {

// Pads on the left only: 7 with three digits gives "007", while 1234 stays whole.
std::string PadWithZeros(int value, int digits) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

}  // namespace

int TTrackingVar::Init() {
  Current = 0;
  maximum = 0;
  displayLimit = 999;
  displayLimitChars = static_cast<int>(std::to_string(displayLimit).size());
  return 0;
}

int TTrackingVar::Display(int x, int y) {
  plat::DrawText(GetDisplay(), static_cast<float>(x), static_cast<float>(y));
  return 0;
}

std::string TTrackingVar::GetDisplay() const {
  return Label + PadWithZeros(Current, displayLimitChars) + "/" + PadWithZeros(maximum, displayLimitChars);
}

int TDebugVar::Start() {
  Current = plat::MilliSecs();
  return 0;
}

// Needs Start first: until this call Current holds a clock reading, not a duration. Only the
// maximum is held to displayLimit.
int TDebugVar::Calc() {
  Current = plat::MilliSecs() - Current;
  if (Current > maximum) maximum = Current;
  if (maximum > displayLimit) maximum = displayLimit;
  return 0;
}

int TFPSCounter::Init() {
  counter = 0;
  time = plat::MilliSecs();
  framerate = 0;
  minimum = 999;
  return TTrackingVar::Init();
}

int TFPSCounter::Display(int x, int y) { return TTrackingVar::Display(x, y); }

std::string TFPSCounter::GetDisplay() const {
  return Label + PadWithZeros(Current, displayLimitChars) + "/" + PadWithZeros(minimum, displayLimitChars);
}

int TFPSCounter::Calc() {
  counter += 1;
  // The count is used as it stands, not scaled to the time that really passed.
  if (plat::MilliSecs() > time + 1001) {
    framerate = counter;
    counter = 0;
    time = plat::MilliSecs();
    if (framerate > maximum) maximum = framerate;
    if (framerate < minimum) minimum = framerate;
    Current = framerate;
  }
  return 0;
}

int TFixedRateLogic::Init() {
  CalcMS();
  LastTime = plat::MilliSecs();
  NumTicks = 0;
  LastNumTicks = 1.0;
  SetDelta(1.0f);
  TTrackingVar::Init();
  // The first FirstMax measurements bypass the history, so start-up times never enter the average.
  First = FirstMax;
  return 0;
}

int TFixedRateLogic::Create() {
  History.assign(HistorySizeMax, 0);
  return 0;
}

int TFixedRateLogic::CalcMS() {
  MS = ccCalcMSPerFrame(static_cast<int>(Framerate));
  return 0;
}

int TFixedRateLogic::SetThreshold(int threshold) {
  Threshold = threshold;
  return 0;
}

int TFixedRateLogic::Calc(int fast, int vsync, int restMs) {
  // LastTime is not moved here, so the first normal pass afterwards measures the whole fast
  // stretch, up to the cap.
  if (fast) {
    NumTicks = 1.0;
    Current = static_cast<int>(NumTicks);
    return 0;
  }
  if (MS <= 0) CalcMS();  // a clock never started must not divide by zero

  const int now = plat::MilliSecs();
  // The clock went backwards: the previous tick count stands in for a negative time.
  if (now < LastTime) {
    NumTicks = LastNumTicks;
  } else {
    TmpMS = now - LastTime;
    const int cap = Threshold + std::max(restMs, 0);
    if (TmpMS > cap) TmpMS = cap;
    double avg;
    if (First > 0) {
      First -= 1;
      avg = TmpMS;
    } else {
      // Without a history table (Create not called yet) there is nothing to average.
      if (History.size() < static_cast<size_t>(HistorySizeMax)) History.resize(HistorySizeMax, 0);
      History[HistoryCounter] = static_cast<int>(TmpMS);
      avg = static_cast<double>(std::accumulate(History.begin(), History.begin() + HistorySize, 0LL)) /
            HistorySize;
      // HistorySize grows one step ahead of the samples, so the sum above covers only slots
      // already written. Once it reaches HistorySizeMax, the counter wraps and the oldest sample
      // is overwritten.
      HistoryCounter += 1;
      if (HistorySize < HistorySizeMax) HistorySize += 1;
      if (HistoryCounter >= HistorySize) HistoryCounter = 0;
    }
    if (JitterCorrection) {
      // With 49 samples of 16 and a new 33, the average is 16.34; 33 lies beyond 17.34, so 33 is
      // used.
      if (IgnoreHistoryOnSpeedChange && vsync == 1 && (TmpMS < avg - 1 || TmpMS > avg + 1)) avg = TmpMS;
      NumTicks = avg / MS;
    } else {
      NumTicks = TmpMS / MS;
    }
  }
  LastTime = now;
  LastNumTicks = NumTicks;
  if (NumTicks > maximum) maximum = static_cast<int>(NumTicks);
  // Only the displayed value loses its fraction; NumTicks keeps it.
  Current = static_cast<int>(NumTicks);
  return 0;
}

int TFixedRateLogic::SetDelta(float delta) {
  Delta = delta * DeltaMultiplier;
  FullDelta = delta;
  return 0;
}

// MS keeps its old value until CalcMS runs again.
int TFixedRateLogic::SetDefaultFramerate(int framerate) {
  FramerateDefault = framerate;
  Framerate = static_cast<float>(framerate);
  return 0;
}

int TFixedRateLogic::HistoryClear() {
  for (int i = 0; i < HistorySize && i < static_cast<int>(History.size()); ++i) History[i] = 0;
  // With size 1, the next sample is its own average.
  HistorySize = 1;
  HistoryCounter = 0;
  return 0;
}

#pragma once
// The logic clock: the game logic runs at a fixed 200 ticks per second
// whatever the frame rate. Once per pass of the frame loop the clock measures
// the real time since the previous pass, caps it at 50 ms and turns it into
// whole and fractional ticks; the loop then runs the ticks with `Delta` set.
// The small tracked counters of the debug overlay live here too.
#include <string>
#include <vector>

// A value with its largest value seen and a label, shown as "Label002/010".
class TTrackingVar {
 public:
  virtual ~TTrackingVar() = default;

  int Current = 0;
  int maximum = 0;
  int displayLimit = 999;
  int displayLimitChars = 3;
  std::string Label;

  virtual int Init();
  // Draws GetDisplay() as text at (x, y) in the current font and colour.
  virtual int Display(int x, int y);
  virtual std::string GetDisplay() const;
};

// Milliseconds spent in one section of the loop.
class TDebugVar : public TTrackingVar {
 public:
  int Start();
  int Calc();
};

// Frames per second, counted over whole seconds.
class TFPSCounter : public TTrackingVar {
 public:
  int counter = 0;
  int time = 0;
  int framerate = 0;
  int minimum = 999;

  int Init() override;
  int Display(int x, int y) override;
  std::string GetDisplay() const override;
  int Calc();
};

class TFixedRateLogic : public TTrackingVar {
 public:
  int FramerateDefault = 200;
  float Framerate = 200.0f;
  double LastTime = 0;
  double TmpMS = 0;
  double NumTicks = 0;
  double LastNumTicks = 0;
  float MS = 0;
  float DeltaMultiplier = 1.0f;
  float FullDelta = 0;
  int Threshold = 50;
  int JitterCorrection = 1;
  int HistorySize = 1;
  int HistorySizeMax = 50;
  std::vector<int> History;
  int HistoryCounter = 0;
  int First = 0;
  int FirstMax = 5;
  int IgnoreHistoryOnSpeedChange = 1;

  int Init() override;
  int Create();
  int CalcMS();
  int SetThreshold(int threshold);
  // One measurement: the real time since the last pass as ticks (NumTicks).
  // In fast mode (fast not 0) every pass is one whole tick. With vsync 1 a
  // pass far from the average (more than 1 ms off) is taken as it is, so a
  // change of the display's pace is followed at once.
  // restMs: how long the frame loop chose to sleep at rest since the last
  // pass (plat::TakeRestWait). That wait is no stall: the cap on a pass
  // (Threshold) counts from its end.
  int Calc(int fast = 0, int vsync = 0, int restMs = 0);
  int SetDelta(float delta);
  int SetDefaultFramerate(int framerate);
  int HistoryClear();
};


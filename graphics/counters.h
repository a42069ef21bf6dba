#pragma once
// Small timers counted in logic ticks: a countdown with a ratio, a list of
// countdowns, and a blinker that plays a sound each time it switches on.
#include <functional>
#include <list>
#include <memory>

class TGameSound;

class TCounter {
 public:
  int Active = 0;
  float Counter = 0.0f;       // ticks left
  int CounterLength = 1000;   // whole ticks

  // A counter of ms milliseconds, started when activate is not 0.
  static std::shared_ptr<TCounter> Create(int ms, int activate);
  void Activate();
  float GetRatio() const;  // 1 at the start, 0 when run out
  // Counts down while Counter is above 0; 1 on the tick it runs out.
  int Manage();
  void Stop(int clear);
};

class TCounterList {
 public:
  std::list<std::shared_ptr<TCounter>> Items;

  std::shared_ptr<TCounter> AddNew(int ms);
  // Manages every counter; with remove set, those that ran out leave the list.
  int Manage(int remove);
};

class TFlasher {
 public:
  std::shared_ptr<TGameSound> FlashSound;
  int FlashState = 1;
  float AnimCounter = 0.0f;
  int DelayEnd = 0;
  float FlashCounter = 0.0f;
  int OnLength = 0;
  int OffLength = 0;

  // All four in milliseconds: the whole flashing time, the on and off
  // lengths and the delay before flashing begins.
  static std::shared_ptr<TFlasher> Create(int totalMs, int onMs, int offMs, int delayMs);
  // One logic tick; 1 once the whole time has run out.
  int Manage();
  void PlayFlashSound();
  void SetToOff();
};

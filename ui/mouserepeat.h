#pragma once
// Auto-repeat for the mouse buttons held down (any of the three counts),
// polled once per logic tick: 1 on the tick they go down, 2 on each repeat.
#include <cstdint>
#include <memory>

class TMouseRepeat {
 public:
  int32_t InitialDelayLength = 0;  // ms before the first repeat
  float InitialDelayCounter = 0;   // ticks left of the initial delay
  int32_t DelayLength = 0;         // ms between later repeats
  int32_t DelayCounter = 0;        // whole ticks left until the next repeat
  int32_t LastState = 0;           // 1 when a button was down at the last poll

  virtual ~TMouseRepeat() = default;

  static std::unique_ptr<TMouseRepeat> Create(int32_t initialDelay, int32_t repeatDelay);
  virtual int32_t ClearDelays();
  // 1 on the press, 2 on every repeat, else 0.
  int32_t GetButton();
};

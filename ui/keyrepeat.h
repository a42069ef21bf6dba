#pragma once
// Auto-repeat for one held keyboard key, polled once per logic tick: a result
// on the tick the key goes down, a first repeat after the initial delay, then
// one every repeat delay until the key is released.
#include <cstdint>
#include <memory>

class TKeyRepeat {
 public:
  int32_t InitialDelayLength = 0;  // ms before the first repeat
  float InitialDelayCounter = 0;   // ticks left of the initial delay
  int32_t DelayLength = 0;         // ms between later repeats
  int32_t DelayCounter = 0;        // whole ticks left until the next repeat
  int32_t LastState = 0;           // 1 when the key was down at the last poll

  virtual ~TKeyRepeat() = default;

  static std::unique_ptr<TKeyRepeat> Create(int32_t initialDelay, int32_t repeatDelay);
  virtual int32_t ClearDelays();
  // 1 on the press and on every repeat of the key, else 0. The owner passes
  // the same key every time (one tracker per key).
  int32_t GetKey(int32_t key);
};

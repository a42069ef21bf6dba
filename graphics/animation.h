#pragma once
// The universal timer and tween: up to MAX_PHASES phases, each with its own
// length, counted by Delta once per logic tick. It runs once, repeats (a set
// number of times or without end), counts up or down, swings back and forth,
// or holds its end state. Owners read the progress of the current phase
// through the ratio getters or as a frame of a strip.
//
// The fields are open: owners read and write them directly. A phase length of
// 0 (a duration shorter than one tick) ends on the first Manage, and the
// getters then report the phase as complete instead of dividing by zero.
#include <array>
#include <cstdint>
#include <memory>

class TAnimation {
 public:
  static constexpr int32_t MAX_PHASES = 50;

  int32_t Active = 0;
  int32_t LoopTotal = 0;     // passes to run when cycling; 0 without end
  float Counter = 0;         // ticks left in the phase (elapsed when Reverse)
  int32_t CurrentPhase = 0;
  int32_t Finished = 0;
  int32_t TotalPhases = 1;
  int32_t Cycle = 0;
  int32_t Direction = 1;     // 1 phases run upward, 0 downward (ping-pong return)
  std::array<float, MAX_PHASES> Length{};  // phase lengths in logic ticks
  int32_t LeaveActive = 0;
  int32_t PingPong = 0;
  int32_t Reverse = 0;       // 1: the counter counts up
  int32_t OriginalReverse = 0;
  int32_t LoopCount = 0;     // passes completed since Start

  virtual ~TAnimation() = default;

  // A new, idle timer after Init with the same values.
  static std::unique_ptr<TAnimation> Create(int ms, int leaveActive, int reverse, int cycle, int pingPong);

  // Appends a phase. -1 (and nothing changes) when all MAX_PHASES are in use.
  virtual int AddPhase(int ms);
  // Every field but the lengths back to the defaults.
  virtual int Clear();
  // Ends the current phase; 1 when the timer has finished.
  virtual int EndAnim();
  virtual int GetAnimFrame(int frames);
  // As GetAnimFrame, but backwards while Reverse is set.
  virtual int GetAnimFrameProper(int frames);
  virtual float GetRatio();     // Counter / length of the phase
  virtual float GetRatioSine();
  virtual float GetRatioSine180();
  virtual float GetRatioInv();  // 1 - GetRatio
  virtual float GetRatioInvSine();
  virtual float GetRatioInvSine180();
  // Phase 0 and the options; leaves Active, Counter and the other lengths.
  virtual int Init(int ms, int leaveActive, int reverse, int cycle, int pingPong);
  // Inserts a phase before index (0 to TotalPhases). -1 (and nothing changes)
  // for an index outside that range or when all phases are in use.
  virtual int InsertPhase(int ms, int index);
  // One logic tick; 1 on a tick in which a phase ended.
  virtual int Manage();
  virtual int Reset();
  virtual int Start();
  virtual int Stop();

 protected:
  // The length of a phase, 0 for an index outside the table (the fields are
  // open, so a damaged or loaded state is never read out of range).
  float PhaseLength(int32_t phase) const;
};

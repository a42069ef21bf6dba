/*
 * Counts a phase up or down by Delta on each Manage and lets EndAnim decide what follows: the next
 * phase, another pass or the finish. Init and AddPhase fill the lengths, and Start arms the timer,
 * since Init alone does not make it active. The getters derive everything from Counter and the
 * length of the current phase, so they are valid between ticks.
 */
#include "graphics/animation.h"

#include "common/ccimages.h"
#include "common/gamelink.h"
#include "common/geometry.h"
#include "graphics/gfxmath.h"

std::unique_ptr<TAnimation> TAnimation::Create(int ms, int leaveActive, int reverse, int cycle, int pingPong) {
  auto anim = std::make_unique<TAnimation>();
  anim->Init(ms, leaveActive, reverse, cycle, pingPong);
  return anim;
}

float TAnimation::PhaseLength(int32_t phase) const {
  if (phase < 0 || phase >= MAX_PHASES) return 0.0f;
  return Length[static_cast<size_t>(phase)];
}

// LoopTotal is left alone too, so a pass limit set earlier survives Init, whereas Clear drops it.
int TAnimation::Init(int ms, int leaveActive, int reverse, int cycle, int pingPong) {
  Length[0] = CalcAnimLength(static_cast<float>(ms));
  CurrentPhase = 0;
  Finished = 0;
  TotalPhases = 1;
  Cycle = cycle;
  Direction = 1;
  LeaveActive = leaveActive;
  PingPong = pingPong;
  Reverse = reverse;
  OriginalReverse = reverse;
  LoopCount = 0;
  return 0;
}

int TAnimation::AddPhase(int ms) {
  if (TotalPhases < 0 || TotalPhases >= MAX_PHASES) return -1;
  Length[static_cast<size_t>(TotalPhases)] = CalcAnimLength(static_cast<float>(ms));
  ++TotalPhases;
  return 0;
}

int TAnimation::InsertPhase(int ms, int index) {
  if (TotalPhases < 0 || TotalPhases >= MAX_PHASES || index < 0 || index > TotalPhases) return -1;
  // Copies from the top down so that no length is overwritten before it has moved: index 1 in 10,
  // 20, 30 gives 10, new, 20, 30.
  for (int32_t i = TotalPhases; i > index; --i) Length[static_cast<size_t>(i)] = Length[static_cast<size_t>(i - 1)];
  Length[static_cast<size_t>(index)] = CalcAnimLength(static_cast<float>(ms));
  ++TotalPhases;
  return 0;
}

int TAnimation::Clear() {
  Active = 0;
  LoopTotal = 0;
  Counter = 0;
  CurrentPhase = 0;
  Finished = 0;
  TotalPhases = 1;
  Cycle = 0;
  Direction = 1;
  LeaveActive = 0;
  PingPong = 0;
  Reverse = 0;
  OriginalReverse = 0;
  LoopCount = 0;
  return 0;
}

int TAnimation::Start() {
  // A ping-pong return flips Reverse, so a restart in mid-swing has to bring back the configured
  // direction.
  if (PingPong == 1) Reverse = OriginalReverse;
  if (Reverse == 0) {
    // Time left in a running phase carries into the restart.
    if (!(Counter > 0)) Counter = PhaseLength(CurrentPhase);
  } else {
    Counter = 0;
  }
  Active = 1;
  CurrentPhase = 0;
  Finished = 0;
  Direction = 1;
  LoopCount = 0;
  return 0;
}

int TAnimation::Reset() {
  // Zeroing Counter first defeats the carry-over in Start, so a countdown begins with a full
  // phase.
  Counter = 0;
  return Start();
}

int TAnimation::Manage() {
  if (!Active) return 0;
  if (Reverse == 0) {
    Counter -= Delta;
    if (Counter <= 0) {
      EndAnim();
      // Reports the end of a phase whatever EndAnim answered; an owner that needs the end of the
      // whole run reads Finished.
      return 1;
    }
  } else {
    Counter += Delta;
    // Counting up has to pass the length, while counting down ends on reaching 0: with length 10
    // and Delta 1 that is tick 11 against tick 10.
    if (Counter > PhaseLength(CurrentPhase)) {
      EndAnim();
      return 1;
    }
  }
  return 0;
}

int TAnimation::EndAnim() {
  CurrentPhase += Direction == 1 ? 1 : -1;
  // Past either end of the phases (also for a phase index an owner set out of range).
  const bool passEnded = Direction == 1 ? CurrentPhase >= TotalPhases : CurrentPhase < 0;
  if (!passEnded) {
    Counter = Reverse == 0 ? PhaseLength(CurrentPhase) : 0.0f;
    return 0;
  }
  ++LoopCount;
  // With LoopTotal 3, passes 1 and 2 lead on and the third finishes. In ping-pong each leg counts
  // as a pass, so 2 is one trip there and back.
  const bool again = Cycle == 1 && !(LoopTotal > 0 && LoopCount == LoopTotal);
  if (again) {
    if (PingPong == 1) {
      if (Direction == 1) {
        Counter = 0 - Counter;  // the overshoot below 0 is the return's elapsed time
        Reverse = 1;
        Direction = 0;
        CurrentPhase = TotalPhases - 1;
      } else {
        // Mirrors the overshoot into the new countdown: 10.4 counted on a length of 10 leaves 9.6.
        Counter = PhaseLength(0) - (Counter - PhaseLength(0));
        Reverse = 0;
        Direction = 1;
        CurrentPhase = 0;
      }
      return 0;
    }
    CurrentPhase = 0;
    Counter = Reverse == 0 ? PhaseLength(0) : 0.0f;
    return 0;
  }
  Finished = 1;
  // Active stays set here, so without Cycle the next Manage ends the pass again and returns to
  // this same held state.
  if (LeaveActive == 1) {
    CurrentPhase = TotalPhases - 1;
    Counter = Reverse == 0 ? 0.0f : PhaseLength(CurrentPhase);
    return 1;
  }
  Counter = 0;
  CurrentPhase = 0;
  Active = 0;
  return 1;
}

// Jumps to the last phase in the current direction so that EndAnim closes the pass. If cycling has
// passes left, the next one is set up and Active stays set.
int TAnimation::Stop() {
  CurrentPhase = Direction == 1 ? TotalPhases - 1 : 0;
  EndAnim();
  return 0;
}

float TAnimation::GetRatio() {
  const float length = PhaseLength(CurrentPhase);
  // A phase of no length is already over: nothing left, all elapsed.
  if (!(length > 0)) return Reverse == 0 ? 0.0f : 1.0f;
  return Counter / length;
}

float TAnimation::GetRatioInv() {
  const float length = PhaseLength(CurrentPhase);
  if (!(length > 0)) return Reverse == 0 ? 1.0f : 0.0f;
  return 1.0f - Counter / length;
}

// Eases over a quarter sine wave: ratio 0.5 gives the sine of 45 degrees, about 0.71.
float TAnimation::GetRatioSine() { return static_cast<float>(gfx::SinDeg(GetRatio() * 90.0)); }
float TAnimation::GetRatioSine180() { return ccRatioToSine180(GetRatio()); }
float TAnimation::GetRatioInvSine() { return static_cast<float>(gfx::SinDeg((1.0 - GetRatio()) * 90.0)); }
float TAnimation::GetRatioInvSine180() { return ccRatioToSine180(GetRatioInv()); }

int TAnimation::GetAnimFrame(int frames) {
  return ccCalcAnimFrame(Counter, gfx::TruncInt(PhaseLength(CurrentPhase)), frames, Reverse);
}

int TAnimation::GetAnimFrameProper(int frames) {
  const int index = GetAnimFrame(frames);
  // Mirrors the index within the strip: of 8 frames, index 2 becomes 5. Without frames it passes
  // through unchanged.
  return Reverse == 1 && frames > 0 ? frames - 1 - index : index;
}

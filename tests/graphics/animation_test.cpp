/*
 * Checks a timer made of phases by stepping it one tick at a time and comparing its counter,
 * ratios, frames and flags with worked values. Create and AddPhase take a length that is stored
 * divided by 5, so 500 becomes 100 ticks. Start sets the timer going, Manage moves it one tick and
 * returns 1 when a phase ends, and the getters read the position without moving it. Most
 * expectations are exact tick numbers, so an end that comes one tick early or late fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "graphics/animation.h"
#include "tickfixture.h"

namespace {

using Animation = TickTest;

// The tick numbers (1-based) on which Manage returned 1, over n ticks.
std::vector<int> EndTicks(TAnimation& a, int n) {
  std::vector<int> ticks;
  for (int i = 1; i <= n; ++i) {
    if (a.Manage() == 1) ticks.push_back(i);
  }
  return ticks;
}

// After 50 of 100 ticks the ratio is 0.5, and GetRatioSine maps that to 45 degrees, a quarter turn
// being the full range. EndTicks goes on for 10 ticks past the end to show that an idle timer
// reports no second end.
TEST_F(Animation, OneShotRunsItsLengthWithFallingRatio) {
  auto a = TAnimation::Create(500, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(a->Length[0], 100.0f);
  EXPECT_EQ(a->Active, 0);
  EXPECT_EQ(a->Manage(), 0);  // idle until started
  a->Start();
  EXPECT_FLOAT_EQ(a->GetRatio(), 1.0f);
  EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.0f);
  Ticks(50, [&] { a->Manage(); });
  EXPECT_FLOAT_EQ(a->GetRatio(), 0.5f);
  EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.5f);
  EXPECT_FLOAT_EQ(a->GetRatioSine180(), 0.5f);
  EXPECT_NEAR(a->GetRatioSine(), std::sin(45.0 * M_PI / 180.0), 1e-6);
  EXPECT_EQ(EndTicks(*a, 60), std::vector<int>{50});  // the 100th tick in all
  EXPECT_EQ(a->Active, 0);
  EXPECT_EQ(a->Finished, 1);
  EXPECT_FLOAT_EQ(a->Counter, 0.0f);
  EXPECT_EQ(a->CurrentPhase, 0);
}

// Manage returns 1 at the end of each phase, so a caller that waits for the whole run has to look
// at Finished, which is set only at tick 300.
TEST_F(Animation, CardFlipOfThreePhasesFinishesOnlyOnTheThird) {
  auto a = TAnimation::Create(500, 0, 0, 0, 0);
  a->AddPhase(500);
  a->AddPhase(500);
  ASSERT_EQ(a->TotalPhases, 3);
  a->Start();
  std::vector<std::pair<int, int>> ends;  // tick, Finished after it
  for (int i = 1; i <= 320; ++i) {
    if (a->Manage()) ends.emplace_back(i, a->Finished);
  }
  EXPECT_EQ(ends, (std::vector<std::pair<int, int>>{{100, 0}, {200, 0}, {300, 1}}));
}

// With 0.2 left and a step of 0.4, the tick overshoots by 0.2. A change of phase drops that and
// starts at the full 100, while a turn carries it over as the first 0.2 of the count back up.
// Direction keeps its value; only Reverse flips.
TEST_F(Animation, OvershootIsLostExceptAtAPingPongTurn) {
  auto plain = TAnimation::Create(500, 0, 0, 0, 0);
  plain->AddPhase(500);
  plain->Start();
  plain->Counter = 0.2f;
  Delta = 0.4f;
  EXPECT_EQ(plain->Manage(), 1);
  EXPECT_EQ(plain->CurrentPhase, 1);
  EXPECT_FLOAT_EQ(plain->Counter, 100.0f);

  auto pp = TAnimation::Create(500, 0, 0, 1, 1);
  pp->Start();
  pp->Counter = 0.2f;
  EXPECT_EQ(pp->Manage(), 1);
  EXPECT_EQ(pp->Reverse, 1);
  EXPECT_EQ(pp->Direction, 0);
  EXPECT_NEAR(pp->Counter, 0.2f, 1e-6);
}

// Counting down ends on reaching zero, the 10th tick here, but counting up must exceed the length,
// so 10 of 10 still runs and the 11th tick ends it.
TEST_F(Animation, CountingUpEndsOnlyPastTheLength) {
  auto a = TAnimation::Create(50, 0, 1, 0, 0);  // 10 ticks, counting up
  a->Start();
  EXPECT_FLOAT_EQ(a->GetRatio(), 0.0f);
  Ticks(10, [&] { EXPECT_EQ(a->Manage(), 0); });
  EXPECT_FLOAT_EQ(a->Counter, 10.0f);
  EXPECT_EQ(a->Manage(), 1);
  EXPECT_EQ(a->Finished, 1);
}

TEST_F(Animation, CountedAndEndlessCycles) {
  auto counted = TAnimation::Create(50, 0, 0, 1, 0);
  counted->LoopTotal = 3;
  counted->Start();
  EXPECT_EQ(EndTicks(*counted, 40), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(counted->LoopCount, 3);
  EXPECT_EQ(counted->Finished, 1);
  EXPECT_EQ(counted->Active, 0);

  // LoopTotal is left as Create set it, and 1000 ticks of a 10-tick phase make 100 passes without
  // an end.
  auto endless = TAnimation::Create(50, 0, 0, 1, 0);
  endless->Start();
  Ticks(1000, [&] { endless->Manage(); });
  EXPECT_EQ(endless->Finished, 0);
  EXPECT_EQ(endless->Active, 1);
  EXPECT_EQ(endless->LoopCount, 100);
}

// Phases A and B last 20 and 40 ticks, so a round up and back takes about 120. The 170 ticks reach
// B a second time but stop short of the next turn, near tick 180.
TEST_F(Animation, PingPongRunsThePhasesUpThenBackDown) {
  auto a = TAnimation::Create(100, 0, 0, 1, 1);
  a->AddPhase(200);
  a->Start();
  std::vector<std::pair<int, int>> seen{{a->CurrentPhase, a->Reverse}};
  for (int i = 0; i < 170; ++i) {
    a->Manage();
    if (std::make_pair(a->CurrentPhase, a->Reverse) != seen.back()) seen.emplace_back(a->CurrentPhase, a->Reverse);
  }
  // Phase, Reverse: A and B counting down, B and A counting up, A and B again.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}));
}

TEST_F(Animation, SinglePhasePingPongInverseRatioRisesAndFalls) {
  auto a = TAnimation::Create(500, 0, 0, 1, 1);
  a->Start();
  Ticks(50, [&] { a->Manage(); });
  EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.5f);
  Ticks(50, [&] { a->Manage(); });  // the turn
  EXPECT_EQ(a->Reverse, 1);
  EXPECT_FLOAT_EQ(a->GetRatioInv(), 1.0f);
  Ticks(50, [&] { a->Manage(); });
  EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.5f);
  // The counter is now exactly at the length, which is not yet past it, so the turn waits for one
  // more tick.
  Ticks(50, [&] { a->Manage(); });
  EXPECT_FLOAT_EQ(a->GetRatioInv(), 0.0f);
  // The next tick turns again and the strip runs forward.
  a->Manage();
  EXPECT_EQ(a->Reverse, 0);
}

// The timer stays on its last phase instead of going back to phase 0, and Manage returns 1 on
// every further tick, so a caller must not take each 1 as a new end.
TEST_F(Animation, LeaveActiveHoldsTheEnd) {
  auto a = TAnimation::Create(50, 1, 0, 0, 0);
  a->AddPhase(50);
  a->Start();
  Ticks(20, [&] { a->Manage(); });
  EXPECT_EQ(a->Active, 1);
  EXPECT_EQ(a->Finished, 1);
  EXPECT_EQ(a->CurrentPhase, 1);
  EXPECT_FLOAT_EQ(a->GetRatio(), 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a->Manage(), 1);
    EXPECT_EQ(a->CurrentPhase, 1);
    EXPECT_FLOAT_EQ(a->GetRatioInv(), 1.0f);
  }
}

// Start goes back to phase 0 but leaves Counter alone: the 10 ticks left of phase 1 become 10 of
// phase 0's 100. A full run after an interruption needs Reset.
TEST_F(Animation, StartKeepsTheTimeLeftAndResetRefills) {
  auto a = TAnimation::Create(500, 0, 0, 0, 0);
  a->AddPhase(100);
  a->Start();
  Ticks(110, [&] { a->Manage(); });  // 10 ticks into phase 1 (20 ticks long)
  ASSERT_EQ(a->CurrentPhase, 1);
  a->Start();
  EXPECT_EQ(a->CurrentPhase, 0);
  EXPECT_FLOAT_EQ(a->Counter, 10.0f);
  a->Reset();
  EXPECT_FLOAT_EQ(a->Counter, 100.0f);
}

// Stop called in phase 0 of two skips the other phase and counts as a completed pass, so a cycling
// timer stays active and only a one-shot finishes.
TEST_F(Animation, StopEndsThePass) {
  auto cycling = TAnimation::Create(50, 0, 0, 1, 0);
  cycling->AddPhase(50);
  cycling->Start();
  cycling->Stop();
  EXPECT_EQ(cycling->Active, 1);
  EXPECT_EQ(cycling->CurrentPhase, 0);
  EXPECT_EQ(cycling->LoopCount, 1);

  auto once = TAnimation::Create(50, 0, 0, 0, 0);
  once->Start();
  once->Stop();
  EXPECT_EQ(once->Active, 0);
  EXPECT_EQ(once->Finished, 1);
}

// Four frames over 100 ticks change every 25: 24 ticks in gives 0.96, frame 0, and 25 gives frame
// 1.
TEST_F(Animation, AnimFrameOverAPhase) {
  auto a = TAnimation::Create(500, 0, 0, 0, 0);
  a->Start();
  std::vector<int> frames;
  for (int i = 0; i < 100; ++i) {
    frames.push_back(a->GetAnimFrame(4));
    EXPECT_EQ(a->GetAnimFrameProper(4), frames.back());
    a->Manage();
  }
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[24], 0);
  EXPECT_EQ(frames[25], 1);
  EXPECT_EQ(frames[50], 2);
  EXPECT_EQ(frames[99], 3);
  // The 100th Manage ended the timer, so the end position is put back by hand. There the inverse
  // ratio is 1, and 1 * 4 has to be held to the last frame, 3.
  a->Counter = 0;
  a->Active = 1;
  EXPECT_EQ(a->GetAnimFrame(4), 3);  // never 4

  auto up = TAnimation::Create(500, 0, 1, 0, 0);
  up->Start();
  // Counting up, the two getters part: GetAnimFrame follows the elapsed tenth (0.4, frame 0),
  // GetAnimFrameProper the inverse ratio (3.6, frame 3).
  up->Counter = 10;
  EXPECT_EQ(up->GetAnimFrame(4), 0);
  EXPECT_EQ(up->GetAnimFrameProper(4), 3);
}

TEST_F(Animation, InsertPhaseAndInitOnARunningTimer) {
  auto a = TAnimation::Create(100, 0, 0, 0, 0);
  a->AddPhase(300);
  a->AddPhase(500);
  EXPECT_EQ(a->InsertPhase(200, 1), 0);
  ASSERT_EQ(a->TotalPhases, 4);
  EXPECT_EQ((std::vector<float>(a->Length.begin(), a->Length.begin() + 4)),
            (std::vector<float>{20, 40, 60, 100}));

  a->Start();
  Ticks(5, [&] { a->Manage(); });
  // Init on a running timer changes the phase set-up but neither stops it nor refills it: 20 - 5 =
  // 15 ticks remain, though phase 0 is now 200 long.
  a->Init(1000, 0, 0, 0, 0);
  EXPECT_EQ(a->Active, 1);
  EXPECT_FLOAT_EQ(a->Counter, 15.0f);
  EXPECT_EQ(a->TotalPhases, 1);
  EXPECT_FLOAT_EQ(a->Length[1], 40.0f);  // other lengths are kept
  a->Clear();
  EXPECT_EQ(a->Active, 0);
  EXPECT_EQ(a->TotalPhases, 1);
  EXPECT_FLOAT_EQ(a->Length[0], 200.0f);
}

TEST_F(Animation, PhaseTableLimitsAreRefused) {
  auto a = TAnimation::Create(10, 0, 0, 0, 0);
  // Counts from 1 because Create has already made the first phase.
  for (int i = 1; i < TAnimation::MAX_PHASES; ++i) ASSERT_EQ(a->AddPhase(10), 0);
  EXPECT_EQ(a->TotalPhases, 50);
  EXPECT_EQ(a->AddPhase(10), -1);
  EXPECT_EQ(a->InsertPhase(10, 0), -1);
  EXPECT_EQ(a->TotalPhases, 50);

  auto b = TAnimation::Create(10, 0, 0, 0, 0);
  // With one phase, 2 is already refused, since an index may be at most TotalPhases.
  for (int index : {-1, 2, 1000}) EXPECT_EQ(b->InsertPhase(10, index), -1) << index;
  EXPECT_EQ(b->TotalPhases, 1);
  EXPECT_EQ(b->InsertPhase(30, 1), 0);  // at TotalPhases: appended
  EXPECT_FLOAT_EQ(b->Length[1], 6.0f);
}

// A zero length would make the ratio 0 / 0, so such a phase reads as already over: ratio 0
// counting down, 1 counting up.
TEST_F(Animation, PhasesShorterThanATickStayFinite) {
  auto a = TAnimation::Create(0, 0, 0, 0, 0);
  a->AddPhase(0);
  a->Start();
  for (auto getter : {&TAnimation::GetRatio, &TAnimation::GetRatioInv, &TAnimation::GetRatioSine,
                      &TAnimation::GetRatioSine180, &TAnimation::GetRatioInvSine, &TAnimation::GetRatioInvSine180})
    EXPECT_TRUE(std::isfinite(((*a).*getter)()));
  EXPECT_FLOAT_EQ(a->GetRatio(), 0.0f);  // a phase of no length is over
  EXPECT_EQ(a->GetAnimFrame(4), 3);
  EXPECT_EQ(a->Manage(), 1);  // each phase ends on its first tick
  EXPECT_EQ(a->Manage(), 1);
  EXPECT_EQ(a->Finished, 1);

  auto up = TAnimation::Create(0, 0, 1, 0, 0);
  up->Start();
  EXPECT_FLOAT_EQ(up->GetRatio(), 1.0f);
  EXPECT_EQ(up->GetAnimFrameProper(4), 0);
  EXPECT_EQ(up->Manage(), 1);
}

// The fields are public, so an owner can write a phase or total beyond the limit of 50, or a
// negative phase; the getters must still give finite values.
TEST_F(Animation, OutOfRangeStateWrittenByAnOwnerIsSafe) {
  auto a = TAnimation::Create(100, 0, 0, 0, 0);
  a->Start();
  a->CurrentPhase = 77;
  a->TotalPhases = 400;
  EXPECT_TRUE(std::isfinite(a->GetRatio()));
  EXPECT_GE(a->GetAnimFrame(3), 0);
  Ticks(500, [&] { a->Manage(); });
  a->Stop();
  a->CurrentPhase = -5;
  EXPECT_TRUE(std::isfinite(a->GetRatioInv()));
}

}  // namespace

/*
 * Slides a text line through timed phases and checks its position between them. InitLine fills the
 * first phase, AddPhaseSpecial appends more, and Start must come before Manage for the line to
 * move. Positions are interpolated from the progress within the current phase. A list adds lines
 * that share one colour object and draws them in it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/slideline.h"
#include "spritefixture.h"

namespace {

using SlideLine = RecordingTest;

// At 5 ms a tick the delay lasts 30 ticks, the slide 120 and the hold 100.
TEST_F(SlideLine, DelaySlideAndHold) {
  TSlideLine line;
  line.InitLine("", -100, 40, -100, 40, 150);
  line.AddPhaseSpecial(-100, 40, 200, 40, 600);
  line.AddPhaseSpecial(200, 40, 200, 40, 500);
  EXPECT_FLOAT_EQ(line.GetX(), 200.0f);  // not started: the end of the last phase
  line.Start();
  for (int tick = 1; tick <= 30; ++tick) {
    line.Manage();
    EXPECT_FLOAT_EQ(line.GetX(), -100.0f) << tick;
  }
  Ticks(60, [&] { line.Manage(); });
  EXPECT_FLOAT_EQ(line.GetX(), 50.0f);
  EXPECT_FLOAT_EQ(line.GetY(), 40.0f);
  Ticks(59, [&] { line.Manage(); });
  // After 119 of 120 ticks x is -100 + 300 * 119 / 120 = 197.5.
  EXPECT_NEAR(line.GetX(), 197.5f, 1e-3);
  line.Manage();  // the slide ends
  EXPECT_FLOAT_EQ(line.GetX(), 200.0f);
  // 150 ticks outlast the 100 tick hold, so the line finishes inside this loop without leaving its
  // place.
  for (int tick = 0; tick < 150; ++tick) {
    line.Manage();
    EXPECT_FLOAT_EQ(line.GetX(), 200.0f);
  }
  EXPECT_EQ(line.Active, 0);
  EXPECT_EQ(line.Finished, 1);
}

// A phase of length 0 would make the progress a division by zero, so its position has to come out
// as the phase's own point. One Manage then passes to the next phase at its start.
TEST_F(SlideLine, InstantFirstPhaseGivesAFinitePosition) {
  TSlideLine line;
  line.InitLine("", -300, 100, -300, 100, 0);
  line.AddPhaseSpecial(-300, 100, 150, 100, 600);
  line.Start();
  EXPECT_TRUE(std::isfinite(line.GetX()));
  EXPECT_FLOAT_EQ(line.GetX(), -300.0f);
  line.Manage();
  EXPECT_EQ(line.CurrentPhase, 1);
  EXPECT_FLOAT_EQ(line.GetX(), -300.0f);
}

TEST_F(SlideLine, PhaseTableIsNeverOverrun) {
  TSlideLine line;
  line.InitLine("", 0, 0, 0, 0, 10);
  // InitLine already took slot 0, so the loop fills the rest. One more phase is refused with -1
  // and changes nothing, so the end stays at x 49.
  for (int i = 1; i < TAnimation::MAX_PHASES; ++i) ASSERT_EQ(line.AddPhaseSpecial(i, 0, i, 0, 10), 0);
  EXPECT_EQ(line.AddPhaseSpecial(99, 99, 99, 99, 10), -1);
  EXPECT_EQ(line.TotalPhases, TAnimation::MAX_PHASES);
  EXPECT_FLOAT_EQ(line.GetX(), 49.0f);
}

TEST_F(SlideLine, ListSharesItsColourAndDrawsInIt) {
  TSlideLineList list;
  auto a = list.Add("first", 0, 0, 10, 0, 100);
  auto b = list.Add("second", 0, 25, 10, 25, 100);
  // Set after the lines were added, yet both show it, because they hold the same object and not
  // copies.
  list.Color->Set(10, 20, 30, 0.5f);
  EXPECT_EQ(a->Color, b->Color);
  a->AttachObject(std::make_shared<int>(7));
  EXPECT_EQ(*std::static_pointer_cast<int>(a->AttachedObject), 7);
  list.Start();
  Ticks(10, [&] { list.Manage(); });
  list.Draw();
  ASSERT_EQ(rec.Records.size(), 2u);
  EXPECT_EQ(rec.Records[1].Text, "second");
  // 10 of the 20 ticks in 100 ms are half the way from 0 to 10.
  EXPECT_FLOAT_EQ(rec.Records[1].X, 5.0f);
  EXPECT_FLOAT_EQ(rec.Records[1].Y, 25.0f);
  EXPECT_EQ(rec.Records[1].B, 30);
  EXPECT_FLOAT_EQ(rec.Records[1].Alpha, 0.5f);
  int r, g, bl;
  plat::GetColor(r, g, bl);
  EXPECT_EQ(r + g + bl, 3 * 255);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 1.0f);
}

}  // namespace

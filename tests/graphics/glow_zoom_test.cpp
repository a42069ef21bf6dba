/*
 * Drives a brightness that follows a sine counter and a camera that zooms and drags within a fixed
 * world. Logic advances the counter and derives Glow from it, and the Process calls turn Glow into
 * global draw state and back. The camera cases check the target computed by Zoom and the limits
 * applied by Drag. Draw state is shared by the whole program, so the tests that change it reset
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/camerazoom.h"
#include "graphics/glow.h"
#include "platform/gfx/draw.h"
#include "tickfixture.h"

namespace {

using Glow = TickTest;

// At 2 degrees a tick 180 ticks are one turn. Glow falls from 1 by up to 0.3 in both half turns,
// reaching 0.7 at 90 and 270 degrees.
TEST_F(Glow, DipsFromFullBrightnessTwicePerTurn) {
  auto glow = QMGlow::Create(2, 0.3f, 0, 360, 0);
  float lowest = 1, highest = 0;
  int dips = 0;
  float previous = 1;
  for (int i = 0; i < 180; ++i) {  // one turn
    glow->Logic();
    lowest = std::min(lowest, glow->Glow);
    highest = std::max(highest, glow->Glow);
    // The threshold lies just above the 0.7 floor, so a dip is counted once, on the tick that
    // climbs away from the bottom.
    if (previous < 0.7001f && glow->Glow > previous) ++dips;
    previous = glow->Glow;
  }
  EXPECT_NEAR(lowest, 0.7f, 1e-5);
  EXPECT_NEAR(highest, 1.0f, 1e-5);
  EXPECT_EQ(dips, 2);

  glow->reverse = 0;
  glow->GlowCounter.SetCounter(90);
  // With no speed Logic recomputes at exactly 90 degrees; without reverse the glow is the 0.3
  // itself and is not taken from 1.
  glow->GlowCounter.Speed = 0;
  glow->Logic();
  EXPECT_NEAR(glow->Glow, 0.3f, 1e-6);
}

// 52 * 7 = 364 and 103 * 7 = 721 are the first values past 360 and 720. CheckCounter reports a
// wrap once, while numWraps keeps the total until Reset.
TEST_F(Glow, CheckCounterSeesEachWrapOnce) {
  auto glow = QMGlow::Create(7, 0.3f, 0, 360, 0);
  std::vector<int> wrapTicks;
  for (int tick = 1; tick <= 120; ++tick) {
    glow->Logic();
    if (glow->CheckCounter()) wrapTicks.push_back(tick);
  }
  // 360 / 7: the counter passes 360 on ticks 52 and 103.
  EXPECT_EQ(wrapTicks, (std::vector<int>{52, 103}));
  EXPECT_EQ(glow->numWraps, 2);
  glow->Reset();
  EXPECT_EQ(glow->numWraps, 0);
  EXPECT_FLOAT_EQ(glow->GlowCounter.Counter, 0.0f);
  EXPECT_FLOAT_EQ(glow->GlowCounter.Speed, 7.0f);
}

TEST_F(Glow, DrawingPassesSetAndRestoreTheBlend) {
  plat::ResetDrawState();
  QMGlow glow;
  glow.Glow = 0.5f;
  glow.Process1_StartGlow();
  int r, g, b;
  plat::GetColor(r, g, b);
  // 0.5 * 255 = 127.5 is cut to 127.
  EXPECT_EQ(r, 127);
  EXPECT_EQ(plat::GetBlend(), plat::LIGHTBLEND);
  // A NaN brightness has to give black, since converting NaN to an integer is undefined.
  glow.Glow = std::numeric_limits<float>::quiet_NaN();
  glow.Process1_StartGlow();
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 0);
  glow.Process2_EndGlow();
  plat::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
  plat::ResetDrawState();
}

TEST(CameraZoom, ZoomTowardsAPointAndItsLimits) {
  TCameraZoom cam;
  cam.Zoom(100, 50, 2);
  EXPECT_FLOAT_EQ(cam.ZoomTargetScale, 2.0f);
  // The target moves from the centre (512, 384) by half the offset at scale 2: 100 gives 562 and
  // 50 gives 409.
  EXPECT_FLOAT_EQ(cam.ZoomTargetX, 562.0f);
  EXPECT_FLOAT_EQ(cam.ZoomTargetY, 409.0f);
  cam.SetViewScale();
  EXPECT_FLOAT_EQ(cam.GetX(562), 1024.0f);
  float sx, sy;
  plat::GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 2.0f);
  plat::ResetDrawState();

  struct Case {
    double factor;
  };
  // Too large, negative, zero and NaN factors are refused as a whole: the offset is dropped too,
  // and the target stays at the centre with scale 1.
  for (Case c : {Case{40}, Case{-2}, Case{0}, Case{std::nan("")}}) {
    TCameraZoom z;
    z.Zoom(100, 50, c.factor);
    EXPECT_FLOAT_EQ(z.ZoomTargetScale, 1.0f) << c.factor;
    EXPECT_FLOAT_EQ(z.ZoomTargetX, 512.0f) << c.factor;
    EXPECT_FLOAT_EQ(z.ZoomTargetY, 384.0f) << c.factor;
  }
}

TEST(CameraZoom, DragStopsAtTheWorldEdge) {
  TCameraZoom cam;
  cam.MSX = 0;
  cam.Drag(100, 0);
  // The view moves against the drag: 512 - 100 = 412. Further drags are held to 0..1024 and
  // 0..768, and the zoom target is pulled along.
  EXPECT_FLOAT_EQ(cam.WorldViewOriginX, 412.0f);
  cam.Drag(2000, 0);
  EXPECT_FLOAT_EQ(cam.WorldViewOriginX, 0.0f);
  EXPECT_FLOAT_EQ(cam.ZoomTargetX, 0.0f);
  cam.Drag(-3000, -3000);
  EXPECT_FLOAT_EQ(cam.WorldViewOriginX, 1024.0f);
  EXPECT_FLOAT_EQ(cam.WorldViewOriginY, 768.0f);
  cam.MSX = 7;
  cam.Clear();
  EXPECT_FLOAT_EQ(cam.WorldViewOriginX, 512.0f);
  EXPECT_EQ(cam.MSX, 7);

  auto dir = TZoomDirection::Create(1, 2, 1.5f, 3);
  EXPECT_EQ(dir->ZoomType, 3);
  EXPECT_FLOAT_EQ(dir->ZoomAmount, 1.5f);
}

}  // namespace

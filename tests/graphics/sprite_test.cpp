/*
 * Runs sprites through animation, motion, glow and drawing, one tick at a time. The Manage and
 * Move calls change a sprite's own numbers, and Draw turns those into global draw state, issues
 * the pictures and restores the state. Drawing is judged by the recorder's list of draws, in which
 * order matters: shadow, image, then the glow pass. Times are given in milliseconds and become
 * ticks of 5 ms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/graphicshost.h"
#include "graphics/sprite.h"
#include "spritefixture.h"
#include "tests/support/fake_hosts.h"

namespace {

using Sprite = RecordingTest;

// Frames shown over n ticks of ManageAnim (the frame formula after each tick).
std::vector<int> FramesOver(TSprite& s, int n) {
  std::vector<int> frames;
  for (int i = 0; i < n; ++i) {
    // The tick comes before the read, so entry 0 is the frame after one tick and not the starting
    // frame.
    s.ManageAnim();
    frames.push_back(s.GetAnimFrame());
  }
  return frames;
}

TEST_F(Sprite, SetupAnimInTicksAndFramesOfTheCounter) {
  TSprite s;
  s.SetupAnim(4, 200, 0, 0, 0, 0, 1);
  EXPECT_EQ(s.AnimLength, 40);
  EXPECT_FLOAT_EQ(s.FrameLength, 10.0f);
  EXPECT_FLOAT_EQ(s.AnimCounter, 40.0f);
  struct Case {
    float counter;
    int frame;
  };
  // The counter runs down from 40, so a frame starts on its upper bound: 30.5 is still frame 0 and
  // 30 is already frame 1.
  for (Case c : {Case{39, 0}, Case{30.5f, 0}, Case{30, 1}, Case{20.5f, 1}, Case{15, 2}, Case{10.5f, 2},
                 Case{5, 3}, Case{0.5f, 3}}) {
    s.AnimCounter = c.counter;
    EXPECT_EQ(s.GetAnimFrame(), c.frame) << c.counter;
  }
  // A loop adds the length back and calls the callback.
  int calls = 0;
  s.AnimStoppedFunction = [&](TSprite&) { return ++calls; };
  s.AnimCounter = 0.5f;
  EXPECT_EQ(s.ManageAnim(), 1);
  // The overshoot is kept: 0.5 - 1 + 40 = 39.5, so a loop does not drift in time.
  EXPECT_FLOAT_EQ(s.AnimCounter, 39.5f);
  EXPECT_EQ(calls, 1);

  TSprite up;
  up.SetupAnim(4, 200, 1, 1, 0, 0, 1);  // counting up, reversed: starts at the end
  EXPECT_FLOAT_EQ(up.AnimCounter, 40.0f);
  TSprite down;
  down.SetupAnim(4, 200, 0, 1, 0, 0, 1);
  // A reversed downward animation starts at the far end, just above 0, in its last frame.
  EXPECT_FLOAT_EQ(down.AnimCounter, 0.01f);
}

TEST_F(Sprite, EndlessLoopCallsBackOnEveryWrap) {
  TSprite s;
  int calls = 0;
  s.AnimStoppedFunction = [&](TSprite&) { return ++calls; };
  s.SetupAnim(4, 200, 0, 0, 0, 0, 1);
  FramesOver(s, 200);
  // Reaching exactly 0 already counts as a wrap, so 200 ticks over a length of 40 give five calls.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(s.FramesTotal, 4);
}

TEST_F(Sprite, PingPongBouncesWithoutCallback) {
  TSprite s;
  int calls = 0;
  s.AnimStoppedFunction = [&](TSprite&) { return ++calls; };
  s.SetupAnim(4, 200, 0, 0, 0, 1, 1);
  auto frames = FramesOver(s, 40);
  EXPECT_EQ(frames[38], 3);
  EXPECT_EQ(s.AnimReverse, 1);  // bounced at the bottom, now counting up
  // A bounce skips one frame length, so the end frame is not shown twice in a row: the counter
  // goes on from 10 at the bottom and from 30 at the top.
  EXPECT_FLOAT_EQ(s.AnimCounter, 10.0f);  // one frame in
  frames = FramesOver(s, 30);
  EXPECT_EQ(frames[0], 2);
  EXPECT_EQ(frames[28], 0);
  EXPECT_EQ(s.AnimReverse, 0);  // bounced at the top
  EXPECT_FLOAT_EQ(s.AnimCounter, 30.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(Sprite, CountedLoopStopsAtTheEndThenCallsEveryTick) {
  TSprite s;
  int calls = 0;
  s.AnimStoppedFunction = [&](TSprite&) { return ++calls; };
  s.SetupAnim(4, 200, 0, 0, 0, 0, 1);
  s.LoopCount = 3;
  FramesOver(s, 120);  // three plays of 40 ticks
  EXPECT_EQ(calls, 2);  // wraps before the last play only
  // Loop goes to 0 for the last play, which then parks at 0.01 instead of wrapping. Plays one and
  // two end in a callback; the third does so only from the next tick on.
  EXPECT_EQ(s.Loop, 0);
  EXPECT_FLOAT_EQ(s.AnimCounter, 0.01f);
  EXPECT_EQ(s.GetAnimFrame(), 3);  // parked on the last frame
  FramesOver(s, 3);
  EXPECT_EQ(calls, 5);  // a parked animation calls back on every whole tick
  s.StopAnim();
  EXPECT_EQ(s.ManageAnim(), 0);
  EXPECT_EQ(calls, 5);
}

TEST_F(Sprite, SingleFrameNeverMovesAndShortAnimationsGetOneTick) {
  TSprite s;
  s.AnimCounter = 5;
  EXPECT_EQ(s.ManageAnim(), 0);
  EXPECT_FLOAT_EQ(s.AnimCounter, 5.0f);

  s.SetupAnim(3, 2, 0, 0, 0, 0, 1);  // 0.4 ticks
  // 2 ms are 0.4 ticks, and a length of 0 would leave nothing to divide by, so at least one tick
  // is kept.
  EXPECT_EQ(s.AnimLength, 1);
  FramesOver(s, 5);
  EXPECT_GE(s.frame, 0);
  EXPECT_LT(s.frame, 3);
  s.AnimLength = 0;  // set directly by an owner
  // Even with the length forced to 0 the frame stays in range: the last of three.
  EXPECT_EQ(s.GetAnimFrame(), 2);
}

TEST_F(Sprite, ScaleRotationAndMotion) {
  TSprite s;
  s.SetScaleXY(2, 0);
  // A y scale of 0 means the same as x, not a flat sprite.
  EXPECT_FLOAT_EQ(s.ScaleY, 2.0f);

  s.SetupRotation(1, 0, 1, 0);
  s.Rotation = 359.5f;
  s.ManageRotation();
  EXPECT_FLOAT_EQ(s.Rotation, 0.5f);

  TSprite timed;
  timed.SetupRotation(2, 50, 0, 0);  // 10 ticks
  // 50 ms are 10 ticks of 2 degrees; the last five calls must add nothing to the 20.
  Ticks(15, [&] { timed.ManageRotation(); });
  EXPECT_FLOAT_EQ(timed.Rotation, 20.0f);

  TSprite scaled;
  scaled.SetupScale(0.1f, 0.2f, 25);  // 5 ticks
  Ticks(8, [&] { scaled.ManageScale(); });
  // Five ticks add 0.1 and 0.2 to a scale of 1, giving 1.5 and 2.0, and the three calls after them
  // change nothing.
  EXPECT_NEAR(scaled.ScaleX, 1.5f, 1e-5);
  EXPECT_NEAR(scaled.ScaleY, 2.0f, 1e-5);

  TSprite falling;
  falling.ygravity = 1;
  falling.Move();
  // Gravity is added to the speed after the position has moved, so it first shows on the second
  // Move.
  EXPECT_FLOAT_EQ(falling.y, 0.0f);
  falling.Move();
  EXPECT_FLOAT_EQ(falling.y, 1.0f);

  TSprite forward;
  forward.speed = 2;
  forward.Rotation = 90;
  forward.MoveForward();
  EXPECT_NEAR(forward.x, 2.0f, 1e-5);
  EXPECT_NEAR(forward.y, 0.0f, 1e-5);
}

TEST_F(Sprite, BoundsAtTheScreenEdges) {
  auto s = TSprite::Create(SolidImage(100, 100), 10, 300);
  s->BoundsCheck();
  // The 100 pixel picture is centred on its position, so half of it, 50, sets the limits: x stays
  // within 50..750 on a screen of 800.
  EXPECT_FLOAT_EQ(s->x, 50.0f);
  s->x = 790;
  s->BoundsCheck();
  EXPECT_FLOAT_EQ(s->x, 750.0f);
  s->xspeed = 30;
  s->MoveRight();
  EXPECT_FLOAT_EQ(s->x, 750.0f);

  struct Case {
    float x, y;
    int out;
  };
  // A sprite is out once it is wholly past an edge; at -50 or 850 it still touches the edge and
  // counts as in.
  for (Case c : {Case{-50, 300, 0}, Case{-51, 300, 1}, Case{850, 300, 0}, Case{851, 300, 1},
                 Case{400, -50, 0}, Case{400, 651, 1}}) {
    s->SetPosition(c.x, c.y);
    EXPECT_EQ(s->OutOfBounds(), c.out) << c.x << "," << c.y;
  }
  // A top-left handle: out when wholly left of 0 or right of the width.
  auto corner = TSprite::Create(SolidImage(100, 100, 1, 0), -100, 0);
  EXPECT_EQ(corner->OutOfBounds(), 0);
  corner->x = -100.5f;
  EXPECT_EQ(corner->OutOfBounds(), 1);
  corner->x = 800;
  EXPECT_EQ(corner->OutOfBounds(), 0);
}

TEST_F(Sprite, GlowFadesAndPulses) {
  TSprite fading;
  fading.SetGlow(2, 1.0f, 0.25f, 0, 1);
  // Four ticks of 0.25 use up a glow of 1, and a fifth must not take it below 0.
  Ticks(4, [&] { fading.ManageGlow(); });
  EXPECT_FLOAT_EQ(fading.Glow, 0.0f);
  fading.ManageGlow();
  EXPECT_FLOAT_EQ(fading.Glow, 0.0f);

  TSprite pulse;
  pulse.SetGlow(3, 0, 0.25f, 0, 0.5f);
  // 360 ticks of 0.25 degrees reach 90, the peak of 0.5; as many again reach 180, back at 0.
  Ticks(360, [&] { pulse.ManageGlow(); });  // 90 degrees
  EXPECT_NEAR(pulse.Glow, 0.5f, 1e-5);
  Ticks(360, [&] { pulse.ManageGlow(); });
  EXPECT_NEAR(pulse.Glow, 0.0f, 1e-4);
}

TEST_F(Sprite, DrawsShadowThenImageThenGlowAndRestoresTheState) {
  auto s = TSprite::Create(SolidImage(20, 20), 100, 200);
  s->SetShadow(1, 3, 3, 0.5f);
  s->Alpha = 0.8f;
  s->Rotation = 30;
  s->ScaleX = 2;
  s->SetGlow(1, 0.5f, 0, 0, 1);
  s->Draw();
  // The glow pass repeats the shadow and the image, so record 3 is the image drawn with light.
  ASSERT_EQ(rec.Records.size(), 4u);  // shadow, image, and both again in the glow pass
  const auto& shadow = rec.Records[0];
  EXPECT_FLOAT_EQ(shadow.X, 103.0f);
  EXPECT_FLOAT_EQ(shadow.Y, 203.0f);
  EXPECT_EQ(shadow.R + shadow.G + shadow.B, 0);
  // 0.5 * 0.8 = 0.4, so a fading sprite takes its shadow with it.
  EXPECT_FLOAT_EQ(shadow.Alpha, 0.4f);  // ShadowAlpha x Alpha
  EXPECT_FLOAT_EQ(shadow.Rotation, 30.0f);
  const auto& body = rec.Records[1];
  EXPECT_FLOAT_EQ(body.X, 100.0f);
  EXPECT_EQ(body.R, 255);
  EXPECT_FLOAT_EQ(body.Alpha, 0.8f);
  EXPECT_FLOAT_EQ(body.ScaleX, 2.0f);
  const auto& glow = rec.Records[3];
  EXPECT_EQ(glow.Blend, plat::LIGHTBLEND);
  EXPECT_EQ(glow.R, 127);
  // Everything put back for the next sprite.
  int r, g, b;
  plat::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(plat::GetRotation(), 0.0f);
  EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
}

TEST_F(Sprite, TintFrameOffsetAndInvisible) {
  auto s = TSprite::Create(SolidImage(20, 20, 4), 10.4f, 20.6f);
  s->Color = TColor::Create(10, 20, 30);
  s->ImageFrame = 2;
  s->UseOffset = 1;
  s->offx = 5;
  s->RoundCoords = 1;
  s->DoDraw();
  ASSERT_EQ(rec.Records.size(), 1u);
  EXPECT_EQ(rec.Records[0].Frame, 2);
  EXPECT_EQ(rec.Records[0].G, 20);
  // The offset counts and the result is whole: 10.4 and 5 give 15, and 20.6 rounds to 21.
  EXPECT_FLOAT_EQ(rec.Records[0].X, 15.0f);
  EXPECT_FLOAT_EQ(rec.Records[0].Y, 21.0f);
  s->visible = 0;
  s->Draw();
  EXPECT_EQ(s->DrawLight(1, 1, 1, 1, nullptr), 0);
  // Still the one record from before: an invisible sprite draws nothing by either call.
  EXPECT_EQ(rec.Records.size(), 1u);
}

TEST_F(Sprite, GlowPassKeepsTheAlternativeImage) {
  auto s = TSprite::Create(SolidImage(20, 20), 0, 0);
  auto other = SolidImage(10, 10);
  s->AlternativeImage = other;
  s->SetGlow(1, 1, 0, 0, 1);
  s->Draw();
  ASSERT_EQ(rec.Records.size(), 2u);
  // The second record is the glow pass; it must show the replacement picture and leave it set on
  // the sprite.
  EXPECT_EQ(rec.Records[1].Image, other->image.get());
  EXPECT_EQ(s->AlternativeImage, other);
}

TEST_F(Sprite, ScrolledDrawingSubtractsTheScroll) {
  auto s = TSprite::Create(SolidImage(20, 20), 100, 100);
  {
    testsupport::TFakeGraphics scrolled;
    scrolled.ScrollXValue = 50;
    scrolled.ScrollYValue = 10;
    s->Shadow = 1;
    // Called while the fake host exists, since the scroll is read from it.
    s->DrawWithOffset();
  }
  ASSERT_EQ(rec.Records.size(), 2u);
  // 100 + 3 - 50 = 53: the shadow's default offset of 3 is kept and the scroll is taken off.
  EXPECT_FLOAT_EQ(rec.Records[0].X, 53.0f);
  EXPECT_FLOAT_EQ(rec.Records[1].X, 50.0f);
  EXPECT_FLOAT_EQ(rec.Records[1].Y, 90.0f);
}

TEST_F(Sprite, CentreKillAndAttachedSprites) {
  auto s = TSprite::Create(SolidImage(30, 30, 1, 0), 0, 0);
  // Centring also moves the handle to the middle of the picture; with a top-left handle 400, 300
  // would put its corner there.
  s->Centre();
  EXPECT_EQ(s->image->midhandled, 1);
  EXPECT_FLOAT_EQ(s->x, 400.0f);
  EXPECT_FLOAT_EQ(s->y, 300.0f);
  s->SetName("header");
  EXPECT_EQ(s->name, "HEADER");

  auto grandchild = std::make_shared<TSprite>();
  auto child = std::make_shared<TSprite>();
  child->AttachedSprite = grandchild;
  s->AttachedSprite = child;
  s->dx = 2;
  s->MoveAttachedSprite();
  // The attached sprite moves by its owner's dx, not by its own.
  EXPECT_FLOAT_EQ(child->x, 2.0f);
  s->Kill();
  EXPECT_EQ(s->AttachedSprite, nullptr);
  EXPECT_EQ(child->AttachedSprite, nullptr);  // killed in turn

  auto keep = std::make_shared<TSprite>();
  keep->AttachedSprite = grandchild;
  s->AttachedSprite = keep;
  // With the flag off Kill does not pass on to the attached sprite, so keep still holds its own.
  s->KillAttachedSprite = 0;
  s->Kill();
  EXPECT_EQ(keep->AttachedSprite, grandchild);
}

}  // namespace

// The screen fade, the blocking splash fade and the cross-fade.
#include <gtest/gtest.h>

#include "graphics/crossfade.h"
#include "graphics/fade.h"
#include "graphics/gamefade.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "tests/effects/effects_fixture.h"

namespace {

using fxtest::EffectsTest;
using fxtest::TFakeChannel;

using GameFadeTest = EffectsTest;

// A tick stands for 5 ms and fractions are dropped: 499.9 ms gives 99 ticks, 502.9 ms gives 100,
// and 4 ms is too short for even one.
TEST_F(GameFadeTest, LengthIsWholeTicksOfTheTruncatedMilliseconds) {
  struct Case {
    float ms;
    int ticks;
  } cases[] = {{500, 100}, {502.9f, 100}, {499.9f, 99}, {4, 0}, {0, 0}, {2000, 400}};
  for (const auto& c : cases) {
    TGameFade fade;
    fade.Init(c.ms, 0, nullptr, 0, 0, nullptr);
    EXPECT_EQ(fade.Length, c.ticks) << c.ms << " ms";
  }
}

// A running Manage returns 0, the call that completes the fade returns 1, and an idle one returns
// 0 again. GetDone hands out the finished state once and clears it, so a second reader gets 0.
TEST_F(GameFadeTest, FadeInRunsItsLengthThenReportsDoneOnce) {
  TGameFade fade;
  ASSERT_EQ(fade.Init(500, 0, nullptr, 1, 0, nullptr), 1);
  EXPECT_EQ(fade.Ratio, 0.0f);
  EXPECT_EQ(fade.AbortKey, -1);
  Ticks(50, [&] { EXPECT_EQ(fade.Manage(), 0); });
  EXPECT_FLOAT_EQ(fade.Ratio, 0.5f);
  Ticks(49, [&] { EXPECT_EQ(fade.Manage(), 0); });
  EXPECT_EQ(fade.GetDone(), 0);
  EXPECT_EQ(fade.Manage(), 1);  // the 100th tick
  EXPECT_EQ(fade.Active, 0);
  EXPECT_EQ(fade.Ratio, 1.0f);
  EXPECT_EQ(host.PostIn, 1);
  EXPECT_EQ(host.PostOut, 0);
  EXPECT_EQ(fade.GetDone(), 1);
  EXPECT_EQ(fade.GetDone(), 0);
  EXPECT_EQ(fade.Manage(), 0);  // idle
}

// The refused Init returns 0 and must leave the running fade whole: Length stays 100 rather than
// becoming 200, and the ten ticks already counted are kept.
TEST_F(GameFadeTest, InitWhileRunningIsIgnored) {
  TGameFade fade;
  fade.Init(500, 1, nullptr, 1, 0, nullptr);
  Ticks(10, [&] { fade.Manage(); });
  EXPECT_EQ(fade.Init(1000, 0, nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(fade.Length, 100);
  EXPECT_EQ(fade.Out, 1);
  EXPECT_EQ(fade.AllowAnim, 1);
  EXPECT_FLOAT_EQ(fade.Counter, 10.0f);
}

TEST_F(GameFadeTest, AKeyOrAClickFinishesAtOnce) {
  struct Case {
    int out, key, hits;
    // Only an interrupted fade-in is recorded as aborted, with its key; a click leaves AbortKey at
    // -1. An interrupted fade-out counts as an ordinary end, so both fields keep their idle
    // values.
    int aborted, abortKey, postIn, postOut;
  } cases[] = {
      {0, -1, 1, 1, -1, 1, 0},  // click during a fade-in
      {0, 65, 0, 1, 65, 1, 0},  // key during a fade-in
      {1, -1, 1, 0, -1, 0, 1},  // click during a fade-out
      {1, 13, 0, 0, -1, 0, 1},  // key during a fade-out
  };
  for (const auto& c : cases) {
    // A host for each row, so PostIn and PostOut count this row's fade alone.
    fxtest::TTestHost h;
    h.Key = 99;  // pressed before the fade: flushed by Init
    TGameFade fade;
    fade.Init(500, c.out, nullptr, 1, 0, nullptr);
    Ticks(10, [&] { EXPECT_EQ(fade.Manage(), 0); });
    h.Key = c.key;
    h.Hits = c.hits;
    EXPECT_EQ(fade.Manage(), -1);
    EXPECT_EQ(fade.Active, 0);
    // An interrupted fade jumps to the end value of its direction, 1 for in and 0 for out, so no
    // half-dark picture is left.
    EXPECT_EQ(fade.Ratio, c.out ? 0.0f : 1.0f);
    EXPECT_EQ(fade.FadeInAborted, c.aborted);
    EXPECT_EQ(fade.AbortKey, c.abortKey);
    EXPECT_EQ(h.PostIn, c.postIn);
    EXPECT_EQ(h.PostOut, c.postOut);
    EXPECT_EQ(h.Hits, 0);  // taken
    if (c.aborted) {
      // The interrupting call adds no tick of its own: the counter still shows the ten ticks
      // before it.
      EXPECT_FLOAT_EQ(fade.FadeCounterBeforeAbort, 10.0f);
    }
    EXPECT_EQ(fade.GetDone(), 1);
  }
}

TEST_F(GameFadeTest, FadeOutEndsOnOneBlackFrameWhenFadesAreOn) {
  struct Case {
    int fadeOn, noFade, fadeMouse;
    size_t flips;
    // The last two columns are expectations. With fades on, the black frame is presented once, and
    // the pointer is drawn on it only when fadeMouse is 0. With fades off, or noFade set, nothing
    // is presented.
    int mouseDraws;
  } cases[] = {{1, 0, 1, 1, 0}, {1, 0, 0, 1, 1}, {0, 0, 1, 0, 0}, {1, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    fxtest::TTestHost h;
    h.FadeOn = c.fadeOn;
    h.NoFadeValue = c.noFade;
    h.FadeMouseValue = c.fadeMouse;
    // The recorder is shared by the rows, so an earlier row's Cls would spoil the count below.
    rec.Clear();
    TGameFade fade;
    fade.Init(500, 1, nullptr, 1, 0, nullptr);
    Ticks(100, [&] { fade.Manage(); });
    EXPECT_EQ(fade.Active, 0);
    ASSERT_EQ(h.Flips.size(), c.flips) << c.fadeOn << c.noFade << c.fadeMouse;
    if (c.flips) {
      EXPECT_TRUE(h.Flips[0]);  // with vertical sync
      ASSERT_EQ(rec.Count(plat::TDrawOp::Cls), 1u);
      int r, g, b;
      plat::GetClsColor(r, g, b);
      EXPECT_EQ(r + g + b, 0);
    }
    EXPECT_EQ(h.MouseDraws, c.mouseDraws);
    EXPECT_EQ(h.PostOut, 1);  // also when fades are off: at once from Init
    // The noFade request holds for one fade only: the last row starts with 1 and ends with 0.
    EXPECT_EQ(h.NoFadeValue, 0);
    EXPECT_EQ(h.FadeMusic, 1);
  }
}

TEST_F(GameFadeTest, FadesOffFinishAtInitAndStillCallTheScreen) {
  host.FadeOn = 0;
  TGameFade fade;
  // Init returns 1 although the fade is already over, so a caller can't take that result to mean a
  // fade is running; Active tells.
  EXPECT_EQ(fade.Init(500, 0, nullptr, 0, 0, nullptr), 1);
  EXPECT_EQ(fade.Active, 0);
  EXPECT_EQ(fade.Ratio, 1.0f);
  EXPECT_EQ(host.PostIn, 1);
  EXPECT_EQ(fade.GetDone(), 1);
}

TEST_F(GameFadeTest, ChannelsFollowTheFadeAndAreQuietAtTheEndOfAFadeOut) {
  auto music = std::make_shared<TFakeChannel>();
  audio.Speaker = std::make_shared<TFakeChannel>();
  audio.Music = 50;
  audio.Speech = 80;
  TGameFade fade;
  fade.Init(500, 1, music, 1, 0, nullptr);
  Ticks(50, [&] { fade.Manage(); });
  // Volumes are percentages scaled by the ratio. Half-way through, music gives 0.50 * 0.5 = 0.25
  // and speech 0.80 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(music->Volume, 0.25f);
  EXPECT_FLOAT_EQ(audio.Speaker->Volume, 0.4f);
  Ticks(50, [&] { fade.Manage(); });
  EXPECT_EQ(music->Volume, 0.0f);
  EXPECT_EQ(audio.SpeechStops, 1);
}

TEST_F(GameFadeTest, ASoundChannelFollowsAndIsStoppedAtTheEndOfAFadeOut) {
  for (int viaPool : {1, 0}) {
    testsupport::TFakeAudio h;
    h.Volume = 50;
    auto sound = std::make_shared<TFakeChannel>();
    auto channel = std::make_shared<TGameChannel>();
    channel->Channel = sound;
    TGameFade fade;
    fade.Init(100, 1, nullptr, 1, 0, channel);
    // This flag picks who stops the channel at the end. With 1 the audio host is asked to and the
    // sound itself gets no Stop; with 0 the fade stops the sound and lets go of Channel2.
    fade.Channel2IsGameChannelArray = viaPool;
    // 100 ms is 20 ticks, so ten are half the fade: 0.50 * 0.5 = 0.25.
    Ticks(10, [&] { fade.Manage(); });
    EXPECT_FLOAT_EQ(sound->Volume, 0.25f);
    Ticks(10, [&] { fade.Manage(); });
    EXPECT_EQ(sound->Volume, 0.0f);
    if (viaPool) {
      ASSERT_EQ(h.StoppedInPool.size(), 1u);
      EXPECT_EQ(h.StoppedInPool[0], channel);
      EXPECT_EQ(sound->Stops, 0);
    } else {
      EXPECT_TRUE(h.StoppedInPool.empty());
      EXPECT_EQ(sound->Stops, 1);
      EXPECT_EQ(fade.Channel2, nullptr);
    }
  }
}

TEST_F(GameFadeTest, AStartCountBeginsPartWay) {
  TGameFade fade;
  fade.Init(500, 1, nullptr, 1, 25, nullptr);
  // Init sets the ratio itself, before any Manage: 25 of 100 ticks into a fade-out leaves 1 - 0.25
  // = 0.75.
  EXPECT_FLOAT_EQ(fade.Ratio, 0.75f);
}

TEST_F(GameFadeTest, DrawLaysBlackAtOneMinusRatioAndLeavesWhite) {
  TGameFade fade;
  fade.Draw();
  EXPECT_TRUE(rec.Records.empty());  // idle: nothing
  fade.Init(500, 0, nullptr, 1, 0, nullptr);
  Ticks(25, [&] { fade.Manage(); });
  fade.Draw();
  ASSERT_EQ(rec.Records.size(), 1u);
  const auto& r = rec.Records[0];
  EXPECT_EQ(r.Op, plat::TDrawOp::Rect);
  EXPECT_EQ(r.W, 800);
  EXPECT_EQ(r.H, 600);
  EXPECT_FLOAT_EQ(r.Alpha, 0.75f);
  EXPECT_EQ(r.R + r.G + r.B, 0);
  // Draw state is global, so Draw must put back full alpha, white (3 * 255 = 765) and alpha
  // blending, or whatever is drawn next would come out dark or faint.
  EXPECT_EQ(plat::GetAlpha(), 1.0f);
  int cr, cg, cb;
  plat::GetColor(cr, cg, cb);
  EXPECT_EQ(cr + cg + cb, 765);
  EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
}

// ---- The blocking splash fade ----

class SplashFadeTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    // FadeDo and WaitForTime loop inside a single call, so the test can't move the manual clock
    // between frames; each flip has to do it.
    host.OnFlip = [this] { clock.Advance(16); };  // one 60 Hz frame per presented picture
  }
  plat::TManualClock clock;
};

TEST_F(SplashFadeTest, FadeInRunsToFullAndFadeOutToZero) {
  std::shared_ptr<TImage> image = plat::CreateImage(100, 50);
  TFade fade;
  fade.Init(500, image, nullptr);
  fade.CentreImage();
  // Centred on the 800 x 600 canvas: (800 - 100) / 2 = 350 and (600 - 50) / 2 = 275.
  EXPECT_EQ(fade.X, 350);
  EXPECT_EQ(fade.Y, 275);
  EXPECT_EQ(fade.FadeDo(0), 1);
  EXPECT_EQ(fade.Ratio, 1.0f);
  // Time moves in 16 ms steps, so the end is overshot (32 frames make 512 ms), yet the ratio stops
  // at exactly 1.
  EXPECT_GT(fade.Elapsed, 500.0f);
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
  fade.Reset();
  fade.Length = 300;
  EXPECT_EQ(fade.FadeDo(1), 1);
  EXPECT_EQ(fade.Ratio, 0.0f);
}

TEST_F(SplashFadeTest, AHitBeforeIsFlushedAndAHitDuringCutsItShort) {
  std::shared_ptr<TImage> image = plat::CreateImage(10, 10);
  TFade fade;
  fade.Init(1000, image, nullptr);
  host.PolledKey = 1;  // pressed before the fade began
  host.PolledHitAfterFlips = 5;
  EXPECT_EQ(fade.FadeDo(0), -1);
  EXPECT_EQ(host.Flips.size(), 5u);
  // Five frames are about 80 of 1000 ms; unlike TGameFade, a cut here leaves the ratio where it
  // was.
  EXPECT_LT(fade.Ratio, 0.2f);
  // Cleared so that the count of three below covers the wait alone.
  host.Flips.clear();
  fade.Reset();
  host.PolledHitAfterFlips = 3;
  EXPECT_EQ(fade.WaitForTime(1000), -1);
  EXPECT_EQ(host.Flips.size(), 3u);
}

TEST_F(SplashFadeTest, BackgroundAlphaOfAFadeOut) {
  TFade fade;
  // Length is in milliseconds here, not ticks as in TGameFade.
  fade.Length = 1500;
  fade.BackgroundFadeTime = 1000;
  fade.Out = 1;
  struct Case {
    float elapsed, alpha;
  } cases[] = {{0, 1.5f}, {500, 1.0f}, {1000, 0.5f}, {1500, 0.0f}, {1700, 0.0f}};
  for (const auto& c : cases) {
    fade.MoveBackground(0, c.elapsed);
    EXPECT_FLOAT_EQ(fade.BackgroundAlpha, c.alpha) << c.elapsed;
  }
  fade.Out = 0;
  fade.MoveBackground(0, 250);
  // Fading in, it is elapsed time over BackgroundFadeTime: 250 / 1000.
  EXPECT_FLOAT_EQ(fade.BackgroundAlpha, 0.25f);
  fade.BackgroundFadeTime = 0;  // no background fade: no division by zero
  fade.MoveBackground(0, 0);
  EXPECT_EQ(fade.BackgroundAlpha, 1.0f);
}

TEST_F(SplashFadeTest, BackgroundDriftsPerSecond) {
  TFade fade;
  fade.BackgroundXSpeed = 100;
  fade.BackgroundZoomSpeed = 0.5f;
  fade.LastTime = 1000;
  // The first argument is the current time, and drift covers the span since LastTime: 500 ms moves
  // X by 100 * 0.5 = 50 and zoom from 1 by 0.5 * 0.5. LastTime then advances, so no span is
  // counted twice.
  fade.MoveBackground(1500, 0);
  EXPECT_FLOAT_EQ(fade.BackgroundX, 50.0f);
  EXPECT_FLOAT_EQ(fade.BackgroundZoom, 1.25f);
  EXPECT_EQ(fade.LastTime, 1500.0f);
}

// ---- The cross-fade ----

TEST_F(EffectsTest, CrossFadeShowsTheNewPictureAtTheTimersRatio) {
  std::shared_ptr<TImage> a = plat::CreateImage(8, 8), b = plat::CreateImage(8, 8);
  auto fade = TCrossFade::Create(a, b, 2000);
  fade->SetImage2Coords(5, 6);
  auto alphaOfSecond = [&] {
    rec.Clear();
    fade->Draw();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns a
    // float.
    EXPECT_EQ(rec.Records.size(), 2u);
    EXPECT_EQ(rec.Records[0].Blend, plat::SOLIDBLEND);
    EXPECT_EQ(rec.Records[1].X, 5);
    return rec.Records.back().Alpha;
  };
  EXPECT_FLOAT_EQ(alphaOfSecond(), 0.0f);
  // 2000 ms is 400 ticks, so 100 give 0.25 and 300 more reach 1; the extra 50 further down show
  // that the ratio stays there.
  Ticks(100, [&] { fade->Manage(); });
  EXPECT_FLOAT_EQ(alphaOfSecond(), 0.25f);
  Ticks(300, [&] { fade->Manage(); });
  EXPECT_FLOAT_EQ(alphaOfSecond(), 1.0f);
  Ticks(50, [&] { fade->Manage(); });
  EXPECT_FLOAT_EQ(alphaOfSecond(), 1.0f);
  EXPECT_EQ(plat::GetAlpha(), 1.0f);
}

}  // namespace

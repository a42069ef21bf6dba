// The ten-emitter effect engine and its ".par" files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/errors.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "platform/gfx/image.h"
#include "platform/io/files.h"
#include "platform/io/random.h"
#include "platform/io/stream.h"
#include "tests/effects/effects_fixture.h"
#include "tests/support/test_display.h"

namespace {

// Checks the effect engine from a single emitter up to a whole effect of ten, and the binary files
// that store its settings. One Render call is one frame: it launches, ages, moves and draws
// particles, taking pictures from the global sheet ParticleSprites, which must be set first. Frame
// counts go up by one per call, whatever the time step. A new emitter is switched off until it
// gets a render type, so nearly every test sets one. The random seed is fixed to make runs
// repeatable.
class SprellTest : public fxtest::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    ccGraphicalErrors = 0;  // as after start-up: a fatal report throws
    // Nine frames, so image numbers 0 to 8 can be drawn.
    ParticleSprites = plat::CreateImage(128, 128, 9);
    plat::SeedRnd(1234);
  }
  void TearDown() override {
    ParticleSprites.reset();
    EffectsTest::TearDown();
  }
  size_t Draws() const { return rec.Count(plat::TDrawOp::Image); }
  // Renders n frames and returns the launches per frame.
  std::vector<size_t> LaunchesPerFrame(TEmitter& e, int frames, bool emit = true) {
    std::vector<size_t> out;
    for (int i = 0; i < frames; ++i) {
      const size_t before = e.Particles.size();
      size_t dying = 0;
      // Render removes expired particles as well as adding new ones, so the change in size alone
      // would undercount launches. Those about to pass their life time are counted beforehand and
      // added back: with 2 live, 1 of them dying and 3 afterwards, 3 + 1 - 2 gives 2 launches.
      for (auto& p : e.Particles) dying += (p.frame + 1 > e.LifeTime);
      e.Render(1.0f, emit);
      out.push_back(e.Particles.size() + dying - before);
    }
    return out;
  }
  // Asks for a temporary folder on every call, so keep the returned path if the same file is
  // needed again.
  static std::string TempFile(const std::string& name) { return testsupport::MakeTempDir("fx") + "/" + name; }
};

TEST_F(SprellTest, TheDefaultEmitterLaunchesTwentyAndIsFinishedAfterFrame111) {
  TEmitter e;
  e.RenderType = TEmitter::RENDER_ALPHA;
  const auto launches = LaunchesPerFrame(e, 10);
  // Two a frame for ten frames makes the twenty.
  EXPECT_EQ(launches, std::vector<size_t>(10, 2));
  for (auto& p : e.Particles) {
    EXPECT_EQ(p.x, 220.0f);
    EXPECT_EQ(p.y, 330.0f);
  }
  for (const auto& r : rec.Records) {
    EXPECT_EQ(r.Blend, plat::ALPHABLEND);
    EXPECT_EQ(r.Frame, 4);
  }
  // The last pair is launched in frame 10 and drawn 101 times, in frames 10 to 110, so frame 111
  // is the first without particles.
  for (int f = 11; f <= 110; ++f) e.Render(1.0f, true);
  EXPECT_FALSE(e.Finished());
  e.Render(1.0f, true);  // frame 111
  EXPECT_TRUE(e.Finished());
  EXPECT_TRUE(e.Particles.empty());  // each drawn 101 times, then gone
}

TEST_F(SprellTest, EveryNthFrameAndTheRate) {
  // The number launched is the rate cut towards zero, plus one: 2.7 gives 3, -0.5 gives 1 and -1
  // gives 0. With eachFrame at 3, launches fall on frames 3, 6 and 9. The eleventh entry, where
  // there is one, shows that launching has stopped after frame 10.
  struct Case {
    float eachFrame, rate;
    std::vector<size_t> launches;
  } cases[] = {
      {3, 1, {0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0}},
      {0, 1, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0}},  // 0: every frame
      {1, 2.7f, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0}},
      {1, -0.5f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {1, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, 1e9f, std::vector<size_t>(10, TEmitter::MAX_LAUNCH_PER_FRAME)},
  };
  for (const auto& c : cases) {
    // A new emitter per case, because the frame count and live particles carry over between
    // renders.
    TEmitter e;
    e.RenderType = TEmitter::RENDER_ADD;
    e.EmissionEachFrame = c.eachFrame;
    e.EmissionRate = c.rate;
    auto got = LaunchesPerFrame(e, static_cast<int>(c.launches.size()));
    EXPECT_EQ(got, c.launches) << c.eachFrame << " " << c.rate;
  }
}

TEST_F(SprellTest, LiveParticlesAreCapped) {
  TEmitter e;
  e.RenderType = TEmitter::RENDER_ALPHA;
  e.EmissionRate = 1e30f;
  // The huge duration and life time keep launches going and particles alive, so the cap alone
  // limits the number.
  e.EmitterDuration = 1e30f;
  e.LifeTime = std::numeric_limits<float>::max();
  // Forty frames at the launch limit must be enough to reach MAX_LIVE_PARTICLES; check this loop
  // if either constant changes.
  for (int i = 0; i < 40; ++i) e.Render(1.0f, true);
  EXPECT_EQ(static_cast<int>(e.Particles.size()), TEmitter::MAX_LIVE_PARTICLES);
}

TEST_F(SprellTest, WithoutEmitFramesStillAdvanceAndParticlesMove) {
  TEmitter e;
  e.RenderType = TEmitter::RENDER_ALPHA;
  e.SpeedX = 2;
  e.Render(1.0f, true);
  ASSERT_EQ(e.Particles.size(), 2u);
  rec.Clear();
  e.Render(0.5f, false);
  EXPECT_EQ(e.Frame, 2);
  EXPECT_EQ(e.Particles.size(), 2u);
  EXPECT_EQ(Draws(), 2u);
  // Movement scales with the time step, starting from x = 220: 220 + 2 + 1 = 223.
  EXPECT_EQ(e.Particles.front().x, 223.0f);  // 2 x 1 + 2 x 0.5
  EXPECT_EQ(e.Particles.front().frame, 2);
}

TEST_F(SprellTest, AnEmitterSwitchedOffDoesNothing) {
  TEmitter e;
  e.Render(1.0f, true);
  // Not even the frame count moves while the emitter is off, so its delay and duration have not
  // begun when it is switched on.
  EXPECT_EQ(e.Frame, 0);
  EXPECT_TRUE(e.Particles.empty());
  EXPECT_TRUE(rec.Records.empty());
}

TEST_F(SprellTest, ScaleIsHeldBetweenMinAndMax) {
  TEmitter e;
  e.RenderType = TEmitter::RENDER_ALPHA;
  // Particles start at 2 and keep growing, yet are drawn at 1, the upper limit the emitter has by
  // default.
  e.LaunchSize = 2;
  e.Grow = 0.5f;
  for (int i = 0; i < 5; ++i) e.Render(1.0f, true);
  for (const auto& r : rec.Records) EXPECT_EQ(r.ScaleX, 1.0f);
  e.MinSize = 3;  // above MaxSize: always MaxSize
  rec.Clear();
  e.Render(1.0f, true);
  for (const auto& r : rec.Records) EXPECT_EQ(r.ScaleX, 1.0f);
}

TEST_F(SprellTest, FinishedCountsNineOfTen) {
  TSprellParticleFX fx;
  EXPECT_TRUE(fx.Finished());  // all off
  fx.Emitter[0].RenderType = TEmitter::RENDER_ALPHA;
  fx.Emitter[1].RenderType = TEmitter::RENDER_ALPHA;
  // The longer life keeps emitter 1 busy after emitter 0 has ended.
  fx.Emitter[1].LifeTime = 500;
  // An emitter that is off counts as finished. Eight are not enough; after 111 frames emitter 0
  // makes it nine, and the effect reports finished while emitter 1 still has particles.
  EXPECT_FALSE(fx.Finished());  // eight off, two running
  for (int i = 0; i < 111; ++i) fx.Render(1.0f, true);
  EXPECT_TRUE(fx.Emitter[0].Finished());
  EXPECT_FALSE(fx.Emitter[1].Finished());
  EXPECT_TRUE(fx.Finished());
}

TEST_F(SprellTest, MovingLeavesATrailAndLoopingNeverFinishes) {
  TSprellParticleFX fx;
  fx.Emitter[0].RenderType = TEmitter::RENDER_ALPHA;
  fx.SetLoop(true);
  fx.Render(1.0f, true);
  // Moving changes where new particles start and leaves existing ones in place, so the oldest
  // stays at 220 and the newest is at 10.
  fx.MoveTo(10, 20);
  fx.Render(1.0f, true);
  auto& ps = fx.Emitter[0].Particles;
  EXPECT_EQ(ps.front().x, 220.0f);
  EXPECT_EQ(ps.back().x, 10.0f);
  EXPECT_EQ(ps.back().y, 20.0f);
  // Well past the 111 frames after which an emitter with default settings ends.
  for (int i = 0; i < 500; ++i) fx.Render(1.0f, true);
  EXPECT_FALSE(fx.Emitter[0].Finished());
  fx.SetLoop(false);
  // With looping off, the emitter runs out as usual, and 120 frames leave room for that.
  for (int i = 0; i < 120; ++i) fx.Render(1.0f, true);
  EXPECT_TRUE(fx.Emitter[0].Finished());
}

TEST_F(SprellTest, StopRestartResetAndDuplicate) {
  TSprellParticleFX fx;
  fx.Emitter[3].RenderType = TEmitter::RENDER_MUL;
  fx.Emitter[3].SpeedY = -4;
  fx.Render(1.0f, true);
  fx.Stop();
  fx.Render(1.0f, true);
  // While stopped, Render does not advance anything, so the count stays at 1.
  EXPECT_EQ(fx.Emitter[3].Frame, 1);
  fx.Restart();
  EXPECT_TRUE(fx.Running);
  // Restart sets the frame count back but keeps the two live particles; Reset is the call that
  // removes them.
  EXPECT_EQ(fx.Emitter[3].Frame, 0);
  EXPECT_EQ(fx.Emitter[3].Particles.size(), 2u);
  fx.Reset();
  EXPECT_TRUE(fx.Emitter[3].Particles.empty());
  fx.Render(1.0f, true);
  // A duplicate takes over the settings, not the running state, so it begins at frame 0 with no
  // particles.
  auto copy = TSprellParticleFX::DuplicateFrom(fx);
  EXPECT_EQ(copy->Emitter[3].RenderType, TEmitter::RENDER_MUL);
  EXPECT_EQ(copy->Emitter[3].SpeedY, -4.0f);
  EXPECT_EQ(copy->Emitter[3].Frame, 0);
  EXPECT_TRUE(copy->Emitter[3].Particles.empty());
}

TEST_F(SprellTest, TheDrawStateIsUnchangedAfterRender) {
  TSprellParticleFX fx;
  // Emitters 0 to 2 get types 0 to 2, and emitter 3 gets 7, which lies outside the known range.
  for (int i = 0; i < 4; ++i) fx.Emitter[i].RenderType = i == 3 ? 7 : i;
  fx.Emitter[0].ColorChangeR = -300;  // drifts well below 0
  // Alpha, scale, rotation, colour and blend are shared by everything that draws, so Render has to
  // put back whatever its caller had set.
  plat::SetAlpha(0.3f);
  plat::SetScale(2, 3);
  plat::SetRotation(10);
  plat::SetColor(1, 2, 3);
  plat::SetBlend(plat::SOLIDBLEND);
  for (int i = 0; i < 5; ++i) fx.Render(1.0f, true);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 0.3f);
  float sx, sy;
  plat::GetScale(sx, sy);
  EXPECT_EQ(sx, 2.0f);
  EXPECT_EQ(sy, 3.0f);
  EXPECT_EQ(plat::GetRotation(), 10.0f);
  int r, g, b;
  plat::GetColor(r, g, b);
  // Packs the three parts into one number: 1, 2 and 3 give 10203.
  EXPECT_EQ(r * 10000 + g * 100 + b, 10203);
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
  // A render type outside 0-3 draws with the caller's blend mode.
  bool sawCallerBlend = false;
  for (const auto& rc : rec.Records) sawCallerBlend |= rc.Blend == plat::SOLIDBLEND;
  EXPECT_TRUE(sawCallerBlend);
}

// ---- Files ----

void SetAllSettings(TEmitter& e, float base) {
  // Each float gets its own value, a quarter above the one before, so two fields swapped in a file
  // would show up. With base 100 the delay is 100.25 and the duration 100.5. Quarters are exact in
  // a float, which allows comparison without a tolerance.
  float v = base;
  for (float* f : {&e.EmitterDelay, &e.EmitterDuration, &e.EmissionRate, &e.EmissionEachFrame, &e.SpeedX, &e.SpeedY,
                   &e.SpeedVarX, &e.SpeedVarY, &e.SizeVar, &e.LaunchSize, &e.Grow, &e.MinSize, &e.MaxSize, &e.Alpha,
                   &e.AlphaVar, &e.AlphaChange, &e.RotationSpeed, &e.RotationVar, &e.RotationStart,
                   &e.StartOffsetX, &e.StartOffsetY, &e.StartOffsetVarX, &e.StartOffsetVarY, &e.ColorChangeR,
                   &e.ColorChangeG, &e.ColorChangeB, &e.LifeTime, &e.ColorR, &e.ColorG, &e.ColorB, &e.GravityX,
                   &e.GravityY})
    *f = (v += 0.25f);
  e.RenderType = static_cast<int>(base) % 4;
  // Keeps the picture number within the sheet: 100 % 9 is 1.
  e.Image = static_cast<int>(base) % 9;
}

TEST_F(SprellTest, AParFileRoundTripsItsThirtyFourValues) {
  TSprellParticleFX fx;
  for (int i = 0; i < 10; ++i) SetAllSettings(fx.Emitter[i], static_cast<float>(i * 100));
  // The position is not part of the file, so the loaded emitters must be back at 220, 330 and not
  // at 1, 2.
  fx.MoveTo(1, 2);
  const std::string path = TempFile("effect.par");
  fx.SaveFX("littleendian::" + path);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::LoadFileBytes(path, bytes));
  // 32 floats and 2 integers of 4 bytes make 136 bytes an emitter, and ten emitters make 1360.
  ASSERT_EQ(bytes.size(), 1360u);
  // Record 1 starts at byte 136: its delay, and its render type at offset 108.
  float delay1;
  std::memcpy(&delay1, &bytes[136], 4);
  EXPECT_EQ(delay1, 100.25f);
  int32_t type1;
  std::memcpy(&type1, &bytes[136 + 108], 4);
  EXPECT_EQ(type1, 0);
  float size9;  // SizeVar is stored before LaunchSize
  // Offset 32 is the ninth value of the last record. SizeVar is also ninth in SetAllSettings, so
  // 902.25 is expected.
  std::memcpy(&size9, &bytes[9 * 136 + 32], 4);
  EXPECT_EQ(size9, fx.Emitter[9].SizeVar);

  auto back = TSprellParticleFX::Load("littleendian::" + path, true);
  EXPECT_TRUE(back->LoopFX);
  for (int i = 0; i < 10; ++i) {
    TEmitter want;
    // Copying the settings into a fresh emitter gives the expected values without the moved
    // position.
    want.CopySettings(fx.Emitter[i]);
    want.X = 220, want.Y = 330;
    const TEmitter& got = back->Emitter[i];
    EXPECT_EQ(got.X, 220.0f);
    EXPECT_EQ(got.Y, 330.0f);
    EXPECT_EQ(got.LaunchSize, want.LaunchSize);
    EXPECT_EQ(got.SizeVar, want.SizeVar);
    EXPECT_EQ(got.GravityY, want.GravityY);
    EXPECT_EQ(got.RenderType, want.RenderType);
    EXPECT_EQ(got.Image, want.Image);
  }
  // Every stored value came back: a second save gives the same bytes.
  const std::string again = TempFile("again.par");
  // Saved through a plain path this time, without the prefix, and the bytes must still match.
  back->SaveFX(again);
  std::vector<uint8_t> bytes2;
  ASSERT_TRUE(plat::LoadFileBytes(again, bytes2));
  EXPECT_EQ(bytes, bytes2);
}

TEST_F(SprellTest, DamagedFiles) {
  TSprellParticleFX good;
  // Marks the good file, so a successful load can be told from an untouched effect.
  good.Emitter[0].RenderType = TEmitter::RENDER_ADD;
  const std::string goodPath = TempFile("good.par");
  good.SaveFX(goodPath);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::LoadFileBytes(goodPath, bytes));

  // Works on a copy, so that every case damages just one value of the good file.
  auto withFloat = [&](size_t offset, float v) {
    auto b = bytes;
    std::memcpy(&b[offset], &v, 4);
    return b;
  };
  // The bad numbers sit in the fifth value of record 5 and in the very last value of the file, at
  // 9 x 136 + 132 = 1356, so checking only the first records would not pass. A file one byte short
  // is refused, while extra bytes at the end are ignored. The exists flag separates a missing file
  // from an empty one.
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    bool exists;
    std::string error;  // "" when it loads
  } cases[] = {
      {"missing", {}, false, "Could not load Particle FX"},
      {"short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), true, "Error reading from stream"},
      {"empty", {}, true, "Error reading from stream"},
      {"nan", withFloat(5 * 136 + 16, std::nanf("")), true, "Could not load Particle FX"},
      {"infinite", withFloat(9 * 136 + 132, -INFINITY), true, "Could not load Particle FX"},
      {"longer", [&] { auto b = bytes; b.resize(2000, 0xff); return b; }(), true, ""},
  };
  for (const auto& c : cases) {
    const std::string path = TempFile(c.name + ".par");
    if (c.exists) {
      ASSERT_TRUE(plat::AtomicWriteFile(path, c.bytes.data(), c.bytes.size()));
    }
    TSprellParticleFX fx;
    // Record 2 comes before both bad numbers, so a loader that filled in emitters as it read would
    // already have overwritten this one. All the values have to be checked before the effect is
    // changed.
    fx.Emitter[2].RenderType = TEmitter::RENDER_MUL;  // must survive a refused file
    try {
      fx.LoadFX("littleendian::" + path);
      // Reached only when nothing was thrown, so a case that should have failed is caught here by
      // its expected error text.
      EXPECT_EQ(c.error, "") << c.name;
      EXPECT_EQ(fx.Emitter[0].RenderType, TEmitter::RENDER_ADD);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.error) << c.name;
      EXPECT_EQ(fx.Emitter[2].RenderType, TEmitter::RENDER_MUL) << c.name;
    }
  }
  TSprellParticleFX fx;
  // A failed save is reported by throwing, not passed over.
  EXPECT_THROW(fx.SaveFX(testsupport::MakeTempDir("fx") + "/no/such/folder/x.par"), TRunTimeError);
}

TEST_F(SprellTest, AnImageOutsideTheSheetDrawsNothingButStillMoves) {
  // -1 and 9 are the nearest numbers on either side of the valid 0 to 8.
  for (int image : {-1, 9, 1000}) {
    TEmitter e;
    e.RenderType = TEmitter::RENDER_ALPHA;
    e.Image = image;
    e.SpeedX = 1;
    rec.Clear();
    e.Render(1.0f, true);
    EXPECT_EQ(Draws(), 0u);
    // Drawing is skipped but the step is not: 220 + 1 = 221.
    EXPECT_EQ(e.Particles.front().x, 221.0f);
  }
  ParticleSprites.reset();  // no sheet loaded: nothing to draw either
  TEmitter e;
  e.RenderType = TEmitter::RENDER_ALPHA;
  e.Render(1.0f, true);
  EXPECT_EQ(Draws(), 0u);
}

TEST_F(SprellTest, ExtremeValuesBecomeColoursWithoutTrouble) {
  TEmitter e;
  e.RenderType = TEmitter::RENDER_ALPHA;
  // Close to the largest float, so adding the same again overflows. The value must be limited
  // before it becomes an integer, because C++ leaves the conversion of an out-of-range float
  // undefined.
  e.ColorR = 3e38f;
  e.ColorChangeR = 3e38f;  // overflows to infinity after a frame
  e.ColorG = -3e38f;
  e.ColorB = 100.9f;
  e.Render(1.0f, true);
  e.Render(1.0f, true);
  ASSERT_FALSE(rec.Records.empty());
  EXPECT_EQ(rec.Records.back().R, 255);
  EXPECT_EQ(rec.Records.back().G, 0);
  // The fraction is cut off, not rounded: 100.9 gives 100.
  EXPECT_EQ(rec.Records.front().B, 100);
}

TEST_F(SprellTest, EngineInitSwitchesMidHandlesOnOnce) {
  plat::AutoMidHandle(false);
  SprellParticleEngineInit();
  EXPECT_TRUE(plat::AutoMidHandleEnabled());
  // Switching it off by hand makes a second change visible: if the next call did its work again,
  // the flag would be back on.
  plat::AutoMidHandle(false);
  SprellParticleEngineInit();  // a second call does nothing
  EXPECT_FALSE(plat::AutoMidHandleEnabled());
}

}  // namespace

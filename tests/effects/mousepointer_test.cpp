// The mouse pointer and its sparkles.
#include <gtest/gtest.h>

#include "platform/gfx/image.h"
#include "platform/io/random.h"
#include "tests/effects/effects_fixture.h"
#include "ui/mousepointer.h"
#include "ui/pointerparticles.h"

namespace {

class PointerTest : public fxtest::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    plat::SeedRnd(99);
  }
  void TearDown() override {
    PointerParticle.reset();
    EffectsTest::TearDown();
  }
  // One logic tick as the frame loop runs it: the tick's presses are
  // forgotten, the pointer managed, then the events drained.
  template <class Drain>
  void Tick(Drain drain) {
    mouse.ClearMouseHit();
    mouse.Manage();
    drain();
  }
  void GiveSparkles() {
    mouse.Image = plat::CreateImage(32, 32);
    mouse.CalcSize();
    PointerParticle = TGameImage::CreateFromImage(std::shared_ptr<TImage>(plat::CreateImage(16, 16)), "P", 1);
    mouse.ParticleFunc = PointerParticles;
  }
  testsupport::TFakeUi ui;  // whose pointer is the game's
  TMousePointer& mouse = ui.Mouse;
};

TEST_F(PointerTest, LeftThenRightDownInOneTickCountOnlyTheLaterPress) {
  Tick([&] {
    mouse.ButtonDown(1);
    mouse.ButtonDown(2);
  });
  EXPECT_EQ(mouse.h1, 0);
  EXPECT_EQ(mouse.h2, 1);
  EXPECT_EQ(mouse.mh, 1);
  EXPECT_EQ(mouse.b1 + mouse.b2, 2);
  EXPECT_EQ(mouse.GetMb(), 2);
  // The first widget to ask takes the press.
  EXPECT_EQ(mouse.GetMh(0), 1);
  EXPECT_EQ(mouse.GetMh(1), 1);
  EXPECT_EQ(mouse.GetMh(1), 0);
  // Held across ticks: one press, held until the up event.
  Tick([] {});
  EXPECT_EQ(mouse.mh, 0);
  EXPECT_EQ(mouse.mb, 2);
  Tick([&] { mouse.ButtonUp(1); });
  EXPECT_EQ(mouse.mb, 1);
  mouse.ClearButtons();
  EXPECT_EQ(mouse.mb + mouse.mh, 0);
}

TEST_F(PointerTest, ThePointerDrawsWithItsSparklesUnderIt) {
  GiveSparkles();
  mouse.x = 300;
  mouse.y = 200;
  Ticks(31, [&] { Tick([] {}); });  // sparkles at ticks 1, 16 and 31
  ASSERT_EQ(mouse.ParticleList->Count(), 3);
  for (auto& p : mouse.ParticleList->Items) {
    EXPECT_GE(p->x, 300 - 4 - 5);
    EXPECT_LE(p->x, 300 + 12 + 1);
    EXPECT_EQ(p->DoLightBlend, 1);
    EXPECT_EQ(p->FadeInLength, 40.0f);
    ASSERT_TRUE(p->Color);
  }
  mouse.Draw();
  ASSERT_EQ(rec.Records.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.Records[i].Blend, plat::LIGHTBLEND);
  const auto& pointer = rec.Records[3];
  EXPECT_EQ(pointer.Image, mouse.Image.get());
  EXPECT_EQ(pointer.X, 300.0f);
  EXPECT_EQ(pointer.Y, 200.0f);
  EXPECT_EQ(pointer.Blend, plat::ALPHABLEND);
  EXPECT_EQ(plat::GetRotation(), 0.0f);
}

TEST_F(PointerTest, AboutTwentySparklesLiveAtATime) {
  GiveSparkles();
  mouse.x = mouse.y = 300;
  Ticks(2000, [&] { Tick([] {}); });
  EXPECT_GE(mouse.ParticleList->Count(), 19);
  EXPECT_LE(mouse.ParticleList->Count(), 21);
}

TEST_F(PointerTest, OffDropsTheSparklesAndStopsDrawing) {
  GiveSparkles();
  Ticks(20, [&] { Tick([] {}); });
  ASSERT_GT(mouse.ParticleList->Count(), 0);
  mouse.Off();
  EXPECT_EQ(mouse.ParticleList->Count(), 0);
  EXPECT_EQ(mouse.Manage(), 0);
  mouse.Draw();
  EXPECT_TRUE(rec.Records.empty());
  mouse.On();
  EXPECT_EQ(mouse.Manage(), 1);
}

// Where the system's pointer shows (outside the window) the game draws no
// arrow and makes no sparkles; back over the window both start where it came
// in, never first where it left.
TEST_F(PointerTest, OutsideTheWindowNothingIsDrawnAndBackInItStartsWhereItEntered) {
  GiveSparkles();
  mouse.x = 0;  // where it left: the window's edge
  mouse.y = 200;
  Ticks(31, [&] { Tick([] {}); });
  ASSERT_EQ(mouse.ParticleList->Count(), 3);
  Tick([&] { mouse.Leave(); });
  EXPECT_EQ(mouse.ParticleList->Count(), 0);
  Ticks(200, [&] { Tick([] {}); });
  EXPECT_EQ(mouse.ParticleList->Count(), 0);
  mouse.Draw();
  EXPECT_TRUE(rec.Records.empty());

  Tick([&] { mouse.Enter(500, 400); });
  mouse.Draw();
  ASSERT_FALSE(rec.Records.empty());
  EXPECT_EQ(rec.Records.back().Image, mouse.Image.get());
  EXPECT_EQ(rec.Records.back().X, 500.0f);
  EXPECT_EQ(rec.Records.back().Y, 400.0f);
  Ticks(60, [&] { Tick([] {}); });
  ASSERT_GE(mouse.ParticleList->Count(), 3);
  for (auto& p : mouse.ParticleList->Items) {
    EXPECT_GE(p->x, 500 - 4 - 5);
    EXPECT_GE(p->y, 400 - 4 - 5);
  }
}

TEST_F(PointerTest, WithoutAHookParticlesStandStillButAreDrawn) {
  GiveSparkles();
  Ticks(2, [&] { Tick([] {}); });
  mouse.ParticleFunc = nullptr;
  auto p = mouse.ParticleList->Items.front();
  const float fade = p->FadeCounter;
  EXPECT_EQ(mouse.Manage(), 1);
  EXPECT_EQ(p->FadeCounter, fade);
  mouse.Draw();
  EXPECT_EQ(rec.Count(plat::TDrawOp::Image), 2u);
}

TEST_F(PointerTest, WithoutAPictureAPixelIsPlotted) {
  mouse.x = 5;
  mouse.y = 7;
  mouse.Draw();
  ASSERT_EQ(rec.Records.size(), 1u);
  EXPECT_EQ(rec.Records[0].Op, plat::TDrawOp::Plot);
}

TEST_F(PointerTest, InAWindowTheDrawnPointerFollowsTheSystemCursor) {
  host.Fullscreen = 0;
  host.HasCursor = true;
  host.CursorX = 150;
  host.CursorY = 700;  // from the bottom of a 1000-pixel desktop
  host.Desktop = 1000;
  host.ClientX = 100;
  host.ClientY = 200;
  mouse.Draw();
  EXPECT_EQ(mouse.x, 50);
  EXPECT_EQ(mouse.y, 100);
  host.HasCursor = false;  // no position: unchanged
  host.CursorX = 0;
  mouse.Draw();
  EXPECT_EQ(mouse.x, 50);
  host.Fullscreen = 1;
  host.HasCursor = true;
  mouse.Draw();  // full screen: events only
  EXPECT_EQ(mouse.x, 50);
}

}  // namespace

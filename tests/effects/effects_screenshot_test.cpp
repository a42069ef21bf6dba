// Fireworks and the bonus fly-out drawn for real (Mesa under a private Xvfb)
// and compared with the pictures kept beside this test. Rendering there is
// deterministic and the random generator is seeded, so the same frame gives
// the same pixels; a small tolerance absorbs rounding differences.
//
// To renew a kept picture after a deliberate change, run the test with
// TARNWICK_UPDATE_EXPECTED=1, look at the new picture, and keep it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/gamelink.h"
#include "graphics/graphicshost.h"
#include "graphics/sprell_particle_engine/tsprellparticle.h"
#include "graphics/victoryparticles.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/io/random.h"
#include "tests/support/canvas_test.h"
#include "tests/support/fake_hosts.h"
#include "tests/support/test_display.h"

namespace {

class EffectsScreenshotTest : public testsupport::TCanvasTest {
 protected:
  static void SetUpTestSuite() { OpenCanvas("Tarnwick effects test"); }
  void SetUp() override {
    TCanvasTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    host_.ParticlesValue = 100;
    Delta = 1.0f;
  }
  void TearDown() override { TCanvasTest::TearDown(); }

  // Compares the canvas with the kept picture: no channel may differ by more
  // than 8 on more than 0.2 % of the pixels.
  static void ExpectCanvasMatches(const std::string& name) {
    auto shot = plat::GrabPixmap(0, 0, 800, 600);
    ASSERT_TRUE(shot);
    const std::string kept = std::string(TARNWICK_EXPECTED_FOLDER) + "/" + name + ".png";
    const std::string fresh = testsupport::BuildDir() + "/" + name + "_actual.png";
    ASSERT_TRUE(plat::SavePixmapPNG(*shot, fresh));
    if (std::getenv("TARNWICK_UPDATE_EXPECTED")) {
      ASSERT_TRUE(plat::SavePixmapPNG(*shot, kept));
      GTEST_SKIP() << "kept picture renewed: " << kept;
    }
    auto want = plat::LoadPixmap(kept);
    ASSERT_TRUE(want) << "no kept picture " << kept << "; this run's picture is " << fresh;
    ASSERT_EQ(want->Width(), 800);
    ASSERT_EQ(want->Height(), 600);
    int lit = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) lit += ((shot->ReadPixel(x, y) >> 16) & 255) > 120;
    EXPECT_LE(testsupport::ComparePixels(*shot, *want).Differing, 800 * 600 / 500)
        << "pixels that differ from " << kept << "; see " << fresh;
    EXPECT_GT(lit, 500) << "the effect drew almost nothing";
  }

  testsupport::TFakeGraphics host_;  // full particles
};

std::string DataFile(const std::string& rest) { return std::string(TARNWICK_DATA_FOLDER) + "/" + rest; }

TEST_F(EffectsScreenshotTest, Fireworks) {
  auto picture = plat::LoadImage(std::string(TARNWICK_PAK_SOURCES) + "/particle2.png");
  ASSERT_TRUE(picture);
  picture->MidHandle();
  auto spark = TGameImage::CreateFromImage(std::shared_ptr<TImage>(std::move(picture)), "PARTICLE2", 1);
  plat::SeedRnd(2026);
  VictoryParticles = std::make_unique<TParticleList>();
  // Three bursts, the way the in-game screen fires them, then a moment later.
  for (int tick = 0; tick < 150; ++tick) {
    if (tick == 0) VictoryParticlesMake(260, 260, spark, 50);
    if (tick == 50) VictoryParticlesMake(540, 320, spark, 50);
    if (tick == 100) VictoryParticlesMake(400, 180, spark, 50);
    VictoryParticles->Move();
  }
  plat::SetClsColor(16, 24, 48);
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  VictoryParticles->Draw();
  VictoryParticles.reset();
  ExpectCanvasMatches("fireworks");
}

TEST_F(EffectsScreenshotTest, BonusFlyPlaying) {
  SprellParticleEngineInit();
  TSprellParticle::SetImage(DataFile("data/graphics/particles.png"));
  ASSERT_TRUE(ParticleSprites);
  plat::SeedRnd(77);
  auto fx = TSprellParticleFX::Load("littleendian::" + DataFile("data/resources/bonusfly.par"), false);
  fx->LoopFX = true;
  // The award flies along a rising arc, one render per drawn frame, each
  // with the length of the last logic tick run (a whole tick here).
  for (int frame = 0; frame < 36; ++frame) {
    const float t = frame / 36.0f;
    fx->MoveTo(150 + 500 * t, 450 - 300 * t + 200 * t * (1 - t));
    plat::SetClsColor(16, 24, 48);
    plat::Cls();
    fx->Render(Delta, true);
  }
  EXPECT_FALSE(fx->Emitter[0].Finished());
  ExpectCanvasMatches("bonusfly");
  fx->LoopFX = false;
  int frames = 0;
  while (!fx->Emitter[0].Finished() && frames < 1000) fx->Render(1.0f, true), ++frames;
  EXPECT_LT(frames, 100);  // the award is dropped soon after its flight
  ParticleSprites.reset();
}

}  // namespace

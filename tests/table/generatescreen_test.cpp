// The generating overlay, driven tick by tick and frame by frame with the
// drawing recorded: when its level function runs, how it fades in and out,
// and what it does with the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/game.h"
#include "graphics/imagebank.h"
#include "platform/gfx/image.h"
#include "table/generatescreen.h"
#include "tests/table/table_harness.h"

namespace {

constexpr float kPi = 3.14159265f;

class GenerateScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = std::make_shared<TImage>(64, 32);
    AddToImageBank(picture_, "generating", 1, nullptr);
    h.OnTick = [this] {
      if (overlay) overlay->Logic();
    };
    h.OnFrame = [this] {
      if (overlay) overlay->Draw();
    };
  }

  // Starts a level as the choosers do: pointer on, a fresh overlay shown.
  void Start() {
    Game->Mouse.Active = 1;
    overlay = StartGenerating([this] { return ++runs, 0; });
  }

  // The alphas of the dimming rectangle and of the picture in the last frame.
  struct TDrawn {
    bool Any = false;
    float Dim = -1, Picture = -1;
    float PictureX = 0, PictureY = 0;
  };
  TDrawn Drawn() {
    TDrawn d;
    for (const auto& r : h.Frame()) {
      d.Any = true;
      if (r.Op == plat::TDrawOp::Rect) d.Dim = r.Alpha;
      if (r.Op == plat::TDrawOp::Image && r.Image == picture_.get())
        d.Picture = r.Alpha, d.PictureX = r.X, d.PictureY = r.Y;
    }
    return d;
  }

  testsupport::TTableHarness h;
  std::shared_ptr<TImage> picture_;
  std::unique_ptr<QMGenerateScreen> overlay;
  int runs = 0;
};

TEST_F(GenerateScreenTest, TheFunctionRunsInTheFrameAfterTheFadeInAndOncePerLoad) {
  Start();
  EXPECT_EQ(overlay->Active, 1);
  EXPECT_EQ(Game->Mouse.Active, 0);
  EXPECT_EQ(overlay->MouseState, 0);  // the starter hid the pointer before Show
  h.Tick(99);
  Drawn();
  EXPECT_EQ(runs, 0);
  h.Tick();
  EXPECT_EQ(runs, 0);  // not in the tick: in the drawing pass
  const TDrawn full = Drawn();
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(full.Dim, 0.5f);
  EXPECT_FLOAT_EQ(full.Picture, 1.0f);
  EXPECT_FLOAT_EQ(full.PictureX, 400);
  EXPECT_FLOAT_EQ(full.PictureY, 300);
  EXPECT_EQ(Game->Mouse.Active, 1);

  // However long it stays shown, and after a second Show without a Load.
  h.Tick(300);
  Drawn();
  overlay->Show();
  h.Tick(100);
  Drawn();
  Drawn();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(overlay->Active, 1);

  // A Load removes it at once and keeps the function for a later Show.
  overlay->Load();
  EXPECT_EQ(overlay->Active, 0);
  EXPECT_EQ(Game->FadeMusic, 0);
  EXPECT_FALSE(Drawn().Any);
  overlay->Show();
  h.Tick(100);
  Drawn();
  EXPECT_EQ(runs, 2);
}

TEST_F(GenerateScreenTest, InactiveItDrawsAndCallsNothing) {
  overlay = std::make_unique<QMGenerateScreen>();
  overlay->GenerateFunction = [this] { return ++runs, 0; };
  overlay->Load();
  h.Tick(200);
  EXPECT_FALSE(Drawn().Any);
  EXPECT_EQ(overlay->Draw(), 0);
  EXPECT_EQ(runs, 0);

  // Shown, but with no owner running its logic, it never leaves the fade-in.
  overlay->Show();
  for (int i = 0; i < 50; ++i) Drawn();
  EXPECT_EQ(runs, 0);
  EXPECT_FLOAT_EQ(Drawn().Picture, 0.0f);
}

TEST_F(GenerateScreenTest, TheFadeInDimsAlongASineAndRaisesThePictureLinearly) {
  Start();
  struct Case {
    int ticks;
    float dim, picture;
  } cases[] = {
      {0, 0.0f, 0.0f},
      {25, 0.5f * std::sin(0.25f * kPi / 2), 0.25f},
      {50, 0.5f * std::sin(0.5f * kPi / 2), 0.5f},
      {80, 0.5f * std::sin(0.8f * kPi / 2), 0.8f},
  };
  int done = 0;
  for (const Case& c : cases) {
    h.Tick(c.ticks - done);
    done = c.ticks;
    const TDrawn d = Drawn();
    EXPECT_NEAR(d.Dim, c.dim, 1e-4) << c.ticks << " ticks";
    EXPECT_NEAR(d.Picture, c.picture, 1e-4) << c.ticks << " ticks";
  }
  EXPECT_EQ(runs, 0);
}

TEST_F(GenerateScreenTest, HideFadesOutFromWhereTheFadeInStood) {
  Start();
  h.Tick(40);
  overlay->Hide();
  EXPECT_FLOAT_EQ(overlay->FadeOut->Counter, 40);
  EXPECT_EQ(overlay->FadeIn->Active, 0);
  TDrawn d = Drawn();
  EXPECT_NEAR(d.Picture, 0.4f, 1e-5);
  EXPECT_NEAR(d.Dim, 0.5f * std::sin(0.4f * kPi / 2), 1e-5);
  EXPECT_EQ(runs, 1);  // the fade-in is no longer running, so the first frame calls it
  h.Tick(20);
  EXPECT_NEAR(Drawn().Picture, 0.2f, 1e-5);
  h.Tick(19);
  EXPECT_EQ(overlay->Active, 1);
  h.Tick();
  EXPECT_EQ(overlay->Active, 0);
  EXPECT_FALSE(Drawn().Any);

  // Hidden before any tick: the fade-out has nothing to run and ends on the next tick.
  Start();
  overlay->Hide();
  EXPECT_FLOAT_EQ(overlay->FadeOut->Counter, 0);
  h.Tick();
  EXPECT_EQ(overlay->Active, 0);
}

TEST_F(GenerateScreenTest, HideHidesThePointerOnlyWhenItWasHiddenAtShow) {
  for (int shownAtShow : {0, 1}) {
    overlay = std::make_unique<QMGenerateScreen>();
    overlay->Load();
    Game->Mouse.Active = shownAtShow;
    overlay->Show();
    Game->Mouse.Active = 1;
    overlay->Hide();
    EXPECT_EQ(Game->Mouse.Active, shownAtShow) << "pointer at Show: " << shownAtShow;
  }
}

TEST_F(GenerateScreenTest, WithoutAFunctionItReachesShownAndBlocksUntilLoaded) {
  Game->Mouse.Active = 1;
  overlay = StartGenerating(nullptr);
  h.Tick(100);
  Drawn();
  EXPECT_EQ(overlay->HasGenerated, 1);
  EXPECT_EQ(Game->Mouse.Active, 1);
  h.Tick(500);
  EXPECT_EQ(overlay->Active, 1);
  overlay->Load();
  EXPECT_EQ(overlay->Active, 0);
}

}  // namespace

// Picture slides and slide shows.
#include <gtest/gtest.h>

#include "graphics/slideshow.h"
#include "platform/gfx/image.h"
#include "tests/effects/effects_fixture.h"

namespace {

using SlideTest = fxtest::EffectsTest;

// Runs slides and slide shows tick by tick and checks what Manage returns, where the picture ends
// up and which draw calls are recorded. A slide goes through up to three transitions, in, hold and
// out, and a missing one is skipped. Their lengths are given in milliseconds and counted in 5 ms
// ticks. A slide's Manage returns 0 while it runs and 1 when its last transition ends. A show adds
// the return value 2 for a change of slide.
std::shared_ptr<TGameImage> Picture(int w = 40, int h = 30) {
  return TGameImage::CreateFromImage(std::shared_ptr<TImage>(plat::CreateImage(w, h)), "PIC", 1);
}

// The picture is assigned directly, so these tests need no image file.
std::shared_ptr<TSlide> SlideOf(std::shared_ptr<TTransitionEffect> in, std::shared_ptr<TTransitionEffect> hold,
                                std::shared_ptr<TTransitionEffect> out) {
  auto s = TSlide::Create("", -1, 1, std::move(in), std::move(hold), std::move(out), "");
  s->Image = Picture();
  s->CentreCoords();
  return s;
}

// The opacity of the dimming rectangle of one drawn frame, or -1 without one.
float DimAlpha(const plat::TDrawRecorder& rec) {
  // Takes the first rectangle found, so clear the recorder before the frame to be measured. The -1
  // keeps a missing rectangle apart from one with opacity 0.
  for (const auto& r : rec.Records)
    if (r.Op == plat::TDrawOp::Rect) return r.Alpha;
  return -1;
}

TEST_F(SlideTest, AHoldOfOneSecondEndsAfterTwoHundredTicksAtFullOpacity) {
  auto s = SlideOf(nullptr, TTransitionEffect::Create(TTransitionEffect::HOLD, 1000), nullptr);
  EXPECT_EQ(s->x, 400.0f);
  EXPECT_EQ(s->y, 300.0f);
  // 199 calls return 0; the 200th, after the draw, returns 1.
  for (int t = 1; t < 200; ++t) ASSERT_EQ(s->Manage(), 0) << t;
  rec.Clear();
  s->Draw();
  ASSERT_EQ(rec.Records.size(), 1u);
  EXPECT_EQ(rec.Records[0].Blend, plat::SOLIDBLEND);
  EXPECT_EQ(rec.Records[0].Alpha, 1.0f);
  EXPECT_EQ(s->Manage(), 1);
}

TEST_F(SlideTest, FadesDimTheScreenFromAndToBlack) {
  // The values are the opacity of the black rectangle, not of the picture, so a fade-in starts at
  // 1. After 100 of 200 ticks both kinds stand at 0.5.
  struct Case {
    int type;
    float at0, at100;
  } cases[] = {{TTransitionEffect::FADE_IN, 1.0f, 0.5f}, {TTransitionEffect::FADE_OUT, 0.0f, 0.5f}};
  for (const auto& c : cases) {
    auto s = SlideOf(TTransitionEffect::Create(c.type, 1000), nullptr, nullptr);
    rec.Clear();
    s->Draw();
    EXPECT_FLOAT_EQ(DimAlpha(rec), c.at0);
    Ticks(100, [&] { s->Manage(); });
    rec.Clear();
    s->Draw();
    EXPECT_FLOAT_EQ(DimAlpha(rec), c.at100);
  }
}

TEST_F(SlideTest, TransitionsRunInOrderAndScroll) {
  auto in = TTransitionEffect::Create(TTransitionEffect::FADE_IN, 50);
  in->ScrollSpeedX = 2;
  auto out = TTransitionEffect::Create(TTransitionEffect::FADE_OUT, 50);
  out->ZoomSpeed = 0.1f;
  auto s = SlideOf(in, nullptr, out);
  // The tenth call ends the fade-in but still returns 0, since the fade-out follows; the empty
  // hold takes no tick.
  Ticks(10, [&] { EXPECT_EQ(s->Manage(), 0); });
  EXPECT_EQ(s->CurrentEffect, out);
  // Scrolling is subtracted: 400 - 10 x 2 = 380.
  EXPECT_EQ(s->x, 380.0f);
  Ticks(9, [&] { EXPECT_EQ(s->Manage(), 0); });
  EXPECT_EQ(s->Manage(), 1);
  // The zoom also counts on the final tick: 1 + 10 x 0.1 = 2.
  EXPECT_FLOAT_EQ(s->scale, 2.0f);
}

TEST_F(SlideTest, AShowLinksSlidesEndsOnceAndDrawsLetterBoxBars) {
  auto show = TSlideShow::Create();
  auto a = show->AddSlide("", -1, 1, nullptr, TTransitionEffect::Create(0, 10), nullptr, "a");
  auto b = show->AddSlide("", -1, 1, TTransitionEffect::Create(3, 10), nullptr, nullptr, "b");
  a->Image = Picture();
  b->Image = Picture();
  // This is the height left visible. On a screen 600 high, (600 - 450) / 2 gives bars of 75, the
  // lower one starting at 525.
  show->LetterBoxHeight = 450;
  EXPECT_EQ(show->Manage(), 0);
  // The first slide's 10 ms are two ticks, so the second call moves to b.
  EXPECT_EQ(show->Manage(), 2);
  EXPECT_EQ(show->GetCurrentSlide(), b);
  EXPECT_EQ(b->LastSlide, a);
  rec.Clear();
  show->Draw();
  // Previous picture, the new one at the cross-fade's opacity, then two bars.
  ASSERT_EQ(rec.Records.size(), 4u);
  EXPECT_EQ(rec.Records[1].Alpha, 0.0f);
  EXPECT_EQ(rec.Records[2].Y, 0.0f);
  EXPECT_EQ(rec.Records[2].H, 75.0f);
  EXPECT_EQ(rec.Records[3].Y, 525.0f);
  EXPECT_EQ(rec.Records[3].H, 75.0f);
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
  EXPECT_EQ(show->Manage(), 0);
  // The end is reported by a single 1. Later calls return 0, and CurrentSlide stays on the last
  // index.
  EXPECT_EQ(show->Manage(), 1);
  EXPECT_EQ(show->Finished, 1);
  EXPECT_EQ(show->CurrentSlide, 1);
  EXPECT_EQ(show->Manage(), 0);
  rec.Clear();
  EXPECT_EQ(show->Draw(), 0);
  EXPECT_TRUE(rec.Records.empty());
  // Kill also cuts the link from one slide to the one before it.
  show->Kill();
  EXPECT_EQ(b->LastSlide, nullptr);
}

// Cases outside the ordinary use must neither divide by zero nor follow a
// missing slide.
TEST_F(SlideTest, ShortTransitionsMissingTransitionsAndAFirstCrossFade) {
  auto tiny = SlideOf(TTransitionEffect::Create(TTransitionEffect::FADE_IN, 3), nullptr, nullptr);
  // 3 ms is less than one tick, so the length comes out as 0 and progress cannot be worked out by
  // dividing by it.
  EXPECT_EQ(tiny->CurrentEffect->Length, 0);
  tiny->Draw();
  EXPECT_EQ(DimAlpha(rec), 0.0f);  // complete: nothing dimmed
  EXPECT_EQ(tiny->Manage(), 1);

  auto bare = SlideOf(nullptr, nullptr, nullptr);
  // With no transitions the slide is over at once but can still draw its picture.
  EXPECT_EQ(bare->Manage(), 1);
  rec.Clear();
  bare->Draw();
  EXPECT_EQ(rec.Count(plat::TDrawOp::Image), 1u);

  auto first = SlideOf(TTransitionEffect::Create(TTransitionEffect::CROSS_FADE, 100), nullptr, nullptr);
  Ticks(10, [&] { first->Manage(); });
  rec.Clear();
  first->Draw();
  // With no earlier slide to draw beneath, only the new picture appears, at 10 / 20 = 0.5.
  ASSERT_EQ(rec.Records.size(), 1u);
  EXPECT_FLOAT_EQ(rec.Records[0].Alpha, 0.5f);

  auto empty = TSlideShow::Create();
  EXPECT_EQ(empty->Manage(), 1);
  EXPECT_EQ(empty->Draw(), 0);
}

TEST_F(SlideTest, AUserManageOfZeroHoldsThePictureButNotTheClock) {
  auto hold = TTransitionEffect::Create(0, 100);
  hold->ScrollSpeedY = 1;
  auto s = SlideOf(nullptr, hold, nullptr);
  s->UserManage = [](TSlide&) { return 0; };
  Ticks(5, [&] { s->Manage(); });
  EXPECT_EQ(s->y, 300.0f);
  // The counter moves on while y stays at 300, so a slide held this way still ends on time.
  EXPECT_EQ(s->Counter, 5.0f);
  auto copy = hold->CreateCopy();
  EXPECT_EQ(copy->ScrollSpeedY, 1.0f);
  EXPECT_EQ(copy->Length, 20);
}

}  // namespace

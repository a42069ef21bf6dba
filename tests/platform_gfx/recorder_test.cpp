// The recording back end: drawing calls and their state, without a display.
#include <gtest/gtest.h>

#include "platform/gfx/draw.h"
#include "platform/gfx/recorder.h"
#include "tests/platform_gfx/fixtures.h"

namespace {

// Gives each test a fresh recorder and default draw state. Both are set through free functions and
// outlive a fixture, hence the clean-up on both sides of a test.
class GfxRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetDrawState();
    plat::SetDrawRecorder(&rec_);
  }
  void TearDown() override {
    // Must happen before the fixture dies, since the drawing code would otherwise keep a pointer
    // to a destroyed rec_.
    plat::SetDrawRecorder(nullptr);
    plat::ResetDrawState();
  }
  plat::TDrawRecorder rec_;
};

TEST_F(GfxRecorderTest, RecordsEachCallWithTheStateItWasMadeIn) {
  auto img = plat::LoadImageFromPixmap(gfxtest::Solid(8, 8, 0xFFFFFFFF));
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(10, 20, 300);  // held to 255
  plat::SetAlpha(1.5f);         // held to 1
  plat::SetScale(2, 3);
  plat::SetRotation(45);
  plat::DrawImage(*img, 100, 50, 2);
  plat::SetAlpha(0.25f);
  plat::SetRotation(0);
  plat::DrawText("Score", 10, 20);
  plat::DrawRect(1, 2, 3, 4);
  plat::DrawLine(0, 0, 10, 0, false);
  plat::DrawSubImageRect(*img, 5, 6, 20, 10, 1, 2, 3, 4, 0, 0, 0);
  plat::Present(true);
  // Only drawing calls make records: Cls, image, text, rectangle, line, sub-image and Present. The
  // setters between them add none, but change what later records carry.
  ASSERT_EQ(rec_.Records.size(), 7u);
  const auto& im = rec_.Records[1];
  EXPECT_EQ(im.Op, plat::TDrawOp::Image);
  EXPECT_EQ(im.Image, img.get());
  EXPECT_EQ(im.Frame, 2);
  EXPECT_EQ(im.X, 100);
  EXPECT_EQ(im.B, 255);
  EXPECT_EQ(im.Alpha, 1.0f);
  EXPECT_EQ(im.Blend, plat::ALPHABLEND);
  EXPECT_EQ(im.ScaleY, 3);
  EXPECT_EQ(im.Rotation, 45);
  const auto& text = rec_.Records[2];
  EXPECT_EQ(text.Op, plat::TDrawOp::Text);
  EXPECT_EQ(text.Text, "Score");
  // The image record keeps alpha 1 although the alpha changed afterwards: each record holds the
  // state at the time of its call.
  EXPECT_EQ(text.Alpha, 0.25f);
  EXPECT_EQ(text.Rotation, 0);
  EXPECT_FALSE(rec_.Records[4].LastPixel);
  // The source rectangle is 1, 2, 3, 4, so its width is 3; the 20 x 10 before it is the size on
  // screen.
  EXPECT_EQ(rec_.Records[5].SW, 3);
  EXPECT_EQ(rec_.Count(plat::TDrawOp::Present), 1u);
  EXPECT_EQ(rec_.Count(plat::TDrawOp::Cls), 1u);
  // Measuring still works and a grab gives a blank pixmap.
  EXPECT_GT(plat::TextWidth("Score"), 0);
  auto grab = plat::GrabPixmap(0, 0, 4, 4);
  ASSERT_TRUE(grab);
  EXPECT_EQ(grab->ReadPixel(0, 0), 0u);
}

TEST(GfxDrawState, ReadsBackWhatWasSetAndHoldsItInRange) {
  plat::ResetDrawState();
  int r, g, b;
  plat::SetColor(-5, 128, 999);
  plat::GetColor(r, g, b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 255);
  plat::SetAlpha(-1);
  EXPECT_EQ(plat::GetAlpha(), 0);
  plat::SetBlend(9);  // unknown: ignored
  // The value from ResetDrawState is still there.
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
  plat::SetBlend(plat::SHADEBLEND);
  EXPECT_EQ(plat::GetBlend(), 5);
  plat::SetScale(2, 3);
  plat::SetRotation(90);
  float ix, iy, jx, jy;
  plat::GetTransform(ix, iy, jx, jy);
  // With scale (2, 3) and 90 degrees: ix = 2 cos = 0, iy = -3 sin = -3, jx = 2 sin = 2, jy = 3 cos
  // = 0. The tolerance is needed because a float cosine of 90 degrees is not exactly zero.
  EXPECT_NEAR(ix, 0, 1e-6);
  EXPECT_NEAR(iy, -3, 1e-6);  // local y turns to screen -x: clockwise
  EXPECT_NEAR(jx, 2, 1e-6);
  EXPECT_NEAR(jy, 0, 1e-6);
  plat::SetHandle(4, 5);
  float hx, hy;
  plat::GetHandle(hx, hy);
  // GetHandle returns the handle with its sign turned: 4, 5 reads back as -4, -5.
  EXPECT_EQ(hx, -4);
  EXPECT_EQ(hy, -5);
  plat::SetOrigin(7, 8);
  plat::GetOrigin(hx, hy);
  EXPECT_EQ(hy, 8);
  plat::SetClsColor(1, 2, 3);
  plat::GetClsColor(r, g, b);
  EXPECT_EQ(b, 3);
  int x, y, w, h;
  plat::SetViewport(10, 20, 30, -4);
  plat::GetViewport(x, y, w, h);
  EXPECT_EQ(w, 30);
  // A negative size is held to 0, while the valid width beside it is kept.
  EXPECT_EQ(h, 0);
  plat::ResetDrawState();
  plat::GetViewport(x, y, w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(plat::GetAlpha(), 1);
  EXPECT_EQ(plat::GetImageFont(), nullptr);
}

}  // namespace

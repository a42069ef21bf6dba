// Image and pixmap helpers: animation frames, pixel copies, compositing into
// a pixmap, ARGB packing, and what the drawing helpers leave in the layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "common/ccimages.h"
#include "common/errors.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recorder.h"

namespace {

// Columns numbered in red, rows in green, opaque.
std::unique_ptr<TImage> Numbered(int w, int h) {
  auto image = plat::CreateImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->WritePixel(x, y, ARGB_Color(255, x + 1, y + 1, 0));
  return image;
}

TEST(CcImages, AnimFrame) {
  EXPECT_EQ(ccCalcAnimFrame(500, 1000, 8, 1), 4);
  EXPECT_EQ(ccCalcAnimFrame(500, 1000, 8, 0), 4);
  EXPECT_EQ(ccCalcAnimFrame(1000, 1000, 8, 1), 7);
  EXPECT_EQ(ccCalcAnimFrame(1200, 1000, 8, 0), 0);
  EXPECT_EQ(ccCalcAnimFrame(0, 1000, 8, 0), 7);
  EXPECT_EQ(ccCalcAnimFrame(-5, 1000, 8, 1), 0);
}

TEST(CcImages, ArgbPacking) {
  EXPECT_EQ(ARGB_Color(255, 1, 2, 3), 0xFF010203u);
  EXPECT_EQ(ARGB_Red(ARGB_Color(255, 1, 2, 3)), 1u);
  EXPECT_EQ(ARGB_Alpha(0xFF010203u), 255u);
  EXPECT_EQ(ARGB_Green(0xFF010203u), 2u);
  EXPECT_EQ(ARGB_Blue(0xFF010203u), 3u);
  EXPECT_EQ(ARGB_Color(0, 0, 256, 0), ARGB_Color(0, 1, 0, 0));
}

TEST(CcImages, CopyRectStopsAtTheEdges) {
  auto source = Numbered(4, 3);
  auto target = plat::CreateImage(4, 3);
  // Reaches past the source's right edge: only columns 2 and 3 arrive.
  ccCopyImageRect(*source, 2, 0, 5, 1, *target, 0, 0);
  EXPECT_EQ(target->ReadPixel(0, 0), ARGB_Color(255, 3, 1, 0));
  EXPECT_EQ(target->ReadPixel(1, 0), ARGB_Color(255, 4, 1, 0));
  EXPECT_EQ(target->ReadPixel(2, 0), 0u);
  // Reaches past the target's bottom edge.
  ccCopyImageRect(*source, 0, 0, 1, 3, *target, 3, 2);
  EXPECT_EQ(target->ReadPixel(3, 2), ARGB_Color(255, 1, 1, 0));
  // Start points at or beyond an edge, or left of it, copy nothing.
  auto blank = plat::CreateImage(4, 3);
  ccCopyImageRect(*source, 4, 0, 2, 2, *blank, 0, 0);
  ccCopyImageRect(*source, 0, 0, 2, 2, *blank, 0, 3);
  ccCopyImageRect(*source, -1, 0, 2, 2, *blank, 0, 0);
  ccCopyImageToImage(*source, 0, 0, 2, 2, *blank, -1, 0, 0);
  ccCopyImageToImage(*source, 0, 0, 2, 2, *blank, 0, 0, 4);  // unknown flip
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(blank->ReadPixel(x, y), 0u);
}

TEST(CcImages, CopyImageToImageFlips) {
  auto source = Numbered(3, 2);
  struct Case {
    int flip;
    int firstX, firstY;  // source pixel that lands on the target's (0, 0)
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 0}, Case{2, 0, 1}, Case{3, 2, 1}}) {
    auto target = plat::CreateImage(3, 2);
    ccCopyImageToImage(*source, 0, 0, 3, 2, *target, 0, 0, c.flip);
    EXPECT_EQ(target->ReadPixel(0, 0), source->ReadPixel(c.firstX, c.firstY)) << c.flip;
  }
}

TEST(CcImages, DrawOnPixmapBlends) {
  auto source = plat::CreateImage(4, 1);
  source->WritePixel(0, 0, ARGB_Color(255, 100, 50, 20));  // opaque
  source->WritePixel(1, 0, ARGB_Color(0, 200, 200, 200));  // transparent
  source->WritePixel(2, 0, ARGB_Color(128, 200, 100, 0));  // half over opaque
  source->WritePixel(3, 0, ARGB_Color(1, 200, 100, 0));    // faint over transparent
  TPixmap target(6, 2);
  target.ClearPixels(ARGB_Color(255, 10, 20, 30));

  ccDrawOnPixmap(source.get(), 0, target, 0, 0, 1.0f, 1.0f);
  EXPECT_EQ(target.ReadPixel(0, 0), ARGB_Color(255, 100, 50, 20));
  EXPECT_EQ(target.ReadPixel(1, 0), ARGB_Color(255, 10, 20, 30));
  const double A = 383, k = (255 / A) * (255 / A);
  const uint32_t half = target.ReadPixel(2, 0);
  EXPECT_EQ(ARGB_Alpha(half), 255u);
  EXPECT_EQ(ARGB_Red(half), static_cast<uint32_t>(200 * 128 / A + 10 * k));
  EXPECT_EQ(ARGB_Green(half), static_cast<uint32_t>(100 * 128 / A + 20 * k));
  EXPECT_EQ(ARGB_Blue(half), static_cast<uint32_t>(0 + 30 * k));

  // A faint source (alpha 1 x 0.5) over a transparent target sums to alpha
  // 0: the target stays as it was instead of dividing by zero.
  TPixmap clear(4, 1);
  ccDrawOnPixmap(source.get(), 0, clear, 0, 0, 0.5f, 1.0f);
  EXPECT_EQ(clear.ReadPixel(3, 0), 0u);
  EXPECT_EQ(clear.ReadPixel(0, 0), ARGB_Color(127, 100, 50, 20));

  // The colour scale multiplies the source; past 255 it carries.
  TPixmap scaled(1, 1);
  ccDrawOnPixmap(source.get(), 0, scaled, 0, 0, 1.0f, 3.0f);
  EXPECT_EQ(scaled.ReadPixel(0, 0), ARGB_Color(255, 300, 150, 60));

  // Pixels beyond the pixmap, or before it, are skipped.
  TPixmap small(2, 1);
  ccDrawOnPixmap(source.get(), 0, small, -1, 0, 1.0f, 1.0f);
  EXPECT_EQ(small.ReadPixel(0, 0), 0u);
  ccDrawOnPixmap(source.get(), 0, small, 1, 0, 1.0f, 1.0f);
  EXPECT_EQ(small.ReadPixel(1, 0), ARGB_Color(255, 100, 50, 20));
}

TEST(CcImages, DrawOnPixmapWithoutImageIsFatal) {
  ccGraphicalErrors = 0;
  TPixmap target(1, 1);
  EXPECT_THROW(ccDrawOnPixmap(nullptr, 0, target, 0, 0, 1, 1), TRunTimeError);
}

TEST(CcImages, CopiesAndHandles) {
  auto source = Numbered(5, 4);
  source->SetHandle(2, 1);
  auto copy = ccCopyImage(*source);
  EXPECT_EQ(copy->ReadPixel(4, 3), source->ReadPixel(4, 3));
  EXPECT_FLOAT_EQ(copy->HandleX(), 2);
  auto part = qmCopyImage(*source, 1, 2, 3, 2);
  ASSERT_EQ(part->Width(), 3);
  EXPECT_EQ(part->ReadPixel(0, 0), source->ReadPixel(1, 2));
  ccMidhandle(*part, 1);
  EXPECT_FLOAT_EQ(part->HandleX(), 1);
  ccMidhandle(*part, 0);
  EXPECT_FLOAT_EQ(part->HandleX(), 0);
}

// A drop shadow as the graphics folder's TShadow has it.
struct TestShadow {
  float X = 3, Y = 3, Alpha = 0.5f;
  int Apply() const {
    plat::SetColor(0, 0, 0);
    plat::SetAlpha(Alpha);
    return 0;
  }
  int Restore() const {
    plat::SetColor(255, 255, 255);
    plat::SetAlpha(1);
    return 0;
  }
};

class CcDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetDrawRecorder(&rec_);
    plat::ResetDrawState();
  }
  void TearDown() override {
    plat::ResetDrawState();
    plat::SetDrawRecorder(nullptr);
  }
  plat::TDrawRecorder rec_;
};

TEST_F(CcDrawTest, ShadowedImageAndRectangle) {
  auto image = plat::CreateImage(10, 10);
  TestShadow shadow;
  plat::SetColor(255, 0, 0);
  ccDrawImage(*image, 20, 30, &shadow);
  ASSERT_EQ(rec_.Records.size(), 2u);
  EXPECT_EQ(rec_.Records[0].R, 0);
  EXPECT_FLOAT_EQ(rec_.Records[0].Alpha, 0.5f);
  EXPECT_FLOAT_EQ(rec_.Records[0].X, 23);
  EXPECT_EQ(rec_.Records[1].R, 255);
  EXPECT_EQ(rec_.Records[1].G, 255);  // white after the shadow, not the caller's red
  EXPECT_FLOAT_EQ(rec_.Records[1].Alpha, 1);

  rec_.Clear();
  plat::SetColor(255, 0, 0);
  ccDrawRect(0, 0, 5, 5, &shadow);
  ASSERT_EQ(rec_.Records.size(), 2u);
  EXPECT_EQ(rec_.Records[1].R, 255);
  EXPECT_EQ(rec_.Records[1].G, 0);  // the rectangle keeps the caller's colour
  ccDrawRect(0, 0, 5, 5, nullptr);
  EXPECT_EQ(rec_.Records.size(), 3u);
}

TEST_F(CcDrawTest, OutlineDimAndClip) {
  ccDrawRectOutline(10, 10, 5, 3);
  ASSERT_EQ(rec_.Records.size(), 4u);
  const auto& top = rec_.Records[0];
  EXPECT_FLOAT_EQ(top.X, 10);
  EXPECT_FLOAT_EQ(top.W, 14);  // to x2 = 14
  EXPECT_FALSE(top.LastPixel);
  EXPECT_FLOAT_EQ(rec_.Records[1].H, 12);  // down to y2 = 12

  rec_.Clear();
  ccDimScreen(0.25f);
  ASSERT_EQ(rec_.Records.size(), 1u);
  EXPECT_FLOAT_EQ(rec_.Records[0].W, 800);
  EXPECT_FLOAT_EQ(rec_.Records[0].Alpha, 0.25f);
  EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 1);

  rec_.Clear();
  auto image = plat::CreateImage(20, 10);
  ccClipImageToViewport(*image, 200, 0, 0, 0, 100, 100, 0, 0);  // entirely right
  EXPECT_TRUE(rec_.Records.empty());
  ccClipImageToViewport(*image, 90, 0, 0, 0, 100, 100, 5, 6);  // half inside
  ASSERT_EQ(rec_.Records.size(), 1u);
  const auto& part = rec_.Records[0];
  EXPECT_EQ(part.Op, plat::TDrawOp::SubImageRect);
  EXPECT_FLOAT_EQ(part.X, 95);
  EXPECT_FLOAT_EQ(part.Y, 6);
  EXPECT_FLOAT_EQ(part.SW, 10);
  EXPECT_FLOAT_EQ(part.SX, 0);

  ccRestoreSolidMode();
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
}

TEST_F(CcDrawTest, LightDrawsAdditivelyAndLeavesAlphaBlending) {
  auto image = plat::CreateImage(4, 4);
  ccDrawImageLight(*image, 0, 0, 0.5f, 1.0f, 0.5f, 0.0f, 0);
  ASSERT_EQ(rec_.Records.size(), 1u);
  EXPECT_EQ(rec_.Records[0].Blend, plat::LIGHTBLEND);
  EXPECT_EQ(rec_.Records[0].R, 127);
  EXPECT_EQ(rec_.Records[0].G, 63);
  EXPECT_EQ(plat::GetBlend(), plat::ALPHABLEND);
}

TEST(CcImages, ImageRectCollide) {
  auto image = plat::CreateImage(10, 10, 1, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) image->WritePixel(x, y, x < 5 ? 0xFF000000u : 0u);  // left half solid
  image->SetHandle(0, 0);
  EXPECT_EQ(ccImageRectCollide(*image, 100, 100, 0, 102, 102, 2, 2), 1);
  EXPECT_EQ(ccImageRectCollide(*image, 100, 100, 0, 107, 102, 2, 2), 0);  // over the clear half
  EXPECT_EQ(ccImageRectCollide(*image, 100, 100, 0, 0, 0, 5, 5), 0);
}

}  // namespace

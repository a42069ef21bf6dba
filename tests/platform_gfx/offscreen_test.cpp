// Off-screen drawing on a real OpenGL context: what is drawn lands in a
// picture of its own size with a transparent background, and the canvas is
// left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recorder.h"
#include "tests/platform_gfx/fixtures.h"
#include "tests/support/canvas_test.h"

namespace {

using plat::ARGB;

// Signed ints let Near subtract two channels and take the absolute difference without unsigned
// wrap-around.
struct TArgb {
  int a, r, g, b;
};

// Alpha sits in the top byte, then red, green and blue: 0x80FF0000 becomes {128, 255, 0, 0}.
TArgb Split(uint32_t p) {
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
          static_cast<int>(p & 255)};
}

::testing::AssertionResult Near(const TPixmap& px, int x, int y, TArgb want, int tolerance = 2) {
  // The tolerance applies to each channel by itself. It absorbs rounding in the blend: alpha 0.5
  // of 255 is 127.5, which may land as 127 or 128.
  const TArgb got = Split(px.ReadPixel(x, y));
  if (std::abs(got.a - want.a) <= tolerance && std::abs(got.r - want.r) <= tolerance &&
      std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") got (" << got.a << ", " << got.r << ", "
                                       << got.g << ", " << got.b << ") want (" << want.a << ", " << want.r << ", "
                                       << want.g << ", " << want.b << ")";
}

// Counts pixels whose alpha is not zero, so a faint pixel of alpha 1 counts as much as a solid
// one; a result of 0 means nothing at all was drawn.
int CountOpaque(const TPixmap& px) {
  int n = 0;
  for (int y = 0; y < px.Height(); ++y)
    for (int x = 0; x < px.Width(); ++x) n += (px.ReadPixel(x, y) >> 24) != 0;
  return n;
}

class GfxOffscreenTest : public testsupport::TCanvasTest {
 protected:
  static void SetUpTestSuite() { OpenCanvas("Tarnwick off-screen test"); }
  void SetUp() override {
    TCanvasTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // looked for here before the first drawing call needs a context.
    if (IsSkipped() || HasFatalFailure()) return;
    plat::AutoMidHandle(false);
    // The blue canvas is a marker: off-screen drawing that leaked onto the canvas would change it.
    // The clear colour then goes back to black while the canvas stays blue.
    plat::SetClsColor(0, 0, 255);
    plat::Cls();
    plat::SetClsColor(0, 0, 0);
  }
  // The 1 x 1 grab has its own coordinates, so the canvas pixel (x, y) is read at (0, 0).
  static TArgb CanvasAt(int x, int y) { return Split(plat::GrabPixmap(x, y, 1, 1)->ReadPixel(0, 0)); }
};

TEST_F(GfxOffscreenTest, StartsTransparentAtItsOwnSize) {
  auto px = plat::DrawOffscreen(37, 21, [] {});
  ASSERT_EQ(px->Width(), 37);
  ASSERT_EQ(px->Height(), 21);
  EXPECT_EQ(CountOpaque(*px), 0);
  // A size of nothing still gives one transparent pixel.
  auto none = plat::DrawOffscreen(0, -5, [] {});
  EXPECT_EQ(none->Width(), 1);
  EXPECT_EQ(none->Height(), 1);
  EXPECT_EQ(none->ReadPixel(0, 0), 0u);
}

TEST_F(GfxOffscreenTest, DrawingLandsInThePictureWithItsAlpha) {
  auto img = plat::LoadImageFromPixmap(gfxtest::Solid(4, 4, ARGB(255, 255, 255, 255)), 0);
  img->SetHandle(0, 0);
  auto px = plat::DrawOffscreen(40, 30, [&] {
    plat::SetBlend(plat::SOLIDBLEND);
    plat::SetColor(255, 0, 0);
    plat::DrawRect(0, 0, 5, 5);
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetColor(0, 255, 0);
    plat::SetAlpha(0.5f);
    plat::DrawRect(10, 0, 5, 5);
    plat::SetAlpha(1);
    plat::SetColor(255, 255, 255);
    plat::DrawImage(*img, 36, 26);  // the bottom-right corner, exactly
    plat::DrawRect(38, 10, 10, 4);  // half outside: cut at the edge
  });
  EXPECT_TRUE(Near(*px, 0, 0, {255, 255, 0, 0}));
  EXPECT_TRUE(Near(*px, 4, 4, {255, 255, 0, 0}));
  // A 5 x 5 rectangle at the origin covers 0 to 4, so (5, 5) is the first diagonal pixel outside
  // it.
  EXPECT_TRUE(Near(*px, 5, 5, {0, 0, 0, 0}));
  // Half-transparent drawing over the empty picture keeps its own colour.
  EXPECT_TRUE(Near(*px, 12, 2, {128, 0, 255, 0}));
  // A 4 x 4 image at (36, 26) covers columns 36 to 39 and rows 26 to 29. This is its last pixel,
  // and (35, 25) is the first one beyond its opposite corner.
  EXPECT_TRUE(Near(*px, 39, 29, {255, 255, 255, 255}));
  EXPECT_TRUE(Near(*px, 35, 25, {0, 0, 0, 0}));
  // The rectangle would span columns 38 to 47; only 38 and 39 exist in a picture 40 wide.
  EXPECT_TRUE(Near(*px, 39, 11, {255, 255, 255, 255}));
  // The window's canvas saw none of it.
  const TArgb canvas = CanvasAt(2, 2);
  // The red square covered (2, 2) in the picture, so blue here shows that the same point of the
  // canvas was left alone.
  EXPECT_EQ(canvas.b, 255);
  EXPECT_EQ(canvas.r, 0);
}

TEST_F(GfxOffscreenTest, ThePictureMayBeLargerThanTheCanvas) {
  auto px = plat::DrawOffscreen(1000, 700, [] {
    plat::SetColor(255, 255, 0);
    // The square ends exactly at 1000 x 700, so a clip still set to the canvas size would lose it
    // entirely.
    plat::DrawRect(990, 690, 10, 10);
  });
  EXPECT_TRUE(Near(*px, 999, 699, {255, 255, 255, 0}));
  EXPECT_TRUE(Near(*px, 989, 699, {0, 0, 0, 0}));
}

TEST_F(GfxOffscreenTest, ScaleAndRotationPlaceAnImageAsOnTheCanvas) {
  // A 20 x 10 bar turned upright about its centre at (15, 15).
  auto bar = plat::LoadImageFromPixmap(gfxtest::Solid(20, 10, ARGB(255, 0, 0, 255)), 0);
  // Moves the handle to the middle of the image, which SetUp keeps from happening by itself by
  // turning AutoMidHandle off.
  bar->MidHandle();
  auto px = plat::DrawOffscreen(30, 30, [&] {
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetRotation(90);
    plat::DrawImage(*bar, 15, 15);
    plat::SetRotation(0);
  });
  // Upright, the bar covers columns 10 to 19 and rows 5 to 24, so these two points lie just inside
  // its ends. Unturned it would cover columns 5 to 24, and the two transparent points below would
  // be blue.
  EXPECT_TRUE(Near(*px, 15, 6, {255, 0, 0, 255}));
  EXPECT_TRUE(Near(*px, 15, 23, {255, 0, 0, 255}));
  EXPECT_TRUE(Near(*px, 6, 15, {0, 0, 0, 0}));
  EXPECT_TRUE(Near(*px, 23, 15, {0, 0, 0, 0}));
}

TEST_F(GfxOffscreenTest, TheCanvasAndViewportComeBackEvenAfterAnError) {
  // An unusual viewport, so that a mere reset to the default could not pass for a restore.
  plat::SetViewport(100, 100, 200, 200);
  EXPECT_THROW(plat::DrawOffscreen(10, 10,
                                   [] {
                                     plat::SetColor(255, 0, 0);
                                     plat::DrawRect(0, 0, 10, 10);
                                     // The exception must travel through DrawOffscreen to the
                                     // caller, with the canvas made the target again on the way.
                                     throw std::runtime_error("drawing failed");
                                   }),
               std::runtime_error);
  int x, y, w, h;
  plat::GetViewport(x, y, w, h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(w, 200);
  // Drawing goes to the canvas again, inside the viewport.
  plat::SetViewport(0, 0, 800, 600);
  plat::SetColor(0, 255, 0);
  plat::DrawRect(0, 0, 4, 4);
  // The canvas was blue with no green, so 255 proves the new rectangle arrived; zero red shows the
  // abandoned picture did not.
  EXPECT_EQ(CanvasAt(1, 1).g, 255);
  EXPECT_EQ(CanvasAt(1, 1).r, 0);
}

TEST_F(GfxOffscreenTest, TargetsNest) {
  std::unique_ptr<TPixmap> inner;
  auto outer = plat::DrawOffscreen(20, 20, [&] {
    plat::SetColor(255, 0, 0);
    plat::DrawRect(0, 0, 20, 20);
    inner = plat::DrawOffscreen(5, 5, [] {
      plat::SetColor(0, 255, 0);
      plat::DrawRect(1, 1, 1, 1);
    });
    // Drawn after the inner picture is finished, so it must reach the outer one again. (19, 19)
    // would not even exist in the 5 x 5 picture.
    plat::SetColor(255, 255, 255);
    plat::DrawRect(19, 19, 1, 1);
  });
  EXPECT_TRUE(Near(*inner, 1, 1, {255, 0, 255, 0}));
  EXPECT_TRUE(Near(*inner, 0, 0, {0, 0, 0, 0}));
  // The inner picture has green at this same point; red here shows that it did not land in the
  // outer one.
  EXPECT_TRUE(Near(*outer, 1, 1, {255, 255, 0, 0}));
  EXPECT_TRUE(Near(*outer, 19, 19, {255, 255, 255, 255}));
}

TEST_F(GfxOffscreenTest, ARecorderSeesTheCallsAndThePictureStaysEmpty) {
  plat::TDrawRecorder rec;
  plat::SetDrawRecorder(&rec);
  auto px = plat::DrawOffscreen(8, 8, [] { plat::DrawRect(0, 0, 8, 8); });
  // The recorder must go before CanvasAt is used, since a grab under a recorder gives a blank
  // pixmap, and before rec leaves scope.
  plat::SetDrawRecorder(nullptr);
  EXPECT_EQ(rec.Count(plat::TDrawOp::Rect), 1u);
  EXPECT_EQ(CountOpaque(*px), 0);
  EXPECT_EQ(CanvasAt(3, 3).b, 255);
}

}  // namespace

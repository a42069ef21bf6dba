// The drawing layer on a real OpenGL context (Mesa under a private Xvfb):
// pixels are read back from the canvas and compared with what the small
// pictures made here must give.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/atlas.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "tests/platform_gfx/fixtures.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"

namespace {

using plat::ARGB;

struct TRgb {
  int r, g, b;
};

TRgb At(int x, int y) {
  uint32_t p = plat::GrabPixmap(x, y, 1, 1)->ReadPixel(0, 0);
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

::testing::AssertionResult Near(TRgb got, TRgb want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

std::unique_ptr<TImage> Picture(const TPixmap& p, int flags = 0) {
  auto img = plat::LoadImageFromPixmap(p, flags);
  img->SetHandle(0, 0);
  return img;
}

class GfxDrawTest : public testsupport::TCanvasTest {
 protected:
  static void SetUpTestSuite() { OpenCanvas("Tarnwick drawing test"); }
  void SetUp() override {
    TCanvasTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    plat::AutoMidHandle(false);
    plat::SetMaskColor(0, 0, 0);
    plat::Cls();
  }
};

TEST_F(GfxDrawTest, EachBlendModeMixesAsItShould) {
  auto img = Picture(gfxtest::Solid(4, 4, ARGB(128, 200, 100, 50)));
  const float a = 128.0f / 255;
  struct Case {
    int mode;
    TRgb want;
  } cases[] = {
      {plat::SOLIDBLEND, {200, 100, 50}},
      {plat::ALPHABLEND, {int(100 + 100 * a + .5f), 100, int(100 - 50 * a + .5f)}},
      {plat::LIGHTBLEND, {int(100 + 200 * a + .5f), int(100 + 100 * a + .5f), int(100 + 50 * a + .5f)}},
      {plat::SHADEBLEND,
       {int(100 * (1 + a * (200 / 255.f - 1)) + .5f), int(100 * (1 + a * (100 / 255.f - 1)) + .5f),
        int(100 * (1 + a * (50 / 255.f - 1)) + .5f)}},
  };
  plat::SetColor(100, 100, 100);
  plat::DrawRect(0, 0, 200, 40);
  plat::SetColor(255, 255, 255);
  for (size_t i = 0; i < std::size(cases); ++i) {
    plat::SetBlend(cases[i].mode);
    plat::DrawImage(*img, 10 + 20 * i, 10);
  }
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(Near(At(11 + 20 * i, 11), cases[i].want)) << "blend " << cases[i].mode;
  // Solid mode ignores the alpha and drops pixels under half opacity.
  auto faint = Picture(gfxtest::Solid(4, 4, ARGB(100, 255, 255, 255)));
  plat::SetBlend(plat::SOLIDBLEND);
  plat::SetAlpha(0.2f);
  plat::DrawImage(*img, 100, 10);
  plat::DrawImage(*faint, 120, 10);
  EXPECT_TRUE(Near(At(101, 11), {200, 100, 50}));
  EXPECT_TRUE(Near(At(121, 11), {100, 100, 100}));
}

TEST_F(GfxDrawTest, AlphaAndColourTintTheImage) {
  auto white = Picture(gfxtest::Solid(4, 4, 0xFFFFFFFF));
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(255, 0, 0);
  plat::SetAlpha(0.5f);
  plat::DrawImage(*white, 10, 10);
  plat::SetColor(0, 255, 0);
  plat::SetAlpha(1);
  plat::DrawImage(*white, 20, 10);
  EXPECT_TRUE(Near(At(11, 11), {128, 0, 0}));
  EXPECT_TRUE(Near(At(21, 11), {0, 255, 0}));
}

TEST_F(GfxDrawTest, RotationTurnsClockwiseAboutTheHandle) {
  TPixmap p = gfxtest::Solid(4, 2, ARGB(255, 255, 0, 0));
  p.Window(2, 0, 2, 2).ClearPixels(ARGB(255, 0, 255, 0));
  auto img = Picture(p);
  plat::SetRotation(90);
  plat::DrawImage(*img, 100, 100);
  plat::SetRotation(0);
  EXPECT_TRUE(Near(At(99, 100), {255, 0, 0}));  // local (0, 0) now just left of the point
  EXPECT_TRUE(Near(At(98, 103), {0, 255, 0}));  // the right half now lies below
  EXPECT_TRUE(Near(At(100, 100), {0, 0, 0}));

  auto square = plat::LoadImageFromPixmap(gfxtest::Solid(40, 40, ARGB(255, 0, 0, 255)), 0);
  square->MidHandle();
  plat::SetRotation(30);
  plat::DrawImage(*square, 200, 200);
  plat::SetRotation(0);
  EXPECT_TRUE(Near(At(200, 200), {0, 0, 255}));
  EXPECT_TRUE(Near(At(203, 222), {0, 0, 255}));  // outside the square unless it turned
  EXPECT_TRUE(Near(At(227, 200), {0, 0, 0}));    // inside the square unless it turned
}

TEST_F(GfxDrawTest, ScaleStretchesEachAxis) {
  auto img = Picture(gfxtest::Solid(2, 2, ARGB(255, 255, 0, 0)));
  plat::SetScale(2, 3);
  plat::DrawImage(*img, 300, 300);
  plat::SetScale(1, 1);
  EXPECT_TRUE(Near(At(303, 305), {255, 0, 0}));
  EXPECT_TRUE(Near(At(304, 300), {0, 0, 0}));
  EXPECT_TRUE(Near(At(300, 306), {0, 0, 0}));
  plat::DrawImageRect(*img, 320, 300, 5, 1);
  EXPECT_TRUE(Near(At(324, 300), {255, 0, 0}));
  EXPECT_TRUE(Near(At(325, 300), {0, 0, 0}));
}

TEST_F(GfxDrawTest, FramesOfAStripAndSubRectangles) {
  TPixmap sheet(12, 4);
  const TRgb colours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int k = 0; k < 3; ++k)
    sheet.Window(4 * k, 0, 4, 4).ClearPixels(ARGB(255, colours[k].r, colours[k].g, colours[k].b));
  auto strip = plat::LoadAnimImageFromPixmap(sheet, 4, 4, 0, 3, 0);
  ASSERT_TRUE(strip);
  plat::DrawImage(*strip, 400, 100, 2);
  plat::DrawImage(*strip, 410, 100, 1);
  EXPECT_TRUE(Near(At(401, 101), colours[2]));
  EXPECT_TRUE(Near(At(413, 103), colours[1]));

  // Quadrants: top left red, top right green, bottom blue.
  TPixmap quad = gfxtest::Solid(8, 8, ARGB(255, 0, 0, 255));
  quad.Window(0, 0, 4, 4).ClearPixels(ARGB(255, 255, 0, 0));
  quad.Window(4, 0, 4, 4).ClearPixels(ARGB(255, 0, 255, 0));
  auto img = Picture(quad);
  plat::DrawSubImageRect(*img, 500, 100, 4, 4, 4, 0, 4, 4);
  EXPECT_TRUE(Near(At(500, 100), {0, 255, 0}));
  EXPECT_TRUE(Near(At(503, 103), {0, 255, 0}));
  EXPECT_TRUE(Near(At(504, 100), {0, 0, 0}));
  plat::DrawSubImageRect(*img, 520, 100, 8, 8, 4, 0, 4, 4);  // stretched to twice the size
  EXPECT_TRUE(Near(At(527, 107), {0, 255, 0}));
  EXPECT_TRUE(Near(At(528, 100), {0, 0, 0}));
}

TEST_F(GfxDrawTest, TheMaskColourLetsTheBackgroundThrough) {
  TPixmap p = gfxtest::Solid(3, 3, ARGB(255, 255, 0, 0));
  p.WritePixel(1, 1, ARGB(255, 255, 0, 255));
  auto bytes = gfxtest::Png(p);
  plat::SetMaskColor(255, 0, 255);
  auto img = plat::LoadImageFromMemory(bytes.data(), bytes.size());  // default flags
  ASSERT_TRUE(img);
  plat::SetClsColor(0, 90, 0);
  plat::Cls();
  plat::DrawImage(*img, 600, 100);
  EXPECT_TRUE(Near(At(600, 100), {255, 0, 0}));
  EXPECT_TRUE(Near(At(601, 101), {0, 90, 0}));
}

TEST_F(GfxDrawTest, TextInTwoSizes) {
  const auto& carlito = gfxtest::CarlitoBytes();
  if (carlito.empty()) GTEST_SKIP() << "Carlito is not installed";
  auto small = plat::LoadImageFontFromMemory(carlito.data(), carlito.size(), 20);
  auto large = plat::LoadImageFontFromMemory(carlito.data(), carlito.size(), 40);
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetImageFont(small.get());
  plat::DrawText("H", 50, 300);
  plat::SetImageFont(large.get());
  plat::SetColor(255, 0, 0);
  plat::DrawText("H", 150, 300);
  // Lit rows and pixel counts of each letter.
  auto measure = [](int x0, int channel, int& rows, int& lit) {
    auto p = plat::GrabPixmap(x0, 300, 60, 60);
    int top = 99, bottom = -1;
    lit = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if (((p->ReadPixel(x, y) >> channel) & 255) > 128) {
          ++lit;
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    rows = bottom - top + 1;
  };
  int rows20, lit20, rows40, lit40;
  measure(50, 8, rows20, lit20);  // green: only the white letter has it
  measure(150, 16, rows40, lit40);
  EXPECT_GT(lit20, 20);
  EXPECT_NEAR(rows40, 2 * rows20, 3);
  EXPECT_GT(lit40, 3 * lit20);
  EXPECT_TRUE(Near(At(150 + 60, 300 + 30), {0, 0, 0}));  // right of the letter
}

TEST_F(GfxDrawTest, TextWithoutAFontUsesTheBuiltInOne) {
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetColor(0, 255, 255);
  plat::DrawText("I", 700, 400);  // top bar across the grid, then a stem in the middle column
  EXPECT_TRUE(Near(At(703, 400), {0, 255, 255}));
  EXPECT_TRUE(Near(At(704, 410), {0, 255, 255}));
  EXPECT_TRUE(Near(At(701, 410), {0, 0, 0}));
}

TEST_F(GfxDrawTest, TextFollowsScaleRotationAndAlpha) {
  // The built-in "I": a bar over grid columns 1-3 of its top row (2 pixels a grid step).
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetRotation(90);
  plat::DrawText("I", 600, 300);  // the bar now runs down, just left of x = 600
  plat::SetRotation(0);
  EXPECT_TRUE(Near(At(599, 304), {255, 255, 255}));
  EXPECT_TRUE(Near(At(603, 300), {0, 0, 0}));
  plat::SetScale(2, 2);
  plat::DrawText("I", 650, 300);  // the bar spans x 654-665
  plat::SetScale(1, 1);
  EXPECT_TRUE(Near(At(664, 302), {255, 255, 255}));
  EXPECT_TRUE(Near(At(667, 302), {0, 0, 0}));
  plat::SetAlpha(0.5f);
  plat::DrawText("I", 700, 300);
  EXPECT_TRUE(Near(At(703, 300), {128, 128, 128}));
}

TEST_F(GfxDrawTest, AGrabbedScreenSavesAsPngAndLoadsBack) {
  plat::SetColor(10, 200, 30);
  plat::DrawRect(100, 100, 50, 20);
  plat::SetColor(255, 255, 255);
  plat::DrawOval(300, 300, 40, 20);
  auto grab = plat::GrabPixmap(0, 0, 800, 600);
  std::string dir = testsupport::MakeTempDir("gfxgrab");
  ASSERT_TRUE(plat::SavePixmapPNG(grab->Convert(PF_RGB888), dir + "/shot.png", 9));
  auto back = plat::LoadPixmap(dir + "/shot.png");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Width(), 800);
  ASSERT_EQ(back->Height(), 600);
  int differ = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) differ += back->ReadPixel(x, y) != grab->ReadPixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(back->ReadPixel(120, 110), ARGB(255, 10, 200, 30));
  EXPECT_EQ(back->ReadPixel(320, 310), 0xFFFFFFFFu);  // the oval's middle
  EXPECT_EQ(back->ReadPixel(301, 301), 0xFF000000u);  // outside it, in its box corner
  // Grabbing into an image frame and drawing it again gives the same pixels.
  auto img = plat::CreateImage(50, 20);
  img->SetHandle(0, 0);
  plat::GrabImage(*img, 100, 100);
  plat::DrawImage(*img, 500, 500);
  EXPECT_TRUE(Near(At(549, 519), {10, 200, 30}, 0));
}

TEST_F(GfxDrawTest, LinesWithAndWithoutTheirLastPixel) {
  plat::DrawLine(10, 500, 14, 500, false);
  plat::DrawLine(10, 510, 14, 510, true);
  plat::DrawLine(30, 500, 30, 504, false);
  for (int x = 10; x < 14; ++x) EXPECT_TRUE(Near(At(x, 500), {255, 255, 255})) << x;
  EXPECT_TRUE(Near(At(14, 500), {0, 0, 0}));
  EXPECT_TRUE(Near(At(14, 510), {255, 255, 255}));
  EXPECT_TRUE(Near(At(15, 510), {0, 0, 0}));
  EXPECT_TRUE(Near(At(9, 510), {0, 0, 0}));
  EXPECT_TRUE(Near(At(30, 503), {255, 255, 255}));
  EXPECT_TRUE(Near(At(30, 504), {0, 0, 0}));
  EXPECT_TRUE(Near(At(31, 502), {0, 0, 0}));
  plat::Plot(40, 500);
  EXPECT_TRUE(Near(At(40, 500), {255, 255, 255}));
  EXPECT_TRUE(Near(At(41, 500), {0, 0, 0}));
}

TEST_F(GfxDrawTest, ViewportClipsAndClsFillsIt) {
  plat::SetViewport(0, 0, 50, 50);
  plat::DrawRect(0, 0, 100, 100);
  plat::SetClsColor(0, 0, 200);
  plat::SetViewport(60, 0, 10, 10);
  plat::Cls();
  plat::SetViewport(0, 0, 800, 600);
  EXPECT_TRUE(Near(At(49, 49), {255, 255, 255}));
  EXPECT_TRUE(Near(At(50, 20), {0, 0, 0}));
  EXPECT_TRUE(Near(At(65, 5), {0, 0, 200}));
  EXPECT_TRUE(Near(At(65, 15), {0, 0, 0}));
}

TEST_F(GfxDrawTest, ManyImagesOfOnePageGoOutInOneDrawCall) {
  std::vector<std::unique_ptr<TImage>> cards;
  for (int i = 0; i < 52; ++i)
    cards.push_back(plat::LoadImageFromPixmap(gfxtest::Card(72, 100, 6, ARGB(255, 4 * i, 100, 200))));
  plat::FlushDrawing();
  plat::ResetDrawStats();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(0.9f);
  for (int i = 0; i < 52; ++i) {
    plat::SetRotation(static_cast<float>(i * 7));
    plat::DrawImage(*cards[i], 50 + (i % 13) * 55, 80 + (i / 13) * 120);
  }
  plat::FlushDrawing();
  plat::TDrawStats s = plat::GetDrawStats();
  EXPECT_EQ(s.DrawCalls, 1);
  EXPECT_EQ(s.Quads, 52);
  EXPECT_LE(s.TextureBinds, 2);
  // A changed frame is uploaded again before it is drawn.
  cards[0]->Lock(0).ClearPixels(ARGB(255, 255, 255, 0));
  cards[0]->Unlock(0);
  plat::ResetDrawState();
  cards[0]->SetHandle(0, 0);
  plat::DrawImage(*cards[0], 700, 500);
  EXPECT_TRUE(Near(At(736, 550), {255, 255, 0}));
}

// Pictures shown at their own size on whole pixels take a shorter way through
// the renderer; what they show must not change: texels exactly, transparent
// texels dropped in solid mode and blended in the others, the colour still
// tinting, and smooth sampling wherever the picture is moved off the pixel grid.
TEST_F(GfxDrawTest, PicturesAtTheirOwnSizeShowTheirTexelsExactly) {
  TPixmap stripes(4, 2);  // black and white columns, a transparent one last
  for (int y = 0; y < 2; ++y) {
    stripes.WritePixel(0, y, ARGB(255, 0, 0, 0));
    stripes.WritePixel(1, y, ARGB(255, 255, 255, 255));
    stripes.WritePixel(2, y, ARGB(255, 0, 0, 0));
    stripes.WritePixel(3, y, ARGB(0, 255, 255, 255));
  }
  auto img = Picture(stripes, FILTEREDIMAGE);
  auto opaque = Picture(gfxtest::Solid(8, 8, ARGB(255, 30, 160, 90)), FILTEREDIMAGE);
  plat::SetColor(100, 100, 100);
  plat::DrawRect(0, 0, 200, 100);
  plat::SetColor(255, 255, 255);
  struct Case {
    int blend;
    float x;
    int r, g, b;
    TRgb want[4];
  } cases[] = {
      {plat::SOLIDBLEND, 10, 255, 255, 255, {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {100, 100, 100}}},
      {plat::ALPHABLEND, 30, 255, 255, 255, {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {100, 100, 100}}},
      {plat::LIGHTBLEND, 50, 255, 255, 255, {{100, 100, 100}, {255, 255, 255}, {100, 100, 100}, {100, 100, 100}}},
      {plat::ALPHABLEND, 70, 255, 0, 0, {{0, 0, 0}, {255, 0, 0}, {0, 0, 0}, {100, 100, 100}}},
      // Half a pixel off the grid: each pixel mixes two neighbouring texels.
      {plat::ALPHABLEND, 90.5f, 255, 255, 255, {{50, 50, 50}, {128, 128, 128}, {128, 128, 128}, {114, 114, 114}}},
  };
  for (const Case& c : cases) {
    plat::SetBlend(c.blend);
    plat::SetColor(c.r, c.g, c.b);
    plat::DrawImage(*img, c.x, 10);
  }
  // An opaque picture over the stripes hides them in every mode but light.
  plat::SetColor(255, 255, 255);
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawImage(*opaque, 10, 40);
  plat::SetBlend(plat::SOLIDBLEND);
  plat::DrawImage(*opaque, 30, 40);
  // A source rectangle reaching past the frame shows nothing there.
  plat::DrawSubImageRect(*opaque, 110, 40, 12, 12, 0, 0, 12, 12);
  for (const Case& c : cases)
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Near(At(static_cast<int>(c.x) + i, 11), c.want[i], 3))
          << "blend " << c.blend << " at " << c.x << " + " << i;
  EXPECT_TRUE(Near(At(13, 43), {30, 160, 90}));
  EXPECT_TRUE(Near(At(33, 43), {30, 160, 90}));
  EXPECT_TRUE(Near(At(113, 43), {30, 160, 90}));
  EXPECT_TRUE(Near(At(118, 43), {100, 100, 100}));
  EXPECT_TRUE(Near(At(120, 50), {100, 100, 100}));
  // The same picture drawn on the grid and then off it is smooth again.
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawImage(*img, 20, 10);
  plat::FlushDrawing();
  plat::DrawImage(*img, 10.5f, 10);
  EXPECT_TRUE(Near(At(21, 11), {255, 255, 255}));
  EXPECT_TRUE(Near(At(11, 11), {128, 128, 128}, 3));
  plat::SetBlend(plat::SOLIDBLEND);
}

// Pictures are uploaded as they are first drawn; frames of different
// heights keep adding shelves, so their page grows under quads already
// batched from it. Every picture still shows its own colour.
TEST_F(GfxDrawTest, PicturesKeepTheirPixelsWhileTheirPageGrows) {
  const int heights[] = {30, 45, 65, 90, 125, 170, 230, 310, 420};
  std::vector<std::unique_ptr<TImage>> pictures;
  for (int i = 0; i < 9; ++i)
    pictures.push_back(Picture(gfxtest::Solid(20, heights[i], ARGB(255, 25 * i, 250 - 25 * i, 90))));
  plat::FlushDrawing();
  plat::SetBlend(plat::SOLIDBLEND);
  bool grew = false;
  int lastPage = -1, lastArea = 0;
  for (int i = 0; i < 9; ++i) {
    plat::DrawImage(*pictures[i], 10 + i * 60, 10);
    const int page = pictures[i]->TexRef(0).Page;
    const auto& p = plat::detail::AtlasPages()[page];
    if (page == lastPage && p.Width * p.Height > lastArea) grew = true;
    lastPage = page, lastArea = p.Width * p.Height;
  }
  plat::DrawImage(*pictures[0], 700, 10);
  plat::FlushDrawing();
  EXPECT_TRUE(grew) << "the page never grew while the pictures went in";
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Near(At(20 + i * 60, 10 + heights[i] / 2), {25 * i, 250 - 25 * i, 90})) << i;
  EXPECT_TRUE(Near(At(710, 25), {0, 250, 90}));

  // A plain rectangle shares the batch of the picture before it; a wide
  // picture then makes their page grow across. The rectangle stays plain.
  auto small = Picture(gfxtest::Solid(10, 10, ARGB(255, 0, 0, 255)));
  auto wide = Picture(gfxtest::Solid(300, 10, ARGB(255, 0, 255, 0)));
  plat::FlushDrawing();
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  plat::DrawImage(*small, 10, 300);
  const int page = small->TexRef(0).Page;
  const int width = plat::detail::AtlasPages()[page].Width;
  plat::SetColor(200, 0, 200);
  plat::DrawRect(100, 300, 20, 20);
  plat::SetColor(255, 255, 255);
  plat::DrawImage(*wide, 200, 300);
  plat::FlushDrawing();
  ASSERT_EQ(wide->TexRef(0).Page, page);
  EXPECT_GT(plat::detail::AtlasPages()[page].Width, width) << "the page did not grow across";
  EXPECT_TRUE(Near(At(105, 305), {200, 0, 200}));
  EXPECT_TRUE(Near(At(15, 305), {0, 0, 255}));
  EXPECT_TRUE(Near(At(400, 305), {0, 255, 0}));
}

// Once in video memory, a picture read from a file holds no pixels of its own
// and still draws; changed, it is uploaded again from its own pixels.
TEST_F(GfxDrawTest, APictureFromAFileLetsGoOfItsPixelsOnceUploaded) {
  const auto png = gfxtest::Png(gfxtest::Solid(16, 16, ARGB(255, 30, 160, 220)));
  auto img = plat::LoadImageFromMemory(png.data(), png.size(), 0);
  ASSERT_TRUE(img);
  img->SetHandle(0, 0);
  plat::DrawImage(*img, 100, 100);
  plat::FlushDrawing();
  EXPECT_FALSE(img->PixelsHeld());
  EXPECT_TRUE(Near(At(108, 108), {30, 160, 220}));
  plat::Cls();
  plat::DrawImage(*img, 200, 100);
  plat::FlushDrawing();
  EXPECT_TRUE(Near(At(208, 108), {30, 160, 220}));
  img->Lock(0).ClearPixels(ARGB(255, 240, 240, 0));
  img->Unlock(0);
  plat::DrawImage(*img, 300, 100);
  plat::FlushDrawing();
  EXPECT_TRUE(img->PixelsHeld());
  EXPECT_TRUE(Near(At(308, 108), {240, 240, 0}));
}

TEST_F(GfxDrawTest, AFrameLikeTheOneShownIsNotDrawnAgain) {
  auto img = Picture(gfxtest::Solid(20, 20, ARGB(255, 200, 40, 40)));
  auto frame = [&](float x) {
    plat::SetClsColor(10, 20, 30);
    plat::Cls();
    plat::DrawImage(*img, x, 50);
  };
  // The first frame is shown, and so is the next: the first one uploaded the picture.
  for (int i = 0; i < 2; ++i) {
    frame(40);
    plat::Present(false);
  }
  plat::ResetDrawStats();
  frame(40);
  plat::Present(false);
  frame(40);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().SkippedPresents, 2);
  // A moved image is drawn and shown, and what was left out did not spoil it.
  frame(80);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().SkippedPresents, 2);
  frame(80);
  EXPECT_TRUE(Near(At(85, 55), {200, 40, 40}));
  EXPECT_TRUE(Near(At(45, 55), {10, 20, 30}));
  // A frame read back before its present is shown, and so is the next one.
  plat::Present(false);
  frame(80);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().SkippedPresents, 2);
  frame(80);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().SkippedPresents, 3);
  plat::SetClsColor(0, 0, 0);
}

// A picture that holds still for half a second is at rest: the loop then
// wakes 90 ms after the last one began its sleep, the pass's own work
// included (a wait for input, which would end it at once). The wait it set is
// there for the logic clock to take once, so that it counts it whole.
TEST_F(GfxDrawTest, AStillPictureLetsTheLoopWakeOnlyEveryNinetyMilliseconds) {
  plat::PumpEvents();
  plat::FlushEvents();
  // A flush keeps the pointer's last crossing of the window's edge: taken
  // here, as the game's tick would take it.
  for (plat::TEvent ev; plat::TakeQueuedEvent(ev);) {
  }
  plat::TManualClock clock;
  auto step = [&](int blue, int workMs = 0) {
    const int before = clock.Now();
    plat::SetClsColor(10, 20, blue);
    plat::Cls();
    clock.Advance(workMs);
    plat::Present(true, 3);
    return clock.Now() - before;
  };
  step(99);
  step(30);  // shown: the frames to come are like it
  const int refresh = 1000 / 60;
  // Still, but not long enough: a refresh and the 3 ms at most, no rest wait.
  for (int i = 0; i < 30; ++i) EXPECT_LE(step(30), refresh + 1 + 3) << "frame " << i;
  EXPECT_EQ(plat::TakeRestWait(), 0);
  // At rest: one pass every 90 ms, whatever part of it the pass's work took.
  for (int work : {0, 0, 10, 40, 0}) {
    EXPECT_EQ(step(30, work), 90) << "work " << work;
    EXPECT_EQ(plat::TakeRestWait(), 90 - work) << "work " << work;
    EXPECT_EQ(plat::TakeRestWait(), 0) << "taken twice, work " << work;
  }
  // A pass longer than that sleeps only to the next refresh and the 3 ms.
  EXPECT_LE(step(30, 100), 100 + refresh + 1 + 3);
  EXPECT_LE(plat::TakeRestWait(), refresh + 1 + 3);
  // A change ends the rest at once.
  step(60);
  EXPECT_LE(step(60), refresh + 1 + 3);
  EXPECT_EQ(plat::TakeRestWait(), 0);
  plat::SetClsColor(0, 0, 0);
}

// Where the window keeps its last frame, a frame that differs from it in a
// small part is drawn only there; the picture is what a full redraw gives.
TEST_F(GfxDrawTest, AFrameThatChangesLittleIsDrawnOnlyWhereItChanged) {
  if (!plat::BackBufferKept()) GTEST_SKIP() << "this display does not keep its back buffer";
  auto back = Picture(gfxtest::Solid(800, 600, ARGB(255, 20, 90, 40)), FILTEREDIMAGE);
  auto spot = Picture(gfxtest::Solid(10, 10, ARGB(255, 250, 200, 0)));
  auto frame = [&](float x, int cls) {
    plat::SetClsColor(cls, 0, 0);
    plat::Cls();
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(*back, 0, 0);
    plat::SetBlend(plat::ALPHABLEND);
    plat::DrawImage(*spot, x, 100);
    plat::SetBlend(plat::SOLIDBLEND);
  };
  for (int i = 0; i < 2; ++i) {  // the first frame uploads the pictures: the second is the one shown
    frame(100, 0);
    plat::Present(false);
  }
  plat::ResetDrawStats();
  // The spot moves: only its old and new places are drawn.
  frame(300, 0);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().PartialFrames, 1);
  // Another spot appears (the frame gains a command) and moves on.
  auto second = [&](float x, int cls) {
    frame(300, cls);
    plat::DrawImage(*spot, x, 400);
  };
  second(500, 0);
  plat::Present(false);
  second(520, 0);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().PartialFrames, 3);
  // A change that covers the whole canvas is drawn in full.
  second(520, 50);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().PartialFrames, 3);
  second(540, 50);
  plat::Present(false);
  EXPECT_EQ(plat::GetDrawStats().PartialFrames, 4);
  // What the window shows now.
  EXPECT_TRUE(Near(At(105, 105), {20, 90, 40}));
  EXPECT_TRUE(Near(At(305, 105), {250, 200, 0}));
  EXPECT_TRUE(Near(At(525, 405), {20, 90, 40}));
  EXPECT_TRUE(Near(At(545, 405), {250, 200, 0}));
  plat::Present(false);
  plat::SetClsColor(0, 0, 0);
}

// Sprites of one page go out in one batch: one of them moving damages its
// old and new places only, not the batch's whole extent, and two changes far
// apart are drawn as two parts. The picture is what a full redraw gives.
TEST_F(GfxDrawTest, OneSpriteMovingAmongItsPageDamagesOnlyItsOldAndNewPlaces) {
  if (!plat::BackBufferKept()) GTEST_SKIP() << "this display does not keep its back buffer";
  auto card = Picture(gfxtest::Solid(40, 60, ARGB(255, 240, 240, 230)));
  auto mark = Picture(gfxtest::Solid(8, 8, ARGB(255, 200, 30, 30)));
  auto frame = [&](float held, float markX) {
    plat::SetClsColor(20, 90, 40);
    plat::Cls();
    plat::SetBlend(plat::ALPHABLEND);
    // A table of cards across the canvas, all from one page: one batch.
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 12; ++col)
        if (row != 1 || col != 3) plat::DrawImage(*card, 20.0f + 64 * col, 20.0f + 140 * row);
    plat::DrawImage(*mark, markX, 580);
    plat::DrawImage(*card, held, 160);  // the held card, drawn last
  };
  for (int i = 0; i < 2; ++i) {
    frame(212, 10);
    plat::Present(false);
  }
  auto check = [&](float held, float markX) {
    plat::ResetDrawStats();
    frame(held, markX);
    plat::Present(false);
    const plat::TDrawStats stats = plat::GetDrawStats();
    auto fromDamage = plat::GrabPixmap(0, 0, 800, 600);
    plat::DrawWholeNextFrame();
    frame(held, markX);
    plat::Present(false);
    auto whole = plat::GrabPixmap(0, 0, 800, 600);
    EXPECT_EQ(testsupport::ComparePixels(*fromDamage, *whole, 0).Differing, 0) << held << ", " << markX;
    return stats;
  };
  // The held card moves 6 pixels: about two card boxes are drawn.
  plat::TDrawStats stats = check(218, 10);
  EXPECT_EQ(stats.PartialFrames, 1);
  EXPECT_LE(stats.PartialPixels, 2L * 50 * 70);
  // It moves again while the mark at the far corner moves too: two parts,
  // together far less than the box around both.
  stats = check(224, 700);
  EXPECT_EQ(stats.PartialFrames, 1);
  EXPECT_LE(stats.PartialPixels, 2L * 50 * 70 + 2L * 700 * 14);
  EXPECT_LT(stats.PartialPixels, 100L * 100);
  plat::SetClsColor(0, 0, 0);
}

// A picture mostly transparent about what it shows (a heading's glow, a
// sparkle) damages only where its shown texels land: a front screen at rest,
// its heading pulsing and sparkles turning, scaled and drifting, is drawn from
// a small damage each frame, and every such frame equals a full redraw.
TEST_F(GfxDrawTest, TransparentMarginsOfAPictureAreNoDamage) {
  if (!plat::BackBufferKept()) GTEST_SKIP() << "this display does not keep its back buffer";
  auto back = Picture(gfxtest::Solid(800, 600, ARGB(255, 20, 90, 40)), FILTEREDIMAGE);
  // A 400 x 200 heading showing only a 100 x 40 block, edged half transparent.
  TPixmap heading = gfxtest::Solid(400, 200, ARGB(0, 0, 0, 0));
  for (int y = 80; y < 120; ++y)
    for (int x = 150; x < 250; ++x)
      heading.WritePixel(x, y, y == 80 || x == 150 ? ARGB(128, 250, 220, 90) : ARGB(255, 230, 180, 40));
  auto header = Picture(heading, FILTEREDIMAGE);
  header->MidHandle();
  // A sparkle: a 4 x 4 dot amid a 16 x 16 picture, and one that shows its
  // edge texels (a part of it reaching past the frame repeats them).
  TPixmap dot = gfxtest::Solid(16, 16, ARGB(0, 0, 0, 0));
  for (int y = 6; y < 10; ++y)
    for (int x = 6; x < 10; ++x) dot.WritePixel(x, y, ARGB(255, 255, 255, 200));
  auto sparkle = Picture(dot, FILTEREDIMAGE);
  sparkle->MidHandle();
  auto edge = Picture(gfxtest::Card(12, 12, 3, ARGB(255, 200, 60, 60)), FILTEREDIMAGE);
  // A large turned and scaled picture that shows a small block off its centre.
  TPixmap corner = gfxtest::Solid(200, 200, ARGB(0, 0, 0, 0));
  for (int y = 20; y < 40; ++y)
    for (int x = 30; x < 50; ++x) corner.WritePixel(x, y, ARGB(255, 240, 240, 240));
  auto ornament = Picture(corner, FILTEREDIMAGE);
  ornament->MidHandle();
  auto frame = [&](int step) {
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(*back, 0, 0);
    plat::SetBlend(plat::ALPHABLEND);
    plat::DrawImage(*header, 400, 100);
    // The pulse: the heading again, added at a brightness of its own each frame.
    plat::SetBlend(plat::LIGHTBLEND);
    const int glow = 10 + 9 * step;
    plat::SetColor(glow, glow, glow);
    plat::DrawImage(*header, 400, 100);
    plat::SetColor(255, 255, 255);
    // Sparkles falling, turning and fading, far from the heading.
    plat::SetBlend(plat::ALPHABLEND);
    for (int k = 0; k < 3; ++k) {
      plat::SetRotation(static_cast<float>(37 * k + 13 * step));
      plat::SetScale(0.5f + 0.2f * static_cast<float>(k), 0.5f + 0.2f * static_cast<float>(k));
      plat::SetAlpha(1.0f - 0.08f * static_cast<float>(step));
      plat::DrawImage(*sparkle, 600.0f + 15 * k, 400.0f + 1.5f * static_cast<float>(step * (k + 1)));
    }
    plat::SetRotation(30);
    plat::SetScale(1.3f, 1.3f);
    plat::SetColor(255, 250 - 20 * step, 100);
    plat::DrawImage(*ornament, 620, 190);
    plat::SetColor(255, 255, 255);
    plat::SetRotation(0);
    plat::SetScale(1, 1);
    plat::SetAlpha(1);
    // A picture stretched past its own size and one drawn from a part of it.
    plat::DrawImageRect(*edge, 100.0f + static_cast<float>(step), 450, 30, 20);
    plat::DrawSubImageRect(*sparkle, 200, 450.0f + static_cast<float>(step), 8, 8, 4, 4, 8, 8, 0, 0);
    plat::SetBlend(plat::SOLIDBLEND);
  };
  for (int i = 0; i < 2; ++i) {  // the first frame uploads the pictures: the second is the one shown
    frame(0);
    plat::Present(false);
  }
  for (int step = 1; step <= 6; ++step) {
    plat::ResetDrawStats();
    frame(step);
    plat::Present(false);
    const plat::TDrawStats stats = plat::GetDrawStats();
    auto fromDamage = plat::GrabPixmap(0, 0, 800, 600);
    plat::DrawWholeNextFrame();
    frame(step);
    plat::Present(false);
    auto whole = plat::GrabPixmap(0, 0, 800, 600);
    EXPECT_EQ(testsupport::ComparePixels(*fromDamage, *whole, 0).Differing, 0) << "step " << step;
    // The heading's shown block with a few pixels about it, the sparkles'
    // corner, the ornament's block and the two small pictures: far less
    // than the heading's box alone.
    EXPECT_EQ(stats.PartialFrames, 1) << "step " << step;
    EXPECT_LE(stats.PartialPixels, 20000L) << "step " << step;
  }
  plat::SetClsColor(0, 0, 0);
}

// The window's whole picture as the X server shows it, rows from the top,
// three bytes a pixel; empty when it cannot be taken.
std::vector<unsigned char> WindowOnScreen(int width, int height) {
  const std::string ppm = testsupport::MakeTempDir("screen") + "/window.ppm";
  const std::string cmd = "id=$(xdotool search --name 'Tarnwick drawing test' | head -n 1) && import -window $id -depth 8 'ppm:" + ppm + "'";
  if (testsupport::RunWithDisplay(cmd) != 0) return {};
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  if (magic != "P6" || w != width || h != height || max != 255 ||
      !in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
    return {};
  return rgb;
}

// The back buffer at window resolution, rows from the top, as WindowOnScreen.
std::vector<unsigned char> BackBuffer(int width, int height) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int row = 0; row < height; ++row)
    glReadPixels(0, height - 1 - row, width, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data() + static_cast<size_t>(row) * width * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return rgb;
}

// A frame drawn only where it changed reaches the window whole: after spots
// moved about, the window shows exactly the frame, windowed and on the scaled
// full-screen canvas.
TEST_F(GfxDrawTest, FramesDrawnOnlyWhereTheyChangedShowOnTheWindowAsDrawn) {
  if (!plat::BackBufferKept()) GTEST_SKIP() << "this display does not keep its back buffer";
  auto back = Picture(gfxtest::Solid(800, 600, ARGB(255, 20, 90, 40)), FILTEREDIMAGE);
  auto spot = Picture(gfxtest::Solid(10, 10, ARGB(255, 250, 200, 0)));
  for (int depth : {0, 32}) {
    ASSERT_TRUE(plat::OpenGraphics(800, 600, depth, 60, "Tarnwick drawing test"));
    const plat::TLetterbox box = plat::CurrentLetterbox();
    ASSERT_EQ(box.WindowW, depth ? 1024 : 800);
    plat::ResetDrawStats();
    for (int step = 0; step < 8; ++step) {
      // Frame by frame, one spot on the right edge moves, or two on the left.
      const float a = static_cast<float>(step / 2), b = static_cast<float>((step + 1) / 2);
      // (Blends change between the spots so that each is drawn by a call of its own.)
      plat::SetBlend(plat::SOLIDBLEND);
      plat::DrawImage(*back, 0, 0);
      plat::SetBlend(plat::ALPHABLEND);
      plat::DrawImage(*spot, 100 + 37 * a, 100);
      plat::SetBlend(plat::SOLIDBLEND);
      plat::DrawImage(*spot, 5 * a, 590);
      plat::SetBlend(plat::ALPHABLEND);
      plat::DrawImage(*spot, 790, 7 * b);
      plat::Present(false);
    }
    EXPECT_GE(plat::GetDrawStats().PartialFrames, 4) << "depth " << depth;
    glFinish();
    const auto shown = WindowOnScreen(box.WindowW, box.WindowH);
    ASSERT_FALSE(shown.empty()) << "depth " << depth;
    const auto drawn = BackBuffer(box.WindowW, box.WindowH);
    size_t differing = 0, first = shown.size();
    for (size_t i = 0; i < shown.size(); ++i)
      if (std::abs(shown[i] - drawn[i]) > 2 && differing++ == 0) first = i / 3;
    EXPECT_EQ(differing, 0u) << "depth " << depth << ", first at " << first % box.WindowW << ","
                             << first / box.WindowW;
  }
  ASSERT_TRUE(plat::OpenGraphics(800, 600, 0, 60, "Tarnwick drawing test"));
}

}  // namespace

namespace {

TEST_F(GfxDrawTest, ImagesSurviveTheDisplayBeingReopened) {
  auto img = Picture(gfxtest::Solid(6, 6, ARGB(255, 30, 140, 250)));
  plat::ResetDrawStats();
  plat::PrecacheImage(*img);
  EXPECT_EQ(plat::GetDrawStats().Uploads, 1);
  plat::DrawImage(*img, 10, 10);
  EXPECT_EQ(plat::GetDrawStats().Uploads, 1);  // already in video memory
  EXPECT_TRUE(Near(At(12, 12), {30, 140, 250}));
  plat::Present(false);
  // A new window means a new GL context: every texture is built again.
  plat::CloseGraphics();
  ASSERT_TRUE(plat::OpenGraphics(800, 600, 0, 60, "Tarnwick drawing test"));
  plat::Cls();
  plat::DrawImage(*img, 20, 20);
  EXPECT_TRUE(Near(At(22, 22), {30, 140, 250}));
  EXPECT_TRUE(Near(At(12, 12), {0, 0, 0}));
}

}  // namespace

namespace {

TEST_F(GfxDrawTest, APictureDroppedMidFrameKeepsItsPixelsOnScreen) {
  // Images made, drawn and dropped at once (a cut-out drawn each frame): the
  // next one may take the same texture space before the frame is sent.
  plat::SetBlend(plat::ALPHABLEND);
  const uint32_t colours[3] = {ARGB(255, 255, 0, 0), ARGB(255, 0, 255, 0), ARGB(255, 0, 0, 255)};
  for (int i = 0; i < 3; ++i) {
    auto temp = Picture(gfxtest::Solid(10, 10, colours[i]));
    plat::DrawImage(*temp, 100 + 20 * i, 100);
  }
  EXPECT_TRUE(Near(At(105, 105), {255, 0, 0}));
  EXPECT_TRUE(Near(At(125, 105), {0, 255, 0}));
  EXPECT_TRUE(Near(At(145, 105), {0, 0, 255}));
}

}  // namespace

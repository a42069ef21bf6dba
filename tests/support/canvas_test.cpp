/*
 * Draws in one window shared by a suite's tests, reads the canvas back and checks it pixel by
 * pixel against PNG files. canvasOpen_ links the fixture's steps: OpenCanvas sets it, SetUp
 * insists on it and TearDownTestSuite clears it, so a later suite can open its own window. The two
 * drawing checks both grab a frame and pass it on to the file comparison, which counts differences
 * through ComparePixels.
 */
#include "tests/support/canvas_test.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "platform/window/display.h"
#include "tests/support/test_display.h"

namespace testsupport {

bool TCanvasTest::canvasOpen_ = false;

void TCanvasTest::OpenCanvas(const std::string& title) {
  if (canvasOpen_ || EnsureDisplay().empty()) return;
  canvasOpen_ = plat::OpenGraphics(800, 600, 0, 60, title);
}

void TCanvasTest::TearDownTestSuite() {
  if (canvasOpen_) plat::CloseGraphics();
  canvasOpen_ = false;
}

void TCanvasTest::SetUp() {
  // Comes first, so that a missing X server skips the test before the closed canvas can fail it.
  REQUIRE_DISPLAY();
  ASSERT_TRUE(canvasOpen_);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  plat::ResetDrawState();
}

void TCanvasTest::TearDown() { plat::ResetDrawState(); }

TPixelDiff ComparePixels(const TPixmap& a, const TPixmap& b, int tolerance) {
  TPixelDiff out;
  // Only the area common to both is compared: a difference in size shows in neither result.
  const int w = std::min(a.Width(), b.Width()), h = std::min(a.Height(), b.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
      int diff = 0;
      // Shifts 0, 8 and 16 cover the low three bytes; the top byte is ignored.
      for (int shift = 0; shift < 24; shift += 8)
        diff = std::max(diff, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
      out.Worst = std::max(out.Worst, diff);
      // Adds 0 or 1 per pixel, however many channels differ. At tolerance 8, a difference of 8
      // passes and 9 counts.
      out.Differing += diff > tolerance;
    }
  return out;
}

void ExpectMatchesExpectedPicture(const TPixmap& shot, const std::string& expectedPath,
                                  const std::string& actualPath, int maxDiffering) {
  // Saved before the checks below, so a failed comparison still leaves the picture to look at.
  ASSERT_TRUE(plat::SavePixmapPNG(shot, actualPath));
  const char* update = std::getenv("TARNWICK_UPDATE_EXPECTED");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(expectedPath).parent_path());
    ASSERT_TRUE(plat::SavePixmapPNG(shot, expectedPath));
  }
  // A renewed picture is read back and compared too.
  auto expected = plat::LoadPixmap(expectedPath);
  ASSERT_TRUE(expected) << "no expected picture at " << expectedPath;
  ASSERT_EQ(expected->Width(), 800);
  ASSERT_EQ(expected->Height(), 600);
  const TPixelDiff diff = ComparePixels(shot, *expected);
  EXPECT_LE(diff.Differing, maxDiffering)
      << "worst channel difference " << diff.Worst << "; the drawn picture is at " << actualPath;
}

void ExpectDrawingMatches(const std::function<int()>& draw, const std::string& expectedFolder,
                          const std::string& name) {
  plat::ResetDrawState();
  plat::SetClsColor(20, 70, 40);
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  ASSERT_EQ(draw(), 1);
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::Present(false);
  ASSERT_TRUE(shot);
  ExpectMatchesExpectedPicture(*shot, expectedFolder + "/" + name + ".png", BuildDir() + "/" + name + "-actual.png");
}

void ExpectFrameMatches(const std::function<void()>& draw, const std::string& expectedPath,
                        const std::string& actualPath) {
  plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
  plat::SetDrawRecorder(nullptr);
  plat::ResetDrawState();
  draw();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::Present(false);
  // Restored before the assertion, which returns early on failure and would leave the recorder
  // detached.
  plat::SetDrawRecorder(recorder);
  ASSERT_TRUE(shot);
  ExpectMatchesExpectedPicture(*shot, expectedPath, actualPath);
}

}  // namespace testsupport

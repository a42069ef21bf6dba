#pragma once
// Pixel tests: one real 800 x 600 window per test suite under the process's
// private X server, and comparisons of the drawn canvas with kept pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

class TPixmap;

namespace testsupport {

// A suite that draws on a real canvas. The suite calls OpenCanvas from its
// own SetUpTestSuite; the window closes after the suite's last test. Each
// test skips when no X server can start, insists on the X11 driver and
// begins and ends with a fresh drawing state.
class TCanvasTest : public ::testing::Test {
 protected:
  static void OpenCanvas(const std::string& title);
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static bool canvasOpen_;
};

// How far two pictures of the same size are apart in red, green and blue.
struct TPixelDiff {
  int Differing = 0;  // pixels where some channel differs by more than the tolerance
  int Worst = 0;      // the largest channel difference seen
};
TPixelDiff ComparePixels(const TPixmap& a, const TPixmap& b, int tolerance = 8);

// Keeps `shot` at actualPath for a look, renews the expected picture from it
// when TARNWICK_UPDATE_EXPECTED=1, and expects the two to be 800 x 600 and to
// differ (by more than 8 in a channel) in at most maxDiffering pixels.
// Rendering under Mesa is deterministic; the allowance covers driver rounding.
void ExpectMatchesExpectedPicture(const TPixmap& shot, const std::string& expectedPath,
                                  const std::string& actualPath, int maxDiffering = 200);

// Clears the canvas to the table's green (20, 70, 40) from a fresh drawing
// state, runs draw with alpha blending (it must return 1), grabs and presents
// the frame, then compares it as ExpectMatchesExpectedPicture does with the
// picture name + ".png" in expectedFolder; the shot is kept in the build
// folder as name + "-actual.png".
void ExpectDrawingMatches(const std::function<int()>& draw, const std::string& expectedFolder,
                          const std::string& name);

// The frame `draw` makes as the frame loop would (from a fresh drawing state,
// with any draw recorder stepping aside), grabbed, presented and compared as
// ExpectMatchesExpectedPicture does.
void ExpectFrameMatches(const std::function<void()>& draw, const std::string& expectedPath,
                        const std::string& actualPath);

}  // namespace testsupport

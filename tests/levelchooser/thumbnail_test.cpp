// Level thumbnails drawn for real (Mesa under a private X server) with the
// generated card art: their size, card count, transparency and where the
// shrunk, rotated backs land; the unused pixel-buffer maker's size; and the
// window's canvas left alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "screens/levelthumbnails.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

class ThumbnailTest : public testsupport::TCanvasTest {
 protected:
  static void SetUpTestSuite() { OpenCanvas("Tarnwick thumbnail test"); }
  void SetUp() override {
    TCanvasTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!testsupport::LoadCardArt()) GTEST_SKIP() << "no card art in the build folder";
    if (!images.FindTImage("cardsmall")) images.Load("cardsmall", "", -1, 1);
    folder_ = testsupport::MakeTempDir("thumbs") + "/";
  }

  std::string Layout(const std::vector<std::string>& lines) {
    const std::string path = folder_ + "l" + std::to_string(++made_) + ".layout";
    std::ofstream out(path, std::ios::binary);
    out << "Tarnwick Card Layout\r\n";
    for (const auto& line : lines) out << line << "\r\n";
    return path;
  }

  static int Opaque(const TImage& image) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) n += (image.ReadPixel(x, y) >> 24) != 0;
    return n;
  }
  static int AlphaAt(const TImage& image, int x, int y) { return static_cast<int>(image.ReadPixel(x, y) >> 24); }

  std::string folder_;
  int made_ = 0;
};

TEST_F(ThumbnailTest, SizeAndCountFollowTheLargestCardAndTheAcceptedLines) {
  struct Case {
    std::vector<std::string> lines;
    int w, h, count;
  } cases[] = {
      {{"700,400,0", "100,100,30"}, 191, 119, 2},
      {{"-25,-80,0", "10,20,0"}, 25, 27, 2},        // negative positions do not grow it
      {{"", "300,200,45", "  "}, 95, 71, 1},         // blank lines hold no card
      {{"774,474,0"}, 208, 136, 1},                 // the farthest card the table holds
  };
  for (const Case& c : cases) {
    const std::string path = Layout(c.lines);
    for (auto maker : {MatchingTripeaksCreateLevelImage, MatchingTripeaksCreateCustomLevelImage,
                       MatchingTripeaksCreateLevelImageLinux}) {
      int count = -1;
      auto image = maker(path, count, 5);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->Width(), c.w) << path;
      EXPECT_EQ(image->Height(), c.h) << path;
      EXPECT_EQ(count, c.count) << path;
      EXPECT_EQ(image->HandleX(), 0);
      EXPECT_EQ(image->HandleY(), 0);
    }
  }
  ASSERT_TRUE(CreateLevelPixmap);
  EXPECT_EQ(CreateLevelPixmap->Width(), 206);
  EXPECT_EQ(CreateLevelPixmap->Height(), 118);
}

TEST_F(ThumbnailTest, AnEmptyCustomLayoutHasNoPictureAndTheCanvasIsLeftAlone) {
  plat::SetClsColor(0, 0, 255);
  plat::Cls();
  plat::SetClsColor(0, 0, 0);
  int count = -1;
  // A layout without cards is no level: refused, as a damaged file is.
  EXPECT_FALSE(MatchingTripeaksCreateCustomLevelImage(Layout({}), count, 0));
  EXPECT_EQ(count, 0);
  auto full = MatchingTripeaksCreateLevelImage(Layout({"0,0,0", "100,100,0", "300,200,0"}), count, 0);
  EXPECT_GT(Opaque(*full), 0);
  const uint32_t canvas = plat::GrabPixmap(10, 10, 1, 1)->ReadPixel(0, 0);
  EXPECT_EQ(canvas & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ThumbnailTest, EachBackIsShrunkAndTurnedAboutItsScaledCentre) {
  // The back is 72 x 100: 17 x 24 shrunk, centred on (48, 48).
  int count = 0;
  auto upright = MatchingTripeaksCreateLevelImage(Layout({"200,200,0"}), count, 0);
  auto turned = MatchingTripeaksCreateLevelImage(Layout({"200,200,90"}), count, 0);
  ASSERT_EQ(upright->Width(), 71);
  struct Probe {
    int x, y;
    bool uprightOpaque, turnedOpaque;
  } probes[] = {
      {48, 48, true, true},
      {48, 38, true, false},  // inside the upright card's height only
      {48, 57, true, false},
      {38, 48, false, true},  // inside the turned card's width only
      {57, 48, false, true},
      {48, 62, false, false},
      {62, 48, false, false},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(AlphaAt(*upright, p.x, p.y) > 128, p.uprightOpaque) << p.x << ", " << p.y;
    EXPECT_EQ(AlphaAt(*turned, p.x, p.y) > 128, p.turnedOpaque) << p.x << ", " << p.y;
  }
  // The back itself, not a blank: its colour is the picture's, not black.
  const uint32_t centre = upright->ReadPixel(48, 48);
  EXPECT_NE(centre & 0xFFFFFF, 0u);
}

TEST_F(ThumbnailTest, ADamagedCustomLayoutGivesNoPictureAndACountOfZero) {
  std::vector<std::string> tooMany(1001, "100,100,0");
  // Thumbnails lay a layout out at (0, 0), but refuse the cards the games
  // would lay off the table, and coordinates with an exponent.
  const std::string offTable = Layout({"100,100,0", "775,100,0"}), exponent = Layout({"1e2,100,0"});
  for (const std::string& path : {Layout(tooMany), offTable, exponent, folder_ + "gone.layout"}) {
    int count = 7;
    EXPECT_EQ(MatchingTripeaksCreateCustomLevelImage(path, count, 0), nullptr) << path;
    EXPECT_EQ(count, 0);
  }
}

}  // namespace

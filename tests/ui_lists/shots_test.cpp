// The options screen's two volume sliders and the start-up loading bar part
// way through, drawn for real under a private X server. The pixels that tell
// the value and the progress are checked, and both frames are kept as
// screenshots in the build folder ("ui_lists_shots/") for a person to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/window/display.h"
#include "tests/support/test_display.h"
#include "tests/ui_lists/fixtures.h"
#include "ui/loadingbar.h"
#include "ui/slider.h"

using liststest::THosts;

namespace {

uint32_t Argb(int r, int g, int b, int a = 255) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// A rounded groove with a light rim, as a volume bar.
TPixmap Groove(int w, int h) {
  TPixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool rim = y == 0 || y == h - 1 || x == 0 || x == w - 1;
      const bool corner = (x < 2 || x >= w - 2) && (y < 2 || y >= h - 2);
      if (!corner) p.WritePixel(x, y, rim ? Argb(200, 200, 170) : Argb(40, 40, 30 + 60 * y / h));
    }
  return p;
}

// A round knob.
TPixmap Knob(int d) {
  TPixmap p(d, d);
  const float r = d / 2.0f;
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float dist2 = dx * dx + dy * dy;
      if (dist2 <= r * r) p.WritePixel(x, y, dist2 > (r - 2) * (r - 2) ? Argb(90, 60, 10) : Argb(240, 190, 60));
    }
  return p;
}

// A horizontal colour ramp for the bar.
std::shared_ptr<TImage> Ramp(int w, int h, int r0, int g0, int b0, int r1, int g1, int b1) {
  TPixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.WritePixel(x, y, Argb(r0 + (r1 - r0) * x / w, g0 + (g1 - g0) * x / w, b0 + (b1 - b0) * x / w));
  std::shared_ptr<TImage> img = plat::LoadImageFromPixmap(p);
  return img;
}

std::string ShotDir() {
  const std::string dir = testsupport::BuildDir() + "/ui_lists_shots";
  std::filesystem::create_directories(dir);
  return dir + "/";
}

int Red(const TPixmap& p, int x, int y) { return static_cast<int>((p.ReadPixel(x, y) >> 16) & 0xFF); }
int Green(const TPixmap& p, int x, int y) { return static_cast<int>((p.ReadPixel(x, y) >> 8) & 0xFF); }

class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    ASSERT_TRUE(plat::OpenGraphics(800, 600, 0, 60, "Tarnwick lists"));
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }
  void TearDown() override { plat::CloseGraphics(); }
};

}  // namespace

TEST_F(Shots, OptionsSlidersShowTheirVolumes) {
  THosts hosts;
  plat::SavePixmapPNG(Groove(200, 20), hosts.Graphics.Folder + "slider.png");
  plat::SavePixmapPNG(Knob(24), hosts.Graphics.Folder + "marker.png");
  auto music = TSlider::CreateSpecial("slider", "marker", 346, 138, 22, "musicslider", 0);
  auto sound = TSlider::CreateSpecial("slider", "marker", 346, 194, 22, "soundslider", 0);
  music->DotY -= 2;
  sound->DotY -= 2;
  music->SetValue(80);
  // The sound slider is dragged to its quarter point with the button held.
  hosts.Point(346 + 22 + 39, 200, 1);
  EXPECT_EQ(sound->Manage(), 1);
  EXPECT_EQ(sound->Value, 25);

  plat::ResetDrawState();
  plat::SetClsColor(20, 70, 40);
  plat::Cls();
  music->Draw();
  sound->Draw();
  plat::ResetDrawState();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::Present(false);
  plat::SavePixmapPNG(*shot, ShotDir() + "options_sliders.png");

  // Each knob's centre lies on its value's point of the bar.
  const int musicCentre = 346 + 22 + 156 * 80 / 100, soundCentre = 346 + 22 + 156 * 25 / 100;
  EXPECT_EQ(Red(*shot, musicCentre, 148), 240);
  EXPECT_EQ(Red(*shot, soundCentre, 204), 240);
  EXPECT_NE(Red(*shot, soundCentre + 40, 204), 240);
}

TEST_F(Shots, LoadingBarPartWay) {
  THosts hosts;
  TLoadingBar bar;
  bar.Mode = 1;
  bar.Init(Ramp(400, 24, 230, 120, 20, 255, 220, 60), Ramp(400, 24, 60, 60, 60, 90, 90, 90), nullptr);
  bar.Centre(600 - 175);
  bar.SetSteps(24);
  for (int i = 0; i < 10; ++i) bar.Progress();  // 166.67 pixels

  plat::ResetDrawState();
  plat::SetClsColor(20, 70, 40);
  plat::Cls();
  EXPECT_EQ(bar.Draw(), 1);
  plat::ResetDrawState();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  plat::Present(false);
  plat::SavePixmapPNG(*shot, ShotDir() + "loading_bar.png");

  EXPECT_GE(Red(*shot, 200 + 100, 435), 230) << "filled";
  EXPECT_GE(Red(*shot, 200 + 165, 435), 230) << "filled to its last whole pixel";
  EXPECT_LE(Red(*shot, 200 + 168, 435), 90) << "empty";
  EXPECT_LE(Red(*shot, 200 + 399, 435), 90) << "empty";
  EXPECT_EQ(Green(*shot, 199, 435), 70) << "the table outside the bar";
}

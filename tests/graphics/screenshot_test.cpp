#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/sprite.h"
#include "platform/gfx/draw.h"
#include "platform/window/display.h"
#include "spritefixture.h"
#include "tests/support/test_display.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const TPixmap& shot, int x, int y) {
  const uint32_t p = shot.ReadPixel(x, y);
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

// A red square turned by its endless rotation to 45 degrees, at alpha 0.8,
// with a drop shadow and a pulsing glow at its peak, over a grey screen.
TEST(SpriteScreenshot, RotatingGlowingShadowedSprite) {
  REQUIRE_DISPLAY();
  ASSERT_TRUE(plat::OpenGraphics(800, 600, 0, 60, "Tarnwick sprite test"));
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  Delta = 1.0f;

  auto sprite = TSprite::Create(SolidImage(80, 80), 400, 300);
  sprite->SetShadow(1, 8, 8, 0.5f);
  sprite->Alpha = 0.8f;
  sprite->SetupRotation(1.5f, 0, 1, 0);
  sprite->SetGlow(3, 0, 3, 0, 0.5f);
  for (int tick = 0; tick < 30; ++tick) {
    sprite->ManageRotation();
    sprite->ManageGlow();
  }
  ASSERT_FLOAT_EQ(sprite->Rotation, 45.0f);
  ASSERT_NEAR(sprite->Glow, 0.5f, 1e-5);

  plat::ResetDrawState();
  plat::SetClsColor(100, 100, 100);
  plat::Cls();
  plat::SetBlend(plat::ALPHABLEND);
  sprite->Draw();
  plat::FlushDrawing();
  auto shot = plat::GrabPixmap(0, 0, 800, 600);
  ASSERT_TRUE(shot);
  if (const char* keep = std::getenv("TARNWICK_KEEP_SHOTS")) plat::SavePixmapPNG(*shot, std::string(keep) + "/sprite.png");

  // Shadow under the sprite: grey x (1 - 0.4) = 60. The sprite at 0.8 over it:
  // 0.8 x 200 + 0.2 x 60 = 172 red, 0.8 x 50 + 12 = 52 green and blue. The
  // glow adds the picture again times 127/255 at alpha 0.8: +80 red, +20 green and blue.
  struct Case {
    const char* what;
    int x, y;
    Rgb want;
  };
  for (const Case& c : {Case{"centre", 400, 300, {252, 72, 72}},
                        Case{"tip of the turned square", 450, 300, {252, 72, 72}},
                        Case{"shadow only", 432, 332, {60, 60, 60}},
                        Case{"corner of an unturned square", 435, 265, {100, 100, 100}},
                        Case{"far away", 100, 100, {100, 100, 100}}}) {
    const Rgb got = PixelAt(*shot, c.x, c.y);
    EXPECT_NEAR(got.r, c.want.r, 4) << c.what;
    EXPECT_NEAR(got.g, c.want.g, 4) << c.what;
    EXPECT_NEAR(got.b, c.want.b, 4) << c.what;
  }
  plat::CloseGraphics();
}

}  // namespace

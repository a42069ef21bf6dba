// Tool tips: the hover delay, placement beside the pointer, the fades, the
// sound and the text they wrap and draw.
#include <gtest/gtest.h>

#include "audio/gamesound.h"
#include "common/gamelink.h"
#include "graphics/gameimage.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/ui_text/fixtures.h"
#include "ui/bitmapfont.h"
#include "ui/font.h"
#include "ui/tooltip.h"

namespace {

using plat::TDrawOp;
using uitest::TenPixelFont;

class TCountingTip : public TToolTip {
 public:
  int Sounds = 0;

 protected:
  void PlaySound() override { ++Sounds; }
};

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Delta = 1.0f;
    auto picture = plat::CreateImage(120, 40, 1, 0);
    picture->SetHandle(0, 0);
    tip.image = TGameImage::CreateFromImage(std::move(picture), "TIP", 0);
    tip.Font = TFont::Create(nullptr, TColor::Create(255, 255, 255, 1), nullptr, 0, TenPixelFont(), nullptr, "");
    in.Mouse.x = 300;
    in.Mouse.y = 200;
    in.PointerHeightValue = 32;
    tip.ToolTipSound = std::make_shared<TGameSound>();
  }
  // Ticks with the mouse over (or off) the target; the first tick visible.
  int TicksUntilVisible(int over, int limit) {
    for (int t = 1; t <= limit; ++t) {
      tip.Collide(over);
      if (tip.Visible) return t;
    }
    return -1;
  }
  uitest::TFakeInput in;
  TCountingTip tip;
};

TEST_F(ToolTipTest, ShowsAfterTheDelayFadesInAndOut) {
  EXPECT_EQ(TicksUntilVisible(1, 50), -1);  // 50 ticks are not more than the delay
  tip.Collide(0);                           // leaving resets the delay
  EXPECT_EQ(TicksUntilVisible(1, 100), 51);
  EXPECT_EQ(tip.Sounds, 1);
  int ticks = 1;
  while (tip.FadeLevel < 1.0f && ticks < 200) {
    tip.Collide(1);
    ++ticks;
  }
  EXPECT_NEAR(ticks, 50, 1);
  EXPECT_EQ(tip.Sounds, 1);  // once per showing, not every tick
  int out = 0;
  while (tip.Visible && out < 200) {
    tip.Collide(0);
    ++out;
  }
  EXPECT_NEAR(out, 25, 1);
  EXPECT_EQ(tip.FadeLevel, 0.0f);
  EXPECT_EQ(TicksUntilVisible(1, 100), 51);
  EXPECT_EQ(tip.Sounds, 2);

  tip.Fade = 0;
  tip.Collide(0);
  EXPECT_EQ(tip.Visible, 0);
  tip.SetCollideCounterMax(100);
  EXPECT_EQ(tip.CollideCounterMax, 20);
}

TEST_F(ToolTipTest, PlacedBesideThePointerAndKeptOnScreen) {
  TicksUntilVisible(1, 60);
  EXPECT_EQ(tip.x, 300);
  EXPECT_EQ(tip.y, 200 + 32 + 5);
  in.Mouse.x = 320;  // once shown it stays put
  tip.Collide(1);
  EXPECT_EQ(tip.x, 300);
  tip.SetCoordsOnceOnly = 0;
  tip.Collide(1);
  EXPECT_EQ(tip.x, 320);

  in.Mouse.x = 750;  // the right edge
  in.Mouse.y = 560;  // too low for the tip below the pointer
  tip.Collide(1);
  EXPECT_EQ(tip.x, 800 - 120);
  EXPECT_EQ(tip.y, 560 - 5 - 40);
  in.Mouse.y = 100;
  tip.AlwaysShowAboveMouse = 1;
  tip.XOffset = 7;
  in.Mouse.x = 10;
  tip.Collide(1);
  EXPECT_EQ(tip.y, 100 - 5 - 40);
  EXPECT_EQ(tip.x, 17);
}

TEST_F(ToolTipTest, TextIsWrappedOnceAndRefusedWhileFading) {
  EXPECT_EQ(tip.SetText("one two three\nfour"), 1);  // 200 pixels wide at 10 a character
  EXPECT_EQ(tip.TextWrapped, (std::vector<std::string>{"one two three", "four"}));
  tip.TextDrawWidth = 80;
  tip.SetText("one two three");
  EXPECT_EQ(tip.TextWrapped, (std::vector<std::string>{"one two", "three"}));
  TicksUntilVisible(1, 60);
  tip.Collide(1);
  EXPECT_EQ(tip.SetText("new"), 0);
  EXPECT_EQ(tip.Text, "one two three");
}

TEST_F(ToolTipTest, DrawsPictureAndCentredTextAtTheFadeLevel) {
  uitest::TRecording rec;
  EXPECT_EQ(tip.Draw(), 0);
  EXPECT_TRUE(rec.Rec.Records.empty());
  tip.SetText("ab\ncd");
  TicksUntilVisible(1, 60);
  for (int i = 0; i < 24; ++i) tip.Collide(1);
  const float level = tip.FadeLevel;
  EXPECT_EQ(tip.Draw(), 1);
  auto pictures = rec.Of(TDrawOp::Image);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_FLOAT_EQ(pictures[0].Alpha, level);
  auto quads = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(quads.size(), 4u);
  // Two lines 12 apart (60 / 5 from the test string), centred on the picture's middle (360, 257).
  EXPECT_FLOAT_EQ(quads[0].X, 300 + 60 - 10);
  EXPECT_FLOAT_EQ(quads[0].Y, 237 + 20 - 12);
  EXPECT_FLOAT_EQ(quads[2].Y, 237 + 20);
  EXPECT_FLOAT_EQ(quads[0].Alpha, level);
  EXPECT_FLOAT_EQ(tip.Font->Color->Alpha, level);
  EXPECT_EQ(tip.Font->BitmapFont->ScaleFactor, 1.0);
  EXPECT_EQ(plat::GetAlpha(), 1.0f);
}

}  // namespace

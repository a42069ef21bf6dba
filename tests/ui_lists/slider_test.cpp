// Sliders and the scroll bar: values, the grab area, the filled bar, the
// thumb, and the arrows' steps.
#include <gtest/gtest.h>

#include "graphics/gameimage.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/ui_lists/fixtures.h"
#include "ui/button.h"
#include "ui/menu.h"
#include "ui/qmslider.h"
#include "ui/scrollbar.h"
#include "ui/slider.h"

using liststest::THosts;
using liststest::TRecording;
using plat::TDrawOp;

namespace {

// The options screen's slider: a 200 x 20 bar at (346, 138), border 22, a
// 10-pixel marker.
std::shared_ptr<TSlider> OptionsSlider(THosts& hosts, int borderY = 0) {
  // The pictures must be in the folder before CreateSpecial, which takes their names without the
  // extension. The border leaves 200 - 2 * 22 = 156 pixels for the values 0 to 100.
  hosts.Picture("slider.png", 200, 20, 0xFF808080);
  hosts.Picture("marker.png", 10, 30, 0xFFFFFFFF);
  return TSlider::CreateSpecial("slider", "marker", 346, 138, 22, "musicslider", borderY);
}

// Only the size matters: the thumb's length along the track is what shortens its travel.
std::shared_ptr<TGameImage> Thumb(int w, int h) {
  return TGameImage::CreateFromImage(std::make_shared<TImage>(w, h), "THUMB", 0);
}

}  // namespace

TEST(Slider, StartsAtFiftyWithTheMarkerCentred) {
  THosts hosts;
  auto s = OptionsSlider(hosts);
  EXPECT_EQ(s->name, "MUSICSLIDER");
  EXPECT_EQ(s->active, 1);
  EXPECT_EQ(s->Value, 50);
  EXPECT_EQ(s->w, 200);
  // Half of the 156 pixels is 78, and half the marker's width is taken off so that its middle
  // marks the value.
  EXPECT_EQ(s->DotX, 346 + 22 + 78 - 5);
  EXPECT_EQ(s->DotY, 138);
  struct Case {
    int in, value;
  };
  for (const Case c : {Case{-5, 0}, Case{150, 100}, Case{0, 0}, Case{100, 100}, Case{37, 37}}) {
    s->SetValue(c.in);
    EXPECT_EQ(s->Value, c.value) << c.in;
    // The position is cut to a whole pixel: 37 gives 368 + 57.72 - 5 = 420.72, so DotX is 420.
    EXPECT_EQ(s->DotX, static_cast<int>(346 + 22 + c.value / 100.0f * 156 - 5)) << c.in;
  }
}

TEST(Slider, HeldButtonSetsTheValueAcrossTheGrabArea) {
  THosts hosts;
  auto s = OptionsSlider(hosts);
  struct Case {
    int dx, dy, result, value;
  };
  // dx, dy from the bar's top-left corner; -1 for an unchanged value.
  for (const Case c : {Case{22, 5, 1, 0}, Case{178, 5, 1, 100}, Case{100, 5, 1, 50}, Case{23, 5, 1, 1},
                       Case{-5, 5, 1, 0}, Case{-10, 5, 1, 0}, Case{209, 5, 1, 100}, Case{-11, 5, 0, -1},
                       Case{210, 5, 0, -1}, Case{100, -1, 0, -1}, Case{100, 20, 0, -1}, Case{100, 0, 1, 50}}) {
    // 42 is a value none of the points would give, so an untouched slider can be recognised. The
    // grab area reaches 10 pixels past both ends of the bar, where the value stays at 0 or 100.
    // Inside, dx 23 gives 1 / 156 = 0.64 percent, which rounds to 1.
    s->SetValue(42);
    hosts.Point(346 + c.dx, 138 + c.dy, 1);
    EXPECT_EQ(s->Manage(), c.result) << c.dx << ", " << c.dy;
    EXPECT_EQ(s->Value, c.value < 0 ? 42 : c.value) << c.dx << ", " << c.dy;
    EXPECT_EQ(s->MouseOver, c.result) << c.dx << ", " << c.dy;
  }
}

TEST(Slider, FollowsTheHeldButtonOnlyInsideTheArea) {
  THosts hosts;
  auto s = OptionsSlider(hosts, 5);
  hosts.Point(346 + 100, 138 - 5, 0);  // BorderY widens the area
  EXPECT_EQ(s->Manage(), 0) << "no button held";
  EXPECT_EQ(s->MouseOver, 1);
  hosts.Point(346 + 100, 138 + 10, 1);
  EXPECT_EQ(s->Manage(), 1);
  EXPECT_EQ(s->Manage(), 1) << "every tick held, even with the same value";
  // Leaving the area stops the slider although the button is still down. A scroll bar's thumb,
  // once grabbed, keeps following instead.
  hosts.Point(346 + 60, 300, 1);
  EXPECT_EQ(s->Manage(), 0);
  EXPECT_EQ(s->Value, 50);
  s->active = 0;
  // This point would set 100 on an active slider, so the old 50 shows that the input was ignored.
  hosts.Point(346 + 178, 140, 1);
  EXPECT_EQ(s->Manage(), 0);
  EXPECT_EQ(s->Value, 50);
}

TEST(Slider, DrawsBarThenMarker) {
  THosts hosts;
  auto s = OptionsSlider(hosts);
  TRecording rec;
  s->Draw();
  auto images = rec.Of(TDrawOp::Image);
  // The marker comes second so that it lies on top of the bar.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].Image, s->image->image.get());
  EXPECT_FLOAT_EQ(images[0].X, 346);
  EXPECT_EQ(images[1].Image, s->DotImage->image.get());
  EXPECT_FLOAT_EQ(images[1].X, static_cast<float>(s->DotX));
  EXPECT_EQ(images[1].Blend, plat::ALPHABLEND);
}

TEST(QMSlider, FillsTheBarUpToTheMarker) {
  THosts hosts;
  hosts.Picture("bar.png", 200, 20, 0xFF808080);
  hosts.Picture("dot.png", 10, 30, 0xFFFFFFFF);
  hosts.Picture("full.png", 200, 20, 0xFF00FF00);
  auto s = QMSlider::CreateSpecial("bar", "dot", 100, 100, 22, "fx", 0, "full", -5);
  // The last argument moves the marker vertically: 100 - 5 = 95.
  EXPECT_EQ(s->DotY, 95);
  s->SetValue(0);
  // FullX is measured from the bar's left edge and not from the screen's: the border of 22 at
  // value 0, and 22 + 156 = 178 at value 100.
  EXPECT_EQ(s->FullX, 22);
  s->SetValue(100);
  EXPECT_EQ(s->FullX, 178);
  hosts.Point(100 + 100, 110, 1);
  EXPECT_EQ(s->Manage(), 1);
  EXPECT_EQ(s->Value, 50);
  TRecording rec;
  s->Draw();
  auto parts = rec.Of(TDrawOp::SubImageRect);
  ASSERT_EQ(parts.size(), 1u);
  // Value 50 fills 22 + 78 = 100 pixels. The source and drawn widths agree, so the full picture is
  // cut off at the marker and not squeezed.
  EXPECT_FLOAT_EQ(parts[0].SW, 100);
  EXPECT_FLOAT_EQ(parts[0].W, 100);
  EXPECT_FLOAT_EQ(parts[0].H, 20);
}

TEST(ScrollBar, DraggingTheThumbStopsAtTheEndsAndSetsTheValue) {
  THosts hosts;
  // A 100-pixel track with a 20-pixel thumb: 80 pixels of travel for 0..8.
  auto bar = TScrollBar::Create(Thumb(16, 20), 100, 8.0, 500, 100, 1);
  // 100 - 20 = 80 pixels for 8 values, so 10 pixels each.
  EXPECT_EQ(bar->Range(), 80);
  hosts.Point(505, 110, 1);  // on the thumb, 10 pixels down
  bar->Manage();
  EXPECT_EQ(bar->SliderSelected, 1);
  EXPECT_EQ(bar->SliderOffset, 10);
  // The grab offset is kept while dragging, so the thumb doesn't jump to the pointer: 150 - 100 -
  // 10 = 40 pixels, which is value 4.
  hosts.Point(600, 150, 1);  // dragging follows y even off the track
  bar->Manage();
  EXPECT_EQ(bar->SliderPosition, 40);
  EXPECT_EQ(bar->Value, 4);
  EXPECT_FLOAT_EQ(bar->SliderGlow, 0.5f);
  // 400 would put the thumb at 290 and y 0 below at -110; both are held to the travel of 0 to 80.
  hosts.Point(505, 400, 1);
  bar->Manage();
  EXPECT_EQ(bar->SliderPosition, 80);
  EXPECT_EQ(bar->Value, 8);
  hosts.Point(505, 0, 1);
  bar->Manage();
  EXPECT_EQ(bar->SliderPosition, 0);
  EXPECT_EQ(bar->Value, 0);
  hosts.Point(505, 0, 0);
  bar->Manage();
  EXPECT_EQ(bar->SliderSelected, 0);

  // With a last argument of 0 the bar lies flat and follows x: 550 - 500 - 10 = 40. The y of 300
  // plays no part.
  auto flat = TScrollBar::Create(Thumb(20, 16), 100, 8.0, 500, 100, 0);
  hosts.Point(510, 105, 1);
  flat->Manage();
  hosts.Point(550, 300, 1);
  flat->Manage();
  EXPECT_EQ(flat->SliderPosition, 40);
  EXPECT_EQ(flat->Value, 4);
}

TEST(ScrollBar, NoRangeAndNoMaximumKeepTheValueAtZero) {
  THosts hosts;
  // A negative maximum is raised to 0, so there is no value for the thumb to stand for.
  auto none = TScrollBar::Create(Thumb(16, 20), 100, -3.0, 0, 0, 1);
  EXPECT_EQ(none->ValueMax, 0.0);
  hosts.Point(5, 5, 1);
  none->Manage();
  hosts.Point(5, 60, 1);
  none->Manage();
  EXPECT_EQ(none->SliderPosition, 55) << "the thumb still drags";
  EXPECT_EQ(none->Value, 0);
  // Placing the thumb by value would divide by the maximum of 0, so it goes to the start instead.
  none->SliderSetPosition(3);
  EXPECT_EQ(none->SliderPosition, 0);

  // A track no longer than its thumb has no travel at all.
  auto tight = TScrollBar::Create(Thumb(16, 20), 20, 5.0, 0, 0, 1);
  tight->SliderSetPosition(5);
  EXPECT_EQ(tight->SliderPosition, 0);
  // Here the travel is 20 - 20 = 0, and working the value out from the position must not divide by
  // it.
  tight->ValueCalc();
  EXPECT_EQ(tight->ValuePrecise, 0.0);
}

TEST(ScrollBar, DownArrowStepsToTheMaximumAndDisablesItself) {
  THosts hosts;
  hosts.Sound("buttonMO.wav");
  hosts.Sound("buttonclick.wav");
  for (const char* name : {"up", "upMO", "down", "downMO"}) hosts.Picture(std::string(name) + ".png", 16, 12, 0xFFFFFFFF);
  hosts.Picture("down_disabled.png", 16, 12, 0xFF404040);
  auto bar = TScrollBar::Create(Thumb(16, 20), 100, 2.5, 500, 100, 1);
  bar->SetArrows("up", "down", 200);
  auto up = bar->UpButton(), down = bar->DownButton();
  ASSERT_TRUE(up && down);
  // The up arrow sits directly above the track, its own height of 12 higher; the down arrow's y is
  // the one given to SetArrows.
  EXPECT_FLOAT_EQ(up->y, 100 - 12);
  EXPECT_FLOAT_EQ(down->y, 200);
  EXPECT_EQ(down->Disabled, 0);

  // Each click adds 1 until the maximum cuts the third step to 2.5, and the fourth changes
  // nothing. Value is the rounded figure, so 2.5 reads as 3, above the maximum itself.
  const double expected[] = {1.0, 2.0, 2.5, 2.5};
  const int rounded[] = {1, 2, 3, 3};
  for (int i = 0; i < 4; ++i) {
    hosts.Point(505, 205, 1, true);
    bar->Manage();
    hosts.Point(505, 205, 0, false);
    for (int t = 0; t < 60; ++t) bar->Manage();  // let go, and let the pressed look pass
    EXPECT_DOUBLE_EQ(bar->ValuePrecise, expected[i]) << "click " << i + 1;
    EXPECT_EQ(bar->Value, rounded[i]) << "click " << i + 1;
  }
  // The thumb follows the precise value: 2.5 of 2.5 is the full 80 pixels. Working from the
  // rounded 3 would overshoot.
  EXPECT_EQ(bar->SliderPosition, 80);
  EXPECT_EQ(down->Disabled, 1);
}

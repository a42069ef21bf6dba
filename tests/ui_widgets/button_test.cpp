// Buttons: a press (not a release) inside the unscaled picture clicks on that
// tick only, the first button managed takes the press, the pressed picture
// holds for its length, the OK button answers Enter and Space, growth under
// the pointer, and which picture is drawn.
#include <gtest/gtest.h>

#include "common/gamelink.h"
#include "graphics/gameimage.h"
#include "tests/ui_widgets/widget_fixture.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/mousepointer.h"

namespace {

using wtest::TRecording;

// Buttons here come from pictures the test makes itself, so sizes and edges are known exactly. A
// test moves the mouse, presses, calls Manage once for the tick and then reads Clicked and
// MouseOver; NextTick separates one tick's input from the next.
class ButtonTest : public wtest::WidgetTest {
 protected:
  // A 50 x 50 button from the menu folder at (100, 100).
  std::shared_ptr<TButton> MakeButton(const std::string& name = "Play") {
    // The pictures must exist before Load, which throws when one is missing.
    MakePicture(name, 50, 50);
    MakePicture(name + "MO", 50, 50, 0xFFA0A0A0);
    auto b = std::make_shared<TButton>();
    b->UseMenuPath = 1;
    b->Load(name, name + "MO", "", "", 0, 0, 1);
    b->MoveTo(100, 100);
    return b;
  }
  void WithDownPicture(TButton& b) {
    MakePicture("PlayDown", 50, 50, 0xFF202020);
    // The length is in milliseconds: 200 at five to a tick holds the picture for 40 ticks.
    b.LoadMouseClick("PlayDown", 200);
  }
};

TEST_F(ButtonTest, APressInsideClicksOnThatTickOnlyAndAReleaseDoesNothing) {
  auto b = MakeButton();
  MoveMouse(120, 120);
  PressMouse();
  b->Manage();
  EXPECT_EQ(b->Clicked, 1);
  EXPECT_EQ(b->MouseOver, 1);
  EXPECT_EQ(GameMouse().GetMh(0), 0) << "the button takes the press";

  NextTick();
  b->Manage();
  EXPECT_EQ(b->Clicked, 0);

  NextTick();
  GameMouse().ButtonDown(1);
  GameMouse().ClearMouseHit();  // held from before: no press in this tick
  GameMouse().ButtonUp(1);
  b->Manage();
  EXPECT_EQ(b->Clicked, 0);
}

TEST_F(ButtonTest, TheHitRectangleIsTheUnscaledPictureAtTheOwnersOffset) {
  struct Case {
    int x, y;
    int inside;
  };
  // The left and top edges belong to the button and the right and bottom ones do not: 50 pixels
  // from 100 cover 100 to 149, so 150 is outside.
  const Case cases[] = {{100, 100, 1}, {149, 149, 1}, {150, 120, 0}, {120, 150, 0}, {99, 120, 0}};
  for (const auto& c : cases) {
    // A new button for each case keeps the hover and click state of the last one out of the
    // result.
    auto b = MakeButton();
    MoveMouse(c.x, c.y);
    NextTick();
    PressMouse();
    b->Manage();
    EXPECT_EQ(b->Clicked, c.inside) << c.x << "," << c.y;
  }
  // The owner's offset moves the rectangle.
  auto b = MakeButton();
  // The rectangle now covers x from 130 to 179, so 170 hits, though it would miss the button at
  // its own place.
  b->offx = 30;
  MoveMouse(170, 120);
  NextTick();
  PressMouse();
  b->Manage();
  EXPECT_EQ(b->Clicked, 1);
}

TEST_F(ButtonTest, TheFirstButtonManagedTakesThePress) {
  // Both buttons lie on the same spot, so only the order of the Manage calls decides. The second
  // finds the press gone but still counts as hovered, since hovering needs only the pointer.
  auto a = MakeButton("A");
  auto b = MakeButton("B");
  MoveMouse(110, 110);
  PressMouse();
  a->Manage();
  b->Manage();
  EXPECT_EQ(a->Clicked, 1);
  EXPECT_EQ(b->Clicked, 0);
  EXPECT_EQ(b->MouseOver, 1);
}

TEST_F(ButtonTest, ThePressedPictureHoldsFortyTicksAndRefusesPressesMeanwhile) {
  auto b = MakeButton();
  WithDownPicture(*b);
  EXPECT_FLOAT_EQ(b->MouseClickDuration, 40.0f);
  MoveMouse(120, 120);
  PressMouse();
  b->Manage();
  ASSERT_EQ(b->Clicked, 1);
  EXPECT_EQ(b->MouseOver, 1);
  // Ticks 2 to 40: the picture still shows; a press is refused.
  for (int tick = 2; tick <= 40; ++tick) {
    NextTick();
    if (tick == 20) PressMouse();
    b->Manage();
    EXPECT_EQ(b->Clicked, 0) << "tick " << tick;
  }
  EXPECT_FLOAT_EQ(b->MouseClickCounter, 0.0f);
  NextTick();
  PressMouse();
  b->Manage();
  EXPECT_EQ(b->Clicked, 1);

  // With ClickWhenDown a press is taken while the picture shows.
  auto c = MakeButton();
  WithDownPicture(*c);
  c->ClickWhenDown = 1;
  NextTick();
  PressMouse();
  c->Manage();
  NextTick();
  c->Manage();
  NextTick();
  PressMouse();
  c->Manage();
  EXPECT_EQ(c->Clicked, 1);
  // Each tick takes one: without a restart the counter would be down to 37 after three ticks, so a
  // value above 38 shows that the second click started the hold afresh.
  EXPECT_GT(c->MouseClickCounter, 38.0f);
}

TEST_F(ButtonTest, WithoutAPressedPictureEveryPressClicks) {
  auto b = MakeButton();
  MoveMouse(120, 120);
  // With no pressed picture there is no hold to wait for, so presses on consecutive ticks all
  // click.
  for (int tick = 0; tick < 3; ++tick) {
    NextTick();
    PressMouse();
    b->Manage();
    EXPECT_EQ(b->Clicked, 1);
  }
}

TEST_F(ButtonTest, TheOKButtonAnswersEnterAnywhereAndSpace) {
  auto b = MakeButton();
  b->OKButton = 1;
  MoveMouse(600, 500);  // far from the button
  Keys.Press(13);
  b->Manage();
  EXPECT_EQ(b->Clicked, 1);
  EXPECT_EQ(b->MouseOver, 1) << "a simulated click shows the button hovered";

  NextTick();
  b->Manage();
  EXPECT_EQ(b->Clicked, 0);
  Keys.Press(32);
  b->Manage();
  EXPECT_EQ(b->Clicked, 1);

  // Without Space, Space is still taken but presses nothing.
  b->OKButtonUseSpace = 0;
  // This call clears the click left by the Space before, so that the 0 below can only come from
  // the new press.
  b->Manage();
  Keys.Press(32);
  b->Manage();
  EXPECT_EQ(b->Clicked, 0);
  EXPECT_EQ(Keys.KeyHit(32), 0) << "the press was consumed";

  // An OK button that takes no input leaves Enter alone.
  b->Disabled = 1;
  // With both settings the button takes no input at all, and Enter stays pending for whatever else
  // reads the keys.
  b->ClickDisabled = 0;
  Keys.Press(13);
  b->Manage();
  EXPECT_EQ(b->Clicked, 0);
  EXPECT_EQ(Keys.KeyHit(13), 1);
}

TEST_F(ButtonTest, ADisabledButtonHoversAndClicksOnlyWhileClickDisabledIsSet) {
  MakePicture("PlayOff", 50, 50, 0xFF303030);
  for (int clickDisabled : {1, 0}) {
    auto b = MakeButton();
    b->LoadDisabled("PlayOff");
    b->Disabled = 1;
    b->ClickDisabled = clickDisabled;
    MoveMouse(120, 120);
    NextTick();
    PressMouse();
    b->Manage();
    EXPECT_EQ(b->Clicked, clickDisabled);
    EXPECT_EQ(b->MouseOver, clickDisabled);
    TRecording rec;
    b->Draw();
    auto images = rec.Of(plat::TDrawOp::Image);
    ASSERT_EQ(images.size(), 1u);
    // A disabled button that may still be clicked is hovered, and the mouse-over picture goes
    // before the disabled one. When it may not be clicked, MouseOver stays 0 and the disabled
    // picture shows.
    EXPECT_EQ(images[0].Image, clickDisabled ? b->ImageMouseOver->image.get() : b->ImageDisabled->image.get());
  }
}

TEST_F(ButtonTest, GrowthReachesItsMaximumAboutTheCentreButTheHitRectangleStays) {
  auto b = MakeButton();
  b->ScaleOnMOMax = 1.15f;
  MoveMouse(120, 120);
  // Four ticks are not enough to reach the maximum; the fifth gets there and the scale stops at
  // exactly 1.15.
  for (int tick = 0; tick < 4; ++tick) b->Manage();
  EXPECT_LT(b->ScaleOnMO, 1.15f);
  b->Manage();
  EXPECT_FLOAT_EQ(b->ScaleOnMO, 1.15f);
  {
    TRecording rec;
    b->Draw();
    auto images = rec.Of(plat::TDrawOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_FLOAT_EQ(images[0].ScaleX, 1.15f);
    // At 1.15 the picture is 57.5 wide, 7.5 more than before. Half of that goes to each side, so
    // it is drawn from 96.25.
    EXPECT_NEAR(images[0].X, 100 - 50 * 0.075f, 1e-3);
    EXPECT_NEAR(images[0].Y, 100 - 50 * 0.075f, 1e-3);
  }
  EXPECT_FLOAT_EQ(b->ScaleX, 1.0f) << "the sprite's own scale is put back";

  // Over the grown part but outside the picture: not over the button.
  MoveMouse(152, 120);
  b->Manage();
  EXPECT_EQ(b->MouseOver, 0);
  for (int tick = 0; tick < 14; ++tick) b->Manage();
  EXPECT_FLOAT_EQ(b->ScaleOnMO, 1.0f) << "back to full size in about 15 ticks";
}

TEST_F(ButtonTest, PicturePrecedenceIsPressedThenMouseOverThenDisabledThenNormal) {
  auto b = MakeButton();
  WithDownPicture(*b);
  MakePicture("PlayOff", 50, 50, 0xFF303030);
  b->LoadDisabled("PlayOff");
  struct Case {
    float counter;
    int over, disabled;
    const TGameImage* expected;
  };
  const Case cases[] = {
      {10, 1, 1, b->ImageMouseClick.get()}, {0, 1, 1, b->ImageMouseOver.get()},
      {0, 0, 1, b->ImageDisabled.get()},    {0, 0, 0, b->image.get()},
      {10, 0, 0, b->ImageMouseClick.get()},
  };
  for (const auto& c : cases) {
    // The state is set directly, without Manage, so that only the choice made by Draw is tested. A
    // counter above 0 means that the pressed picture is still held, and it wins even over a
    // disabled or unhovered button.
    b->MouseClickCounter = c.counter;
    b->MouseOver = c.over;
    b->Disabled = c.disabled;
    TRecording rec;
    EXPECT_EQ(b->Draw(), 1);
    auto images = rec.Of(plat::TDrawOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Image, c.expected->image.get());
  }
  b->Active = 0;
  TRecording rec;
  EXPECT_EQ(b->Draw(), 0);
  EXPECT_TRUE(rec.Rec.Records.empty());
}

TEST_F(ButtonTest, CentreXTruncatesTheHalfAndMovesTheCaptionAlong) {
  MakePicture("Wide", 301, 40);
  auto b = std::make_shared<TButton>();
  b->UseMenuPath = 1;
  b->Load("Wide", "", "", "", 0, 0, 1);
  EXPECT_EQ(b->name, "WIDE");
  b->SetupCaption("Go", nullptr, TColor::Create(255, 255, 255), nullptr, nullptr, nullptr);
  const float captionX = b->Caption->X;
  // Half of the free width, (800 - 301) / 2, is 249.5 and becomes 249. The button stood at 0, so
  // the caption must move by the same 249 to keep its place on it.
  b->CentreX(100);
  EXPECT_FLOAT_EQ(b->x, 249);
  EXPECT_FLOAT_EQ(b->y, 100);
  EXPECT_FLOAT_EQ(b->Caption->X, captionX + 249);
}

TEST_F(ButtonTest, AMissingPictureStopsWithTheLoadersMessage) {
  auto b = std::make_shared<TButton>();
  b->UseMenuPath = 1;
  // The message stays empty if Load does not throw, and then both searches below fail, so a
  // missing exception is caught as well.
  std::string message;
  try {
    b->Load("Nothing", "", "", "", 0, 0, 1);
  } catch (const std::exception& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("Error loading bitmap "), std::string::npos) << message;
  EXPECT_NE(message.find("Nothing.png"), std::string::npos) << message;
}

}  // namespace

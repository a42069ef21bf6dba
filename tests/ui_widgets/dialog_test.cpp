// The dialog base and the OK and Yes/No dialogs: layout, the slide-in with
// the menu held still, answers delivered on exactly one tick, and the Esc
// switch given back when a dialog ends.
#include <gtest/gtest.h>

#include "graphics/gameimage.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/ui_widgets/widget_fixture.h"
#include "ui/button.h"
#include "ui/dialogok.h"
#include "ui/dialogyesno.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/mousepointer.h"

namespace {

using wtest::TRecording;

// Dialogs are driven as the game would drive them: Start, then one Manage a tick, whose result is
// 0 until there is an answer. Positions in the tests follow from an 800 x 600 screen, borders of
// 20 and buttons of 100 x 40.
class DialogTest : public wtest::WidgetTest {
 protected:
  // Without a background the dialog works out its size from its caption and menu; with one it
  // takes the size of the picture.
  std::unique_ptr<TDialogOK> MakeOK(std::shared_ptr<TImage> background = nullptr) {
    auto d = TDialogOK::Create("Game saved", std::move(background), 0, 0, 0);
    d->SetupCaption(nullptr, TColor::Create(255, 255, 255), nullptr, nullptr);
    return d;
  }
  std::unique_ptr<TDialogYesNo> MakeYesNo() {
    // The last argument is the space between the two buttons, so "No" starts 150 to the right of
    // "Yes".
    auto d = TDialogYesNo::Create("Restart the game?", MakeBackground(400, 200), 0, 0, 0, 1, 50);
    d->SetupCaption(nullptr, TColor::Create(255, 255, 255), nullptr, nullptr);
    return d;
  }
  // Manages the dialog for up to n ticks and gives each tick's answer.
  template <class D>
  std::vector<int> Run(D& d, int n) {
    std::vector<int> answers;
    // Manage goes on being called after an answer, so an answer given twice would show up in the
    // list. NextTick comes after it, so that the first call still sees the keys and presses made
    // just before Run.
    for (int i = 0; i < n; ++i) {
      answers.push_back(d.Manage());
      NextTick();
    }
    return answers;
  }
  static int Answers(const std::vector<int>& v) {
    int n = 0;
    // Both 1 and -1 count as answers; only 0 means that there is none yet.
    for (int a : v) n += a != 0;
    return n;
  }
};

TEST_F(DialogTest, ABackgroundGivesTheSizeAndCentres) {
  TDialog d;
  d.Init("Hello", MakeBackground(400, 200), 0, 0, 30, 40);
  d.CalcAll();
  EXPECT_EQ(d.w, 400);
  EXPECT_EQ(d.h, 200);
  // The centred place is (800 - 400) / 2 and (600 - 200) / 2, both 200. The 30 and 40 given to
  // Init are used only when Centre is off.
  EXPECT_EQ(d.x, 200);
  EXPECT_EQ(d.y, 200);
  EXPECT_EQ(d.Background->HandleX(), 0);

  TDialog fixedPlace;
  fixedPlace.Init("Hello", MakeBackground(400, 200), 0, 0, 30, 40);
  fixedPlace.Centre = 0;
  fixedPlace.CalcAll();
  EXPECT_EQ(fixedPlace.x, 30);
  EXPECT_EQ(fixedPlace.y, 40);
}

TEST_F(DialogTest, WidthAndWrappingFollowTheCaption) {
  const std::string text = "A caption long enough to be wrapped somewhere";
  // The caption has no font of its own here, so the text is measured in the default font to get
  // the same width.
  plat::SetImageFont(nullptr);
  const int width = plat::TextWidth(text);

  TDialog free;
  free.Init(text, nullptr, 0, 0, 0, 0);
  free.CalcSize();
  // With no width given, the caption sets it, plus a border of 20 on each side.
  EXPECT_EQ(free.w, width + 40);
  EXPECT_EQ(free.Caption->WordWrap, 0);

  struct Case {
    int w, wordWrapWidth, expectedWrap;
  };
  const Case cases[] = {
      {width + 40, 0, 0},               // fits with its borders
      {width + 39, 0, width - 1},       // one pixel too wide: wrapped to w - 40
      {100, width, 0},                  // a wrap width the caption fits: nothing, whatever w
      {100, width - 1, width - 1},      // wider than the wrap width
  };
  for (const auto& c : cases) {
    TDialog d;
    d.Init(text, nullptr, c.w, 100, 0, 0);
    // An explicit wrap width takes the place of the one worked out from w. That is why the third
    // case does not wrap, although a dialog 100 wide leaves only 60 for the caption.
    if (c.wordWrapWidth) d.SetWordWrap(c.wordWrapWidth);
    d.CalcSize();
    EXPECT_EQ(d.Caption->WordWrap, c.expectedWrap) << c.w << " " << c.wordWrapWidth;
    // Wrapping never changes a width that was given.
    EXPECT_EQ(d.w, c.w);
    if (c.expectedWrap) {
      EXPECT_GT(d.Caption->TotalLines, 1);
    }
  }
}

TEST_F(DialogTest, AnOKDialogWithoutBackgroundStacksCaptionGapBordersAndMenu) {
  auto d = MakeOK();
  d->Start();
  const int captionH = static_cast<int>(d->Caption->H);
  // A caption without height would still satisfy the sum below, so it is ruled out first.
  ASSERT_GT(captionH, 0);
  EXPECT_EQ(d->Menu->CalcHeight(), 40);
  // From the top: border 20, caption, gap 50, menu 40, border 20.
  EXPECT_EQ(d->h, captionH + 50 + 40 + 40);
  EXPECT_EQ(d->y, (600 - d->h) / 2);
  auto ok = d->Menu->FindButton("OK");
  ASSERT_TRUE(ok);
  // The button's top is the dialog's bottom less the lower border and the button's own height of
  // 40.
  EXPECT_FLOAT_EQ(ok->y, static_cast<float>(d->y + d->h - 40 - 20));
  EXPECT_FLOAT_EQ(ok->x, static_cast<float>(d->x + (d->w - 100) / 2));
  EXPECT_FLOAT_EQ(d->Caption->Y, static_cast<float>(d->y + 20));
  EXPECT_EQ(ok->OKButton, 1);
}

TEST_F(DialogTest, TheOKDialogAnswersOneOnExactlyOneTick) {
  struct Case {
    const char* how;
    int key;      // 0: the mouse on the button
  };
  const Case cases[] = {{"Esc", 27}, {"Enter", 13}, {"Space", 32}, {"click", 0}};
  for (const auto& c : cases) {
    auto d = MakeOK(MakeBackground(400, 200));
    d->Start();
    // A tick without input gives no answer and leaves the dialog open, so the answer below comes
    // from the key or the click.
    EXPECT_EQ(d->Manage(), 0) << c.how;
    if (c.key) {
      Keys.Press(c.key);
    } else {
      auto ok = d->Menu->FindButton("OK");
      // The button has its place only once Start has laid out the menu; five pixels in from its
      // corner is safely inside it.
      MoveMouse(static_cast<int>(ok->x) + 5, static_cast<int>(ok->y) + 5);
      PressMouse();
    }
    auto answers = Run(*d, 5);
    EXPECT_EQ(answers[0], 1) << c.how;
    EXPECT_EQ(Answers(answers), 1) << c.how;
    EXPECT_EQ(d->Active, 0);
    TRecording rec;
    // A dialog that has answered draws nothing, and Draw says so with 0.
    EXPECT_EQ(d->Draw(), 0);
    d->Kill();
  }
}

TEST_F(DialogTest, ClickAnywhereClosesTakesAnyButtonAnywhere) {
  auto d = MakeOK(MakeBackground(400, 200));
  d->Start();
  // The point (5, 5) is well outside the dialog, which starts at (200, 200), and button 2 is not
  // the one that clicks buttons.
  MoveMouse(5, 5);
  PressMouse(2);
  EXPECT_EQ(d->Manage(), 0) << "off by default";
  d->ClickAnywhereCloses = 1;
  NextTick();
  PressMouse(2);
  EXPECT_EQ(d->Manage(), 1);
}

TEST_F(DialogTest, TheYesNoDialogAnswersByKeyAndButton) {
  struct Case {
    const char* how;
    std::vector<int> keys;
    const char* button;
    int expected;
  };
  const Case cases[] = {
      {"Y", {89}, nullptr, 1},         {"Enter", {13}, nullptr, 1}, {"Space", {32}, nullptr, 1},
      {"N", {78}, nullptr, -1},        {"Esc", {27}, nullptr, -1},  {"Esc and N", {27, 78}, nullptr, -1},
      {"Yes button", {}, "Yes", 1},    {"No button", {}, "No", -1},
  };
  for (const auto& c : cases) {
    auto d = MakeYesNo();
    int yes = 0, no = 0;
    // Each function counts its calls and returns the count. "No" must still answer -1 although
    // NoFunc returned 1, so the result of the function does not become the dialog's answer.
    d->YesFunc = [&] { return ++yes; };
    d->NoFunc = [&] { return ++no; };
    d->Start();
    auto y = d->Menu->FindButton("Yes"), n = d->Menu->FindButton("No");
    ASSERT_TRUE(y && n);
    EXPECT_FLOAT_EQ(n->x, y->x + 100 + 50);
    for (int k : c.keys) Keys.Press(k);
    if (c.button) {
      auto b = d->Menu->FindButton(c.button);
      MoveMouse(static_cast<int>(b->x) + 5, static_cast<int>(b->y) + 5);
      PressMouse();
    }
    auto answers = Run(*d, 4);
    EXPECT_EQ(answers[0], c.expected) << c.how;
    EXPECT_EQ(Answers(answers), 1) << c.how;
    EXPECT_EQ(yes, c.expected == 1 ? 1 : 0) << c.how;
    EXPECT_EQ(no, c.expected == -1 ? 1 : 0) << c.how;
    // With Esc and N pressed together one of them is enough for the answer; the other must not
    // remain for whatever reads the keys next.
    EXPECT_TRUE(Keys.Hits.empty()) << c.how << ": pending presses are dropped";
  }
}

TEST_F(DialogTest, ASlideInTakesOneHundredTicksWithTheMenuStill) {
  auto d = MakeOK(MakeBackground(400, 200));
  // Times are in milliseconds, so 500 each way is 100 ticks in and 100 out. Slide 1 comes from the
  // top.
  d->SetTransitions(500, 500, 0.5f, 0, 1, 0);
  d->Start();
  EXPECT_EQ(d->Transitioning, 1);
  // The dialog rests at y 200 and is 200 high, so it must start 400 higher to be wholly off the
  // screen.
  EXPECT_FLOAT_EQ(d->OffsetY, -400.0f);
  auto ok = d->Menu->FindButton("OK");
  MoveMouse(static_cast<int>(ok->x) + 5, static_cast<int>(ok->y) + 5);
  for (int tick = 1; tick < 100; ++tick) {
    // A click on the button and Enter are repeated on every tick of the slide, and neither may
    // answer or press the button while it moves.
    PressMouse();
    Keys.Press(13);
    ASSERT_EQ(d->Manage(), 0) << "tick " << tick;
    EXPECT_EQ(ok->Clicked, 0);
    NextTick();
  }
  EXPECT_LT(d->OffsetY, 0.0f);
  // The keys pressed during the slide are still pending. If they were not flushed on arrival, the
  // Enter among them would close the dialog on the next tick.
  const int flushes = Keys.AllFlushes;
  EXPECT_EQ(d->Manage(), 0);  // the arrival ends on tick 100
  EXPECT_EQ(d->Transitioning, 0);
  EXPECT_FLOAT_EQ(d->OffsetY, 0.0f);
  EXPECT_EQ(Keys.AllFlushes, flushes + 1) << "input pending at the end of the arrival is dropped";
  EXPECT_TRUE(Keys.Hits.empty());

  // The answer waits for the departure and arrives once, when it ends.
  NextTick();
  Keys.Press(27);
  // Esc only starts the departure, so this call gives 0. The answer is kept until the slide is
  // over and comes on the hundredth call after it, at index 99.
  EXPECT_EQ(d->Manage(), 0);
  EXPECT_EQ(d->Transitioning, 2);
  std::vector<int> answers = Run(*d, 110);
  EXPECT_EQ(Answers(answers), 1);
  EXPECT_EQ(answers[99], 1);
  EXPECT_LT(d->OffsetY, -390.0f) << "it leaves toward the side it came from";
}

TEST_F(DialogTest, TheDrawDimsTheScreenAndSlidesEverythingByTheOffset) {
  auto d = MakeOK(MakeBackground(400, 200));
  // Slide 4 comes from the left and the arrival lasts 100 ticks, so the 50 below are half of it.
  // The departure takes no time.
  d->SetTransitions(500, 0, 0.6f, 1, 4, 0);
  d->Start();
  for (int tick = 0; tick < 50; ++tick) d->Manage();
  TRecording rec;
  ASSERT_EQ(d->Draw(), 1);
  auto rects = rec.Of(plat::TDrawOp::Rect);
  // The darkening is the first rectangle drawn and covers the whole screen, so everything else
  // lies on top of it. Half of 0.6 gives 0.3.
  ASSERT_FALSE(rects.empty());
  EXPECT_FLOAT_EQ(rects[0].W, 800);
  EXPECT_NEAR(rects[0].Alpha, 0.3f, 0.02f) << "half-way in, half the darkness";
  auto images = rec.Of(plat::TDrawOp::Image);
  ASSERT_GE(images.size(), 2u);
  // The way from off the screen is 600, the resting x of 200 plus the width of 400; half of it is
  // left, which puts the body at -100.
  EXPECT_NEAR(images[0].X, 200 - 0.5f * 600, 1.0f) << "the body, half-way in from the left";
  EXPECT_NEAR(images[0].Alpha, 0.5f, 0.02f) << "the body fades in";
  // The button keeps its resting place in x and only the drawing adds the offset, so positions
  // read from the menu are those after arrival.
  EXPECT_NEAR(images.back().X, d->Menu->FindButton("OK")->x + d->OffsetX, 1e-3) << "the menu slides with it";
}

TEST_F(DialogTest, ExtraPicturesFollowTheBodyAndAFadeCarriesEveryPart) {
  auto d = MakeOK(MakeBackground(400, 200));
  d->SetTransitions(500, 500, 0, 1, 0, 0);  // a fade both ways, no slide, no darkening
  d->Picture = TGameImage::CreateFromImage(MakeBackground(30, 30), "first", 0);
  d->PictureX = 10, d->PictureY = 20, d->PictureScale = 2.0f, d->PictureAngle = 45.0f;
  d->PictureShadow = TShadow::Create(3, 4, 0.5f);
  d->Picture2 = TGameImage::CreateFromImage(MakeBackground(10, 10), "second", 0);
  d->Picture2X = 50, d->Picture2Y = 60;
  d->Start();
  for (int tick = 0; tick < 50; ++tick) d->Manage();

  // Half-way in: the pictures come last, the first with its shadow before it,
  // each at its place with its scale and turn, at the dialog's alpha.
  const struct {
    float x, y, scale, rotation;
  } expected[] = {{13, 24, 2, 45}, {10, 20, 2, 45}, {50, 60, 1, 0}};
  {
    TRecording rec;
    ASSERT_EQ(d->Draw(), 1);
    auto images = rec.Of(plat::TDrawOp::Image);
    ASSERT_GE(images.size(), 4u);
    // The shadow, the first picture and the second one are the last three images, whatever the
    // body and menu drew before them.
    const size_t first = images.size() - 3;
    for (size_t i = 0; i < 3; ++i) {
      const auto& r = images[first + i];
      EXPECT_FLOAT_EQ(r.X, expected[i].x) << i;
      EXPECT_FLOAT_EQ(r.Y, expected[i].y) << i;
      EXPECT_FLOAT_EQ(r.ScaleX, expected[i].scale) << i;
      EXPECT_FLOAT_EQ(r.Rotation, expected[i].rotation) << i;
    }
    EXPECT_EQ(images[first + 1].Image, d->Picture->image.get());
    EXPECT_NEAR(images[first + 1].Alpha, 0.5f, 0.02f);
    EXPECT_NEAR(images[first + 2].Alpha, 0.5f, 0.02f);
    EXPECT_NEAR(d->Caption->Alpha, 0.5f, 0.02f) << "the caption fades with the body";
  }

  // Arrived: everything at full strength.
  for (int tick = 50; tick < 100; ++tick) d->Manage();
  EXPECT_EQ(d->Transitioning, 0);
  EXPECT_FLOAT_EQ(d->Caption->Alpha, 1.0f);

  // Leaving: the fade runs back down and the parts end fully transparent.
  d->Close(1);
  EXPECT_EQ(d->Transitioning, 2);
  // The limit of 150 leaves some room over the 100 ticks and ends the loop if the fade never
  // finishes; the check after it then fails.
  for (int tick = 0; tick < 150 && d->Transitioning == 2; ++tick) d->Manage();
  EXPECT_EQ(d->Transitioning, 0);
  EXPECT_FLOAT_EQ(d->Caption->Alpha, 0.0f);
}

TEST_F(DialogTest, TheEscSwitchIsGivenBackWhenTheDialogEnds) {
  Keys.EscapeIgnored = 0;
  auto d = MakeOK(MakeBackground(400, 200));
  d->Start();
  // Start keeps the old value of the switch and sets it to 1, so that Esc reaches the dialog; the
  // end puts the old value back.
  EXPECT_EQ(Keys.EscapeIgnored, 1);
  Keys.Press(27);
  EXPECT_EQ(d->Manage(), 1);
  EXPECT_EQ(Keys.EscapeIgnored, 0);

  // A dialog on top of another leaves the switch as the one beneath needs it.
  auto top = MakeOK(MakeBackground(400, 200));
  // The switch was 0 before this Start and would return to 0. With ReenableEscapeKey off it stays
  // at 1.
  top->ReenableEscapeKey = 0;
  top->Start();
  Keys.Press(27);
  EXPECT_EQ(top->Manage(), 1);
  EXPECT_EQ(Keys.EscapeIgnored, 1);

  // Started twice, a dialog saves the value its first start set.
  Keys.EscapeIgnored = 0;
  auto twice = MakeOK(MakeBackground(400, 200));
  twice->Start();
  twice->Start();
  Keys.Press(27);
  EXPECT_EQ(twice->Manage(), 1);
  EXPECT_EQ(Keys.EscapeIgnored, 1);
}

TEST_F(DialogTest, SlideFiveBecomesOneOfTheFourSides) {
  // The side may differ from call to call, so one try would prove little; 20 tries check that the
  // result stays within 1 to 4 and that the 5 itself is never kept.
  for (int i = 0; i < 20; ++i) {
    TDialog d;
    d.Init("x", MakeBackground(100, 100), 0, 0, 0, 0);
    d.SetSlide(5, 0);
    EXPECT_GE(d.Slide, 1);
    EXPECT_LE(d.Slide, 4);
  }
}

}  // namespace

// The loading bar and the framework's loading screen.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "tests/ui_lists/fixtures.h"
#include "ui/button.h"
#include "ui/loadingbar.h"
#include "ui/loadingscreen.h"

using liststest::THosts;
using liststest::TRecording;
using plat::TDrawOp;

namespace {

// Blank pictures made in memory: the bar tests look at sizes and at which picture is drawn, not at
// pixels.
std::shared_ptr<TImage> Picture(int w, int h) { return std::make_shared<TImage>(w, h); }

}  // namespace

TEST(LoadingBar, TwentyFourStepsFillFourHundredPixels) {
  THosts hosts;
  TLoadingBar bar;
  bar.Init(Picture(400, 30), nullptr, nullptr);
  // With the handle at 0 the picture is placed by its left edge, and Centre gives x = (800 - 400)
  // / 2 = 200 on a screen 800 pixels wide.
  EXPECT_EQ(bar.Image->HandleX(), 0);
  bar.Centre(425);
  EXPECT_EQ(bar.x, 200);
  EXPECT_EQ(bar.y, 425);
  bar.SetSteps(24);
  // 400 / 24 = 16.667 pixels a step, so 23 steps reach 383.33 and only the 24th may set Finished.
  EXPECT_NEAR(bar.StepSize, 16.667f, 0.001f);
  for (int i = 1; i <= 23; ++i) bar.Progress();
  EXPECT_EQ(bar.Finished, 0);
  EXPECT_NEAR(bar.Position, 383.33f, 0.01f);
  bar.Progress();
  EXPECT_EQ(bar.Finished, 1);
  // 24 added floats need not give exactly 400, hence the tolerance, yet Finished must already be
  // set. The extra step below is cut to the width, so there the comparison can be exact.
  EXPECT_NEAR(bar.Position, 400.0f, 0.001f);
  bar.Progress();  // one too many: full, never wider
  EXPECT_EQ(bar.Finished, 1);
  EXPECT_FLOAT_EQ(bar.Position, 400.0f);
}

TEST(LoadingBar, ZeroStepsNeverDivide) {
  THosts hosts;
  TLoadingBar bar;
  bar.Init(Picture(400, 30), nullptr, nullptr);
  // No steps means a StepSize of 0 instead of a division by zero. A single Progress then fills the
  // bar but leaves Finished at 0, so a full bar is not the same as a finished one.
  bar.SetSteps(0);
  EXPECT_FLOAT_EQ(bar.StepSize, 0.0f);
  bar.Progress();
  EXPECT_FLOAT_EQ(bar.Position, 400.0f);
  EXPECT_EQ(bar.Finished, 0);
  TRecording rec;
  EXPECT_EQ(bar.Draw(), 1);
}

TEST(LoadingBar, FinishedBarShowsOnlyItsFinalPicture) {
  THosts hosts;
  for (int under : {0, 1}) {
    TLoadingBar bar;
    bar.Mode = 1;
    bar.DrawEmptyUnderFinal = under;
    bar.Init(Picture(400, 30), Picture(400, 30), Picture(400, 30));
    bar.SetSteps(24);
    for (int i = 0; i < 24; ++i) bar.Progress();
    TRecording rec;
    EXPECT_EQ(bar.Draw(), 1);
    auto images = rec.Of(TDrawOp::Image);
    // The records keep the drawing order: the empty picture, if asked for, comes first and the
    // final one lies on top of it.
    ASSERT_EQ(images.size(), under ? 2u : 1u);
    EXPECT_EQ(images.back().Image, bar.FinalImage.get());
    if (under) {
      EXPECT_EQ(images.front().Image, bar.EmptyImage.get());
    }
    // Partly filled bars are drawn as a SubImageRect, so none may appear once the final picture
    // has taken over.
    EXPECT_EQ(rec.Of(TDrawOp::SubImageRect).size(), 0u);
  }
}

TEST(LoadingBar, ModesDrawWhatTheyShow) {
  THosts hosts;
  {
    // Init is never called here, so the bar has no picture at all.
    TLoadingBar none;
    none.Mode = 1;
    TRecording rec;
    EXPECT_EQ(none.Draw(), 0) << "mode 1 without a picture draws nothing";
    EXPECT_TRUE(rec.Rec.Records.empty());
  }
  {
    TLoadingBar bar;
    bar.Init(Picture(400, 30), nullptr, nullptr);
    // Mode is left at its default, in which the bar draws its own grey and black rectangles behind
    // the picture. One step of four shows 100 of the 400 pixels.
    bar.SetSteps(4);
    bar.Progress();
    TRecording rec;
    EXPECT_EQ(bar.Draw(), 1);
    auto rects = rec.Of(TDrawOp::Rect);
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(std::make_tuple(rects[0].R, rects[0].G, rects[0].B, rects[0].W, rects[0].H),
              std::make_tuple(50, 50, 50, 400.0f, 30.0f));
    EXPECT_EQ(std::make_tuple(rects[1].R, rects[1].G, rects[1].B), std::make_tuple(0, 0, 0));
    auto part = rec.Of(TDrawOp::SubImageRect);
    ASSERT_EQ(part.size(), 1u);
    EXPECT_FLOAT_EQ(part[0].SW, 100);
    EXPECT_EQ(part[0].Blend, plat::SOLIDBLEND);
    // The colour has to be back at white by now, or the black of the rectangle before it would
    // tint the picture.
    EXPECT_EQ(std::make_tuple(part[0].R, part[0].G, part[0].B), std::make_tuple(255, 255, 255));
  }
  {
    TLoadingBar bar;
    bar.Mode = 1;
    bar.Init(Picture(400, 30), Picture(400, 30), nullptr);
    // One step of two: the empty picture is drawn whole, with 200 pixels of the filled one as a
    // separate part.
    bar.SetSteps(2);
    bar.Progress();
    TRecording rec;
    bar.Draw();
    auto images = rec.Of(TDrawOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Image, bar.EmptyImage.get());
    ASSERT_EQ(rec.Of(TDrawOp::SubImageRect).size(), 1u);
    EXPECT_FLOAT_EQ(rec.Of(TDrawOp::SubImageRect)[0].SW, 200);
  }
}

// Gives each test the three pictures a loading screen is built from. GoogleTest makes a new
// fixture object for every test, so each has its own folder, and optional pictures added by one
// are missing in the next.
class LoadingScreen : public ::testing::Test {
 protected:
  THosts hosts;
  void SetUp() override {
    hosts.Picture("back.png", 800, 600, 0xFF204020);
    hosts.Picture("loadingbar.png", 400, 30, 0xFFFFC000);
    hosts.Picture("loading.png", 120, 40, 0xFFFFFFFF);
  }
};

TEST_F(LoadingScreen, SpecialLoadFindsTheOptionalBarPictures) {
  TLoadingScreen screen;
  screen.SpecialLoad("back.png", "loadingbar.png", "loading.png");
  EXPECT_EQ(screen.name, "loading");
  EXPECT_EQ(screen.LoadingBar->w, 400);
  EXPECT_FALSE(screen.LoadingBar->EmptyImage);
  EXPECT_FALSE(screen.LoadingBar->FinalImage);
  EXPECT_EQ(screen.LoadingX, 400);
  EXPECT_EQ(screen.LoadingY, 300);
  // Half of the text's 120 pixels, so the picture is centred on LoadingX.
  EXPECT_EQ(screen.LoadingTextImage->HandleX(), 60);
  EXPECT_EQ(hosts.Keys.MusicNones, 1);

  // The optional pictures are named after the bar with "empty" or "final" added before the
  // extension. They are looked up during SpecialLoad, so they must exist before the second screen
  // loads.
  hosts.Picture("loadingbarempty.png", 400, 30, 0xFF404040);
  hosts.Picture("loadingbarfinal.png", 400, 30, 0xFF00FF00);
  TLoadingScreen both;
  both.SpecialLoad("back.png", "loadingbar.png", "loading.png");
  EXPECT_TRUE(both.LoadingBar->EmptyImage);
  EXPECT_TRUE(both.LoadingBar->FinalImage);

  TLoadingScreen noBar;
  noBar.SpecialLoad("back.png", "", "loading.png");
  EXPECT_FALSE(noBar.LoadingBar->Image);
  EXPECT_TRUE(noBar.LoadingTextImage);

  TLoadingScreen missing;
  // Unlike the two optional bar pictures, a missing text picture is fatal.
  EXPECT_THROW(missing.SpecialLoad("back.png", "loadingbar.png", "nothing.png"), TRunTimeError);
}

TEST_F(LoadingScreen, LastStepFlushesInputAndWithoutAButtonLeavesAtOnce) {
  TLoadingScreen screen;
  screen.SpecialLoad("back.png", "loadingbar.png", "loading.png");
  screen.SetSteps(3);
  screen.Progress();
  screen.Progress();
  // Input is flushed on the finishing step and not before, so keys and clicks made during loading
  // can't dismiss the screen once it is done.
  EXPECT_EQ(hosts.Keys.AllFlushes, 0);
  screen.Progress();
  EXPECT_EQ(screen.Finished, 1);
  EXPECT_EQ(hosts.Keys.AllFlushes, 1);

  TScreen* destination = reinterpret_cast<TScreen*>(&screen);  // only compared, never used
  screen.Destination = destination;
  screen.FadeMusic = 1;
  // Finished and without a button, the first Logic call asks for the screen switch, handing on
  // both Destination and FadeMusic.
  screen.Logic();
  ASSERT_EQ(hosts.Keys.FadeOuts.size(), 1u);
  EXPECT_EQ(hosts.Keys.FadeOuts[0], std::make_pair(destination, 1));
}

TEST_F(LoadingScreen, ClickHereButtonWaitsForAPressAnywhereOrEsc) {
  hosts.Picture("clickhere.png", 200, 40, 0xFFFFFFFF);
  TLoadingScreen screen;
  screen.SpecialLoad("back.png", "loadingbar.png", "loading.png");
  screen.SetClickHereButton("clickhere", "", "", "", 500);
  EXPECT_EQ(screen.ClickHereButton->OKButton, 1);
  // One step completes the loading, so from here on the button alone holds the screen back.
  screen.SetSteps(1);
  screen.Progress();

  hosts.Point(10, 10, 0);
  screen.Logic();
  EXPECT_TRUE(hosts.Keys.FadeOuts.empty()) << "waits";
  hosts.Keys.Hits[27] = 1;
  screen.Logic();
  EXPECT_TRUE(hosts.Keys.FadeOuts.empty()) << "Esc is the game's while EscapeCloses is 1";

  screen.EscapeCloses = 0;
  // Start is called after EscapeCloses is changed; from then on the host reports that Esc is
  // ignored elsewhere and the screen handles the key itself.
  screen.Start();
  EXPECT_EQ(hosts.Keys.IgnoreEscapeKey(), 1);
  hosts.Keys.Hits[27] = 1;
  screen.Logic();
  EXPECT_EQ(hosts.Keys.FadeOuts.size(), 1u);

  hosts.Point(10, 10, 1, true);  // a press anywhere
  screen.Logic();
  // The fake host only records the switch and the screen stays usable, so the count rises by one
  // for every input that is accepted.
  EXPECT_EQ(hosts.Keys.FadeOuts.size(), 2u);
  EXPECT_EQ(hosts.Mouse.GetMh(0), 1) << "the press is read, not taken";

  // Clears the press, so that only Enter can cause the third switch.
  hosts.Point(10, 10, 0);
  hosts.Keys.Hits[13] = 1;  // Enter presses the OK button
  screen.Logic();
  EXPECT_EQ(hosts.Keys.FadeOuts.size(), 3u);
}

TEST_F(LoadingScreen, DrawShowsBarAndTextThenOnlyTheButton) {
  hosts.Picture("clickhere.png", 200, 40, 0xFFFFFFFF);
  TLoadingScreen screen;
  screen.SpecialLoad("back.png", "loadingbar.png", "loading.png");
  // In mode 1, with neither an empty nor a final picture in the folder, the bar adds no whole
  // image, so the counts below cover only the rest of the screen.
  screen.LoadingBar->Mode = 1;
  screen.SetSteps(2);
  screen.SetClickHereButton("clickhere", "", "", "", 500);
  {
    TRecording rec;
    screen.Draw();
    auto images = rec.Of(TDrawOp::Image);
    ASSERT_EQ(images.size(), 2u);  // background, text
    EXPECT_EQ(images[0].Image, screen.Image.get());
    EXPECT_EQ(images[1].Image, screen.LoadingTextImage.get());
  }
  screen.Progress();
  screen.Progress();
  {
    TRecording rec;
    screen.Draw();
    auto images = rec.Of(TDrawOp::Image);
    ASSERT_EQ(images.size(), 2u);  // background, button: no bar without a final picture
    EXPECT_EQ(images[1].Image, screen.ClickHereButton->image->image.get());
  }
  // Kill drops the bar and the button, so Progress must cope with a bar that is gone.
  screen.Kill();
  EXPECT_FALSE(screen.LoadingBar);
  EXPECT_FALSE(screen.ClickHereButton);
  screen.Progress();  // a killed screen ignores further steps
}

TEST_F(LoadingScreen, DrawLoadingPresentsAFrameAndHidesTextWithoutMusic) {
  TLoadingScreen screen;
  screen.SpecialLoad("back.png", "loadingbar.png", "loading.png");
  hosts.Keys.MusicOn = 0;
  hosts.Graphics.FadeMouseValue = 1;  // the pointer is drawn under the fade layer
  {
    TRecording rec;
    screen.DrawLoading(1);
    // The frame is cleared and presented even with the music off; only the text is left out.
    EXPECT_EQ(rec.Of(TDrawOp::Cls).size(), 1u);
    EXPECT_EQ(rec.Of(TDrawOp::Image).size(), 0u);
    EXPECT_EQ(hosts.Graphics.Flips.size(), 1u);
  }
  hosts.Keys.MusicOn = 1;
  {
    TRecording rec;
    screen.DrawLoading(1);
    EXPECT_EQ(rec.Of(TDrawOp::Image).size(), 1u);
    screen.DrawLoading(2);  // any other value draws no text
    // Still 1 from the call before, as the recorder runs on. Flips belongs to hosts and also
    // counts the frame drawn without music, which makes 3.
    EXPECT_EQ(rec.Of(TDrawOp::Image).size(), 1u);
    EXPECT_EQ(hosts.Graphics.Flips.size(), 3u);
  }
}

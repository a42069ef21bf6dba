// The game's display under a private X server: the 800 x 600 window, full
// screen as the letterboxed desktop window, the fall-back to a window when
// no full-screen mode opens, the saved toggles, and screenshots of the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game.h"
#include "common/ccimages.h"
#include "core/game_display.h"
#include "core/screen.h"
#include "core/screen_fade.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/io/clock.h"
#include "platform/window/app.h"
#include "platform/window/display.h"
#include "platform/window/events.h"
#include "tests/core/core_fixture.h"
#include "tests/support/test_display.h"

namespace {

class DisplayTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    if (testsupport::EnsureDisplay().empty()) GTEST_SKIP() << "no X server";
    ASSERT_TRUE(plat::AppInit());
    StartGame();
  }
  void TearDown() override {
    ResetDisplayBackend();
    plat::CloseGraphics();
    CoreFixture::TearDown();
  }
  std::string Settings() { return ReadText(Game->SettingsFilePath()); }
  static void WindowSize(int& w, int& h) {
    SDL_Window* window = nullptr;  // the one window standing
    for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_GetWindowSize(window, &w, &h);
  }

  plat::TManualClock clock_;
};

TEST_F(DisplayTest, WindowedOpensAt800x600) {
  Game->FullScreen = 0;
  EXPECT_EQ(Game->GraphicsCreate(), 0);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  ASSERT_TRUE(plat::GraphicsOpen());
  EXPECT_FALSE(plat::IsFullScreen());
  int w = 0, h = 0;
  WindowSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(Game->Depth, 0);
  EXPECT_EQ(Game->Driver, 1);
  EXPECT_EQ(Game->WindowHandle, 1);
  EXPECT_EQ(Game->GameRefreshRate, -1);
  EXPECT_EQ(Game->DesktopRefreshRate, 60);
  EXPECT_EQ(Game->DesktopWidth, 1024);
  EXPECT_EQ(Game->DesktopHeight, 768);
  EXPECT_EQ(ccFindScreenRes(800, 600, 32, 60), 1);
  EXPECT_EQ(ccFindScreenRes(800, 600, 32, 75), 0);  // no mode at that rate
}

TEST_F(DisplayTest, FullScreenIsTheLetterboxedDesktopWindow) {
  Game->FullScreen = 1;
  Game->GraphicsCreate();
  ASSERT_TRUE(plat::IsFullScreen());
  EXPECT_EQ(Game->Depth, 32);
  EXPECT_EQ(Game->WindowHandle, 0);
  EXPECT_EQ(plat::GraphicsWidth(), 800);
  EXPECT_EQ(plat::GraphicsHeight(), 600);
  const plat::TLetterbox& lb = plat::CurrentLetterbox();
  EXPECT_EQ(lb.WindowW, 1024);
  EXPECT_EQ(lb.WindowH, 768);
  EXPECT_EQ(lb.ViewW, 1024);  // 4:3 on 4:3: scaled without bars
  EXPECT_EQ(lb.ViewH, 768);
}

TEST_F(DisplayTest, FullScreenFallsBackToTheFirstDepthThatOpens) {
  DisplayBackend().Open = [](int w, int h, int depth, int hz, const std::string& title) {
    return (depth == 0 || depth == 16) && plat::OpenGraphics(w, h, depth, hz, title);
  };
  Game->FullScreen = 1;
  Game->GraphicsCreate();
  EXPECT_EQ(Game->Depth, 16);
  EXPECT_EQ(Game->FullScreen, 1);
  EXPECT_EQ(Game->ForceWindowedMode, 0);
}

TEST_F(DisplayTest, NoFullScreenModeKeepsTheGameWindowedAndRefusesToggles) {
  DisplayBackend().Open = [](int w, int h, int depth, int hz, const std::string& title) {
    return depth == 0 && plat::OpenGraphics(w, h, depth, hz, title);
  };
  Game->FullScreen = 1;
  Game->GraphicsCreate();
  EXPECT_EQ(Game->FullScreen, 0);
  EXPECT_EQ(Game->ForceWindowedMode, 1);
  ASSERT_TRUE(plat::GraphicsOpen());
  EXPECT_FALSE(plat::IsFullScreen());

  const std::string before = Settings();
  clock_.Set(500);
  EXPECT_EQ(Game->ToggleFullScreen(), 0);
  EXPECT_EQ(Game->FullScreen, 0);
  EXPECT_FALSE(plat::IsFullScreen());
  EXPECT_EQ(Settings(), before);
  EXPECT_NE(Game->FixedRateLogic.LastTime, 500);
}

TEST_F(DisplayTest, EachToggleSavesAndRestartsTheLogicClock) {
  Game->FullScreen = 0;
  Game->GraphicsCreate();
  Game->Mouse.x = 900;
  Game->Mouse.y = -4;

  clock_.Set(1000);
  Game->ToggleFullScreen();
  EXPECT_TRUE(plat::IsFullScreen());
  EXPECT_NE(Settings().find("FULL SCREEN=1\r\n"), std::string::npos);
  EXPECT_TRUE(Exists(user_ + "inichanged.dat"));
  EXPECT_EQ(Game->FixedRateLogic.LastTime, 1000);
  EXPECT_EQ(Game->Mouse.x, 799);  // kept inside the screen
  EXPECT_EQ(Game->Mouse.y, 0);

  clock_.Set(2000);
  Game->ToggleFullScreen();
  EXPECT_FALSE(plat::IsFullScreen());
  int w = 0, h = 0;
  WindowSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_NE(Settings().find("FULL SCREEN=0\r\n"), std::string::npos);
  EXPECT_EQ(Game->FixedRateLogic.LastTime, 2000);

  EXPECT_EQ(Game->SetDriver(1), 0);  // already the OpenGL driver
}

// The game's first window, opened away from the pointer and under it: no
// arrow of the game (nor its sparkles) until the pointer comes in, or the
// arrow where the pointer is from the first frame, with no move needed
// first (the sparkles would rise from the window's corner).
TEST_F(DisplayTest, TheFirstWindowStartsTheArrowWhereThePointerIsOrWithoutIt) {
  Game->FullScreen = 0;
  for (const bool under : {false, true}) {
    SCOPED_TRACE(under ? "under the pointer" : "away from the pointer");
    Game->FirstTime = 1;
    Game->Mouse.x = Game->Mouse.y = 0;
    const int px = under ? 512 : 3, py = under ? 390 : 2;
    SDL_WarpMouseGlobal(px, py);
    Game->GraphicsCreate();
    ASSERT_TRUE(plat::GraphicsOpen());
    if (!under) {
      EXPECT_EQ(Game->Mouse.Inside, 0);
      continue;
    }
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    ASSERT_GT(px - wx, 0);
    EXPECT_EQ(Game->Mouse.Inside, 1);
    EXPECT_EQ(Game->Mouse.x, px - wx);
    EXPECT_EQ(Game->Mouse.y, py - wy);
  }
}

TEST_F(DisplayTest, ScreenshotKeySavesThePictureInThePerUserFolder) {
  Game->FullScreen = 0;
  Game->GraphicsCreate();
  plat::SetClsColor(0, 0, 255);
  plat::Cls();
  plat::SetColor(255, 0, 0);
  plat::DrawRect(100, 50, 20, 10);
  plat::FlushDrawing();
  Game->TakeScreenshot();
  std::string shot;
  for (const auto& entry : std::filesystem::directory_iterator(user_))
    if (entry.path().filename().string().ends_with(" screenshot.png")) shot = entry.path().string();
  ASSERT_FALSE(shot.empty());
  const std::string bytes = ReadText(shot);
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8);  // bit depth
  EXPECT_EQ(bytes[25], 2);  // colour type: RGB without alpha
  auto pixmap = plat::LoadPixmap(shot);
  ASSERT_NE(pixmap, nullptr);
  EXPECT_EQ(pixmap->Width(), 800);
  EXPECT_EQ(pixmap->Height(), 600);
  EXPECT_EQ(pixmap->ReadPixel(105, 55), 0xFFFF0000u);
  EXPECT_EQ(pixmap->ReadPixel(5, 5), 0xFF0000FFu);
}

TEST_F(DisplayTest, BlockingScreenFadeRunsItsLengthAndRestoresSolidMode) {
  Game->FullScreen = 0;
  Game->GraphicsCreate();
  plat::SetClsColor(255, 255, 255);
  plat::Cls();
  plat::FlushDrawing();
  plat::SetBlend(plat::ALPHABLEND);
  plat::SetAlpha(0.3f);
  const int start = clock_.Now();
  ccFadeScreen(100, 1, nullptr);  // the frames it presents move the test clock
  EXPECT_GE(clock_.Now() - start, 100);
  EXPECT_EQ(plat::GetBlend(), plat::SOLIDBLEND);
  EXPECT_FLOAT_EQ(plat::GetAlpha(), 1.0f);
}

// A screen of one colour that counts the frames it builds.
class TPlainScreen : public TScreen {
 public:
  int Draw() override {
    ++draws;
    plat::SetClsColor(20, 40, blue);
    plat::Cls();
    return 0;
  }
  int draws = 0;
  int blue = 60;
};

// At rest (the picture held still and the loop wakes every 90 ms), one of
// every two passes that took no input builds no frame and only waits. A pass
// that took input builds its frame, and a change the ticks make on their own
// is on the screen within two passes. The logic clock counts a rest wait
// whole: the pass after one runs its ticks.
TEST_F(DisplayTest, AtRestOneOfTwoPassesWithoutInputLeavesItsFrameUnbuilt) {
  Game->FullScreen = 0;
  Game->GraphicsCreate();
  TPlainScreen screen;
  Game->CurrentTScreen = &screen;
  // The ticks take only the input posted here, not what the window system
  // may still send about the new window.
  Game->QueuedInputOnly = true;
  auto pass = [&](bool input = false) {
    if (input) Post(plat::EVENT_MOUSEMOVE, 0, 5, 5);
    Game->DoPeekEvent();
    const int before = clock_.Now();
    Game->ScreenDraw();
    return clock_.Now() - before;
  };
  for (int i = 0; i < 40; ++i) pass();
  ASSERT_TRUE(plat::PictureAtRest());
  screen.draws = 0;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pass(), 90) << "pass " << i;
  EXPECT_EQ(screen.draws, 6);
  // The next pass of the loop runs the ticks of the whole wait: 90 ms of
  // 5 ms ticks.
  Game->FixedRateLogic.Init();
  pass();
  Game->MainLogicLoop();
  EXPECT_DOUBLE_EQ(Game->FixedRateLogic.NumTicks, 18);
  Game->QueuedInputOnly = true;
  // Input: each pass that took some builds its frame, whichever its turn.
  for (int i = 0; i < 3; ++i) {
    const int before = screen.draws;
    pass(true);
    EXPECT_EQ(screen.draws, before + 1) << "input " << i;
  }
  // The ticks change the picture on their own: shown within two passes
  // (whichever the turn of the one that changes it), and the loop is no
  // longer at rest.
  for (int i = 0; i < 4; ++i) pass();
  screen.blue = 200;
  for (int i = 0; i < 2; ++i) pass();
  plat::WaitFrameShown();
  auto shown = plat::GrabPixmap(0, 0, 800, 600);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->ReadPixel(400, 300), 0xFF1428C8u);
  EXPECT_FALSE(plat::PictureAtRest());
  const int before = screen.draws;
  for (int i = 0; i < 4; ++i) pass();
  EXPECT_EQ(screen.draws, before + 4);
  Game->CurrentTScreen = nullptr;
  Game->QueuedInputOnly = false;
}

// A front screen at rest moves only on its own (its heading pulses): once
// input has stopped for half a second, the loop builds its frame every 90 ms
// and waits between, as a loop at rest does (every 180 ms while the pointer
// is outside the window); input, a held button or a new screen bring a frame
// every pass back at once.
TEST_F(DisplayTest, AScreenThatMovesOnItsOwnIsDrawnEveryRestPassOnceInputStops) {
  Game->FullScreen = 0;
  Game->GraphicsCreate();
  class TPulsingScreen : public TScreen {
   public:
    TPulsingScreen() { PacedWhenQuiet = true; }
    int Draw() override {
      drawn.push_back(plat::MilliSecs());
      plat::SetClsColor(20, 40, static_cast<int>(drawn.size() % 200));  // never the frame before
      plat::Cls();
      return 0;
    }
    std::vector<int> drawn;
  };
  TPulsingScreen screen, next;
  Game->CurrentTScreen = &screen;
  Game->QueuedInputOnly = true;
  auto pass = [&](bool input = false) {
    if (input) Post(plat::EVENT_MOUSEMOVE, 0, 5, 5);
    Game->DoPeekEvent();
    Game->ScreenDraw();
  };
  // Gaps between the frames drawn from `from` on.
  auto gaps = [](const std::vector<int>& drawn, size_t from) {
    std::vector<int> out;
    for (size_t i = from + 1; i < drawn.size(); ++i) out.push_back(drawn[i] - drawn[i - 1]);
    return out;
  };
  // A new screen: a frame every pass, at the display's rate.
  const int start = clock_.Now();
  while (clock_.Now() - start < 400) pass();
  for (int gap : gaps(screen.drawn, 0)) EXPECT_LE(gap, 1000 / 60 + 1 + 3);
  // Quiet for half a second: a frame every 90 ms, the ticks of each wait
  // counted whole.
  while (clock_.Now() - start < 600) pass();
  size_t from = screen.drawn.size();
  for (int i = 0; i < 20; ++i) pass();
  EXPECT_EQ(screen.drawn.size() - from, 10u);
  for (int gap : gaps(screen.drawn, from - 1)) EXPECT_EQ(gap, 90);
  pass();
  EXPECT_EQ(plat::TakeRestWait(), 87);
  // Input: its frame at once, then every pass again.
  from = screen.drawn.size();
  pass(true);
  pass();
  pass();
  EXPECT_EQ(screen.drawn.size() - from, 3u);
  // A held button keeps every frame, however long it stays down.
  Game->Mouse.mb = 1;
  from = screen.drawn.size();
  for (int i = 0; i < 60; ++i) pass();
  EXPECT_EQ(screen.drawn.size() - from, 60u);
  Game->Mouse.mb = 0;
  const int released = clock_.Now();
  while (clock_.Now() - released < 600) pass();
  from = screen.drawn.size();
  for (int i = 0; i < 4; ++i) pass();
  EXPECT_EQ(screen.drawn.size() - from, 2u);
  // The pointer gone out of the window: no sparkles are left to move, and
  // the glow alone is drawn every other rest pass; back in, every rest pass.
  Post(plat::EVENT_MOUSELEAVE, 0, 0, 0);
  const int left = clock_.Now();
  while (clock_.Now() - left < 600) pass();
  from = screen.drawn.size();
  for (int i = 0; i < 20; ++i) pass();
  EXPECT_EQ(screen.drawn.size() - from, 10u);
  for (int gap : gaps(screen.drawn, from)) EXPECT_EQ(gap, 180);
  Post(plat::EVENT_MOUSEENTER, 0, 5, 5);
  from = screen.drawn.size();
  pass();
  EXPECT_EQ(screen.drawn.size() - from, 1u);
  const int entered = clock_.Now();
  while (clock_.Now() - entered < 600) pass();
  from = screen.drawn.size();
  for (int i = 0; i < 20; ++i) pass();
  for (int gap : gaps(screen.drawn, from)) EXPECT_EQ(gap, 90);
  // A new screen comes without input: drawn at once, every pass.
  Game->CurrentTScreen = &next;
  for (int i = 0; i < 4; ++i) pass();
  EXPECT_EQ(next.drawn.size(), 4u);
  Game->CurrentTScreen = nullptr;
  Game->QueuedInputOnly = false;
}

}  // namespace

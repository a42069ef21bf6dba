// The real game in a window given another size than its own: by a bare X
// server applying a resize request, by fluxbox maximising it despite its
// fixed-size hints, by openbox holding it full screen. Whatever the size, the window
// shows the whole 800 x 600 picture scaled and letterboxed, with black bars,
// and a click lands on what the picture shows under it. One start serves
// every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/pixmap.h"
#include "platform/window/display.h"
#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

// Grabs the window until it shows the frame letterboxed whole (true) or the
// game has ended; the last grab is kept under savePath, and `last` says how it
// stood. `sizeDone` may hold the wait back until the window has a size.
bool WaitLetterboxed(TGameRun& run, const TPixmap& frame, const std::string& savePath, TLetterboxed& last,
                     bool (*sizeDone)(int, int) = nullptr) {
  while (run.Running() && TestTimeLeft()) {
    if (auto shown = run.GrabWindow(savePath)) {
      last = CompareLetterboxed(*shown, frame);
      if ((!sizeDone || sizeDone(last.Width, last.Height)) && last.Whole()) {
        std::printf("%d x %d letterboxed: mean difference %.2f\n", last.Width, last.Height, last.MeanDiff);
        return true;
      }
    }
  }
  return false;
}

// A canvas point in the window's pixels, as the picture shows it there.
void CanvasToWindow(int width, int height, int lx, int ly, int& wx, int& wy) {
  const plat::TLetterbox lb = plat::ComputeLetterbox(width, height, 800, 600);
  wx = lb.ViewX + (2 * lx + 1) * lb.ViewW / 1600;
  wy = lb.ViewY + (2 * ly + 1) * lb.ViewH / 1200;
}

// Clicks a reported button's centre where the letterboxed window shows it
// and waits for the screen it leads to; false when that screen did not come.
bool ClickButtonMapped(TGameRun& run, const std::string& owner, const std::string& name, const std::string& next) {
  int lx = 0, ly = 0, x = 0, y = 0, w = 0, h = 0, wx = 0, wy = 0;
  if (!run.ButtonCentre(owner, name, lx, ly) || !run.WindowGeometry(x, y, w, h)) return false;
  CanvasToWindow(w, h, lx, ly, wx, wy);
  const int mark = run.ReportLines() - 1;
  if (!SlowClickAt(run, wx, wy)) return false;
  const int at = run.WaitReport({"screen", next}, mark);
  return at >= 0 && run.WaitReport({"fade-done", "in"}, at) >= 0;
}

// How many pixels of the system's pointer show where it stands (0 while
// hidden); -1 when the probe could not tell.
int SystemPointerPixels() {
  std::istringstream fields(Capture(testsupport::BuildDir() + "/tarnwick_x11_probe cursor 2>/dev/null"));
  int x = 0, y = 0, opaque = -1;
  fields >> x >> y >> opaque;
  return opaque;
}

// Waits until the game window's size is not (w, h) (`other`) or is (`!other`).
bool WaitWindowSize(TGameRun& run, int w, int h, bool other, int& width, int& height) {
  int x = 0, y = 0;
  while (run.WindowGeometry(x, y, width, height) && TestTimeLeft()) {
    if ((width == w && height == h) != other) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// A returning player's game, without fades, started and at rest on the title.
void StartAtTitle(TGameRun& run) {
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Start();
  const int mark = run.WaitReport({"screen", "title"});
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0) << run.Log();
}

// Sends keys through the X test extension (xdotool's words), then waits for
// the report's next line past `after` that shows the display switched to
// full screen (1024 x 768) or back to its window: that line, or -1 (a
// failure) when the keys were taken as an Enter first (a screen opened, a
// dialog closed), or the game ended.
int SwitchedBy(TGameRun& run, const std::string& keys, bool full, int after) {
  EXPECT_EQ(testsupport::RunWithDisplay("xdotool " + keys), 0);
  const std::vector<std::string> display = {"display", "x11", full ? "full" : "windowed", full ? "1024" : "800",
                                            full ? "768" : "600"};
  while (TestTimeLeft()) {
    const bool running = run.Running();
    const auto lines = run.Report();
    for (size_t i = static_cast<size_t>(after + 1); i < lines.size(); ++i) {
      if (lines[i].size() >= display.size() && std::equal(display.begin(), display.end(), lines[i].begin()))
        return static_cast<int>(i);
      if (!lines[i].empty() && (lines[i][0] == "screen" || lines[i][0] == "dialog-close")) {
        ADD_FAILURE() << "\"" << keys << "\" was taken as an Enter: " << lines[i][0] << " "
                      << (lines[i].size() > 1 ? lines[i][1] : "") << "\n" << run.Log();
        return -1;
      }
    }
    if (!running) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "\"" << keys << "\" never showed " << (full ? "full screen" : "the window") << "\n" << run.Log();
  return -1;
}

}  // namespace

TEST(WindowSizeE2E, ALargerWindowShowsTheWholeTitleLetterboxedAndClicksLandOnItsButtons) {
  REQUIRE_DISPLAY();
  TGameRun run("window-size");
  ASSERT_NO_FATAL_FAILURE(StartAtTitle(run));
  const std::string shots = testsupport::BuildDir() + "/test-shots/";
  ASSERT_EQ(std::system(("mkdir -p '" + shots + "'").c_str()), 0);

  // The title at the window's own size, the pointer parked where the
  // picture is plain; it goes to the same canvas point after each resize.
  constexpr int kParkX = 770, kParkY = 30;
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowmove --sync " + run.WindowId() + " 0 0"), 0);
  run.MoveTo(kParkX, kParkY);
  ASSERT_TRUE(WaitTableStill(run, "")) << run.Log();
  const std::unique_ptr<TPixmap> frame = run.GrabWindow(shots + "window-title-800x600.png");
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->Width(), 800);
  ASSERT_EQ(frame->Height(), 600);

  // Made larger by a bare X server: 1000 x 700 letterboxes the canvas
  // between bars 33 pixels wide.
  ASSERT_TRUE(run.ResizeWindow(1000, 700));
  int px = 0, py = 0;
  CanvasToWindow(1000, 700, kParkX, kParkY, px, py);
  run.MoveTo(px, py);
  TLetterboxed last;
  EXPECT_TRUE(WaitLetterboxed(run, *frame, shots + "window-title-1000x700.png", last))
      << "the window shows " << last.Width << " x " << last.Height << " with " << last.LitBarPixels
      << " lit pixels in the bars and a mean difference of " << last.MeanDiff << "\n"
      << run.Log();
  // Over a bar the pointer is off the picture: the game draws no arrow of
  // its own there (it has the pointer out) and the system's pointer shows;
  // back on the picture the game draws its arrow again and the system's
  // pointer is hidden.
  EXPECT_EQ(SystemPointerPixels(), 0);
  int mark = run.ReportLines() - 1;
  run.MoveTo(12, 350);
  mark = run.WaitReport({"pointer", "left"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  EXPECT_GT(SystemPointerPixels(), 0) << "no pointer shows over the bar";
  run.MoveTo(px, py);
  mark = run.WaitReport({"pointer", "entered"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  EXPECT_EQ(SystemPointerPixels(), 0) << "the system's pointer over the game's arrow";
  // A click where the picture shows a button presses that button.
  ASSERT_TRUE(ClickButtonMapped(run, "title", "OPTIONS", "options")) << run.Log();
  ASSERT_TRUE(ClickButtonMapped(run, "options", "OK", "title")) << run.Log();

  // fluxbox takes the window and maximises it on request, fixed size or not.
  {
    const std::string home = run.Dir + "fluxbox";
    TWindowManager fluxbox("fluxbox", home);
    WaitManaged(run, fluxbox, home + "/fluxbox.log");
    ASSERT_EQ(testsupport::RunWithDisplay(X11Probe("state " + run.WindowId() +
                                                " add _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ")),
              0);
    int w = 0, h = 0;
    ASSERT_TRUE(WaitWindowSize(run, 1000, 700, true, w, h)) << "fluxbox left the window's size as it was";
    EXPECT_GT(w, 1000);
    CanvasToWindow(w, h, kParkX, kParkY, px, py);
    run.MoveTo(px, py);
    EXPECT_TRUE(WaitLetterboxed(run, *frame, home + "/maximised.png", last,
                                [](int ww, int wh) { return ww != 1000 || wh != 700; }))
        << "the window shows " << last.Width << " x " << last.Height << " with " << last.LitBarPixels
        << " lit pixels in the bars and a mean difference of " << last.MeanDiff << "\n"
        << run.Log();
  }

  // openbox keeps a window to its fixed size, but full screen on request
  // (a key binding's, a pager's) takes the whole screen; let go, the window
  // is 800 x 600 again.
  {
    const std::string home = run.Dir + "openbox";
    TWindowManager openbox("openbox", home);
    WaitManaged(run, openbox, home + "/openbox.log");
    const std::string id = run.WindowId();
    ASSERT_EQ(testsupport::RunWithDisplay(X11Probe("state " + id + " add _NET_WM_STATE_FULLSCREEN")), 0);
    int w = 0, h = 0;
    ASSERT_TRUE(WaitWindowSize(run, 1024, 768, false, w, h)) << "the window is " << w << " x " << h;
    CanvasToWindow(w, h, kParkX, kParkY, px, py);
    run.MoveTo(px, py);
    EXPECT_TRUE(WaitLetterboxed(run, *frame, home + "/fullscreen.png", last,
                                [](int ww, int wh) { return ww == 1024 && wh == 768; }))
        << "the window shows " << last.Width << " x " << last.Height << " with " << last.LitBarPixels
        << " lit pixels in the bars and a mean difference of " << last.MeanDiff << "\n"
        << run.Log();
    ASSERT_TRUE(ClickButtonMapped(run, "title", "OPTIONS", "options")) << run.Log();
    ASSERT_TRUE(ClickButtonMapped(run, "options", "OK", "title")) << run.Log();

    ASSERT_EQ(testsupport::RunWithDisplay(X11Probe("state " + id + " remove _NET_WM_STATE_FULLSCREEN")), 0);
    ASSERT_TRUE(WaitWindowSize(run, 800, 600, false, w, h)) << "the window is " << w << " x " << h;
    run.MoveTo(kParkX, kParkY);
    EXPECT_TRUE(WaitLetterboxed(run, *frame, home + "/windowed.png", last,
                                [](int ww, int wh) { return ww == 800 && wh == 600; }))
        << "the window shows " << last.Width << " x " << last.Height << " with a mean difference of "
        << last.MeanDiff << "\n"
        << run.Log();
  }

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

// Full screen and back makes a new window each way; under a window manager
// the windowed one comes back where the player had moved it, not where the
// window manager would place a new window (the middle of the screen).
TEST(WindowSizeE2E, AltEnterTwiceUnderOpenboxBringsTheWindowBackWhereItWasMoved) {
  REQUIRE_DISPLAY();
  TGameRun run("window-place");
  ASSERT_NO_FATAL_FAILURE(StartAtTitle(run));
  const std::string home = run.Dir + "openbox";
  TWindowManager openbox("openbox", home);
  WaitManaged(run, openbox, home + "/openbox.log");

  int x0 = 0, y0 = 0, w = 0, h = 0;
  ASSERT_TRUE(run.WindowGeometry(x0, y0, w, h));
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowmove --sync " + run.WindowId() + " 41 50"), 0);
  int x = x0, y = y0;
  while (x == x0 && y == y0 && TestTimeLeft()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(run.WindowGeometry(x, y, w, h));
  }
  ASSERT_FALSE(x == x0 && y == y0) << "openbox did not move the window";
  std::printf("moved from %d, %d to %d, %d\n", x0, y0, x, y);
  // The keys go to the window that has the focus, which openbox gives none
  // as it starts.
  int mark = run.ReportLines() - 1;
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowactivate --sync " + run.WindowId()), 0);
  if (run.FindReport({"suspended", "1"}) >= 0) {
    ASSERT_GE(run.WaitReport({"suspended", "0"}, mark), 0) << run.Log();
  }

  // Alt+Enter, held until the game shows its frames in the other mode (a
  // tick sees the two keys down together). On a busy machine that takes
  // longer than the server's auto-repeat delay: the repeats reach the new
  // window, and must not act as new presses.
  const auto altEnter = [&run](bool full, int after) {
    testsupport::RunWithDisplay("xdotool keydown alt+Return");
    const int at = full ? run.WaitReport({"display", "x11", "full", "1024", "768"}, after)
                        : run.WaitReport({"display", "x11", "windowed", "800", "600"}, after);
    testsupport::RunWithDisplay("xdotool keyup alt+Return");
    return at;
  };
  mark = altEnter(true, mark);
  ASSERT_GE(mark, 0) << "full screen never drawn\n" << run.Log();
  mark = altEnter(false, mark);
  ASSERT_GE(mark, 0) << "the window never drawn again\n" << run.Log();
  WaitManaged(run, openbox, home + "/openbox.log");
  int xBack = 0, yBack = 0;
  ASSERT_TRUE(run.WindowGeometry(xBack, yBack, w, h));
  std::printf("back at %d, %d\n", xBack, yBack);
  EXPECT_EQ(xBack, x);
  EXPECT_EQ(yBack, y);

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

// Alt held down through both switches, Enter tapped once for each: the
// second tap finds the Alt still held though a new window came in between
// (SDL lets go of every key as the old window closes, and reports the held
// Alt again once the new one has the keyboard, while the game flushes its
// keys for the switch and for the focus coming back). Neither tap reaches
// the title as an Enter, which would open the game's chooser. Let go, the
// Alt is up again: a plain Enter is an Enter.
TEST(WindowSizeE2E, AltHeldThroughAFullScreenSwitchStaysHeldForTheNextEnter) {
  REQUIRE_DISPLAY();
  TGameRun run("alt-held");
  ASSERT_NO_FATAL_FAILURE(StartAtTitle(run));
  const std::string home = run.Dir + "openbox";
  TWindowManager openbox("openbox", home);
  WaitManaged(run, openbox, home + "/openbox.log");
  int mark = run.ReportLines() - 1;
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowactivate --sync " + run.WindowId()), 0);
  if (run.FindReport({"suspended", "1"}) >= 0) {
    ASSERT_GE(run.WaitReport({"suspended", "0"}, mark), 0) << run.Log();
  }

  mark = SwitchedBy(run, "keydown alt key Return", true, mark);
  if (mark >= 0) mark = SwitchedBy(run, "key Return", false, mark);
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool keyup alt"), 0);
  ASSERT_GE(mark, 0);

  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key Return"), 0);
  const int next = run.WaitReport({"screen"}, mark);
  ASSERT_GE(next, 0) << run.Log();
  EXPECT_EQ(run.Report()[static_cast<size_t>(next)][1], "play") << run.Log();
  EXPECT_EQ(run.FindReport({"display"}, mark), -1) << "a plain Enter switched the display\n" << run.Log();

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

// Alt+Enter is never an Enter. In a text field (the first start's name
// prompt), which takes every other key as typed, it switches the display and
// leaves the field open with what was typed; a rolled one, the Alt let go a
// moment after the Enter went down and before it came up, is an Alt+Enter
// too: in the field, on the title (where an Enter opens the game's chooser)
// and on the "Leave this game?" box (where an Enter answers Yes).
TEST(WindowSizeE2E, AltEnterIsNeverAnEnterInATextFieldOrWhenTheAltComesUpFirst) {
  REQUIRE_DISPLAY();
  TGameRun run("alt-enter-typed");
  run.SetDefault("FADE", "0");
  run.Start();
  const std::string prompt = TableText("Enter Name");
  int mark = run.WaitReport({"dialog-open", prompt});
  ASSERT_GE(mark, 0) << run.Log();
  const std::string home = run.Dir + "openbox";
  TWindowManager openbox("openbox", home);
  WaitManaged(run, openbox, home + "/openbox.log");
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowactivate --sync " + run.WindowId()), 0);
  if (run.FindReport({"suspended", "1"}) >= 0) {
    ASSERT_GE(run.WaitReport({"suspended", "0"}, mark), 0) << run.Log();
  }
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();

  const std::string plain = "keydown alt key Return keyup alt";
  const std::string rolled = "keydown alt keydown Return keyup alt keyup Return";

  ASSERT_EQ(testsupport::RunWithDisplay("xdotool type Bo"), 0);
  mark = SwitchedBy(run, plain, true, mark);
  ASSERT_GE(mark, 0);
  mark = SwitchedBy(run, rolled, false, mark);
  ASSERT_GE(mark, 0);
  // The field kept "Bo": Return makes that player.
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key Return"), 0);
  mark = run.WaitReport({"dialog-close", prompt, "1"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  mark = run.WaitReport({"saved", "Bo.dat"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  EXPECT_TRUE(run.UserFileExists("profiles/Bo.dat")) << run.Log();
  // The settings, which remember the player, are written just after.
  const std::string settings = WaitSaved(run, "Tarnwick.ini", mark);
  EXPECT_NE(settings.find("PROFILE NAME=Bo\r\n"), std::string::npos) << settings << run.Log();

  // The title: a rolled chord each way.
  mark = SwitchedBy(run, rolled, true, mark);
  ASSERT_GE(mark, 0);
  mark = SwitchedBy(run, rolled, false, mark);
  ASSERT_GE(mark, 0);

  // The "Leave this game?" box over a dealt Klondike game.
  ASSERT_TRUE(run.ClickButton("title", "PLAY"));
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("play", "KLONDIKE"));
  mark = EnterScreen(run, "ingame", mark);
  ASSERT_GE(mark, 0);
  // Keys given during the deal are used up.
  mark = run.WaitReport({"deal", "end"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key Escape"), 0);
  mark = run.WaitReport({"menu-open", "pausemenu"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  mark = run.WaitReport({"dialog-open"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  mark = SwitchedBy(run, rolled, true, mark);
  ASSERT_GE(mark, 0);
  mark = SwitchedBy(run, rolled, false, mark);
  ASSERT_GE(mark, 0);

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

// A click after a rest, under a window manager: the real game on a dealt
// Klondike table under openbox, the pointer resting on the stock for 2 s
// before each click (pressed, released 30 ms later). openbox sends the window
// events that change nothing on the screen (focus, properties, crossings of
// its frame), which wake the loop at rest; each click is still answered by the
// next frame. The answer is read from the screen (the first change of the
// stock and the waste after the press, read every 10 ms) and compared with
// that of clicks on a moving table, and the game's own report says that no
// wait input could not end was longer than a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

// A frame at 60 Hz, rounded up: the longest wait for a refresh boundary.
constexpr int kFrameMs = 17;

// The stock and the waste, with the pointer resting on the stock.
constexpr int kStockX = 230, kStockY = 70;
constexpr int kAreaX = 120, kAreaY = 20, kAreaW = 260, kAreaH = 100;

// A returning player's game, fades off, started under openbox and taken
// from the title to a dealt Klondike table.
void DealKlondikeUnderOpenbox(TGameRun& run, TWindowManager& openbox, const std::string& home) {
  run.Start();
  int mark = run.WaitReport({"screen", "title"});
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_NO_FATAL_FAILURE(WaitManaged(run, openbox, home + "/openbox.log"));
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0) << run.Log();
  mark = run.ReportLines() - 1;
  run.Key("Return");
  ASSERT_GE(WaitScreenIn(run, "play", mark), 0) << run.Log();
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.MoveAndClickButton("play", "KLONDIKE"));
  ASSERT_GE(run.WaitReport({"screen", "ingame"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
}

void ReturningPlayerWithoutFades(TGameRun& run) {
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  std::ofstream(run.UserDir + "config.ini", std::ios::binary) << "FirstRun=0\r\n";
}

}  // namespace

TEST(AnswerE2E, UnderOpenboxAClickAfterARestIsAnsweredByTheNextFrame) {
  REQUIRE_DISPLAY();
  TGameRun run("rest-answer");
  ReturningPlayerWithoutFades(run);
  const std::string home = run.Dir + "openbox";
  TWindowManager openbox("openbox", home);
  ASSERT_NO_FATAL_FAILURE(DealKlondikeUnderOpenbox(run, openbox, home));
  run.MoveTo(kStockX, kStockY);
  ASSERT_TRUE(WaitTableStill(run, ""));

  const std::string window = run.WindowId();
  TRestedClicks clicks;
  ASSERT_TRUE(TimeRestedAndMovingClicks(
      run, [&] { return TimedClick(window, kAreaX, kAreaY, kAreaW, kAreaH); }, 8, clicks))
      << clicks.Shown;
  const long rested = clicks.Rested, moving = clicks.Moving;
  const std::string& shown = clicks.Shown;
  std::printf("milliseconds from the press to the changed picture:%s\n", shown.c_str());
  // Once a booking ran ahead, a click after a rest waited hundreds of
  // milliseconds to seconds; on a busy machine both kinds take longer.
  EXPECT_LE(rested, 2 * moving + 8 * 50) << shown;

  // No wait for a refresh boundary was longer than a frame: a click that
  // woke the loop had its answer drawn and shown by the next boundary.
  int longest = 0;
  for (const auto& f : run.Report())
    if (f.size() == 2 && f[0] == "pace-wait") longest = std::max(longest, std::atoi(f[1].c_str()));
  EXPECT_LE(longest, kFrameMs) << "a present waited " << longest << " ms for its refresh boundary";

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

// Every click counts while a client reads the window every millisecond, from
// the press through the hold and the turned card's flight: such reads keep
// the X server busy, and the release of a click, sent 30 ms after its press,
// can reach the game only after the card the press turned has landed. The
// pointer goes out of the window and back before each click and rests there;
// its leaving is read by the game after everything sent before it, so the
// report up to that line tells whether the click before was seen both down
// and up.
TEST(AnswerE2E, UnderOpenboxNoClickIsLostWhileAClientReadsTheWindow) {
  REQUIRE_DISPLAY();
  TGameRun run("held-click");
  ReturningPlayerWithoutFades(run);
  const std::string home = run.Dir + "openbox";
  TWindowManager openbox("openbox", home);
  ASSERT_NO_FATAL_FAILURE(DealKlondikeUnderOpenbox(run, openbox, home));

  const std::string window = run.WindowId();
  int wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(run.WindowGeometry(wx, wy, ww, wh));
  // Beside the window on the screen (1024 pixels wide), level with the stock.
  const int stockX = wx + kStockX, stockY = wy + kStockY;
  const int outX = wx >= 40 ? wx - 20 : wx + ww + 20, outY = stockY;
  ASSERT_LT(outX, 1024);
  // Twenty steps out of the window and back onto the stock, each its own
  // xdotool call; then the pointer rests. The leaving's line in the report:
  // every line from what was sent before the moves is written above it.
  const auto awayAndBack = [&](int after) {
    for (int step = 1; step <= 20; ++step) {
      const int t = step <= 10 ? step : 20 - step;
      testsupport::RunWithDisplay("xdotool mousemove " + std::to_string(stockX + (outX - stockX) * t / 10) + " " +
                                  std::to_string(stockY + (outY - stockY) * t / 10));
    }
    return run.WaitReport({"pointer", "left"}, after);
  };

  const int kClicks = 20;
  int lost = 0;
  std::string seen;
  int clickMark = -1;
  for (int click = 0; click <= kClicks; ++click) {
    const int before = run.ReportLines() - 1;
    const int left = awayAndBack(before);
    ASSERT_GE(left, 0) << run.Log();
    if (click > 0) {
      // What the game made of the last click, up to the pointer's leaving.
      const auto report = run.Report();
      bool down = false, up = false, turned = false;
      for (int i = clickMark + 1; i < left; ++i) {
        const auto& f = report[static_cast<size_t>(i)];
        if (f.size() >= 3 && f[0] == "mouse" && f[1] == "1") (f[2] == "down" ? down : up) = true;
        if (f.size() == 2 && f[0] == "stock-click" && f[1] == "turned") turned = true;
      }
      // x: the click turned nothing; u: it did, but its release was not seen
      // (the button left held, the next press is no change).
      seen += !down || !turned ? "x" : !up ? "u" : ".";
      if (!(down && up && turned)) ++lost;
    }
    if (click == kClicks) break;
    ASSERT_TRUE(WaitTableStill(run, "", 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    clickMark = run.ReportLines() - 1;
    const long answer = TimedClick(window, kAreaX, kAreaY, kAreaW, kAreaH, 1, 500);
    EXPECT_GE(answer, 0) << "the screen did not change after click " << click + 1;
  }
  std::printf("clicks (. counted, x turned nothing, u release lost): %s\n", seen.c_str());
  EXPECT_EQ(lost, 0) << seen << "\n" << run.Log();

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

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

}  // namespace

TEST(AnswerE2E, UnderOpenboxAClickAfterARestIsAnsweredByTheNextFrame) {
  REQUIRE_DISPLAY();
  TGameRun run("rest-answer");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  std::ofstream(run.UserDir + "config.ini", std::ios::binary) << "FirstRun=0\r\n";
  const std::string home = run.Dir + "openbox";
  TWindowManager openbox("openbox", home);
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

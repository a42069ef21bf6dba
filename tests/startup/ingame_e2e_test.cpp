// The real game under the test's X server: from the title with Enter to the
// mode choice, "klondike" into the in-game screen, Esc opening the pause menu
// over the dimmed table and Enter closing it again; then a clean exit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

int Brightness(const TGameRun& run, int x, int y) { return run.Pixel(x, y).Sum(); }

// Grabs the screen until `done` holds for it or the time runs out; the last
// grab is kept under savePath.
template <class Done>
bool GrabUntil(TGameRun& run, const std::string& savePath, int limitMs, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  do {
    if (run.Grab(savePath) && done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// The sum of a few probes across the table: unchanged once the deal has ended.
unsigned TableProbe(const TGameRun& run) {
  unsigned sum = 0;
  for (int x = 100; x < 800; x += 100)
    for (int y = 100; y < 600; y += 100) sum = sum * 31u + static_cast<unsigned>(Brightness(run, x, y));
  return sum;
}

}  // namespace

TEST(InGameE2E, TitleEnterKlondikeThenThePauseMenuOpensAndCloses) {
  REQUIRE_DISPLAY();
  TGameRun run("ingame");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Start();
  ASSERT_GE(run.WaitReport({"screen", "title"}, 60000), 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, 10000), 0) << run.Log();
  const std::string id = run.WindowId();
  int mark = run.ReportLines() - 1;
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"screen", "play"}, 10000, mark), 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, 10000, mark), 0) << run.Log();
  ASSERT_TRUE(run.Grab(run.Dir + "playscreen.ppm"));
  ASSERT_TRUE(run.ClickButton("play", "KLONDIKE"));
  // The table once the deal has ended: nothing moves for a second.
  int still = 0;
  ASSERT_TRUE(GrabUntil(run, run.Dir + "ingame.ppm", 20000, [&, last = 0u]() mutable {
    const unsigned now = TableProbe(run);
    still = std::exchange(last, now) == now ? still + 1 : 0;
    return still >= 10;
  }));
  const int table = Brightness(run, 600, 150);
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key --window " + id + " Escape"), 0);
  // Dimmed to 30 % of the table outside the menu's column.
  EXPECT_TRUE(GrabUntil(run, run.Dir + "pausemenu.ppm", 5000, [&] { return Brightness(run, 600, 150) < table / 2; }))
      << "no dimming";
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key --window " + id + " Return"), 0);
  EXPECT_TRUE(GrabUntil(run, run.Dir + "resumed.ppm", 5000,
                        [&] { return std::abs(Brightness(run, 600, 150) - table) <= 6; }));
  EXPECT_TRUE(run.Running()) << run.Log();
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit(10000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
  // The frames, kept beside the build for looking at.
  const std::string shots = testsupport::BuildDir() + "/test-shots/";
  std::system(("mkdir -p '" + shots + "'").c_str());
  for (const char* name : {"playscreen", "ingame", "pausemenu", "resumed"})
    std::system(("convert-im6.q16 '" + run.Dir + name + ".ppm' '" + shots + "ingame-" + name + ".png'").c_str());
}

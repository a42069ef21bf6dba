// The real game under the test's X server: from the title with Enter to the
// mode choice, "klondike" into the in-game screen, Esc opening the pause menu
// over the dimmed table and Enter closing it again; then a clean exit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

void Settle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int Brightness(const TGameRun& run, int x, int y) { return run.Pixel(x, y).Sum(); }

}  // namespace

TEST(InGameE2E, TitleEnterKlondikeThenThePauseMenuOpensAndCloses) {
  REQUIRE_DISPLAY();
  TGameRun run("ingame");
  run.SetDefault("FADE", "0");
  run.Start();
  ASSERT_TRUE(run.WaitFor(TFrameKind::Title, 30000)) << run.Log();
  const std::string id = run.WindowId();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key --window " + id + " Return"), 0);
  Settle(1500);
  ASSERT_TRUE(run.Grab(run.Dir + "playscreen.ppm"));
  // The mode choice: its "klondike" button is the upper of two centred ones.
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool mousemove --window " + id + " 400 268 click 1"), 0);
  Settle(1500);
  ASSERT_TRUE(run.Grab(run.Dir + "ingame.ppm"));
  const int table = Brightness(run, 600, 150);
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key --window " + id + " Escape"), 0);
  Settle(800);
  ASSERT_TRUE(run.Grab(run.Dir + "pausemenu.ppm"));
  // Dimmed to 30 % of the table outside the menu's column.
  EXPECT_LT(Brightness(run, 600, 150), table / 2) << "no dimming";
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key --window " + id + " Return"), 0);
  Settle(800);
  ASSERT_TRUE(run.Grab(run.Dir + "resumed.ppm"));
  EXPECT_NEAR(Brightness(run, 600, 150), table, 6);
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

// The title screen and the mode choice in the real game, driven by real
// input and followed through the test build's report file: the first run's
// name prompt, the welcome, the mode choice and a dealt Klondike table, the
// way back and a clean end; a second start; the chooser over the title; and
// closing the window while the first-player prompt is open.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

// The first line of a text of the shipped text table.
std::string TableText(const std::string& key) {
  std::ifstream in(testsupport::BuildDir() + "/data/text/gametext.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == key && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
  }
  return "";
}

void KeepShot(const TGameRun& run, const std::string& ppm, const std::string& name) {
  const std::string shots = testsupport::BuildDir() + "/test-shots/";
  std::system(("mkdir -p '" + shots + "'").c_str());
  std::system(("convert-im6.q16 '" + ppm + "' '" + shots + "front-" + name + ".png'").c_str());
  (void)run;
}

// True when some pixel of the band is nearly white (text drawn there).
bool WhiteInBand(const TGameRun& run, int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (run.Pixel(x, y).r > 235 && run.Pixel(x, y).g > 235 && run.Pixel(x, y).b > 235) return true;
  return false;
}

// Waits for the screen to start and its fade-in to end; the line count before.
int EnterScreen(TGameRun& run, const std::string& screen, int after, int ms = 20000) {
  const int at = run.WaitReport({"screen", screen}, ms, after);
  EXPECT_GE(at, 0) << screen << "\n" << run.Log();
  if (at < 0) return -1;
  EXPECT_GE(run.WaitReport({"fade-done", "in"}, 10000, at), 0) << run.Log();
  return at;
}

void ExpectNoSanitizerReport(const std::string& log) {
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("LeakSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
}

}  // namespace

TEST(FrontScreensE2E, FirstRunNamesThePlayerPlaysKlondikeAndEndsCleanly) {
  REQUIRE_DISPLAY();
  TGameRun run("front-first");
  run.Start();
  const std::string prompt = TableText("Enter Name");
  // Splash and loading, then the title with the name prompt open.
  const int open = run.WaitReport({"dialog-open", prompt}, 90000);
  ASSERT_GE(open, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, 10000, open), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "prompt.ppm"));
  KeepShot(run, run.Dir + "prompt.ppm", "first-run-prompt");
  EXPECT_FALSE(WhiteInBand(run, 300, 500, 515, 540)) << "the welcome shows under the prompt";
  // Esc changes nothing: the prompt stays, no screen is left.
  int mark = run.ReportLines() - 1;
  run.Key("Escape");
  EXPECT_LT(run.WaitReport({"dialog-close"}, 1500, mark), 0);
  EXPECT_LT(run.WaitReport({"fade-done", "out"}, 10, mark), 0);
  ASSERT_TRUE(run.Running());
  // "ace" and Enter: the player Ace, remembered, and greeted.
  run.Type("ace");
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"dialog-close", prompt, "1"}, 10000, mark), 0) << run.Log();
  const long end = NowMs() + 5000;
  while (!(run.Grab(run.Dir + "welcome.ppm") && WhiteInBand(run, 300, 500, 515, 540)) && NowMs() < end) {
  }
  EXPECT_TRUE(WhiteInBand(run, 300, 500, 515, 540)) << "no welcome line";
  KeepShot(run, run.Dir + "welcome.ppm", "welcome");
  EXPECT_EQ(run.UserFile("profiles/Ace.dat"), std::string("\x01\0\0\0", 4));
  EXPECT_NE(run.UserFile("Tarnwick.ini").find("PROFILE NAME=Ace"), std::string::npos);

  // Play, then hover on "klondike" (its two lines of text), then Klondike.
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("title", "PLAY"));
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  int kx = 0, ky = 0;
  ASSERT_TRUE(run.ButtonCentre("play", "KLONDIKE", kx, ky));
  run.MoveTo(kx, ky);
  const long hoverEnd = NowMs() + 5000;
  while (!(run.Grab(run.Dir + "hover.ppm") && WhiteInBand(run, 250, 550, 440, 480)) && NowMs() < hoverEnd) {
  }
  EXPECT_TRUE(WhiteInBand(run, 250, 550, 440, 480)) << "no hover text";
  KeepShot(run, run.Dir + "hover.ppm", "hover-klondike");
  run.ClickAt(kx, ky);
  mark = EnterScreen(run, "ingame", mark);
  ASSERT_GE(mark, 0);
  // The pause menu's "backtomenu", answered Yes, leads back to the mode choice.
  run.Key("Escape");
  int bx = 0, by = 0;
  const int menuAt = run.WaitReport({"menu-open", "pausemenu"}, 5000, mark);
  ASSERT_GE(menuAt, 0) << "no pause menu";
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  const int yesNo = run.WaitReport({"dialog-open"}, 5000, menuAt);
  ASSERT_GE(yesNo, 0);
  const std::string question = run.Report()[static_cast<size_t>(yesNo)][1];
  ASSERT_TRUE(run.ButtonCentre(question, "YES", bx, by));
  run.ClickAt(bx, by);
  mark = EnterScreen(run, "play", yesNo);
  ASSERT_GE(mark, 0);
  // Back, then Exit.
  ASSERT_TRUE(run.ClickButton("play", "BACK"));
  mark = EnterScreen(run, "title", mark);
  ASSERT_GE(mark, 0);
  // Back from another screen: no prompt and no chooser.
  EXPECT_LT(run.WaitReport({"dialog-open"}, 10, mark), 0);
  ASSERT_TRUE(run.ClickButton("title", "EXIT"));
  ASSERT_TRUE(run.WaitExit(15000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  EXPECT_NE(run.UserFile("config.ini").find("FIRSTRUN=0"), std::string::npos);
  for (const char* table : {"klondike.hsdat", "matching.hsdat", "tripeaks.hsdat"})
    EXPECT_TRUE(run.UserFileExists(std::string("profiles/") + table)) << table;
  ExpectNoSanitizerReport(run.Log());
}

TEST(FrontScreensE2E, ASecondStartGreetsThePlayerWithoutAPrompt) {
  REQUIRE_DISPLAY();
  TGameRun run("front-second");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Start();
  const int at = EnterScreen(run, "title", -1, 60000);
  ASSERT_GE(at, 0);
  EXPECT_LT(run.WaitReport({"dialog-open"}, 10, -1), 0) << "a dialog opened";
  const long end = NowMs() + 5000;
  while (!(run.Grab() && WhiteInBand(run, 300, 500, 515, 540)) && NowMs() < end) {
  }
  EXPECT_TRUE(WhiteInBand(run, 300, 500, 515, 540)) << "no welcome line";
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit(10000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
}

TEST(FrontScreensE2E, TwoPlayersAndNoRememberedNameShowTheChooser) {
  REQUIRE_DISPLAY();
  TGameRun run("front-chooser");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", false);
  run.AddPlayer("Bea", false);
  run.Start();
  const int open = run.WaitReport({"dialog-open", TableText("Choose Player")}, 60000);
  ASSERT_GE(open, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, 10000), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "chooser.ppm"));
  KeepShot(run, run.Dir + "chooser.ppm", "chooser-at-start");
  EXPECT_FALSE(run.UserFileExists("profiles/.dat"));
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit(10000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
}

TEST(FrontScreensE2E, ClosingTheWindowOverTheFirstPlayerPromptEndsCleanly) {
  REQUIRE_DISPLAY();
  TGameRun run("front-close");
  run.SetDefault("FADE", "0");
  run.Start();
  ASSERT_GE(run.WaitReport({"dialog-open", TableText("Enter Name")}, 60000), 0) << run.Log();
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit(10000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt"));
  EXPECT_TRUE(run.Report().size() > 0);
  for (const char* name : {"profiles/.dat", "profiles/Ace.dat"}) EXPECT_FALSE(run.UserFileExists(name)) << name;
  ExpectNoSanitizerReport(run.Log());
}

namespace {

// The summed colour of points along the screen's edges, away from the
// overlay's picture in the middle.
long EdgeBrightness(const TGameRun& run) {
  long sum = 0;
  for (int x = 10; x < 800; x += 20) sum += run.Pixel(x, 160).Sum() + run.Pixel(x, 440).Sum();
  return sum;
}

// Moves a level chooser's selection one step right and waits until the
// screen reports the level; false when it never does.
bool StepRight(TGameRun& run, const std::string& screen, const std::string& level, int& mark) {
  run.Key("Right");
  const int at = run.WaitReport({"level", screen, level}, 5000, mark);
  if (at < 0) return false;
  mark = at;
  return true;
}

}  // namespace

TEST(FrontScreensE2E, MatchingLevelTenFromTheKeysAndBackToItsPageThenTriPeaksTenWithBackFour) {
  REQUIRE_DISPLAY();
  TGameRun run("front-levels");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Start();
  int mark = EnterScreen(run, "title", -1, 60000);
  ASSERT_GE(mark, 0);
  // Enter on the title is Play; Enter on the mode choice is Matching.
  run.Key("Return");
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  run.Key("Return");
  mark = EnterScreen(run, "matching", mark);
  ASSERT_GE(mark, 0);
  ASSERT_GE(run.WaitReport({"level", "matching", "001", "0"}, 5000, mark), 0) << run.Log();
  for (int n = 2; n <= 10; ++n) {
    char level[8];
    std::snprintf(level, sizeof level, "%03d", n);
    ASSERT_TRUE(StepRight(run, "matching", level, mark)) << level;
  }
  // Play: the overlay, then the game on that layout.
  ASSERT_TRUE(run.Grab());
  const long before = EdgeBrightness(run);
  ASSERT_TRUE(run.ClickButton("matching", "PLAYSMALL"));
  ASSERT_GE(run.WaitReport({"overlay", "show"}, 5000, mark), 0) << run.Log();
  // The dimmed screen is up for about a second: a slow grab may miss it, so
  // the picture is kept when caught, and the report above is the proof.
  const long overlayEnd = NowMs() + 1500;
  bool dimmed = false;
  while (!dimmed && NowMs() < overlayEnd)
    dimmed = run.Grab(run.Dir + "generating.ppm") && EdgeBrightness(run) * 4 < before * 3;
  if (dimmed) KeepShot(run, run.Dir + "generating.ppm", "generating");
  const int started = run.WaitReport({"level-start", "3", "010.layout", "4"}, 10000, mark);
  ASSERT_GE(started, 0) << run.Log();
  mark = EnterScreen(run, "ingame", started);
  ASSERT_GE(mark, 0);
  // "backtomenu" returns to the page of 010 with 010 selected.
  run.Key("Escape");
  const int menuAt = run.WaitReport({"menu-open", "pausemenu"}, 5000, mark);
  ASSERT_GE(menuAt, 0) << "no pause menu";
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  const int yesNo = run.WaitReport({"dialog-open"}, 5000, menuAt);
  ASSERT_GE(yesNo, 0);
  int bx = 0, by = 0;
  ASSERT_TRUE(run.ButtonCentre(run.Report()[static_cast<size_t>(yesNo)][1], "YES", bx, by));
  run.ClickAt(bx, by);
  mark = EnterScreen(run, "matching", yesNo);
  ASSERT_GE(mark, 0);
  EXPECT_GE(run.WaitReport({"level", "matching", "010", "8"}, 5000, yesNo), 0) << run.Log();

  // Esc to the mode choice, then Tri Peaks 010: dealt with the card back 4.
  run.Key("Escape");
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("play", "TRIPEAKS"));
  mark = EnterScreen(run, "tripeaks", mark);
  ASSERT_GE(mark, 0);
  ASSERT_GE(run.WaitReport({"level", "tripeaks", "001", "0"}, 5000, mark), 0) << run.Log();
  for (int n = 2; n <= 10; ++n) {
    char level[8];
    std::snprintf(level, sizeof level, "%03d", n);
    ASSERT_TRUE(StepRight(run, "tripeaks", level, mark)) << level;
  }
  run.Key("Return");  // Enter is Play
  const int dealt = run.WaitReport({"level-start", "4", "010.layout", "4"}, 10000, mark);
  ASSERT_GE(dealt, 0) << run.Log();
  ASSERT_GE(EnterScreen(run, "ingame", dealt), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "tripeaks.ppm"));
  KeepShot(run, run.Dir + "tripeaks.ppm", "tripeaks-010");
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit(10000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectNoSanitizerReport(run.Log());
}

// The options, help and high-score screens in the real game, from a first
// run: the sound volume dragged to nothing and the clock switched on, saved
// by "ok"; the three help pages; the three tables and a "clear" answered No.
TEST(FrontScreensE2E, OptionsHelpAndHighScoresFromTheTitle) {
  REQUIRE_DISPLAY();
  TGameRun run("front-menus");
  run.Start();
  const std::string prompt = TableText("Enter Name");
  int mark = run.WaitReport({"dialog-open", prompt}, 90000);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, 10000, mark), 0);
  run.Type("ace");
  run.Key("Return");
  mark = run.WaitReport({"dialog-close", prompt, "1"}, 10000, mark);
  ASSERT_GE(mark, 0) << run.Log();

  // Options: the sound slider held from its left end, the clock on, "ok".
  ASSERT_TRUE(run.ClickButton("title", "OPTIONS"));
  mark = EnterScreen(run, "options", mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.Grab(run.Dir + "options.ppm"));
  KeepShot(run, run.Dir + "options.ppm", "options");
  run.MoveTo(346 + 60, 194 + 4);
  Capture("xdotool mousedown 1");
  for (int x = 346 + 60; x >= 346; x -= 10) run.MoveTo(x, 194 + 4);
  Capture("xdotool mouseup 1");
  ASSERT_TRUE(run.ClickButton("options", "SHOWTIMER"));
  ASSERT_TRUE(run.ClickButton("options", "OK"));
  mark = EnterScreen(run, "title", mark);
  ASSERT_GE(mark, 0);
  EXPECT_NE(run.UserFile("config.ini").find("SHOWTIMER=1"), std::string::npos) << run.UserFile("config.ini");
  EXPECT_NE(run.UserFile("Tarnwick.ini").find("SOUND VOLUME=0"), std::string::npos);
  EXPECT_TRUE(run.UserFileExists("inichanged.dat"));

  // Help: Matching first, then each tab changes the page picture.
  ASSERT_TRUE(run.ClickButton("title", "HELP"));
  mark = EnterScreen(run, "help", mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.Grab(run.Dir + "help-matching.ppm"));
  KeepShot(run, run.Dir + "help-matching.ppm", "help-matching");
  for (const char* tab : {"TRIPEAKS", "KLONDIKE", "MATCHING"}) {
    SCOPED_TRACE(tab);
    // The page picture's area, summed.
    auto picture = [&run] {
      long sum = 0;
      for (int y = 250; y < 370; y += 2)
        for (int x = 95; x < 255; x += 2) sum += run.Pixel(x, y).Sum();
      return sum;
    };
    ASSERT_TRUE(run.Grab());
    const long before = picture();
    ASSERT_TRUE(run.ClickButton("help", tab));
    const long end = NowMs() + 5000;
    bool changed = false;
    while (!changed && NowMs() < end) {
      changed = run.Grab() && picture() != before;
    }
    EXPECT_TRUE(changed) << "the page did not change";
    ASSERT_TRUE(run.Grab(run.Dir + "help.ppm"));
    KeepShot(run, run.Dir + "help.ppm", std::string("help-") + tab);
  }
  ASSERT_TRUE(run.ClickButton("help", "OK"));
  mark = EnterScreen(run, "title", mark);
  ASSERT_GE(mark, 0);

  // High scores: the three tabs, "clear" answered No, "ok".
  const std::string matchingTable = run.UserFile("profiles/matching.hsdat");
  ASSERT_TRUE(run.ClickButton("title", "HIGHSCORE"));
  mark = EnterScreen(run, "highscore", mark);
  ASSERT_GE(mark, 0);
  for (const char* tab : {"KLONDIKE", "TRIPEAKS", "MATCHING"}) ASSERT_TRUE(run.ClickButton("highscore", tab));
  ASSERT_TRUE(run.ClickButton("highscore", "CLEAR"));
  const int question = run.WaitReport({"dialog-open", TableText("Clear Highscore")}, 5000, mark);
  ASSERT_GE(question, 0) << run.Log();
  ASSERT_TRUE(run.ClickButton(TableText("Clear Highscore"), "NO"));
  ASSERT_GE(run.WaitReport({"dialog-close"}, 5000, question), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "highscores.ppm"));
  KeepShot(run, run.Dir + "highscores.ppm", "highscores");
  EXPECT_EQ(run.UserFile("profiles/matching.hsdat"), matchingTable);
  ASSERT_TRUE(run.ClickButton("highscore", "OK"));
  mark = EnterScreen(run, "title", mark);
  ASSERT_GE(mark, 0);

  ASSERT_TRUE(run.ClickButton("title", "EXIT"));
  ASSERT_TRUE(run.WaitExit(15000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  const std::string config = run.UserFile("config.ini");
  EXPECT_NE(config.find("SHOWTIMER=1"), std::string::npos) << config;
  EXPECT_NE(config.find("FIRSTRUN=0"), std::string::npos) << config;
  EXPECT_NE(run.UserFile("Tarnwick.ini").find("SOUND VOLUME=0"), std::string::npos);
  ExpectNoSanitizerReport(run.Log());
}

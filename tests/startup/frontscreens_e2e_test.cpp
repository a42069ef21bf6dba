// The title screen, the mode choice and the level-select screens in the real
// game, driven by real input and followed through the test build's report
// file: the first run's name prompt, the welcome, the mode choice and a dealt
// Klondike table, the way back and a clean end; a second start; the chooser
// over the title; closing the window while the first-player prompt is open;
// Matching 010 started behind the generating overlay (its frame held by the
// test build while it is read, and kept as an expected picture) and left for
// its page again; Tri Peaks 010 dealt with back 4, saved from the pause menu,
// listed by "load" and resumed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/pixmap.h"
#include "tests/startup/game_run.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"

namespace {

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

// On a first run: "ace" typed into the name prompt once it has come in, and
// Enter; the line of the prompt's close (-1 when it did not close).
int NameTheFirstPlayerAce(TGameRun& run) {
  const std::string prompt = TableText("Enter Name");
  const int open = run.WaitReport({"dialog-open", prompt});
  EXPECT_GE(open, 0) << run.Log();
  if (open < 0 || run.WaitReport({"fade-done", "in"}, open) < 0) return -1;
  run.Type("ace");
  run.Key("Return");
  const int closed = run.WaitReport({"dialog-close", prompt, "1"}, open);
  EXPECT_GE(closed, 0) << run.Log();
  return closed;
}

// The shown game window of the size given: its id, "" when there is none.
std::string ShownWindow(int width, int height) {
  std::istringstream ids(Capture("xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null"));
  std::string id;
  const std::string size = "WIDTH=" + std::to_string(width) + "\nHEIGHT=" + std::to_string(height) + "\n";
  while (ids >> id)
    if (Capture("xdotool getwindowgeometry --shell " + id + " 2>/dev/null").find(size) != std::string::npos) return id;
  return "";
}

// Waits until the game shows a window of that size; its id, "" when the game
// ended first.
std::string WaitWindow(TGameRun& run, int width, int height) {
  for (;;) {
    const bool running = run.Running();
    if (std::string id = ShownWindow(width, height); !id.empty()) return id;
    if (!running || !TestTimeLeft()) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

TEST(FrontScreensE2E, FirstRunNamesThePlayerPlaysKlondikeAndEndsCleanly) {
  REQUIRE_DISPLAY();
  TGameRun run("front-first");
  run.Start();
  const std::string prompt = TableText("Enter Name");
  // Splash and loading, then the title with the name prompt open.
  const int open = run.WaitReport({"dialog-open", prompt});
  ASSERT_GE(open, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, open), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "prompt.ppm"));
  KeepShot(run, run.Dir + "prompt.ppm", "first-run-prompt");
  EXPECT_FALSE(WhiteInBand(run, 300, 500, 515, 540)) << "the welcome shows under the prompt";
  // Esc changes nothing: the prompt stays, no screen is left.
  int mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  EXPECT_TRUE(run.NoReportFor({"dialog-close"}, 1500, mark));
  EXPECT_LT(run.FindReport({"fade-done", "out"}, mark), 0);
  ASSERT_TRUE(run.Running());
  // "ace" and Enter: the player Ace, remembered, and greeted.
  run.Type("ace");
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"dialog-close", prompt, "1"}, mark), 0) << run.Log();
  EXPECT_TRUE(GrabUntil(run, run.Dir + "welcome.ppm", [&] { return WhiteInBand(run, 300, 500, 515, 540); }))
      << "no welcome line";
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
  EXPECT_TRUE(GrabUntil(run, run.Dir + "hover.ppm", [&] { return WhiteInBand(run, 250, 550, 440, 480); }))
      << "no hover text";
  KeepShot(run, run.Dir + "hover.ppm", "hover-klondike");
  run.ClickAt(kx, ky);
  mark = EnterScreen(run, "ingame", mark);
  ASSERT_GE(mark, 0);
  // The pause menu's "backtomenu", answered Yes, leads back to the mode choice.
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  int bx = 0, by = 0;
  const int menuAt = run.WaitReport({"menu-open", "pausemenu"}, mark);
  ASSERT_GE(menuAt, 0) << "no pause menu";
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  const int yesNo = run.WaitReport({"dialog-open"}, menuAt);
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
  EXPECT_LT(run.FindReport({"dialog-open"}, mark), 0);
  ASSERT_TRUE(run.ClickButton("title", "EXIT"));
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  EXPECT_NE(run.UserFile("config.ini").find("FIRSTRUN=0"), std::string::npos);
  for (const char* table : {"klondike.hsdat", "matching.hsdat", "tripeaks.hsdat"})
    EXPECT_TRUE(run.UserFileExists(std::string("profiles/") + table)) << table;
  ExpectCleanEnd(run);
}

TEST(FrontScreensE2E, ASecondStartGreetsThePlayerWithoutAPrompt) {
  REQUIRE_DISPLAY();
  TGameRun run("front-second");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Start();
  const int at = EnterScreen(run, "title", -1);
  ASSERT_GE(at, 0);
  EXPECT_LT(run.FindReport({"dialog-open"}), 0) << "a dialog opened";
  EXPECT_TRUE(GrabUntil(run, "", [&] { return WhiteInBand(run, 300, 500, 515, 540); })) << "no welcome line";
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
}

TEST(FrontScreensE2E, TwoPlayersAndNoRememberedNameShowTheChooser) {
  REQUIRE_DISPLAY();
  TGameRun run("front-chooser");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", false);
  run.AddPlayer("Bea", false);
  run.Start();
  const int open = run.WaitReport({"dialog-open", TableText("Choose Player")});
  ASSERT_GE(open, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "chooser.ppm"));
  KeepShot(run, run.Dir + "chooser.ppm", "chooser-at-start");
  EXPECT_FALSE(run.UserFileExists("profiles/.dat"));
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
}

TEST(FrontScreensE2E, ClosingTheWindowOverTheFirstPlayerPromptEndsCleanly) {
  REQUIRE_DISPLAY();
  TGameRun run("front-close");
  run.SetDefault("FADE", "0");
  run.Start();
  ASSERT_GE(run.WaitReport({"dialog-open", TableText("Enter Name")}), 0) << run.Log();
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt"));
  EXPECT_TRUE(run.Report().size() > 0);
  for (const char* name : {"profiles/.dat", "profiles/Ace.dat"}) EXPECT_FALSE(run.UserFileExists(name)) << name;
  ExpectCleanEnd(run);
}

namespace {

// The summed colour of points along the screen's edges, away from the
// overlay's picture in the middle.
long EdgeBrightness(const TGameRun& run) {
  long sum = 0;
  for (int x = 10; x < 800; x += 20) sum += run.Pixel(x, 160).Sum() + run.Pixel(x, 440).Sum();
  return sum;
}

// Mean difference per channel between the window's 72 x 100 card centred on
// (cx, cy) and a card picture, over rows top..bottom of the card (corners
// left out): a face-down card shows its back picture unchanged.
double CardDifference(const TGameRun& run, int cx, int cy, const TPixmap& back, int top, int bottom) {
  long sum = 0, count = 0;
  for (int row = top; row <= bottom; ++row)
    for (int column = 8; column < 64; ++column) {
      const uint32_t argb = back.ReadPixel(column, row);
      const TRgb shown = run.Pixel(cx - 36 + column, cy - 50 + row);
      sum += std::abs(shown.r - static_cast<int>(argb >> 16 & 255)) + std::abs(shown.g - static_cast<int>(argb >> 8 & 255)) +
             std::abs(shown.b - static_cast<int>(argb & 255));
      count += 3;
    }
  return static_cast<double>(sum) / static_cast<double>(count);
}

// The card back (1-6) the face-down card centred on (cx, cy) shows, by the
// closest of the game's six back pictures; 0 when none is close.
int ShownCardBack(const TGameRun& run, int cx, int cy, int top, int bottom) {
  int best = 0;
  double bestDifference = 4.0;
  for (int n = 1; n <= 6; ++n) {
    const auto back = plat::LoadPixmap(testsupport::BuildDir() + "/data/graphics/cardback" + std::to_string(n) + ".png");
    if (!back) continue;
    const double difference = CardDifference(run, cx, cy, *back, top, bottom);
    if (difference < bestDifference) bestDifference = difference, best = n;
  }
  return best;
}

// The inner pixels of the 72 x 100 card centred on (cx, cy), 8 pixels in
// from its sides and top and down to its row `bottom`, row by row.
std::vector<int> CardInside(const TGameRun& run, int cx, int cy, int bottom = 92) {
  std::vector<int> pixels;
  for (int row = 8; row < bottom; ++row)
    for (int column = 8; column < 64; ++column) {
      const TRgb c = run.Pixel(cx - 36 + column, cy - 50 + row);
      pixels.push_back(c.r << 16 | c.g << 8 | c.b);
    }
  return pixels;
}

// Waits for the generating overlay's whole picture, the frame that ends its
// fade-in: the game holds itself on that frame (TARNWICK_TEST_HOLD) until
// continued, and stops only once the X server has it on the screen. The frame
// is read once while it holds and kept under savePath; false when the overlay
// never came or the frame read is not the overlay's (`dimmed` tells it from
// the frame before).
bool GrabHeldOverlay(TGameRun& run, int after, const std::string& savePath, const std::function<bool()>& dimmed) {
  if (run.WaitReport({"overlay", "shown"}, after) < 0 || !run.WaitStopped()) return false;
  const bool read = run.Grab(savePath) && dimmed();
  run.Continue();
  return read;
}

// Moves a level chooser's selection one step right and waits until the
// screen reports the level; false when it never does.
bool StepRight(TGameRun& run, const std::string& screen, const std::string& level, int& mark) {
  run.Key("Right");
  const int at = run.WaitReport({"level", screen, level}, mark);
  if (at < 0) return false;
  mark = at;
  return true;
}

}  // namespace

TEST(FrontScreensE2E, MatchingLevelTenAndBackToItsPageThenTriPeaksTenWithBackFourSavedAndResumed) {
  REQUIRE_DISPLAY();
  TGameRun run("front-levels");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Env.emplace_back("TARNWICK_TEST_HOLD", "overlay shown");
  run.Start();
  int mark = EnterScreen(run, "title", -1);
  ASSERT_GE(mark, 0);
  // Enter on the title is Play; Enter on the mode choice is Matching.
  run.Key("Return");
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  run.Key("Return");
  mark = EnterScreen(run, "matching", mark);
  ASSERT_GE(mark, 0);
  ASSERT_GE(run.WaitReport({"level", "matching", "001", "0"}, mark), 0) << run.Log();
  for (int n = 2; n <= 10; ++n) {
    char level[8];
    std::snprintf(level, sizeof level, "%03d", n);
    ASSERT_TRUE(StepRight(run, "matching", level, mark)) << level;
  }
  // Play: the overlay over the dimmed screen, then the game on that layout.
  ASSERT_TRUE(run.Grab());
  const long before = EdgeBrightness(run);
  ASSERT_TRUE(run.ClickButton("matching", "PLAYSMALL"));
  int px = 0, py = 0;
  ASSERT_TRUE(run.ButtonCentre("matching", "PLAYSMALL", px, py));
  ASSERT_GE(run.WaitReport({"overlay", "show"}, mark), 0) << run.Log();
  ASSERT_TRUE(GrabHeldOverlay(run, mark, run.Dir + "generating.ppm",
                              [&] { return EdgeBrightness(run) * 4 < before * 3; }))
      << run.Log();
  KeepShot(run, run.Dir + "generating.ppm", "generating");
  {
    // The header's glow, the Play button's glow and the pointer's sparkles,
    // and the pulse of the selected level's cell, move with the time the
    // test took to get here: they are left out.
    auto frame = run.FramePixmap();
    BlankRect(*frame, 200, 10, 400, 70);
    BlankRect(*frame, px - 85, py - 25, 165, 75);
    BlankRect(*frame, 208, 141, 184, 152);
    testsupport::ExpectMatchesExpectedPicture(*frame, testsupport::SourceDir() + "/tests/startup/expected/generating.png",
                                              testsupport::BuildDir() + "/test-shots/generating-actual.png");
  }
  const int started = run.WaitReport({"level-start", "3", "010.layout", "4"}, mark);
  ASSERT_GE(started, 0) << run.Log();
  mark = EnterScreen(run, "ingame", started);
  ASSERT_GE(mark, 0);
  // "backtomenu" returns to the page of 010 with 010 selected.
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  const int menuAt = run.WaitReport({"menu-open", "pausemenu"}, mark);
  ASSERT_GE(menuAt, 0) << "no pause menu";
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  const int yesNo = run.WaitReport({"dialog-open"}, menuAt);
  ASSERT_GE(yesNo, 0);
  int bx = 0, by = 0;
  ASSERT_TRUE(run.ButtonCentre(run.Report()[static_cast<size_t>(yesNo)][1], "YES", bx, by));
  run.ClickAt(bx, by);
  mark = EnterScreen(run, "matching", yesNo);
  ASSERT_GE(mark, 0);
  EXPECT_GE(run.WaitReport({"level", "matching", "010", "8"}, yesNo), 0) << run.Log();

  // Esc to the mode choice, then Tri Peaks 010: dealt with the card back 4.
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("play", "TRIPEAKS"));
  mark = EnterScreen(run, "tripeaks", mark);
  ASSERT_GE(mark, 0);
  ASSERT_GE(run.WaitReport({"level", "tripeaks", "001", "0"}, mark), 0) << run.Log();
  for (int n = 2; n <= 10; ++n) {
    char level[8];
    std::snprintf(level, sizeof level, "%03d", n);
    ASSERT_TRUE(StepRight(run, "tripeaks", level, mark)) << level;
  }
  run.Key("Return");  // Enter is Play
  ASSERT_TRUE(GrabHeldOverlay(run, mark, "", [] { return true; })) << run.Log();
  const int dealt = run.WaitReport({"level-start", "4", "010.layout", "4"}, mark);
  ASSERT_GE(dealt, 0) << run.Log();
  ASSERT_GE(EnterScreen(run, "ingame", dealt), 0);
  run.MoveTo(795, 595);
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "tripeaks.ppm"));
  KeepShot(run, run.Dir + "tripeaks.ppm", "tripeaks-010");
  // The top card of the first peak lies face down under two others: its
  // uncovered top 44 rows show the back, which is picture 4 of the six.
  EXPECT_EQ(ShownCardBack(run, 400, 179, 8, 40), 4);
  // The bottom row's two face-up cards (above the help line) and the waste,
  // to be found again.
  const std::vector<int> left = CardInside(run, 363, 487, 75), right = CardInside(run, 437, 487, 75);
  const std::vector<int> waste = CardInside(run, 330, 70);

  // Saved from the pause menu as "peaks"; the menu stays.
  const std::string profiles = run.UserDir + "profiles/";
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  ASSERT_GE(run.WaitReport({"menu-open", "pausemenu"}, mark), 0) << run.Log();
  const auto saveAs = [&](const std::string& typed, const std::string& file) {
    const int at = run.ReportLines() - 1;
    EXPECT_TRUE(run.ClickButton("pausemenu", "SAVEGAME"));
    const int open = run.WaitReport({"dialog-open"}, at);
    EXPECT_GE(open, 0) << run.Log();
    if (open < 0) return std::string();
    const std::string caption = run.Report()[static_cast<size_t>(open)][1];
    // Typed once the dialog has slid in and takes input.
    EXPECT_GE(run.WaitReport({"dialog-ready", caption}, open), 0) << run.Log();
    EXPECT_TRUE(GrabUntil(run, run.Dir + "save.ppm", [] { return true; }));
    run.Type(typed);
    run.Key("Return");
    EXPECT_GE(run.WaitReport({"dialog-close", caption}, open), 0) << run.Log();
    return WaitSaved(run, file, open);
  };
  const std::string first = saveAs("peaks", "Peaks.tsave");
  ASSERT_GE(Lines(first).size(), 3u) << first;

  // "backtomenu" and Yes: back on the Tri Peaks level-select screen.
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  const int question = run.WaitReport({"dialog-open"}, mark);
  ASSERT_GE(question, 0) << run.Log();
  ASSERT_TRUE(run.ButtonCentre(run.Report()[static_cast<size_t>(question)][1], "YES", bx, by));
  run.ClickAt(bx, by);
  mark = EnterScreen(run, "tripeaks", question);
  ASSERT_GE(mark, 0);

  // "load" lists the saved game; loading it resumes the same table.
  ASSERT_TRUE(run.ClickButton("tripeaks", "LOAD"));
  const int chooser = run.WaitReport({"dialog-open"}, mark);
  ASSERT_GE(chooser, 0) << run.Log();
  const std::string caption = run.Report()[static_cast<size_t>(chooser)][1];
  ASSERT_GE(run.WaitReport({"row", caption, "Peaks"}, mark), 0) << run.Log();
  int rx = 0, ry = 0;
  ASSERT_TRUE(RowCentre(run, "Peaks", rx, ry));
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "chooser.ppm", 4));
  run.ClickAt(rx, ry);
  ASSERT_TRUE(run.ClickButton(caption, "LOAD"));
  mark = EnterScreen(run, "ingame", chooser);
  ASSERT_GE(mark, 0);
  run.MoveTo(795, 595);
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "resumed.ppm"));
  KeepShot(run, run.Dir + "resumed.ppm", "tripeaks-resumed");
  EXPECT_TRUE(CardInside(run, 363, 487, 75) == left && CardInside(run, 437, 487, 75) == right)
      << "the face-up cards differ";
  EXPECT_TRUE(CardInside(run, 330, 70) == waste) << "the waste differs";
  // A loaded game gets a back of its own draw: some back of the six.
  EXPECT_NE(ShownCardBack(run, 400, 179, 8, 40), 0);
  // Saved again: the same file but for the time played.
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  ASSERT_GE(run.WaitReport({"menu-open", "pausemenu"}, mark), 0) << run.Log();
  std::vector<std::string> a = Lines(first), b = Lines(saveAs("again", "Again.tsave"));
  ASSERT_EQ(a.size(), b.size());
  EXPECT_LE(std::atol(a[1].c_str()), std::atol(b[1].c_str()));
  a.erase(a.begin() + 1);
  b.erase(b.begin() + 1);
  EXPECT_EQ(a, b);

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

// The options, help and high-score screens in the real game, from a first
// run: the sound volume dragged to nothing and the clock switched on, saved
// by "ok"; the three help pages; the three tables and a "clear" answered No.
TEST(FrontScreensE2E, OptionsHelpAndHighScoresFromTheTitle) {
  REQUIRE_DISPLAY();
  TGameRun run("front-menus");
  run.Start();
  int mark = NameTheFirstPlayerAce(run);
  ASSERT_GE(mark, 0);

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
    EXPECT_TRUE(GrabUntil(run, "", [&] { return picture() != before; })) << "the page did not change";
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
  const int question = run.WaitReport({"dialog-open", TableText("Clear Highscore")}, mark);
  ASSERT_GE(question, 0) << run.Log();
  ASSERT_TRUE(run.ClickButton(TableText("Clear Highscore"), "NO"));
  ASSERT_GE(run.WaitReport({"dialog-close"}, question), 0);
  ASSERT_TRUE(run.Grab(run.Dir + "highscores.ppm"));
  KeepShot(run, run.Dir + "highscores.ppm", "highscores");
  EXPECT_EQ(run.UserFile("profiles/matching.hsdat"), matchingTable);
  ASSERT_TRUE(run.ClickButton("highscore", "OK"));
  mark = EnterScreen(run, "title", mark);
  ASSERT_GE(mark, 0);

  ASSERT_TRUE(run.ClickButton("title", "EXIT"));
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  const std::string config = run.UserFile("config.ini");
  EXPECT_NE(config.find("SHOWTIMER=1"), std::string::npos) << config;
  EXPECT_NE(config.find("FIRSTRUN=0"), std::string::npos) << config;
  EXPECT_NE(run.UserFile("Tarnwick.ini").find("SOUND VOLUME=0"), std::string::npos);
  ExpectCleanEnd(run);
}

// Full Screen ticked and unticked on the options screen, then "ok". The
// click that leaves full screen is let go while the game makes its new
// window, so its release reaches no window of the game; the first click in
// the new window still counts.
TEST(FrontScreensE2E, TheFirstClickAfterLeavingFullScreenCounts) {
  REQUIRE_DISPLAY();
  TGameRun run("front-fullscreen");
  run.Start();
  int mark = NameTheFirstPlayerAce(run);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("title", "OPTIONS"));
  mark = EnterScreen(run, "options", mark);
  ASSERT_GE(mark, 0);

  // Ticked: the game fills the X server's 1024 x 768 screen.
  int x = 0, y = 0;
  ASSERT_TRUE(run.ButtonCentre("options", "FULLSCREEN", x, y));
  ASSERT_TRUE(SlowClickAt(run, x, y)) << run.Log();
  const std::string full = WaitWindow(run, 1024, 768);
  ASSERT_FALSE(full.empty()) << run.Log();

  // Unticked: pressed where the box shows in full screen and let go as soon
  // as the game has taken the press (and closes the window under it).
  mark = run.ReportLines() - 1;
  Capture("xdotool mousemove --window " + full + " " + std::to_string(x * 1024 / 800) + " " +
          std::to_string(y * 768 / 600) + " mousedown 1");
  mark = run.WaitReport({"mouse", "1", "down"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  Capture("xdotool mouseup 1");
  ASSERT_GE(run.WaitReport({"mouse", "1", "up"}, mark), 0) << run.Log();
  ASSERT_FALSE(WaitWindow(run, 800, 600).empty()) << run.Log();
  EXPECT_NE(run.UserFile("Tarnwick.ini").find("FULL SCREEN=0"), std::string::npos);

  // One click on "ok" leaves for the title.
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("options", "OK"));
  EXPECT_GE(EnterScreen(run, "title", mark), 0);

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

namespace {

// The light pixels (the arrow's, a sparkle's) of the last frame read in a
// rectangle (x0..x1, y0..y1 inclusive) of bare felt.
int LightIn(const TGameRun& run, int x0, int y0, int x1, int y1) {
  int light = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const TRgb p = run.Pixel(x, y);
      if (p.r > 120 && p.g > 120 && p.b > 90) ++light;
    }
  return light;
}

// The pixels of a rectangle (x0..x1, y0..y1 inclusive) where two frames differ.
int DifferingIn(const TPixmap& a, const TPixmap& b, int x0, int y0, int x1, int y1) {
  int differing = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (a.ReadPixel(x, y) != b.ReadPixel(x, y)) ++differing;
  return differing;
}

}  // namespace

// The pointer taken out of the window over its left edge, where the game saw
// it last, and back in at another place, on the mode choice (nothing moves
// there but the pointer's sparkles). The game holds on the first frame drawn
// after each crossing (TARNWICK_TEST_HOLD) while it is read.
TEST(FrontScreensE2E, ThePointerOutsideTheWindowLeavesNoArrowNorSparklesAndComesBackWhereItEnters) {
  REQUIRE_DISPLAY();
  TGameRun run("front-pointer");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  run.Env.emplace_back("TARNWICK_TEST_HOLD", "pointer left;pointer entered");
  // Out of the way of the window as it opens: the pointer enters only when moved in.
  Capture("xdotool mousemove 1023 767");
  run.Start();
  int mark = EnterScreen(run, "title", -1);
  ASSERT_GE(mark, 0);
  // The pointer has not been in the window yet: no arrow nor sparkles where
  // the game would have it (the canvas's corner, bare felt on the title).
  ASSERT_TRUE(run.Grab());
  EXPECT_EQ(LightIn(run, 0, 0, 39, 59), 0) << "an arrow or sparkles before the pointer came in";
  run.Key("Return");
  mark = EnterScreen(run, "play", mark);
  ASSERT_GE(mark, 0);
  int wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(run.WindowGeometry(wx, wy, ww, wh));
  if (wx < 60) {
    // The left edge must have room beside it on the screen.
    ASSERT_EQ(Capture("xdotool windowmove --sync " + run.WindowId() + " 100 80 && echo moved"), "moved\n");
    ASSERT_TRUE(run.WindowGeometry(wx, wy, ww, wh));
  }

  // Where the pointer leaves (the window's edge at y 300) and where it comes
  // back, and a place apart from both where it rests meanwhile.
  constexpr int kEdgeY = 300, kBackX = 150, kBackY = 400, kRestX = 760, kRestY = 560;
  // The arrow's picture hangs right and down from its point, and its sparkles
  // rise from under it and drift down.
  const auto nearEdge = [](const TPixmap& a, const TPixmap& b) {
    return DifferingIn(a, b, 0, kEdgeY - 30, 80, kEdgeY + 150);
  };
  const auto nearBack = [](const TPixmap& a, const TPixmap& b) {
    return DifferingIn(a, b, kBackX - 5, kBackY - 5, kBackX + 20, kBackY + 20);
  };
  run.MoveTo(kRestX, kRestY);
  ASSERT_TRUE(run.WaitHeld({"pointer", "entered"}, mark)) << run.Log();
  mark = run.ReportLines() - 1;
  run.Continue();
  // The screen as it stands with the pointer resting apart: the sparkles the
  // pointer left on its way there have gone once five reads in a row agree.
  std::unique_ptr<TPixmap> rest;
  for (int same = 0; same < 5 && TestTimeLeft();) {
    ASSERT_TRUE(run.Grab());
    auto now = run.FramePixmap();
    same = rest && nearEdge(*rest, *now) == 0 && nearBack(*rest, *now) == 0 ? same + 1 : 0;
    rest = std::move(now);
  }
  ASSERT_TRUE(TestTimeLeft());

  // In at the edge, then out over it.
  run.MoveTo(2, kEdgeY);
  Capture("xdotool mousemove " + std::to_string(wx - 50) + " " + std::to_string(wy + kEdgeY));
  ASSERT_TRUE(run.WaitHeld({"pointer", "left"}, mark)) << run.Log();
  mark = run.ReportLines() - 1;
  {
    auto out = run.FramePixmap();
    run.Continue();
    EXPECT_EQ(nearEdge(*rest, *out), 0) << "an arrow or sparkles where the pointer left";
    // Sparkles would come every 15 ticks: none comes while the pointer is out.
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(run.Grab());
      EXPECT_EQ(nearEdge(*rest, *run.FramePixmap()), 0) << "read " << i;
    }
  }

  // Back in elsewhere: the arrow is there in the first frame, and not at the edge.
  run.MoveTo(kBackX, kBackY);
  ASSERT_TRUE(run.WaitHeld({"pointer", "entered"}, mark)) << run.Log();
  auto back = run.FramePixmap();
  run.Continue();
  EXPECT_GT(nearBack(*rest, *back), 20) << "no arrow where the pointer came in";
  EXPECT_EQ(nearEdge(*rest, *back), 0) << "an arrow or sparkles where the pointer left";

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
}

// A game started with the pointer resting where its window opens: the arrow
// is drawn where the pointer is, its sparkles under it, and none rises from
// the window's corner, where the game would have the pointer before it saw
// a move. The corner is read from the title's start for as long as the
// first sparkles live (a sparkle fades out within 1.3 s): on a slow machine
// fewer of those frames are read, which makes the check weaker, never wrong.
TEST(FrontScreensE2E, AGameOpenedUnderThePointerDrawsItsArrowThereAndNothingAtTheCorner) {
  REQUIRE_DISPLAY();
  TGameRun run("front-under-pointer");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  constexpr int kPointerX = 512, kPointerY = 420;  // the screen's middle, on the title's bare felt
  Capture("xdotool mousemove " + std::to_string(kPointerX) + " " + std::to_string(kPointerY));
  run.Start();
  const int mark = run.WaitReport({"screen", "title"});
  ASSERT_GE(mark, 0) << run.Log();
  int wx = 0, wy = 0, ww = 0, wh = 0;
  ASSERT_TRUE(run.WindowGeometry(wx, wy, ww, wh));
  const int px = kPointerX - wx, py = kPointerY - wy;
  ASSERT_TRUE(px > 60 && py > 60 && px < 760 && py < 540) << "the window opened away from the pointer";
  const long start = NowMs();
  int reads = 0, arrows = 0;
  while (NowMs() - start < 1500 || reads < 5) {
    ASSERT_TRUE(run.Grab()) << run.Log();
    ++reads;
    EXPECT_EQ(LightIn(run, 0, 0, 59, 89), 0) << "a sparkle at the corner, read " << reads;
    if (LightIn(run, px, py, px + 15, py + 20) > 20) ++arrows;
  }
  EXPECT_GT(arrows, 0) << "no arrow where the pointer rests in " << reads << " reads";
  std::printf("%d reads of the corner in the title's first %ld ms\n", reads, NowMs() - start);

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
}

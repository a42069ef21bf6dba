// How the front screens look, in the real game under the test's X server:
// each screen and dialog is held by the test build on the frame its arrival
// ended on (TARNWICK_TEST_HOLD: a fade-in, a dialog's arrival, the
// high-score rows come to rest, a level page's first frame) and compared
// with its kept picture: the title with the player chooser and the name
// prompt stacked on it, the mode choice, help, the high scores and their
// "clear" question, the Matching pages with levels 1-8 and 73-80 (the
// latter under the saved-game chooser) and the Tri Peaks page.
//
// What moves with the time the test took is left out: the headers' glow,
// the selected level cell's pulse and the pointer's sparkles. The pictures
// show the generated levels: after a change of the layouts,
// TARNWICK_UPDATE_EXPECTED=1 writes them anew (then look at them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/pixmap.h"
#include "tests/startup/game_run.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"

namespace {

namespace fs = std::filesystem;

struct TBlank {
  int x, y, w, h;
};

// Where the pointer rests while pictures are taken: in the bottom right
// corner, where its sparkles fall off the screen.
constexpr int kPointerX = 796, kPointerY = 596;
constexpr TBlank kPointer{730, 540, 70, 60};
// The glowing headers: the title's name above the chooser, the screens' headings.
constexpr TBlank kTitleName{140, 0, 520, 77};
constexpr TBlank kHeading{160, 5, 480, 90};
constexpr TBlank kPlayHeading{160, 55, 480, 90};
// The selected level cell (cell 0) pulses.
constexpr TBlank kFirstCell{18, 148, 164, 138};

class LookRun {
 public:
  LookRun() : run("look") {
    run.SetDefault("FADE", "0");
    run.AddPlayer("Ace", true);
    fs::create_directories(run.UserDir);
    std::ofstream(run.UserDir + "config.ini", std::ios::binary) << "ShowTimer=0\r\nFirstRun=0\r\n";
    run.Env.emplace_back("TARNWICK_TEST_HOLD",
                         "shown fade-in;rows-settled highscore;page-shown 001;page-shown 073;shown " + kChooser +
                             ";shown " + kNamePrompt + ";shown " + kClear + ";shown " + kSaved);
    fs::create_directories(testsupport::BuildDir() + "/test-shots");
  }

  // Waits for the held line after `after`, lets the game go on after
  // comparing its frame with the kept picture `name` (none when empty).
  // A hold at any other line on the way is let go.
  int Held(const std::vector<std::string>& line, int after, const std::string& name,
           const std::vector<TBlank>& blanks = {}) {
    const long end = NowMs() + 60000;
    while (NowMs() < end && run.Running()) {
      const int at = run.WaitReport(line, 0, after);
      if (at >= 0) {
        EXPECT_TRUE(run.WaitStopped(10000)) << "not held at " << line[0];
        if (!name.empty()) Compare(name, blanks);
        run.Continue();
        return at;
      }
      if (run.WaitStopped(0) && run.WaitReport(line, 0, after) < 0) run.Continue();
      run.WaitReport(line, 20, after);
    }
    ADD_FAILURE() << "no " << line[0] << " " << (line.size() > 1 ? line[1] : "") << "\n" << run.Log();
    return after;
  }

  void Compare(const std::string& name, std::vector<TBlank> blanks) {
    ASSERT_TRUE(run.Grab());
    auto frame = run.FramePixmap();
    ASSERT_TRUE(frame);
    blanks.push_back(kPointer);
    // The pointer's sparkles of the moment it clicked: they drift and fade
    // for a second and a half, also on the next screen.
    for (const TClick& c : clicks_)
      if (NowMs() - c.ms < 4000) blanks.push_back({c.x - 45, c.y - 35, 90, 110});
    for (const TBlank& b : blanks) BlankRect(*frame, b.x, b.y, b.w, b.h);
    testsupport::ExpectMatchesExpectedPicture(*frame,
                                              testsupport::SourceDir() + "/tests/startup/expected/look/" + name + ".png",
                                              testsupport::BuildDir() + "/test-shots/look-" + name + ".png");
  }

  // A click on the centre of a reported button, the pointer then parked again.
  void Press(const std::string& owner, const std::string& button) {
    int x = 0, y = 0;
    EXPECT_TRUE(run.ButtonCentre(owner, button, x, y)) << owner << " " << button;
    // One command, so that the pointer spends as little time as it can there.
    testsupport::RunWithDisplay("xdotool mousemove --window " + run.WindowId() + " " + std::to_string(x) + " " +
                                std::to_string(y) + " mousedown 1 sleep 0.03 mouseup 1 mousemove --window " +
                                run.WindowId() + " " + std::to_string(kPointerX) + " " + std::to_string(kPointerY));
    clicks_.push_back({x, y, NowMs()});
  }

  const std::string kChooser = TableText("Choose Player");
  const std::string kNamePrompt = TableText("Enter Name");
  const std::string kClear = TableText("Clear Highscore");
  const std::string kSaved = TableText("Choose Savegame");
  TGameRun run;

 private:
  struct TClick {
    int x, y;
    long ms;
  };
  std::vector<TClick> clicks_;
};

}  // namespace

TEST(LookE2E, FrontScreensAndTheirDialogsKeepTheirTextInsideTheirPanels) {
  REQUIRE_DISPLAY();
  LookRun look;
  TGameRun& run = look.run;
  testsupport::RunWithDisplay("xdotool mousemove " + std::to_string(kPointerX) + " " + std::to_string(kPointerY));
  run.Start();
  // The title, its player chooser and the name prompt over that.
  int mark = look.Held({"shown", "fade-in"}, -1, "");
  ASSERT_GE(mark, 0) << run.Log();
  run.MoveTo(kPointerX, kPointerY);
  look.Press("title", "CHANGEPLAYER");
  mark = look.Held({"shown", look.kChooser}, mark, "title_chooser", {kTitleName});
  look.Press(look.kChooser, "CREATE");
  mark = look.Held({"shown", look.kNamePrompt}, mark, "title_name_prompt", {kTitleName});
  run.Key("Escape");
  ASSERT_GE(run.WaitReport({"dialog-close", look.kNamePrompt}, 10000, mark), 0) << run.Log();
  look.Press(look.kChooser, "CANCEL");
  ASSERT_GE(run.WaitReport({"dialog-close", look.kChooser}, 10000, mark), 0) << run.Log();

  // The mode choice, and back.
  look.Press("title", "PLAY");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "play"}, 20000, mark), "play", {kPlayHeading});
  look.Press("play", "BACK");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "title"}, 20000, mark), "");

  // Help, on the Matching page.
  look.Press("title", "HELP");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "help"}, 20000, mark), "help", {kHeading});
  look.Press("help", "OK");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "title"}, 20000, mark), "");

  // High scores: the rows at rest, then the "clear" question over them.
  look.Press("title", "HIGHSCORE");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "highscore"}, 20000, mark), "");
  mark = look.Held({"rows-settled", "highscore"}, mark, "highscore", {kHeading});
  look.Press("highscore", "CLEAR");
  mark = look.Held({"shown", look.kClear}, mark, "highscore_clear", {kHeading});
  look.Press(look.kClear, "NO");
  ASSERT_GE(run.WaitReport({"dialog-close", look.kClear}, 10000, mark), 0) << run.Log();
  look.Press("highscore", "OK");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "title"}, 20000, mark), "");

  // The Matching pages: 1-8, then 73-80 under the saved-game chooser.
  look.Press("title", "PLAY");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "play"}, 20000, mark), "");
  look.Press("play", "MATCHING");
  mark = run.WaitReport({"screen", "matching"}, 20000, mark);
  mark = look.Held({"page-shown", "001"}, mark, "matching_page1", {kHeading, kFirstCell});
  for (int guard = 0; guard < 200; ++guard) {
    run.Key("Right");
    const int at = run.WaitReport({"level", "matching"}, 10000, mark);
    ASSERT_GE(at, 0) << run.Log();
    mark = at;
    if (run.Report()[static_cast<size_t>(at)][2] == "073") break;
  }
  mark = look.Held({"page-shown", "073"}, mark, "");
  look.Press("matching", "LOAD");
  mark = look.Held({"shown", look.kSaved}, mark, "matching_page10_saved_games", {kHeading, kFirstCell});
  run.Key("Escape");
  ASSERT_GE(run.WaitReport({"dialog-close", look.kSaved}, 10000, mark), 0) << run.Log();

  // The Tri Peaks page.
  look.Press("matching", "BACK");
  mark = look.Held({"shown", "fade-in"}, run.WaitReport({"screen", "play"}, 20000, mark), "");
  look.Press("play", "TRIPEAKS");
  mark = run.WaitReport({"screen", "tripeaks"}, 20000, mark);
  mark = look.Held({"page-shown", "001"}, mark, "tripeaks_page1", {kHeading, kFirstCell});
  // A fade-in held in the same frame is let go.
  if (run.WaitStopped(1000)) run.Continue();
  EXPECT_TRUE(run.CloseWindow());
  EXPECT_TRUE(run.WaitExit(30000)) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
}

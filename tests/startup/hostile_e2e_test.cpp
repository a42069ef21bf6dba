// The real game against hostile player files and quit requests it cannot
// see coming: the config file or the settings file as a FIFO or a folder at
// start-up (refused, logged, left alone, never waited on), layouts of junk (a
// player's refused with a message, a shipped one fatal), and a quit request
// with fades off while the game is paused, in the background or behind an
// alert (which goes with the game, undismissed); the X server ending under
// the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

void ExpectNoSanitizerReport(const std::string& log) {
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("LeakSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
}

// Starts the game and waits until the title has faded in.
bool ReachTitle(TGameRun& run) {
  run.Start();
  const int at = run.WaitReport({"screen", "title"});
  if (at < 0) return false;
  return run.WaitReport({"fade-done", "in"}, at) >= 0;
}

// 4 KB of random bytes; read line by line, a few of its lines hold two commas.
std::string Junk() {
  std::mt19937 random(4748);
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(random() & 0xff);
  return bytes;
}

bool IsFifo(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

TEST(HostileFilesE2E, ASettingsOrConfigFileThatIsAFifoOrAFolderIsLeftAloneAndStartUpGoesOn) {
  REQUIRE_DISPLAY();
  // The settings file's own refusal is covered by the readers' tests
  // (HostileFilesTest); here the game's config file, through the real game.
  for (const char* file : {"config.ini"}) {
    for (const bool fifo : {true, false}) {
      const std::string name = std::string(file) + (fifo ? " as a FIFO" : " as a folder");
      SCOPED_TRACE(name);
      TGameRun run("hostile-ini");
      run.SetDefault("FADE", "0");
      run.AddPlayer("Ace", true);
      std::filesystem::create_directories(run.UserDir);
      const std::string path = run.UserDir + file;
      if (fifo)
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      else
        ASSERT_TRUE(std::filesystem::create_directory(path));
      const long started = NowMs();
      ASSERT_TRUE(ReachTitle(run)) << run.Log() << "\n" << run.UserFile("testreport.txt");
      std::printf("%s: the title after %ld ms\n", name.c_str(), NowMs() - started);
      EXPECT_NE(run.UserFile("log.txt").find("Could not read file '" + path + "'"), std::string::npos)
          << run.UserFile("log.txt");
      ASSERT_TRUE(run.CloseWindow());
      ASSERT_TRUE(run.WaitExit()) << run.Log();
      EXPECT_EQ(run.ExitStatus, 0) << run.Log();
      EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
      // Left exactly as it was, also by the end of the program.
      if (fifo)
        EXPECT_TRUE(IsFifo(path));
      else
        EXPECT_TRUE(std::filesystem::is_directory(path));
      ExpectNoSanitizerReport(run.Log());
    }
  }
}

TEST(HostileFilesE2E, AJunkCustomLayoutIsRefusedAndTheGameGoesOnAJunkShippedLevelIsFatal) {
  REQUIRE_DISPLAY();
  TGameRun run("junk-layouts");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  std::filesystem::create_directories(run.UserDir + "profiles");
  const std::string custom = run.UserDir + "profiles/Junk.layout";
  std::ofstream(custom, std::ios::binary) << Junk();
  run.OwnFolder("layouts");
  run.OwnFolder("layouts/matching");
  run.RemoveFile("layouts/matching/001.layout");
  const std::string shipped = run.GameDir + "layouts/matching/001.layout";
  std::ofstream(shipped, std::ios::binary) << Junk();

  ASSERT_TRUE(ReachTitle(run)) << run.Log();
  run.Key("Return");
  int mark = WaitScreenIn(run, "play", -1);
  ASSERT_GE(mark, 0) << run.Log();

  // The player's layout, on the Tri Peaks chooser's custom levels: a tile
  // that cannot be started, whose Play says why; the chooser goes on.
  ASSERT_TRUE(run.MoveAndClickButton("play", "TRIPEAKS"));
  mark = WaitScreenIn(run, "tripeaks", mark);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_TRUE(run.MoveAndClickButton("tripeaks", "CUSTOMLEVEL"));
  ASSERT_GE(run.WaitReport({"level", "tripeaks", "Junk"}, mark), 0) << run.Log();
  const int play = run.ReportLines() - 1;
  ASSERT_TRUE(run.MoveAndClickButton("tripeaks", "PLAYSMALL"));
  // Either the message comes or a level starts from what the file still held.
  int ready = -1;
  while ((ready = run.FindReport({"dialog-ready"}, play)) < 0 && run.FindReport({"level-start"}, play) < 0 &&
         run.StaysRunning(20) && TestTimeLeft()) {
  }
  ASSERT_LT(run.FindReport({"level-start"}, play), 0) << "a level started from the junk";
  ASSERT_GE(ready, 0) << run.Log();
  const std::string message = run.Report()[static_cast<size_t>(ready)].at(1);
  EXPECT_EQ(message, TableText("Could Not Read File") + custom + "'");
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"dialog-close", message}, ready), 0) << run.Log();
  EXPECT_EQ(ReadFile(custom), Junk());

  // The shipped level, met when the Matching chooser shows it: fatal, the
  // alert and the error log naming it.
  const int back = run.ReportLines() - 1;
  run.Key("Escape");
  mark = WaitScreenIn(run, "play", back);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_TRUE(run.MoveAndClickButton("play", "MATCHING"));
  // Either the alert comes or the chooser shows its levels.
  std::string alert;
  while (alert.empty() && run.FindReport({"level", "matching"}, mark) < 0 && run.StaysRunning(20) && TestTimeLeft()) {
    const auto ids = run.AlertWindows();
    if (!ids.empty()) alert = ids.front();
  }
  EXPECT_LT(run.FindReport({"level", "matching"}, mark), 0) << "the chooser showed the junk level";
  ASSERT_FALSE(alert.empty()) << run.Log();
  EXPECT_TRUE(run.AlertShows(alert, "001.layout"));
  while (run.Running() && TestTimeLeft()) {
    run.DismissAlerts();
    run.StaysRunning(150);
  }
  ASSERT_FALSE(run.Running());
  EXPECT_NE(run.ExitStatus, 0);
  EXPECT_NE(run.UserFile("ErrorLog.txt").find(shipped), std::string::npos) << run.UserFile("ErrorLog.txt");
  ExpectNoSanitizerReport(run.Log());
}

TEST(HostileFilesE2E, WithFadesOffAQuitRequestEndsAPausedOrBackgroundGame) {
  REQUIRE_DISPLAY();
  enum class TAway { Paused, Background };
  for (const TAway away : {TAway::Paused, TAway::Background}) {
    for (const bool closeBox : {false, true}) {
      const std::string name = std::string(away == TAway::Paused ? "paused" : "in the background") +
                               (closeBox ? ", the close box" : ", SIGTERM");
      SCOPED_TRACE(name);
      TGameRun run("quit-away");
      run.SetDefault("FADE", "0");
      run.AddPlayer("Ace", true);
      ASSERT_TRUE(ReachTitle(run)) << run.Log();
      const int before = run.ReportLines();
      if (away == TAway::Paused) {
        run.Key("p");
        ASSERT_GE(run.WaitReport({"paused", "1"}, before - 1), 0) << run.Log();
      } else {
        // The focus goes to the root window: the game window loses it.
        ASSERT_EQ(testsupport::RunWithDisplay(
                      "xdotool windowfocus $(xwininfo -root | awk '/Window id/ {print $4}')"),
                  0);
        ASSERT_GE(run.WaitReport({"suspended", "1"}, before - 1), 0) << run.Log();
      }
      const long asked = NowMs();
      if (closeBox)
        ASSERT_TRUE(run.CloseWindow());
      else
        ASSERT_EQ(kill(run.Pid, SIGTERM), 0);
      ASSERT_TRUE(run.WaitExit()) << "the quit request was not honoured\n" << run.Log();
      std::printf("%s: quit request to process end %ld ms\n", name.c_str(), NowMs() - asked);
      EXPECT_EQ(run.ExitStatus, 0) << run.Log();
      EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
      ExpectNoSanitizerReport(run.Log());
    }
  }
}

TEST(HostileFilesE2E, WithFadesOffAQuitDuringAnAlertEndsTheGameWithoutTheAlertBeingDismissed) {
  REQUIRE_DISPLAY();
  struct TCase {
    const char* name;
    bool closeBox;
    int status;  // a fatal error's alert still ends the run as an error
  };
  for (const TCase& c : {TCase{"SIGTERM during start-up's alert, before the game window", false, 0},
                         TCase{"the close box during a fatal error's alert over the loading screen", true, 1}}) {
    SCOPED_TRACE(c.name);
    TGameRun run("quit-alert-nofade");
    run.SetDefault("FADE", "0");
    run.AddPlayer("Ace", true);
    std::string text;
    if (c.closeBox) {
      // A picture loaded behind the loading bar is missing: the error's alert
      // comes up while the game window is open.
      run.OwnFolder("data/graphics");
      run.RemoveFile("data/graphics/cardmo.png");
      text = "cardmo.png";
    } else {
      // The last run changed its settings and did not end cleanly: an alert
      // says the defaults are back.
      std::filesystem::create_directories(run.UserDir);
      std::ofstream(run.UserDir + "inichanged.dat").close();
      text = "Default ini file restored!";
    }
    run.Start();
    const std::string alert = run.WaitForAlert();
    ASSERT_FALSE(alert.empty()) << run.Log();
    ASSERT_TRUE(run.AlertShows(alert, text)) << run.Log();
    if (c.closeBox) {
      ASSERT_FALSE(run.WindowId().empty()) << "no game window behind the alert";
      ASSERT_TRUE(run.CloseWindow());
    } else {
      ASSERT_EQ(run.WindowId(), "");
      ASSERT_EQ(kill(run.Pid, SIGTERM), 0);
    }
    // Nothing presses the alert's button: the game ends by itself.
    ASSERT_TRUE(run.WaitExit()) << "the quit request was not honoured\n" << run.Log();
    EXPECT_EQ(run.ExitStatus, c.status) << run.Log();
    EXPECT_TRUE(run.AlertWindows().empty()) << "the alert outlived the game";
    EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
    const std::string log = run.Log();
    EXPECT_NE(log.find("Tarnwick: "), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be shown"), std::string::npos) << log;
    if (!c.closeBox) {
      // Said on standard error exactly once.
      const std::string line = "Tarnwick: " + text + "\n";
      const size_t first = log.find(line);
      EXPECT_NE(first, std::string::npos) << log;
      EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    }
    ExpectNoSanitizerReport(log);
  }
}

TEST(HostileFilesE2E, WhenItsXServerEndsTheGameEndsAsOnAQuitWithStatusOne) {
  REQUIRE_DISPLAY();
  TGameRun run("x-lost");
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  ASSERT_TRUE(ReachTitle(run)) << run.Log();
  testsupport::StopDisplay();
  ASSERT_TRUE(run.WaitExit()) << "the game went on after its X server ended\n" << run.Log();
  EXPECT_EQ(run.ExitStatus, 1) << run.Log();
  // The shutdown steps ran: the clean-exit marker is there.
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_NE(run.UserFile("log.txt").find("The connection to the window system was lost"), std::string::npos)
      << run.UserFile("log.txt");
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  ExpectCleanEnd(run);
}

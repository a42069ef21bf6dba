// The real game under the test's X server, driven by real input: the splash,
// the loading bar and the title screen; closing the window; a missing
// resource file or picture; presses during start-up; start-up time and
// memory; a second copy started beside a running one. Every run has a fresh
// HOME (the second copy shares the first one's).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/gameinits.h"
#include "platform/io/folder_lock.h"
#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

const std::string kInstallationURL = "https://www.quillmere-games.example/tarnwick/getting-started?id=tarnwick";

std::string Kinds(const std::vector<TFrameKind>& seen) {
  std::string out;
  for (TFrameKind k : seen) out += std::string(out.empty() ? "" : " ") + FrameKindName(k);
  return out;
}

// The position of the first frame of that kind, or -1.
int IndexOf(const std::vector<TFrameKind>& seen, TFrameKind kind) {
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i] == kind) return static_cast<int>(i);
  return -1;
}


// Closes the window and checks the clean road out of a first run.
void CloseAndCheckCleanExit(TGameRun& run) {
  const long asked = NowMs();
  ASSERT_TRUE(run.CloseWindow()) << "no window to close; the game " << (run.Running() ? "runs" : "has ended")
                                 << "\n" << run.Log();
  const bool ended = run.WaitExit();
  ASSERT_TRUE(ended) << "the game did not end after its window was closed\n"
                     << run.Log() << "\n" << run.UserFile("testreport.txt") << "\nwindows: "
                     << Capture("for w in $(xdotool search --name '^Tarnwick$'); do echo $w; xwininfo -id $w | grep -E 'geometry|Map State'; done");
  const long took = NowMs() - asked;
  // A figure, not a limit: the exit fade is 500 ms, a sanitizer build adds
  // its leak check, and a busy machine adds what it will. The start-up
  // benchmark measures it on an optimised build.
  std::printf("window close to process end: %ld ms\n", took);
  ::testing::Test::RecordProperty("close_to_exit_ms", static_cast<int>(took));
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  // A first run asks for the getting-started page once, and says so in the config file.
  EXPECT_EQ(ReadFile(run.UrlLogPath), kInstallationURL + "\n");
  EXPECT_NE(run.UserFile("config.ini").find("FIRSTRUN=0"), std::string::npos);
  ExpectCleanEnd(run);
}

}  // namespace

TEST(StartupE2E, SplashThenLoadingBarThenTitleAndCloseEndsCleanly) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-fade");
  // The splash's whole logo and a loading frame half-way are held while the
  // test reads them.
  run.Env.emplace_back("TARNWICK_TEST_HOLD", "splash shown;loading 12");
  run.Start();
  std::vector<TFrameKind> seen;
  ASSERT_TRUE(run.WaitHeld({"splash", "shown"}, -1, &seen)) << Kinds(seen) << "\n" << run.Log();
  EXPECT_EQ(run.Classify(), TFrameKind::Splash) << Kinds(seen);
  run.Continue();
  // Part-way through loading: the bar is filled at its left end, not at its right.
  ASSERT_TRUE(run.WaitHeld({"loading", "12"}, -1, &seen)) << Kinds(seen) << "\n" << run.Log();
  ASSERT_TRUE(run.Grab(run.Dir + "loading.ppm"));
  ASSERT_EQ(run.Classify(), TFrameKind::Loading) << Kinds(seen);
  const TRgb left = run.Pixel(203, 438), right = run.Pixel(596, 438);
  EXPECT_GT(left.r, 150) << "the bar has not started";
  EXPECT_LT(right.r, 120) << "the bar is already full";
  run.Continue();
  ASSERT_TRUE(run.WaitFor(TFrameKind::Title, &seen)) << Kinds(seen) << "\n" << run.Log();
  const int splash = IndexOf(seen, TFrameKind::Splash), loading = IndexOf(seen, TFrameKind::Loading),
            title = IndexOf(seen, TFrameKind::Title);
  EXPECT_GE(splash, 0) << Kinds(seen);
  EXPECT_LT(splash, loading) << Kinds(seen);
  EXPECT_LT(loading, title) << Kinds(seen);
  // The title screen stays up: the frame loop runs with the music playlist.
  EXPECT_TRUE(run.StaysRunning(1000)) << run.Log();
  CloseAndCheckCleanExit(run);
}

TEST(StartupE2E, WithFadeOffThereIsNoSplashAndStartUpIsMeasured) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-nofade");
  run.SetDefault("FADE", "0");
  run.Start();
  std::vector<TFrameKind> seen;
  ASSERT_TRUE(run.WaitFor(TFrameKind::Title, &seen)) << Kinds(seen) << "\n" << run.Log();
  const long toTitle = NowMs() - run.StartMs;
  EXPECT_EQ(IndexOf(seen, TFrameKind::Splash), -1) << Kinds(seen);
  // Settled at the title screen: the fade-in is over.
  ASSERT_TRUE(run.StaysRunning(1000)) << run.Log();
  const long rss = run.ResidentKb();
  std::printf("start-up to first title frame (FADE off): %ld ms; resident memory at the title: %ld kB\n", toTitle,
              rss);
  RecordProperty("startup_ms", static_cast<int>(toTitle));
  RecordProperty("resident_kb", static_cast<int>(rss));
  CloseAndCheckCleanExit(run);
}

TEST(StartupE2E, PressesDuringSplashAndLoadingDoNotReachTheTitle) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-presses");
  // The game holds itself on the splash's whole logo and on a loading frame
  // while the test presses.
  run.Env.emplace_back("TARNWICK_TEST_HOLD", "splash shown;loading 12");
  run.Start();
  std::vector<TFrameKind> seen;
  ASSERT_TRUE(run.WaitHeld({"splash", "shown"}, -1, &seen)) << Kinds(seen) << "\n" << run.Log();
  ASSERT_EQ(run.Classify(), TFrameKind::Splash) << Kinds(seen);
  // Esc during the splash cuts it short; it must not also end the game.
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool key Escape"), 0);
  run.Continue();
  ASSERT_TRUE(run.WaitHeld({"loading", "12"}, -1, &seen)) << Kinds(seen) << "\n" << run.Log();
  ASSERT_EQ(run.Classify(), TFrameKind::Loading) << Kinds(seen);
  // Esc and clicks during loading wait in the system's queue; the title
  // screen would leave on that Esc if it ever saw it.
  const std::string id = run.WindowId();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool mousemove --window " + id +
                                        " 400 300 click 1 key Escape click 3 key Escape"),
            0);
  run.Continue();
  ASSERT_TRUE(run.WaitFor(TFrameKind::Title, &seen)) << Kinds(seen);
  // Longer than the exit fade: an Esc taken by the title would end the run.
  EXPECT_TRUE(run.StaysRunning(2000)) << "the game left on a press made while it was loading\n" << run.Log();
  CloseAndCheckCleanExit(run);
}

namespace {

// Dismisses every alert until the game ends; false when it did not end.
bool DismissUntilExit(TGameRun& run) {
  while (run.Running()) {
    if (!TestTimeLeft()) return false;
    run.DismissAlerts();
    run.StaysRunning(150);
  }
  return true;
}

void CheckMissingDataPak(TGameRun& run) {
  run.Start();
  ASSERT_TRUE(DismissUntilExit(run)) << run.Log();
  const std::string text = TableText("Data Pak Error");
  ASSERT_FALSE(text.empty());
  const std::string log = run.Log();
  // Shown by the report, then again by the top-level handler with the marker.
  EXPECT_NE(log.find("Tarnwick: " + text), std::string::npos) << log;
  EXPECT_NE(log.find("Tarnwick: (9) " + text), std::string::npos) << log;
  EXPECT_NE(run.UserFile("ErrorLog.txt").find("(9) " + text), std::string::npos) << run.UserFile("ErrorLog.txt");
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_EQ(ReadFile(run.UrlLogPath), kInstallationURL + "\n");
  EXPECT_NE(run.ExitStatus, 0);
  // No game window opened: every window of that name was an alert.
  for (const auto& [w, h] : run.WindowSizes) EXPECT_FALSE(w == 800 && h == 600);
  ExpectCleanEnd(run);
}

}  // namespace

TEST(StartupE2E, MissingDataPakIsReportedWithoutOpeningTheDisplay) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-nopak");
  run.OwnFolder("data/resources");
  run.RemoveFile("data/resources/data.pak");
  CheckMissingDataPak(run);
}

TEST(StartupE2E, AFolderNamedDataPakIsReportedTheSame) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-pakfolder");
  run.OwnFolder("data/resources");
  run.RemoveFile("data/resources/data.pak");
  std::filesystem::create_directory(run.GameDir + "data/resources/data.pak");
  CheckMissingDataPak(run);
}

TEST(StartupE2E, AMissingPictureNamesItselfAndEndsCleanly) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-noimage");
  run.OwnFolder("data/graphics");
  run.RemoveFile("data/graphics/cardmo.png");
  run.SetDefault("FADE", "0");
  run.Start();
  ASSERT_TRUE(DismissUntilExit(run)) << run.Log();
  const std::string log = run.Log();
  EXPECT_NE(log.find("Error loading bitmap"), std::string::npos) << log;
  EXPECT_NE(log.find("cardmo.png"), std::string::npos) << log;
  const std::string errorLog = run.UserFile("ErrorLog.txt");
  EXPECT_NE(errorLog.find("Error loading bitmap"), std::string::npos) << errorLog;
  EXPECT_NE(errorLog.find("cardmo.png"), std::string::npos) << errorLog;
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_NE(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

TEST(StartupE2E, AMissingSoundBeforeTheDisplayGoesThroughTheHandler) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-nosound");
  run.OwnFolder("data/sound");
  run.RemoveFile("data/sound/buttonclick.wav");
  run.Start();
  ASSERT_TRUE(DismissUntilExit(run)) << run.Log();
  const std::string log = run.Log();
  EXPECT_NE(log.find("buttonclick.wav"), std::string::npos) << log;
  EXPECT_NE(run.UserFile("ErrorLog.txt").find("buttonclick.wav"), std::string::npos);
  // The handler ran and so did the shutdown: the marker and the first-run page.
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_EQ(ReadFile(run.UrlLogPath), kInstallationURL + "\n");
  EXPECT_NE(run.ExitStatus, 0);
  for (const auto& [w, h] : run.WindowSizes) EXPECT_FALSE(w == 800 && h == 600);
  ExpectCleanEnd(run);
}

TEST(StartupE2E, AnAlertIsAWindowWithItsTextAndDismissingItLetsTheGameGoOn) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-alert");
  // The last run changed its settings and did not end cleanly: the settings
  // go back to the defaults and an alert says so, before the display opens.
  std::filesystem::create_directories(run.UserDir);
  std::ofstream(run.UserDir + "inichanged.dat").close();
  run.Start();
  const std::string alert = run.WaitForAlert();
  ASSERT_FALSE(alert.empty()) << run.Log();
  EXPECT_TRUE(run.AlertShows(alert, "Default ini file restored!"));
  EXPECT_FALSE(run.AlertShows(alert, "Default ini file restored?")) << "the text check must tell texts apart";
  // The alert waits for the player: the game goes no further meanwhile.
  EXPECT_TRUE(run.StaysRunning(500));
  EXPECT_EQ(run.WindowId(), "");
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowfocus " + alert + " key Return"), 0);
  std::vector<TFrameKind> seen;
  ASSERT_TRUE(run.WaitFor(TFrameKind::Title, &seen)) << Kinds(seen) << "\n" << run.Log();
  EXPECT_TRUE(run.AlertWindows().empty());
  EXPECT_EQ(run.Log().find("could not be shown"), std::string::npos) << run.Log();
  EXPECT_FALSE(run.UserFileExists("inichanged.dat"));
  CloseAndCheckCleanExit(run);
}

namespace {

// How the game is asked to quit: its window's close box, SIGTERM (a logout),
// SIGHUP (the terminal it was started from closed), or SIGTERM with SIGHUP
// right after it (a session's end, as systemd ends its processes).
enum class TQuitHow { CloseBox, Terminate, HangUp, TerminateAndHangUp };

// False when the request could not be made.
bool AskToQuit(TGameRun& run, TQuitHow how) {
  switch (how) {
    case TQuitHow::CloseBox: return run.CloseWindow();
    case TQuitHow::Terminate: return kill(run.Pid, SIGTERM) == 0;
    case TQuitHow::HangUp: return kill(run.Pid, SIGHUP) == 0;
    case TQuitHow::TerminateAndHangUp: return kill(run.Pid, SIGTERM) == 0 && kill(run.Pid, SIGHUP) == 0;
  }
  return false;
}

// A request to quit at a moment of start-up ends the run cleanly, without
// waiting for a press; presses made there may be dropped, the request not.
// A game held on a frame (TARNWICK_TEST_HOLD) is continued once asked.
void CheckQuitEndsCleanly(TGameRun& run, TQuitHow how, const char* when, bool held = false) {
  SCOPED_TRACE(when);
  const long asked = NowMs();
  ASSERT_TRUE(AskToQuit(run, how));
  if (held) run.Continue();
  // Watched until the end: the run must not go on to the title first.
  std::vector<TFrameKind> after;
  ASSERT_TRUE(run.WatchUntilExit(after)) << "the quit request was not honoured: " << Kinds(after) << "\n" << run.Log();
  EXPECT_EQ(IndexOf(after, TFrameKind::Title), -1) << "the run went on: " << Kinds(after);
  std::printf("quit during %s to process end: %ld ms\n", when, NowMs() - asked);
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  ExpectCleanEnd(run);
}

}  // namespace

TEST(StartupE2E, AQuitDuringTheSplashOrTheLoadingBarEndsTheRunCleanly) {
  REQUIRE_DISPLAY();
  const struct {
    TFrameKind during;
    TQuitHow how;
    const char* name;
  } cases[] = {
      {TFrameKind::Splash, TQuitHow::CloseBox, "the splash, by the close box"},
      {TFrameKind::Splash, TQuitHow::Terminate, "the splash, by SIGTERM"},
      {TFrameKind::Splash, TQuitHow::HangUp, "the splash, by SIGHUP"},
      {TFrameKind::Loading, TQuitHow::CloseBox, "the loading bar, by the close box"},
      {TFrameKind::Loading, TQuitHow::Terminate, "the loading bar, by SIGTERM"},
      {TFrameKind::Loading, TQuitHow::HangUp, "the loading bar, by SIGHUP"},
  };
  for (const auto& c : cases) {
    TGameRun run("startup-quit");
    // The game holds itself on the splash's whole logo, or on the frame of
    // its twelfth loading step, until the test has asked it to quit.
    const bool loading = c.during == TFrameKind::Loading;
    run.Env.emplace_back("TARNWICK_TEST_HOLD", loading ? "loading 12" : "splash shown");
    run.Start();
    std::vector<TFrameKind> seen;
    ASSERT_TRUE(run.WaitHeld(loading ? std::vector<std::string>{"loading", "12"} : std::vector<std::string>{"splash", "shown"},
                             -1, &seen))
        << c.name << ": " << Kinds(seen) << "\n" << run.Log();
    ASSERT_EQ(run.Classify(), c.during) << c.name << ": " << Kinds(seen);
    // A press made while loading is dropped; the request after it still counts.
    if (loading) {
      ASSERT_EQ(testsupport::RunWithDisplay("xdotool key space"), 0);
    }
    CheckQuitEndsCleanly(run, c.how, c.name, true);
    EXPECT_EQ(IndexOf(seen, TFrameKind::Title), -1) << c.name << ": " << Kinds(seen);
  }
}

TEST(StartupE2E, AQuitDuringAnAlertEndsTheRunCleanlyWithoutItBeingDismissed) {
  REQUIRE_DISPLAY();
  const struct {
    TQuitHow how;
    const char* name;
  } cases[] = {{TQuitHow::Terminate, "an alert, by SIGTERM"}, {TQuitHow::HangUp, "an alert, by SIGHUP"}};
  for (const auto& c : cases) {
    TGameRun run("startup-quit-alert");
    std::filesystem::create_directories(run.UserDir);
    std::ofstream(run.UserDir + "inichanged.dat").close();
    run.Start();
    const std::string alert = run.WaitForAlert();
    ASSERT_FALSE(alert.empty()) << c.name << "\n" << run.Log();
    // Nothing presses the alert's button: the request alone ends the run.
    CheckQuitEndsCleanly(run, c.how, c.name);
    EXPECT_TRUE(run.AlertWindows().empty()) << c.name << ": the alert outlived the game";
  }
}

// The game killed outright under its alert (SIGKILL, as a crash or an out-of-
// memory kill ends it, with no time to end the alert): its alert's process,
// and the child that shows its box, end with it, and the box goes.
TEST(StartupE2E, AnAlertEndsWithAGameKilledUnderIt) {
  REQUIRE_DISPLAY();
  TGameRun run("startup-kill-alert");
  std::filesystem::create_directories(run.UserDir);
  std::ofstream(run.UserDir + "inichanged.dat").close();
  run.Start();
  ASSERT_FALSE(run.WaitForAlert().empty()) << run.Log();
  const std::string program = run.GameDir + "tarnwick";
  // The game, its alert's process and the box's child.
  ASSERT_GE(ProcessesOf(program).size(), 2u) << run.Log();
  ASSERT_EQ(kill(run.Pid, SIGKILL), 0);
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 128 + SIGKILL);
  // They end within a fraction of a second; a busy machine is given the
  // test's time.
  const auto gone = [&] { return ProcessesOf(program).empty() && run.AlertWindows().empty(); };
  while (!gone() && TestTimeLeft()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (const pid_t left : ProcessesOf(program)) {
    ADD_FAILURE() << "process " << left << " of the game's alert runs on\n" << run.Log();
    kill(left, SIGKILL);
  }
  EXPECT_TRUE(run.AlertWindows().empty()) << "the alert's box outlived the game";
}

namespace {

// A setting changed on the running game: the options screen's "ok" saves
// the settings and marks the change. Until the game ends cleanly, its
// per-user folder looks as after a crash: the change marker there, the
// clean-exit marker not. The report's lines up to `after` are those of
// earlier runs on the same folder.
void ChangeASetting(TGameRun& run, int after = -1) {
  int mark = run.WaitReport({"screen", "title"}, after);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.ClickButton("title", "OPTIONS"));
  mark = run.WaitReport({"screen", "options"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.ClickButton("options", "OK"));
  mark = run.WaitReport({"screen", "title"}, mark);
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_TRUE(run.UserFileExists("inichanged.dat"));
  ASSERT_FALSE(run.UserFileExists("goodexit.dat"));
}

// Starts another copy on the per-user folder of `home`, whose files were
// `before`: it ends at once with the alert (that shows the line `shown`) and
// its own status, every file as it was, both while its alert is up and after.
void ExpectASecondStartChangesNoFile(const std::string& home, const std::string& userDir,
                                     const std::map<std::string, std::string>& before,
                                     const std::string& shown = kAlreadyRunningText,
                                     int status = kAlreadyRunningStatus) {
  TGameRun second("startup-second");
  second.Home = home;
  second.UserDir = userDir;
  second.Start();
  const std::string alert = second.WaitForAlert();
  ASSERT_FALSE(alert.empty()) << second.Log();
  EXPECT_EQ(Changes(before, FolderContents(userDir)), "");
  ASSERT_TRUE(second.AlertShows(alert, shown)) << second.Log();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowfocus " + alert + " key Return"), 0);
  ASSERT_TRUE(second.WaitExit()) << second.Log();
  std::printf("the second start's exit status is %d\n", second.ExitStatus);
  EXPECT_EQ(second.ExitStatus, status) << second.Log();
  EXPECT_EQ(Changes(before, FolderContents(userDir)), "");
  ExpectNoSanitizerReport(second);
}

// Gives a folder's owner every leave on it again when the test ends, however
// it ends, so that the folder can be removed.
struct TFolderModeRestorer {
  std::string folder;
  ~TFolderModeRestorer() {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
};

}  // namespace

// A closed terminal's SIGHUP ends the game as a quit request does, alone and
// right after the SIGTERM a session's end sends first, with the window in
// front or in the background: status 0 and the clean-exit marker. The
// player's settings changed in the run (the options screen's "ok"), and they
// are not the defaults: the next start takes the run for a clean one, keeps
// them and shows no alert that the defaults are back. Each case's next start
// is the following case's run.
TEST(StartupE2E, AHangUpEndsTheRunAsAQuitDoesAndTheNextStartKeepsTheSettings) {
  REQUIRE_DISPLAY();
  const struct {
    TQuitHow how;
    bool background;
    const char* name;
  } cases[] = {
      {TQuitHow::HangUp, false, "SIGHUP"},
      {TQuitHow::TerminateAndHangUp, true, "SIGTERM and SIGHUP at once, the window in the background"},
  };
  const std::string kept = "SOUND VOLUME=77", restored = "Default ini file restored!";
  std::vector<std::unique_ptr<TGameRun>> runs;
  runs.push_back(std::make_unique<TGameRun>("hangup"));
  // A returning player whose settings are not the defaults (those have
  // SOUND VOLUME=50): a restore would show in the file. Without FULL SCREEN
  // the game would start full screen.
  runs.back()->AddPlayer("Ace", false);
  std::ofstream(runs.back()->UserDir + "Tarnwick.ini", std::ios::binary)
      << "FULL SCREEN=0\r\n" + kept + "\r\nFADE=0\r\nPROFILE NAME=Ace\r\n";
  runs.back()->Start();
  int mark = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameRun& run = *runs.back();
    ChangeASetting(run, mark);
    if (HasFatalFailure()) return;
    if (c.background) {
      const int before = run.ReportLines() - 1;
      // The focus goes to the root window: the game window loses it.
      ASSERT_EQ(testsupport::RunWithDisplay("xdotool windowfocus $(xwininfo -root | awk '/Window id/ {print $4}')"), 0);
      ASSERT_GE(run.WaitReport({"suspended", "1"}, before), 0) << run.Log();
    }
    const long asked = NowMs();
    ASSERT_TRUE(AskToQuit(run, c.how));
    ASSERT_TRUE(run.WaitExit()) << "the game did not end\n" << run.Log();
    std::printf("%s: signal to process end %ld ms, status %d\n", c.name, NowMs() - asked, run.ExitStatus);
    EXPECT_EQ(run.ExitStatus, 0) << run.Log();
    EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
    EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
    ExpectCleanEnd(run);

    runs.push_back(std::make_unique<TGameRun>("hangup-next"));
    TGameRun& next = *runs.back();
    next.Home = run.Home;
    next.UserDir = run.UserDir;
    mark = next.ReportLines() - 1;
    next.Start();
    // The alert, when it comes, comes before the game window, and the game
    // goes no further until it is dismissed; it is said on standard error
    // first.
    const auto restoredShown = [&] { return next.Log().find(restored) != std::string::npos; };
    const auto titleOrAlert = [&] { return next.FindReport({"screen", "title"}, mark) >= 0 || restoredShown(); };
    ASSERT_TRUE(next.WaitUntil("the title, or the alert that the defaults are back", titleOrAlert, 100)) << next.Log();
    if (restoredShown()) next.DismissAlerts();
    ASSERT_FALSE(restoredShown()) << "the next start took the run for a crash\n" << next.Log();
    EXPECT_TRUE(next.AlertWindows().empty());
    EXPECT_NE(next.UserFile("Tarnwick.ini").find(kept), std::string::npos) << next.UserFile("Tarnwick.ini");
  }
  TGameRun& last = *runs.back();
  ASSERT_TRUE(last.CloseWindow());
  ASSERT_TRUE(last.WaitExit()) << last.Log();
  EXPECT_EQ(last.ExitStatus, 0) << last.Log();
  ExpectCleanEnd(last);
}

// One copy of the game per per-user folder. The first copy's settings have
// changed (its change marker is there, its clean-exit marker not, as after
// a crash): a second start on the same folder must neither take that for a
// crash and reset the settings, nor leave a clean-exit marker behind. It
// ends at once with a short alert and its own status, every file as it was,
// whatever stands in the folder under the name of the lock file (deleted by
// a clean-up tool, or replaced by something no game could open or lock),
// and with the folder made read-only. The first copy's locks are free once
// that copy has ended.
TEST(StartupE2E, ASecondCopyOnTheSameUserFolderEndsAtOnceAndChangesNoFile) {
  REQUIRE_DISPLAY();
  TGameRun first("startup-first");
  first.SetDefault("FADE", "0");
  first.SetDefault("SOUND VOLUME", "100");
  first.AddPlayer("Ace", true);
  std::filesystem::create_directories(first.UserDir);
  const std::string lockName = first.UserDir + "Tarnwick.lock";
  std::ofstream(lockName).close();
  first.Start();
  ChangeASetting(first);
  if (HasFatalFailure()) return;
  EXPECT_EQ(plat::TFolderLock(first.UserDir).State(), plat::TLockState::Busy) << "the running game holds no lock";
  EXPECT_EQ(plat::TFileLock(lockName).State(), plat::TLockState::Busy) << "the running game holds no lock file";
  const auto folderMode = std::filesystem::status(first.UserDir).permissions();

  const struct {
    const char* name;
    void (*plant)(const std::string& lockName, const std::string& home);
  } cases[] = {
      {"the lock file deleted", [](const std::string&, const std::string&) {}},
      {"a symbolic link", [](const std::string& at, const std::string& home) {
         std::filesystem::create_symlink(home + "/elsewhere", at);
       }},
      {"a folder", [](const std::string& at, const std::string&) { std::filesystem::create_directory(at); }},
      {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      // An ordinary user's game cannot open such a file; only root may give
      // it away to another user.
      {"a file of mode 000 (another user's, when the test runs as root)",
       [](const std::string& at, const std::string&) {
         const int fd = open(at.c_str(), O_CREAT | O_WRONLY, 0);
         ASSERT_GE(fd, 0);
         close(fd);
         if (geteuid() == 0) {
           ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
         }
       }},
      {"nothing, in a read-only folder", [](const std::string& at, const std::string&) {
         ASSERT_EQ(chmod(at.substr(0, at.rfind('/')).c_str(), 0555), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(lockName);
    c.plant(lockName, first.Home);
    // The first copy is held still, so that whatever changes comes from the second.
    ASSERT_EQ(kill(first.Pid, SIGSTOP), 0);
    ASSERT_TRUE(first.WaitStopped());
    const auto before = FolderContents(first.UserDir);
    ASSERT_NE(before.at("Tarnwick.ini").find("SOUND VOLUME=100"), std::string::npos) << before.at("Tarnwick.ini");
    std::printf("%s:\n", c.name);
    ExpectASecondStartChangesNoFile(first.Home, first.UserDir, before);
    std::filesystem::permissions(first.UserDir, folderMode);
    first.Continue();
  }

  // The first copy goes on and ends cleanly, its lock then free.
  ASSERT_TRUE(first.CloseWindow());
  ASSERT_TRUE(first.WaitExit()) << first.Log();
  EXPECT_EQ(first.ExitStatus, 0) << first.Log();
  EXPECT_TRUE(first.UserFileExists("goodexit.dat"));
  EXPECT_NE(first.UserFile("Tarnwick.ini").find("SOUND VOLUME=100"), std::string::npos);
  EXPECT_TRUE(plat::TFolderLock(first.UserDir).Held()) << "the lock outlived the game";
  ExpectCleanEnd(first);
}

// A copy of the game on another machine, sharing the home over a network
// file system: the file server holds its lock on "Tarnwick.lock" for every
// machine, while the folder's own lock is only ever held on the machine
// that took it, so here that one is free. Its settings have changed, and it
// has not ended (no clean-exit marker): a start here must leave them be.
TEST(StartupE2E, ASecondCopyEndsWhileACopyOnAnotherMachineHoldsTheLockFile) {
  REQUIRE_DISPLAY();
  TGameRun other("startup-elsewhere");
  other.AddPlayer("Ace", true);
  std::ofstream(other.UserDir + "Tarnwick.ini", std::ios::binary) << "SOUND VOLUME=77\r\nPROFILE NAME=Ace\r\n";
  std::ofstream(other.UserDir + "inichanged.dat").close();
  const int held = open((other.UserDir + "Tarnwick.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(plat::TFolderLock(other.UserDir).Held()) << "the folder's lock is not free";
  ExpectASecondStartChangesNoFile(other.Home, other.UserDir, FolderContents(other.UserDir));
  close(held);
}

// A per-user folder its owner may write and search but not list (mode
// 0300): the folder's own lock cannot be taken there, the lock file's can,
// and it keeps a second copy off the running one's changed settings. With a
// dangling link or a FIFO planted under the lock file's name (the running
// copy's file deleted), nothing there can be locked: a start beside the
// running copy must neither play nor take its settings for a crash's. It
// ends at once with an alert that names the lock file and status 1, every
// file as it was; so does a start once the first copy has ended, with the
// planted name still there.
TEST(StartupE2E, ASecondCopyOnAUserFolderItsOwnerCannotListEndsAtOnce) {
  REQUIRE_DISPLAY();
  if (geteuid() == 0) GTEST_SKIP() << "folder modes do not bind root";
  TGameRun first("startup-unlisted");
  first.SetDefault("FADE", "0");
  first.SetDefault("SOUND VOLUME", "77");
  first.AddPlayer("Ace", true);
  const TFolderModeRestorer restore{first.UserDir};
  ASSERT_EQ(chmod(first.UserDir.c_str(), 0300), 0);
  first.Start();
  ChangeASetting(first);
  if (HasFatalFailure()) return;
  const std::string lockName = first.UserDir + "Tarnwick.lock";
  EXPECT_EQ(plat::TFileLock(lockName).State(), plat::TLockState::Busy) << "the running game holds no lock file";

  const struct {
    const char* name;
    void (*plant)(const std::string& lockName, const std::string& home);
    std::string shown;
    int status;
  } cases[] = {
      {"the running copy's lock file", nullptr, kAlreadyRunningText, kAlreadyRunningStatus},
      {"a dangling link",
       [](const std::string& at, const std::string& home) { std::filesystem::create_symlink(home + "/elsewhere", at); },
       lockName, kCannotLockStatus},
      {"a FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, lockName,
       kCannotLockStatus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first copy is held still, so that whatever changes comes from the second.
    ASSERT_EQ(kill(first.Pid, SIGSTOP), 0);
    ASSERT_TRUE(first.WaitStopped());
    if (c.plant) {
      std::filesystem::remove(lockName);
      c.plant(lockName, first.Home);
    }
    const auto before = FolderContents(first.UserDir);
    ASSERT_NE(before.at("Tarnwick.ini").find("SOUND VOLUME=77"), std::string::npos) << before.at("Tarnwick.ini");
    std::printf("%s:\n", c.name);
    ExpectASecondStartChangesNoFile(first.Home, first.UserDir, before, c.shown, c.status);
    EXPECT_FALSE(std::filesystem::exists(first.Home + "/elsewhere")) << "a file was made through the link";
    first.Continue();
  }

  ASSERT_TRUE(first.CloseWindow());
  ASSERT_TRUE(first.WaitExit()) << first.Log();
  EXPECT_EQ(first.ExitStatus, 0) << first.Log();
  EXPECT_TRUE(first.UserFileExists("goodexit.dat"));
  EXPECT_NE(first.UserFile("Tarnwick.ini").find("SOUND VOLUME=77"), std::string::npos);
  ExpectCleanEnd(first);
  std::printf("the FIFO still there, no other copy running:\n");
  ExpectASecondStartChangesNoFile(first.Home, first.UserDir, FolderContents(first.UserDir), lockName,
                                  kCannotLockStatus);
}

// A start with nowhere to show its window (DISPLAY naming a display with no
// server, empty or unset, and no Wayland display named: a shell without X,
// ssh without forwarding, a start before the session's X server is up) ends
// at once with status 1 and says why on standard error and in "log.txt". A
// known player's files stay as they were, and the start holds no lock once
// it has ended: the next start on the display plays.
TEST(StartupE2E, AStartWithNoWindowSystemEndsAtOnceAndChangesNoSettings) {
  REQUIRE_DISPLAY();
  TGameRun player("startup-nowin-player");
  player.SetDefault("FADE", "0");
  player.SetDefault("SOUND VOLUME", "77");
  player.AddPlayer("Ace", true);
  player.Start();
  ASSERT_GE(player.WaitReport({"screen", "title"}), 0) << player.Log();
  CloseAndCheckCleanExit(player);
  if (HasFatalFailure()) return;
  auto before = FolderContents(player.UserDir);
  ASSERT_NE(before.at("Tarnwick.ini").find("SOUND VOLUME=77"), std::string::npos) << before.at("Tarnwick.ini");

  const std::string noServer = testsupport::DisplayWithNoServer();
  ASSERT_FALSE(noServer.empty()) << "every display number probed has a server";
  const struct {
    const char* name;
    const char* display;  // null: unset
    std::string says;
  } cases[] = {
      {"DISPLAY naming a display with no server", noServer.c_str(), "\"" + noServer + "\""},
      {"DISPLAY empty", "", "DISPLAY is empty"},
      {"DISPLAY unset", nullptr, "DISPLAY is not set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameRun run("startup-nowin");
    run.Home = player.Home;
    run.UserDir = player.UserDir;
    // The test's own display and driver are not the game's here.
    run.Unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    if (c.display) run.Env.emplace_back("DISPLAY", c.display);
    else run.Unset.push_back("DISPLAY");
    const int mark = run.ReportLines();
    run.Start();
    // A game that went on would draw its frames where nobody sees them.
    ASSERT_LT(run.WaitReport({"display"}, mark), 0) << "the game plays unseen\n" << run.Log();
    ASSERT_TRUE(run.WaitExit()) << run.Log();
    std::printf("%s: status %d after %ld ms, standard error:\n%s", c.name, run.ExitStatus, NowMs() - run.StartMs,
                run.Log().c_str());
    EXPECT_EQ(run.ExitStatus, 1) << run.Log();
    EXPECT_NE(run.Log().find("No window system"), std::string::npos) << run.Log();
    EXPECT_NE(run.Log().find(c.says), std::string::npos) << run.Log();
    ExpectNoSanitizerReport(run);

    // "log.txt" gains the reason; nothing else in the folder changes.
    auto after = FolderContents(player.UserDir);
    const std::string logBefore = before.contains("log.txt") ? before.at("log.txt") : "";
    const std::string logAfter = after.contains("log.txt") ? after.at("log.txt") : "";
    ASSERT_TRUE(logAfter.starts_with(logBefore)) << logAfter;
    const std::string added = logAfter.substr(logBefore.size());
    EXPECT_NE(added.find("No window system"), std::string::npos) << added;
    EXPECT_NE(added.find(c.says), std::string::npos) << added;
    auto unchanged = [](std::map<std::string, std::string> contents) {
      contents.erase("log.txt");
      return contents;
    };
    EXPECT_EQ(Changes(unchanged(before), unchanged(after)), "");
    EXPECT_TRUE(plat::TFolderLock(player.UserDir).Held()) << "the folder's lock outlived the start";
    before = std::move(after);
  }

  // Both locks are free: the next start on the display plays, with the
  // player's settings.
  TGameRun next("startup-nowin-next");
  next.Home = player.Home;
  next.UserDir = player.UserDir;
  const int mark = next.ReportLines();
  next.Start();
  ASSERT_GE(next.WaitReport({"screen", "title"}, mark), 0) << next.Log();
  std::printf("the next start on the display reached the title\n");
  ASSERT_TRUE(next.CloseWindow());
  ASSERT_TRUE(next.WaitExit()) << next.Log();
  EXPECT_EQ(next.ExitStatus, 0) << next.Log();
  EXPECT_NE(next.UserFile("Tarnwick.ini").find("SOUND VOLUME=77"), std::string::npos);
  ExpectCleanEnd(next);
}

// The process the game shows an alert from, started where no window system
// is to be had (DISPLAY naming a display with no server, no Wayland display
// reachable): SDL would give its box a driver that shows nothing, where
// nobody could see or dismiss it and it would wait for ever. It ends at
// once as an alert that could not be shown, saying why in one line.
TEST(StartupE2E, TheAlertProcessWithNoWindowSystemEndsAtOnce) {
  const std::string noServer = testsupport::DisplayWithNoServer();
  ASSERT_FALSE(noServer.empty()) << "every display number probed has a server";
  TGameRun run("alert-nowin");
  // libwayland looks for $XDG_RUNTIME_DIR/wayland-0 when WAYLAND_DISPLAY is
  // unset: an empty folder of the run's own has none.
  const std::string runtime = testsupport::MakeTempDir("alert-nowin-runtime");
  ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
  run.Env = {{"DISPLAY", noServer}, {"XDG_RUNTIME_DIR", runtime}};
  run.Unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
  run.Args = {"--tarnwick-show-alert", "Title", "Text"};
  run.Start();
  // It ends within a fraction of a second; a busy machine is given minutes.
  constexpr long kGenerousMs = 5 * 60 * 1000;
  while (run.Running() && NowMs() - run.StartMs < kGenerousMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(run.Running()) << "the alert process still runs, unseen\n" << run.Log();
  std::printf("status %d after %ld ms, standard error:\n%s", run.ExitStatus, NowMs() - run.StartMs,
              run.Log().c_str());
  // The status of an alert that could not be shown, which the game takes as
  // closed.
  EXPECT_EQ(run.ExitStatus, 3) << run.Log();
  const std::vector<std::string> lines = Lines(ReadFile(run.LogPath));
  ASSERT_EQ(lines.size(), 1u) << run.Log();
  EXPECT_EQ(lines[0].rfind("Title: the alert could not be shown: no window system to show it on: tried x11", 0), 0u)
      << lines[0];
  EXPECT_NE(lines[0].find("\"" + noServer + "\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(runtime + "/wayland-0"), std::string::npos) << lines[0];
}

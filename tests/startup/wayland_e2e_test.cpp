// The real game as a native client of a Wayland compositor (weston, drawn
// into a window of the test's X server, which is where the test's input goes
// in and its screenshots come from). Full screen is switched on the window
// the game has, both ways, from the options screen and with Alt+Enter; after
// each switch the game goes on drawing, letterboxed into the compositor's
// whole output in full screen, and the pointer goes where the player takes
// it. The game as an X client of the same compositor, through XWayland,
// takes the pointer as over its window only once it really is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/gameinits.h"
#include "common/appname.h"
#include "platform/gfx/pixmap.h"
#include "platform/window/alert_box.h"
#include "platform/window/display.h"
#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

namespace fs = std::filesystem;

// The compositor's output: not the canvas's shape, so that full screen has
// bars (20 pixels each side), and short of the test's 1024 x 768 X screen,
// so that the pointer can leave it.
constexpr int kOutputW = 1000, kOutputH = 720;
// Where the pointer rests, outside the compositor's window.
constexpr int kParkX = 1012, kParkY = 750;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Lock files that keep XWayland off the display numbers whose socket file
// was left behind by an X server that is gone, for as long as it lives.
// weston gives XWayland the first number with no live lock and no listener
// on its abstract socket, and then gives up when a file stands at the
// number's socket path: one left by a server that was killed, which another
// user cannot remove from /tmp/.X11-unix. Each lock names this process, so
// weston takes the number as in use and tries the next; X servers starting
// meanwhile do the same.
class TStaleDisplayLocks {
 public:
  TStaleDisplayLocks() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/tmp/.X11-unix", error)) {
      const std::string name = entry.path().filename().string();
      if (name.size() < 2 || name[0] != 'X' || name.find_first_not_of("0123456789", 1) != std::string::npos) continue;
      const std::string lock = "/tmp/.X" + name.substr(1) + "-lock";
      // Made only where no lock stands: a number with one is a live
      // server's, or weston clears it as stale and goes on.
      const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
      if (fd < 0) continue;
      char pid[12];
      std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
      const bool written = write(fd, pid, 11) == 11;
      close(fd);
      if (written) {
        planted_.push_back(lock);
      } else {
        unlink(lock.c_str());
      }
    }
  }
  ~TStaleDisplayLocks() {
    for (const std::string& lock : planted_) unlink(lock.c_str());
  }
  TStaleDisplayLocks(const TStaleDisplayLocks&) = delete;
  TStaleDisplayLocks& operator=(const TStaleDisplayLocks&) = delete;

 private:
  std::vector<std::string> planted_;
};

// weston with its X11 back end in a window of the test's X server, its own
// runtime folder and socket, for as long as it lives.
class TWeston {
 public:
  // With `xwayland`, X clients are served too, by XWayland.
  TWeston(const std::string& dir, bool xwayland) : runtimeDir_(dir + "runtime"), log_(dir + "weston.log") {
    if (xwayland) staleDisplays_ = std::make_unique<TStaleDisplayLocks>();
    fs::create_directories(runtimeDir_);
    chmod(runtimeDir_.c_str(), 0700);
    const std::string ini = dir + "weston.ini";
    std::ofstream(ini) << "[core]\nidle-time=0\n[shell]\nlocking=false\n";
    std::fflush(nullptr);  // or the child would write out what the test has buffered
    pid_ = fork();
    if (pid_ == 0) {
      if (!freopen(log_.c_str(), "w", stdout) || !freopen(log_.c_str(), "a", stderr)) _exit(126);
      setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
      const std::string width = "--width=" + std::to_string(kOutputW), height = "--height=" + std::to_string(kOutputH);
      const std::string socket = "--socket=" + Socket(), config = "--config=" + ini;
      execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", width.c_str(), height.c_str(),
             socket.c_str(), "--idle-time=0", config.c_str(), xwayland ? "--xwayland" : static_cast<char*>(nullptr),
             static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TWeston() { End(); }
  // Ends the compositor as a session's end does (SIGTERM), and with it
  // XWayland, and waits until it has.
  void End() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  TWeston(const TWeston&) = delete;
  TWeston& operator=(const TWeston&) = delete;

  static std::string Socket() { return "wl-tarnwick"; }
  const std::string& RuntimeDir() const { return runtimeDir_; }
  std::string Log() const { return ReadFile(log_); }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  // Waits until clients can connect and its window stands on the X screen
  // (true); false when it ended first, or the test's time ran out.
  bool WaitReady() {
    while (Running() && TestTimeLeft()) {
      if (fs::exists(runtimeDir_ + "/" + Socket())) {
        std::istringstream ids(Capture("xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null"));
        if (ids >> windowId_) {
          std::istringstream fields(Capture(testsupport::BuildDir() + "/tarnwick_x11_probe geometry " + windowId_ +
                                            " 2>/dev/null"));
          int w = 0, h = 0;
          if (fields >> x_ >> y_ >> w >> h && w == kOutputW && h == kOutputH) return true;
        }
      }
      Pause(20);
    }
    return false;
  }
  // XWayland's display (":N"), once the compositor has said which it is;
  // "" when it ended first, or the test's time ran out.
  std::string WaitXWayland() {
    const std::string said = "xserver listening on display ";
    while (Running() && TestTimeLeft()) {
      const std::string log = Log();
      if (const size_t at = log.find(said); at != std::string::npos) {
        const size_t end = log.find_first_of(" \n", at + said.size());
        return log.substr(at + said.size(), end == std::string::npos ? std::string::npos : end - at - said.size());
      }
      Pause(20);
    }
    return "";
  }
  // The XWayland server the compositor runs now (its child of that name);
  // -1 when none runs.
  pid_t XWaylandPid() const {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      // "PID (NAME) STATE PPID ..."
      const std::string stat = ReadFile("/proc/" + name + "/stat");
      const size_t open = stat.find('('), close = stat.rfind(')');
      if (open == std::string::npos || close == std::string::npos || close < open) continue;
      std::istringstream after(stat.substr(close + 1));
      std::string state;
      pid_t parent = -1;
      if (stat.substr(open + 1, close - open - 1) == "Xwayland" && after >> state >> parent && parent == pid_ &&
          state != "Z")
        return static_cast<pid_t>(std::stol(name));
    }
    return -1;
  }
  // The output's top-left corner on the X screen.
  int X() const { return x_; }
  int Y() const { return y_; }
  const std::string& WindowId() const { return windowId_; }

 private:
  std::unique_ptr<TStaleDisplayLocks> staleDisplays_;
  std::string runtimeDir_, log_, windowId_;
  int x_ = 0, y_ = 0;
  pid_t pid_ = -1;
};

bool Dark(uint32_t c) { return ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) < 3 * 96; }

// Where the alert's box is in the output, found by its OK button's frame:
// its top-left corner, or (-1, -1) when the output shows no such box.
std::pair<int, int> FindAlertBox(const TPixmap& output, const plat::detail::TAlertBoxPicture& box) {
  const uint32_t edge = box.Pixels[static_cast<size_t>(box.Button.Y) * static_cast<size_t>(box.W) +
                                   static_cast<size_t>(box.Button.X)];
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 24) return false;
    return true;
  };
  for (int y = box.Button.Y; y + box.H - box.Button.Y <= output.Height(); ++y)
    for (int x = box.Button.X; x + box.W - box.Button.X <= output.Width(); ++x) {
      bool frame = true;
      for (int i = 0; i < box.Button.W && frame; i += 4) frame = near(output.ReadPixel(x + i, y), edge);
      if (!frame) continue;
      const int left = x - box.Button.X, top = y - box.Button.Y;
      // The whole box as drawn: its text (each pixel inked in either
      // picture) and the rest, within the compositor's smoothing.
      long inked = 0, inkOff = 0, off = 0;
      for (int j = 0; j < box.H; ++j)
        for (int i = 0; i < box.W; ++i) {
          const uint32_t want = box.Pixels[static_cast<size_t>(j) * static_cast<size_t>(box.W) + static_cast<size_t>(i)];
          const uint32_t got = output.ReadPixel(left + i, top + j);
          const bool same = near(got, want);
          off += same ? 0 : 1;
          if (Dark(want) || Dark(got)) {
            ++inked;
            inkOff += same ? 0 : 1;
          }
        }
      if (inked > 0 && inkOff * 20 < inked && off * 50 < static_cast<long>(box.Pixels.size())) return {left, top};
    }
  return {-1, -1};
}

// The game, its compositor and the input and screenshots that go through it.
class WaylandE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // The compositor's package is in the project's list: a machine that runs
    // the suite has it, and a compositor that does not start is a failure.
    ASSERT_FALSE(testsupport::EnsureDisplay().empty()) << "no X server";
    weston_ = std::make_unique<TWeston>(run_.Dir, xwayland_);
    ASSERT_TRUE(weston_->WaitReady()) << "weston did not start\n" << weston_->Log();
    // Keys go to the compositor's window wherever the pointer is.
    testsupport::RunWithDisplay("xdotool windowfocus --sync " + weston_->WindowId() + " mousemove " +
                                std::to_string(kParkX) + " " + std::to_string(kParkY));
    run_.SetDefault("FADE", "0");
    run_.AddPlayer("Wren", true);
    run_.Env = {{"XDG_RUNTIME_DIR", weston_->RuntimeDir()},
                {"WAYLAND_DISPLAY", TWeston::Socket()},
                {"SDL_VIDEODRIVER", "wayland"}};
    run_.Unset = {"DISPLAY"};
  }

  std::string Logs() const { return run_.Log() + "\n---- weston ----\n" + weston_->Log(); }

  // Reads the output until done() holds (true) or the game has ended (see
  // TGameRun::WaitUntil; `what` names what is awaited).
  bool PollOutput(const std::string& what, const std::function<bool()>& done) {
    return run_.WaitUntil(what, done, 50);
  }

  // Alt+Enter, held until the game shows its frames in the other mode (a
  // tick sees the two keys down together): the report's line for that, or
  // -1 (a failure) when the game ended first.
  int AltEnter(bool full, int after) {
    testsupport::RunWithDisplay("xdotool keydown alt+Return");
    const int at = full ? WaitDisplay(true, kOutputW, kOutputH, after) : WaitDisplay(false, 800, 600, after);
    testsupport::RunWithDisplay("xdotool keyup alt+Return");
    return at;
  }

  // The compositor's whole output; kept as a PNG under the name in the run's
  // folder. The X pointer parked outside leaves the compositor's pointer in
  // one of the output's corners (the far one, or the near one where the
  // compositor took the X pointer's start as a move there), which full
  // screen letterboxes as a bar: there the system's pointer shows (the game
  // draws no arrow over the bars), and the compositor draws it into the
  // output. Those corners are left out.
  std::unique_ptr<TPixmap> GrabOutput(const std::string& name) {
    auto output = GrabScreen(run_.Dir + "output.ppm", weston_->X(), weston_->Y(), kOutputW, kOutputH,
                             run_.Dir + name + ".png");
    if (output) {
      BlankRect(*output, kOutputW - kCornerPointer, kOutputH - kCornerPointer, kCornerPointer, kCornerPointer);
      BlankRect(*output, 0, 0, kCornerPointer, kCornerPointer);
    }
    return output;
  }
  static constexpr int kCornerPointer = 24;

  // xdotool's move of the X pointer to a point of the output.
  std::string Place(int x, int y) const {
    return " mousemove " + std::to_string(weston_->X() + x) + " " + std::to_string(weston_->Y() + y);
  }
  // Moves that leave the compositor's pointer at the output's near corner
  // wherever it stood (see ClickOutput).
  std::string Sweep() const {
    const std::string sweep = Place(kOutputW - 1, kOutputH - 1) + Place(0, 0);
    return sweep + sweep;
  }
  // What the report's last line about the pointer says ("left", "entered"),
  // "" when there is none.
  std::string LastPointerLine() const {
    std::string last;
    for (const auto& line : run_.Report())
      if (line.size() > 1 && line[0] == "pointer") last = line[1];
    return last;
  }

  // A click at a point of the output. The compositor moves its pointer only
  // by the X pointer's moves inside its window, from wherever it stood (it
  // does not take the place where the X pointer enters), and holds it inside
  // its output: so the pointer enters at the output's far corner and sweeps
  // to the near one, then to the far one and back (which leaves it at the
  // near corner wherever it stood), then moves beside the point and onto it;
  // then the X pointer is sent outside again. From a press until it has read
  // the release the compositor holds the X pointer in its window, so that
  // move may stop at the window's far corner, taking the compositor's
  // pointer to the output's far corner, or go out and leave the compositor's
  // pointer on the point. Waits until a tick of the game has seen the button
  // go down and up; false when the game ended first.
  bool ClickOutput(int x, int y) {
    int mark = run_.ReportLines() - 1;
    testsupport::RunWithDisplay("xdotool" + Sweep() + Place(x + 3, y + 3) + Place(x, y) + " mousedown 1");
    mark = run_.WaitReport({"mouse", "1", "down"}, mark);
    testsupport::RunWithDisplay("xdotool mouseup 1");
    if (mark < 0 || run_.WaitReport({"mouse", "1", "up"}, mark) < 0) return false;
    testsupport::RunWithDisplay("xdotool mousemove " + std::to_string(kParkX) + " " + std::to_string(kParkY));
    return true;
  }

  // The report line that the game shows its frames in a window of that mode
  // and size, through the Wayland driver, past `after`; -1 (a failure, with
  // the logs) when the game ended first.
  int WaitDisplay(bool full, int w, int h, int after) {
    const std::vector<std::string> line{"display", "wayland", full ? "full" : "windowed", std::to_string(w),
                                        std::to_string(h)};
    const int at = run_.WaitReport(line, after);
    EXPECT_GE(at, 0) << (full ? "full screen" : "windowed") << " never drawn; exit status " << run_.ExitStatus
                     << "\n" << Logs();
    return at;
  }

  // Starts the game again and waits for its title's buttons and for
  // displayed(), which tells what the window is; false when the game ended
  // first. The lines of this start come past `mark`.
  bool StartTitle(int& mark, const std::function<bool()>& displayed) {
    run_.ExitStatus = -1;
    mark = run_.ReportLines() - 1;
    run_.Start();
    // The title's buttons are reported as its menu opens.
    return EnterScreen(run_, "title", mark) >= 0 && run_.WaitReport({"button", "title", "OPTIONS"}, mark) >= 0 &&
           displayed();
  }
  void EndGame() {
    ASSERT_EQ(kill(run_.Pid, SIGTERM), 0);
    ASSERT_TRUE(run_.WaitExit()) << Logs();
    EXPECT_EQ(run_.ExitStatus, 0) << Logs();
  }

  // In a game started (past `mark`) with the pointer resting at canvas
  // pixel (lx, ly), within `slack` pixels (a scaled canvas rounds): the
  // arrow is there from the first frame that draws it, and one click with
  // no move before it is taken there and opens `screen`.
  void ExpectClickAtRest(int mark, int lx, int ly, int slack, const std::string& screen) {
    const auto at = [&](const std::vector<std::string>& line, size_t field) {
      return line.size() > field + 1 && std::abs(std::atoi(line[field].c_str()) - lx) <= slack &&
             std::abs(std::atoi(line[field + 1].c_str()) - ly) <= slack;
    };
    const int entered = run_.WaitReport({"pointer", "entered"}, mark);
    ASSERT_GE(entered, 0) << Logs();
    const std::vector<std::string> enteredLine = run_.Report()[entered];
    EXPECT_TRUE(at(enteredLine, 2)) << "arrow first drawn at " << Join(enteredLine) << ", not " << lx << "," << ly;

    testsupport::RunWithDisplay("xdotool mousedown 1");
    const int down = run_.WaitReport({"mouse", "1", "down"}, mark);
    testsupport::RunWithDisplay("xdotool mouseup 1");
    ASSERT_GE(down, 0) << Logs();
    ASSERT_GE(run_.WaitReport({"mouse", "1", "up"}, down), 0) << Logs();
    const std::vector<std::string> downLine = run_.Report()[down];
    const bool there = at(downLine, 3);
    EXPECT_TRUE(there) << "press taken at " << Join(downLine) << ", not " << lx << "," << ly;
    // The screen the click opened. A press taken elsewhere may open none:
    // then a while without one tells so (a wait only a failing run makes).
    if (there || !run_.NoReportFor({"screen"}, 5000, down)) {
      const int next = run_.WaitReport({"screen"}, down);
      ASSERT_GE(next, 0) << Logs();
      EXPECT_EQ(run_.Report()[next][1], screen) << Logs();
    } else {
      ADD_FAILURE() << "the click opened nothing";
    }
  }
  // The compositor ended under the game on its title: the game ends within
  // the test's time, with status 1 and the reason in its log, and with no
  // message of Xlib's own; its per-user folder is free again, so that a new
  // start with the same home plays (on the test's X server: the compositor
  // is gone).
  void ExpectEndWhenTheCompositorEnds() {
    run_.Start();
    ASSERT_GE(EnterScreen(run_, "title", -1), 0) << Logs();
    const int shown = run_.WaitReport({"display", xwayland_ ? "x11" : "wayland"});
    ASSERT_GE(shown, 0) << Logs();
    weston_->End();
    ASSERT_TRUE(run_.WaitExit()) << "the game did not end\n" << Logs();
    EXPECT_EQ(run_.ExitStatus, 1) << Logs();
    EXPECT_NE(run_.UserFile("log.txt").find("The connection to the window system was lost"), std::string::npos)
        << "log.txt:\n" << run_.UserFile("log.txt") << "\n" << Logs();
    EXPECT_EQ(run_.Log().find("X Error of failed request"), std::string::npos) << Logs();
    ExpectCleanEnd(run_);

    run_.Env.clear();
    run_.Unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    int mark = -1;
    ASSERT_TRUE(StartTitle(mark, [] { return true; })) << "the next start did not play\n" << run_.Log();
    EXPECT_GE(run_.WaitReport({"display", "x11"}, mark), 0) << run_.Log();
    EndGame();
  }

  // Starts `second` on the running copy's per-user folder and window system,
  // with no message-box helper program: under SDL's Wayland driver the
  // alert's own box shows.
  void StartSecondCopy(TGameRun& second) {
    second.Home = run_.Home;
    second.UserDir = run_.UserDir;
    second.Env = run_.Env;
    second.Env.emplace_back("PATH", testsupport::MakeTempDir("empty-path"));
    second.Unset = run_.Unset;
    second.Start();
  }

  // How the test takes the window system away under the game: the
  // compositor ends (a session ending, which takes XWayland with it), or
  // XWayland alone is killed (it crashed; the compositor runs on, and starts
  // it anew for the next X client).
  enum class TGoes { Compositor, XWaylandAlone };
  // False when there was no XWayland to kill.
  bool TakeWindowSystemAway(TGoes how) {
    if (how == TGoes::Compositor) {
      weston_->End();
      return true;
    }
    const pid_t xwayland = weston_->XWaylandPid();
    return xwayland > 0 && kill(xwayland, SIGKILL) == 0;
  }

  // Runs the game on XWayland from here on (XWaylandE2E).
  void UseXWayland() {
    const std::string x = weston_->WaitXWayland();
    ASSERT_FALSE(x.empty()) << weston_->Log();
    run_.Env = {{"XDG_RUNTIME_DIR", weston_->RuntimeDir()}, {"DISPLAY", x}};
    run_.Unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  }

  // Waits until the run's alert shows: on XWayland, a window of the game's
  // beside the `others` it has; under SDL's Wayland driver, the alert's own
  // box with the text in the compositor's output. False when the run ended
  // first.
  bool WaitAlert(TGameRun& run, const std::string& text, int others) {
    if (xwayland_) {
      // SDL's box (or the alert's own) in a frame of the compositor's:
      // XWayland's display has no other.
      const std::string x = weston_->WaitXWayland();
      const auto shown = [&] {
        std::istringstream lines(
            Capture("DISPLAY=" + x + " " + testsupport::BuildDir() + "/tarnwick_x11_probe list 2>/dev/null"));
        int windows = 0;
        for (std::string line; std::getline(lines, line);) ++windows;
        return windows > others;
      };
      while (!shown() && run.Running() && TestTimeLeft()) Pause(50);
      return shown();
    }
    const auto box = plat::detail::DrawAlertBox(kAppName, text);
    std::pair<int, int> at{-1, -1};
    while (at.first < 0 && run.Running() && TestTimeLeft()) {
      if (auto output = GrabOutput("alert")) at = FindAlertBox(*output, box);
      if (at.first < 0) Pause(50);
    }
    return at.first >= 0;
  }

  // A second start on the running game's folder shows "Tarnwick is already
  // running.", and the window system goes under both. The first copy ends
  // as on any such end (status 1, the reason in its "log.txt"); the second,
  // which does not hold the folder, writes nothing there, and ends the same
  // way; so does the process showing its alert, with the game that asked
  // for it: nothing of either copy runs on.
  void ExpectASecondStartAndItsAlertToEnd(TGoes how) {
    if (xwayland_) UseXWayland();
    if (HasFatalFailure()) return;
    run_.Start();
    ASSERT_GE(EnterScreen(run_, "title", -1), 0) << Logs();
    ASSERT_GE(run_.WaitReport({"display", xwayland_ ? "x11" : "wayland"}), 0) << Logs();
    // The first copy is held still, so that whatever changes in the folder
    // comes from the second; it meets the window system's end once let go.
    ASSERT_EQ(kill(run_.Pid, SIGSTOP), 0);
    ASSERT_TRUE(run_.WaitStopped()) << Logs();
    const auto before = FolderContents(run_.UserDir);

    TGameRun second(xwayland_ ? "xwayland-second" : "wayland-second");
    StartSecondCopy(second);
    ASSERT_TRUE(WaitAlert(second, kAlreadyRunningText, 1))
        << "no alert shown; exit status " << second.ExitStatus << "\n" << second.Log();
    ASSERT_TRUE(second.Running()) << second.Log();

    ASSERT_TRUE(TakeWindowSystemAway(how)) << "no XWayland to kill\n" << weston_->Log();
    ASSERT_TRUE(second.WaitExit()) << "the second start did not end\n" << second.Log();
    // Its alert process, and the child SDL shows its box from, end with it.
    const long waited = ExpectNoProcessLeft(second, "the second start");
    std::printf("the second start's status %d; its processes gone %ld ms after it ended; standard error:\n%s\n",
                second.ExitStatus, waited, second.Log().c_str());
    EXPECT_EQ(second.ExitStatus, 1) << second.Log();
    // It says why it ended; its alert, which may end with it before it can
    // say anything, never tries to show itself again, and Xlib's own
    // messages do not show.
    EXPECT_NE(second.Log().find("The connection to the window system was lost\n"), std::string::npos)
        << second.Log();
    EXPECT_EQ(second.Log().find("could not be shown"), std::string::npos) << second.Log();
    EXPECT_EQ(second.Log().find("X Error of failed request"), std::string::npos) << second.Log();
    EXPECT_EQ(Changes(before, FolderContents(run_.UserDir)), "");

    // The first copy ends as on any end of its window system.
    run_.Continue();
    ASSERT_TRUE(run_.WaitExit()) << "the game did not end\n" << Logs();
    EXPECT_EQ(run_.ExitStatus, 1) << Logs();
    ExpectLostConnectionLoggedOnce(run_);
    ExpectCleanEnd(run_);
    ExpectNoProcessLeft(run_, "the first copy");
  }

  // What ends a start under start-up's alert: the window system going, or
  // a quit request (a logout's SIGTERM).
  enum class TUnderAlert { Compositor, XWaylandAlone, Quit };

  // A start after a run that did not end cleanly shows "Default ini file
  // restored!" before it opens its window, and `how` comes under the alert.
  // With the window system gone, the start ends as on any lost connection
  // (status 1, the reason once in its "log.txt") and goes no further: it
  // does not try to open its window (which would fail, into "ErrorLog.txt").
  // A quit request ends it cleanly. Either way nothing of it runs on.
  void ExpectStartUpsAlertToEndWith(TUnderAlert how, const std::string& tag) {
    if (xwayland_) UseXWayland();
    if (HasFatalFailure()) return;
    const std::string restored = "Default ini file restored!";
    TGameRun run(tag);
    run.Env = run_.Env;
    run.Env.emplace_back("PATH", testsupport::MakeTempDir("empty-path"));
    run.Unset = run_.Unset;
    fs::create_directories(run.UserDir);
    std::ofstream(run.UserDir + "inichanged.dat").close();
    run.Start();
    ASSERT_TRUE(WaitAlert(run, restored, 0)) << "no alert shown; exit status " << run.ExitStatus << "\n"
                                             << run.Log() << "\n---- weston ----\n" << weston_->Log();
    ASSERT_TRUE(run.Running()) << run.Log();

    if (how == TUnderAlert::Quit) {
      ASSERT_EQ(kill(run.Pid, SIGTERM), 0);
    } else {
      ASSERT_TRUE(TakeWindowSystemAway(how == TUnderAlert::Compositor ? TGoes::Compositor : TGoes::XWaylandAlone))
          << "no XWayland to kill\n" << weston_->Log();
    }
    ASSERT_TRUE(run.WaitExit()) << "the start did not end\n" << run.Log();
    const long waited = ExpectNoProcessLeft(run, "the start");
    std::printf("status %d; its processes gone %ld ms after it ended; standard error:\n%s\n", run.ExitStatus, waited,
                run.Log().c_str());
    EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
    EXPECT_EQ(run.Log().find("Cannot create"), std::string::npos) << run.Log();
    EXPECT_LT(run.FindReport({"screen", "title"}), 0) << run.Log();
    if (how == TUnderAlert::Quit) {
      EXPECT_EQ(run.ExitStatus, 0) << run.Log();
      EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
    } else {
      EXPECT_EQ(run.ExitStatus, 1) << run.Log();
      ExpectLostConnectionLoggedOnce(run);
    }
    ExpectCleanEnd(run);
  }

  // The run's "log.txt" says once that the connection was lost.
  static void ExpectLostConnectionLoggedOnce(const TGameRun& run) {
    const std::string log = run.UserFile("log.txt");
    const std::string lost = "The connection to the window system was lost";
    const size_t first = log.find(lost);
    EXPECT_NE(first, std::string::npos) << "log.txt:\n" << log << "\n" << run.Log();
    EXPECT_EQ(log.find(lost, first + 1), std::string::npos) << "log.txt:\n" << log;
  }

  // Waits until no process of the run's copy of the game is left (the game,
  // the processes it started for its alerts and their children), within
  // the test's time; each one left is a failure, and is ended. The
  // milliseconds waited.
  static long ExpectNoProcessLeft(const TGameRun& run, const std::string& whose) {
    const std::string program = run.GameDir + "tarnwick";
    const long from = NowMs();
    while (!ProcessesOf(program).empty() && TestTimeLeft()) Pause(20);
    for (const pid_t left : ProcessesOf(program)) {
      ADD_FAILURE() << "process " << left << " of " << whose << " runs on\n" << run.Log();
      kill(left, SIGKILL);
    }
    return NowMs() - from;
  }

  static std::string Join(const std::vector<std::string>& line) {
    std::string out;
    for (const std::string& field : line) out += (out.empty() ? "" : " ") + field;
    return out;
  }

  TGameRun run_{"wayland"};
  std::unique_ptr<TWeston> weston_;
  bool xwayland_ = false;
};

// The game as an X client of the compositor, through XWayland.
class XWaylandE2E : public WaylandE2E {
 protected:
  XWaylandE2E() { xwayland_ = true; }
};

// The window pixel of a full-screen output that shows canvas pixel (lx, ly).
void CanvasInOutput(int lx, int ly, int& ox, int& oy) {
  const plat::TLetterbox lb = plat::ComputeLetterbox(kOutputW, kOutputH, 800, 600);
  ox = lb.ViewX + static_cast<int>((lx + 0.5) * lb.ViewW / 800);
  oy = lb.ViewY + static_cast<int>((ly + 0.5) * lb.ViewH / 600);
}

// The 800 x 600 window the game has windowed, found in the output by its
// picture: the place where the output best matches the canvas a full-screen
// output showed, and the mean difference per channel there.
struct TFound {
  int X = 0, Y = 0;
  double MeanDiff = std::numeric_limits<double>::max();
};

double MeanDiffAt(const TPixmap& output, const TPixmap& full, int x, int y, int step) {
  long sum = 0, count = 0;
  for (int ly = 4; ly < 596; ly += step)
    for (int lx = 4; lx < 796; lx += step) {
      int fx = 0, fy = 0;
      CanvasInOutput(lx, ly, fx, fy);
      const uint32_t a = output.ReadPixel(x + lx, y + ly), b = full.ReadPixel(fx, fy);
      for (int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
      count += 3;
    }
  return static_cast<double>(sum) / static_cast<double>(count);
}

TFound FindWindowed(const TPixmap& output, const TPixmap& full) {
  TFound best;
  for (int y = 0; y + 600 <= output.Height(); ++y)
    for (int x = 0; x + 800 <= output.Width(); ++x) {
      const double diff = MeanDiffAt(output, full, x, y, 37);
      if (diff < best.MeanDiff) best = {x, y, diff};
    }
  best.MeanDiff = MeanDiffAt(output, full, best.X, best.Y, 3);
  return best;
}

// True when most of the output around the windowed frame at (x, y) (a band
// above it left for a title bar) is lit: the compositor's desktop, not the
// bars of a full-screen frame.
bool DesktopAround(const TPixmap& output, int x, int y) {
  long lit = 0, count = 0;
  for (int j = 0; j < output.Height(); j += 4)
    for (int i = 0; i < output.Width(); i += 4) {
      if (i >= x && i < x + 800 && j >= y - 60 && j < y + 600) continue;
      ++count;
      if ((output.ReadPixel(i, j) & 0xffffffu) != 0) ++lit;
    }
  return count > 0 && lit * 2 > count;
}

// Whether the compositor draws its pointer at (x, y) of the output `now`,
// where `before` showed its desktop without it: its arrow's tip is there.
bool PointerDrawnAt(const TPixmap& before, const TPixmap& now, int x, int y) {
  int changed = 0;
  for (int j = y; j < y + 16 && j < now.Height(); ++j)
    for (int i = x; i < x + 10 && i < now.Width(); ++i) {
      const uint32_t a = before.ReadPixel(i, j), b = now.ReadPixel(i, j);
      int diff = 0;
      for (int shift : {0, 8, 16})
        diff += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
      if (diff > 60) ++changed;
    }
  return changed >= 8;
}

// The windowed frame at its place in the output, as an 800 x 600 picture.
std::unique_ptr<TPixmap> Crop(const TPixmap& output, int x, int y) {
  auto frame = std::make_unique<TPixmap>(800, 600);
  for (int j = 0; j < 600; ++j)
    for (int i = 0; i < 800; ++i) frame->WritePixel(i, j, output.ReadPixel(x + i, y + j));
  return frame;
}

// A picture of the canvas: pixel (lx, ly) of the canvas as an output shows it.
using TCanvasPixel = std::function<uint32_t(int lx, int ly)>;

TCanvasPixel FullScreenCanvas(const TPixmap& full) {
  return [&full](int lx, int ly) {
    int x = 0, y = 0;
    CanvasInOutput(lx, ly, x, y);
    return full.ReadPixel(x, y);
  };
}

bool Greenish(uint32_t c, int least) {
  const int r = static_cast<int>((c >> 16) & 0xff), g = static_cast<int>((c >> 8) & 0xff);
  return g > least && g > r + 40;
}

// The title's felt where the options screen has its dark panel.
bool IsTitle(const TCanvasPixel& canvas) { return Greenish(canvas(200, 230), 80); }

// The options screen's dark green panel.
bool IsOptions(const TCanvasPixel& canvas) {
  for (const auto& [lx, ly] : {std::pair{200, 230}, std::pair{200, 330}, std::pair{600, 333}}) {
    const uint32_t c = canvas(lx, ly);
    const int r = static_cast<int>((c >> 16) & 0xff), g = static_cast<int>((c >> 8) & 0xff);
    if (g > 60 || g <= r) return false;
  }
  return true;
}

TEST_F(WaylandE2E, FullScreenSwitchesBothWaysOnTheWindowItHas) {
  run_.Start();
  int mark = EnterScreen(run_, "title", -1);
  ASSERT_GE(mark, 0) << Logs();
  mark = WaitDisplay(false, 800, 600, -1);
  ASSERT_GE(mark, 0);

  // Each switch, then the output until it shows the frame before it in the
  // other mode: the canvas scaled and letterboxed into the whole output, or
  // the windowed frame where the compositor placed the window (found by its
  // picture). The last of each is kept.
  std::unique_ptr<TPixmap> full, frame;
  TFound windowed;
  auto toFull = [&](const std::string& name, const std::function<bool(const TCanvasPixel&)>& shows) {
    TLetterboxed last;
    const bool found = PollOutput(name + " in full screen", [&] {
      full = GrabOutput(name);
      if (!full) return false;
      last = CompareLetterboxed(*full, frame ? *frame : *full);
      return last.LitBarPixels == 0 && (frame ? last.Whole() : shows(FullScreenCanvas(*full)));
    });
    EXPECT_TRUE(found) << name << ": " << last.LitBarPixels << " bar pixels lit, mean difference " << last.MeanDiff
                       << "; exit status " << run_.ExitStatus << "\n" << Logs();
    if (found && frame) std::printf("%s: letterboxed, mean difference %.2f\n", name.c_str(), last.MeanDiff);
    return found;
  };
  auto toWindowed = [&](const std::string& name) {
    const bool found = PollOutput(name + " in a window", [&] {
      auto output = GrabOutput(name);
      if (!output) return false;
      windowed = FindWindowed(*output, *full);
      frame = Crop(*output, windowed.X, windowed.Y);
      return windowed.MeanDiff < 12 && DesktopAround(*output, windowed.X, windowed.Y);
    });
    EXPECT_TRUE(found) << name << ": best match at " << windowed.X << ", " << windowed.Y << " off by "
                       << windowed.MeanDiff << "; exit status " << run_.ExitStatus << "\n" << Logs();
    if (found) std::printf("%s: at %d, %d, mean difference %.2f\n", name.c_str(), windowed.X, windowed.Y,
                           windowed.MeanDiff);
    std::fflush(stdout);
    return found;
  };

  // Alt+Enter into full screen, out, and in again.
  mark = AltEnter(true, mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(toFull("alt-enter-full", IsTitle));
  mark = AltEnter(false, mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(toWindowed("alt-enter-windowed"));
  mark = AltEnter(true, mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(toFull("alt-enter-full-again", IsTitle));

  // A click on a reported button where the full-screen output shows it.
  int lx = 0, ly = 0;
  auto clickInFull = [&](const std::string& owner, const std::string& name) {
    int ox = 0, oy = 0;
    if (!run_.ButtonCentre(owner, name, lx, ly)) return false;
    CanvasInOutput(lx, ly, ox, oy);
    return ClickOutput(ox, oy);
  };

  // The options screen's Full Screen box unticked in full screen, then
  // Alt+Enter back into it there.
  ASSERT_TRUE(clickInFull("title", "OPTIONS")) << Logs();
  mark = EnterScreen(run_, "options", mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(PollOutput("the options screen in full screen", [&] {
    full = GrabOutput("full-options");
    return full && IsOptions(FullScreenCanvas(*full));
  })) << Logs();
  ASSERT_TRUE(clickInFull("options", "FULLSCREEN")) << Logs();
  mark = WaitDisplay(false, 800, 600, mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(toWindowed("options-windowed"));
  EXPECT_NE(run_.UserFile("Tarnwick.ini").find("FULL SCREEN=0"), std::string::npos);
  mark = AltEnter(true, mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(toFull("options-full", IsOptions));
  EXPECT_NE(run_.UserFile("Tarnwick.ini").find("FULL SCREEN=1"), std::string::npos);

  // After the switches the pointer is the player's still: back in a window
  // (the box clicked again), it goes from wherever it stood onto the
  // compositor's desktop beside the game's window, into that window and out
  // again (a pointer held in the window would give the game only its moves,
  // never a leaving), and a click lands where the picture shows the button.
  // The window opens under the compositor's pointer, which left it, entered
  // it where it now lies, and may leave it again (the move out after the
  // click) before the game's next tick: the report's last crossing is where
  // the pointer is.
  ASSERT_TRUE(clickInFull("options", "FULLSCREEN")) << Logs();
  mark = WaitDisplay(false, 800, 600, mark);
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(toWindowed("options-windowed-again"));
  const std::string desktop = Place(windowed.X / 2, windowed.Y / 2);
  testsupport::RunWithDisplay("xdotool" + Sweep() + desktop);
  ASSERT_TRUE(run_.WaitUntil("the pointer's leaving as the report's last crossing",
                             [&] { return LastPointerLine() == "left"; }))
      << "the pointer did not leave the game's window\n" << Logs();
  mark = run_.ReportLines() - 1;
  const std::string inside = Place(windowed.X + 400, windowed.Y + 300);
  testsupport::RunWithDisplay("xdotool" + inside);
  mark = run_.WaitReport({"pointer", "entered"}, mark);
  ASSERT_GE(mark, 0) << Logs();

  // Out, in and out again within one tick of the game: it is stopped while
  // the pointer goes onto the desktop, back into the window and out to
  // another place of the desktop, and goes on once the compositor shows its
  // pointer there (it has sent the game the three crossings by then). The
  // game takes them together; the report's last crossing is the leaving.
  ASSERT_GE(windowed.X, 60) << "no room for the desktop beside the window";
  const int awayX = windowed.X / 2, awayY = windowed.Y + 300;
  const auto before = GrabOutput("before-three-crossings");
  ASSERT_TRUE(before);
  ASSERT_EQ(kill(run_.Pid, SIGSTOP), 0);
  ASSERT_TRUE(run_.WaitStopped()) << Logs();
  testsupport::RunWithDisplay("xdotool" + desktop + inside + Place(awayX, awayY));
  const bool pointerShown = PollOutput("the compositor's pointer on its desktop", [&] {
    const auto now = GrabOutput("three-crossings");
    return now && PointerDrawnAt(*before, *now, awayX, awayY);
  });
  run_.Continue();
  ASSERT_TRUE(pointerShown) << Logs();
  const auto enteredAndLeft = [&] {
    return run_.FindReport({"pointer", "entered"}, mark) >= 0 && LastPointerLine() == "left";
  };
  ASSERT_TRUE(run_.WaitUntil("the pointer's leaving after its entering", enteredAndLeft))
      << "the pointer did not leave the game's window\n" << Logs();
  testsupport::RunWithDisplay("xdotool mousemove " + std::to_string(kParkX) + " " + std::to_string(kParkY));
  ASSERT_TRUE(run_.ButtonCentre("options", "OK", lx, ly)) << Logs();
  ASSERT_TRUE(ClickOutput(windowed.X + lx, windowed.Y + ly)) << Logs();
  mark = EnterScreen(run_, "title", mark);
  ASSERT_GE(mark, 0);

  // Still the same game: it ends on a logout's request, cleanly.
  ASSERT_TRUE(run_.Running()) << Logs();
  ASSERT_EQ(kill(run_.Pid, SIGTERM), 0);
  ASSERT_TRUE(run_.WaitExit()) << Logs();
  EXPECT_EQ(run_.ExitStatus, 0) << Logs();
  ExpectCleanEnd(run_);
}

// The top-left corner of the game window's title bar in the output: a band
// as wide as the window, drawn by the decoration library in a near-black
// none of the game's pictures or the compositor's desktop and panel has;
// (-1, -1) when the output shows none.
std::pair<int, int> FindTitleBar(const TPixmap& output) {
  const auto bar = [](uint32_t c) { return ((c >> 16) & 0xff) < 24 && ((c >> 8) & 0xff) < 24 && (c & 0xff) < 24; };
  for (int y = 0; y < output.Height(); ++y) {
    int run = 0;
    for (int x = 0; x < output.Width(); ++x) {
      run = bar(output.ReadPixel(x, y)) ? run + 1 : 0;
      if (run >= 780) return {x - run + 1, y};
    }
  }
  return {-1, -1};
}

// A move of the window by its title bar leaves the compositor's keyboard on
// the title bar (a surface of the decoration's, which SDL does not follow):
// the game keeps taking keys (it does not go to the background), and when
// the keyboard goes from the title bar too (the decoration taken away for
// full screen) the keys it held are let go of and none repeats on its own.
// Where that leaves the game without the keyboard, paused in full screen,
// one click there gives it back and ends the pause.
TEST_F(WaylandE2E, AMoveByTheTitleBarLeavesTheKeyboardWithTheGame) {
  run_.Start();
  int mark = EnterScreen(run_, "title", -1);
  ASSERT_GE(mark, 0) << Logs();
  mark = WaitDisplay(false, 800, 600, mark);
  ASSERT_GE(mark, 0);

  // The title bar where the compositor placed the window, then the window
  // dragged by it. The compositor starts the move once the decoration asks
  // for it, after the press: the pointer goes to and fro beside the press,
  // each place held for two reads of the output, until the output shows the
  // window moved; then the button is let go of.
  std::pair<int, int> bar{-1, -1};
  ASSERT_TRUE(PollOutput("the window's title bar", [&] {
    auto output = GrabOutput("windowed");
    return output && (bar = FindTitleBar(*output)).first >= 0;
  })) << "no title bar found\n" << Logs();
  const int px = bar.first + 100, py = bar.second + 8;
  const int dx = bar.first < (kOutputW - 800) / 2 ? 40 : -40, dy = 30;
  mark = run_.ReportLines() - 1;
  testsupport::RunWithDisplay("xdotool" + Sweep() + Place(px + 3, py + 3) + Place(px, py) + " mousedown 1");
  std::pair<int, int> moved = bar;
  int reads = 0;
  const bool dragged = PollOutput("the window moved by its title bar", [&] {
    const bool away = (reads++ / 2) % 2 == 0;
    testsupport::RunWithDisplay("xdotool" + (away ? Place(px + dx, py + dy) : Place(px, py)));
    auto output = GrabOutput("moved");
    if (output) moved = FindTitleBar(*output);
    return moved.first >= 0 && moved != bar;
  });
  testsupport::RunWithDisplay("xdotool mouseup 1 mousemove " + std::to_string(kParkX) + " " + std::to_string(kParkY));
  ASSERT_TRUE(dragged) << "the window stayed at " << bar.first << ", " << bar.second << "\n" << Logs();
  std::printf("title bar moved from %d, %d to %d, %d\n", bar.first, bar.second, moved.first, moved.second);

  // Return on the title opens the game choice: the game has the keyboard.
  testsupport::RunWithDisplay("xdotool key Return");
  ASSERT_TRUE(PollOutput("the game choice after Return, or the game in the background", [&] {
    return run_.FindReport({"screen", "play"}, mark) >= 0 || run_.FindReport({"suspended", "1"}, mark) >= 0;
  })) << Logs();
  ASSERT_LT(run_.FindReport({"suspended", "1"}, mark), 0) << "the move by the title bar took the keyboard from the game";
  ASSERT_GE(WaitScreenIn(run_, "play", mark), 0) << Logs();
  ASSERT_GE(run_.WaitReport({"key", "up", "13"}, mark), 0) << Logs();

  // Alt+Enter, held until full screen is shown: the decoration goes, and
  // with it the keyboard (weston gives it to no other surface). The keys'
  // releases come as the keyboard goes, or from the player after it; in
  // either case Return stops there. SDL's repeats of it (40 a second) would
  // show within half a second.
  const int pressed = run_.ReportLines() - 1;
  const int full = AltEnter(true, pressed);
  ASSERT_GE(full, 0);
  const auto repeatsAfter = [&](int after) {
    int count = 0;
    for (int at = after; (at = run_.FindReport({"key", "repeat"}, at)) >= 0;) ++count;
    return count;
  };
  int released = -1;
  ASSERT_TRUE(PollOutput("Return let go of, or its repeats", [&] {
    released = run_.FindReport({"key", "up", "13"}, pressed);
    return released >= 0 || repeatsAfter(full) > 20;
  })) << Logs();
  ASSERT_GE(released, 0) << repeatsAfter(full) << " repeats of a key let go of; Return never let go of\n" << Logs();

  // A click in full screen (on a bar of the letterbox, where it hits
  // nothing): the game has the keyboard again and plays on.
  mark = run_.ReportLines() - 1;
  ASSERT_TRUE(ClickOutput(5, kOutputH / 2)) << Logs();
  std::string suspended = "0", paused = "0";
  for (const auto& line : run_.Report()) {
    if (line.size() > 1 && line[0] == "suspended") suspended = line[1];
    if (line.size() > 1 && line[0] == "paused") paused = line[1];
  }
  EXPECT_EQ(suspended, "0") << "the game stayed in the background after a click in full screen\n" << Logs();
  EXPECT_EQ(paused, "0") << "a click in full screen did not end the pause\n" << Logs();
  testsupport::RunWithDisplay("xdotool key Escape");
  ASSERT_GE(WaitScreenIn(run_, "title", mark), 0) << "Esc after the click did not reach the game\n" << Logs();

  // Nothing of Return came after it was let go of.
  EXPECT_EQ(repeatsAfter(released), 0) << Logs();
  EXPECT_LT(run_.FindReport({"key", "down", "13"}, released), 0) << Logs();

  ASSERT_EQ(kill(run_.Pid, SIGTERM), 0);
  ASSERT_TRUE(run_.WaitExit()) << Logs();
  EXPECT_EQ(run_.ExitStatus, 0) << Logs();
  ExpectCleanEnd(run_);
}

// A click after a rest under the compositor: the real game on a dealt
// Klondike table, full screen (so that the stock's place in the output is
// known), the pointer resting on the stock for 2 s before each click. The
// compositor's events come meanwhile; input ends the wait at rest at once,
// so each click is answered as one on the moving table is. The answer is
// read from the compositor's window, which shows the game's frames.
TEST_F(WaylandE2E, AClickAfterARestIsAnsweredAsOneOnTheMovingTable) {
  std::ofstream(run_.UserDir + "config.ini", std::ios::binary) << "FirstRun=0\r\n";
  run_.Start();
  int mark = EnterScreen(run_, "title", -1);
  ASSERT_GE(mark, 0) << Logs();
  mark = AltEnter(true, WaitDisplay(false, 800, 600, -1));
  ASSERT_GE(mark, 0);
  testsupport::RunWithDisplay("xdotool key Return");
  ASSERT_GE(WaitScreenIn(run_, "play", mark), 0) << Logs();
  mark = run_.ReportLines() - 1;
  int lx = 0, ly = 0, ox = 0, oy = 0;
  ASSERT_TRUE(run_.ButtonCentre("play", "KLONDIKE", lx, ly)) << Logs();
  CanvasInOutput(lx, ly, ox, oy);
  ASSERT_TRUE(ClickOutput(ox, oy)) << Logs();
  mark = run_.WaitReport({"screen", "ingame"}, mark);
  ASSERT_GE(mark, 0) << Logs();
  // The deal takes no input until it has ended.
  ASSERT_GE(run_.WaitReport({"deal", "end"}, mark), 0) << Logs();

  // The stock and the waste where the output shows them; the pointer rests
  // on the stock.
  constexpr int kStockX = 230, kStockY = 70;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, sx = 0, sy = 0;
  CanvasInOutput(120, 20, x0, y0);
  CanvasInOutput(380, 120, x1, y1);
  CanvasInOutput(kStockX, kStockY, sx, sy);
  testsupport::RunWithDisplay("xdotool" + Sweep() + Place(sx + 3, sy + 3) + Place(sx, sy));

  TRestedClicks clicks;
  ASSERT_TRUE(TimeRestedAndMovingClicks(
      run_, [&] { return TimedClick(weston_->WindowId(), x0, y0, x1 - x0, y1 - y0); }, 8, clicks))
      << clicks.Shown << "\n" << Logs();
  std::printf("milliseconds from the press to the changed picture:%s\n", clicks.Shown.c_str());
  // A click after a rest that waited out the rest pass took up to 90 ms more
  // than one on the moving table; on a busy machine both kinds take longer.
  EXPECT_LE(clicks.Rested, 2 * clicks.Moving + 8 * 50) << clicks.Shown;

  ASSERT_EQ(kill(run_.Pid, SIGTERM), 0);
  ASSERT_TRUE(run_.WaitExit()) << Logs();
  EXPECT_EQ(run_.ExitStatus, 0) << Logs();
}

// A second start on the running game's folder, under the compositor with no
// message-box helper program to be had: its alert shows in a box of its
// own, and dismissing it ends the start with its status.
TEST_F(WaylandE2E, ASecondStartShowsItsAlertWithoutAHelperProgram) {
  run_.Start();
  ASSERT_GE(EnterScreen(run_, "title", -1), 0) << Logs();

  // The compositor's pointer away in the output's far corner, off the box.
  testsupport::RunWithDisplay("xdotool" + Sweep() + Place(kOutputW - 1, kOutputH - 1) + " mousemove " +
                              std::to_string(kParkX) + " " + std::to_string(kParkY));

  TGameRun second("wayland-second");
  StartSecondCopy(second);
  const auto box = plat::detail::DrawAlertBox(kAppName, kAlreadyRunningText);
  std::pair<int, int> at{-1, -1};
  while (at.first < 0 && second.Running() && TestTimeLeft()) {
    if (auto output = GrabOutput("second-start-alert")) at = FindAlertBox(*output, box);
    if (at.first < 0) Pause(50);
  }
  ASSERT_GE(at.first, 0) << "no alert shown; exit status " << second.ExitStatus << "\n"
                         << second.Log() << "\n" << Logs();
  std::printf("the alert's box at %d, %d of the output\n", at.first, at.second);
  // The box has the keyboard: Return dismisses it.
  testsupport::RunWithDisplay("xdotool key Return");
  ASSERT_TRUE(second.WaitExit()) << second.Log();
  EXPECT_EQ(second.ExitStatus, kAlreadyRunningStatus) << second.Log();
  EXPECT_EQ(second.Log().find("could not be shown"), std::string::npos) << second.Log();

  ASSERT_TRUE(run_.Running()) << Logs();
  ASSERT_EQ(kill(run_.Pid, SIGTERM), 0);
  ASSERT_TRUE(run_.WaitExit()) << Logs();
  EXPECT_EQ(run_.ExitStatus, 0) << Logs();
}

// XWayland says the pointer is where it last was over one of its windows,
// however long ago it went on to other clients, and a window opened there
// gets a crossing into it. A game opened there while the pointer rests on
// the compositor's desktop takes the pointer as out (no arrow of its own is
// drawn) until the pointer really comes over its window.
TEST_F(XWaylandE2E, AGameOpenedWhereXWaylandLastHadThePointerTakesItAsOutUntilItComesIn) {
  const std::string x = weston_->WaitXWayland();
  ASSERT_FALSE(x.empty()) << weston_->Log();
  const std::string onX = "DISPLAY=" + x + " XDG_RUNTIME_DIR=" + weston_->RuntimeDir() + " ";
  // An X window where the game's will open, the pointer over it and then
  // away on the desktop, the window closed: XWayland keeps the place.
  std::fflush(nullptr);
  const pid_t logo = fork();
  if (logo == 0) {
    setenv("DISPLAY", x.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", weston_->RuntimeDir().c_str(), 1);
    execlp("xlogo", "xlogo", "-geometry", "800x600", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(logo, 0);
  constexpr int kStaleX = 500, kStaleY = 360;
  const std::string stale = "x:" + std::to_string(kStaleX) + " y:" + std::to_string(kStaleY) + " ";
  bool seen = false;
  while (!seen && TestTimeLeft() && waitpid(logo, nullptr, WNOHANG) == 0) {
    testsupport::RunWithDisplay("xdotool" + Sweep() + Place(kStaleX + 3, kStaleY + 3) + Place(kStaleX, kStaleY));
    seen = Capture(onX + "xdotool getmouselocation 2>/dev/null").rfind(stale, 0) == 0;
    if (!seen) Pause(50);
  }
  // The window goes first, then the pointer: wherever the compositor placed
  // the window, no place on the desktop is over one of XWayland's windows
  // then, and XWayland keeps the place it had.
  kill(logo, SIGTERM);
  waitpid(logo, nullptr, 0);
  ASSERT_TRUE(seen) << "XWayland never had the pointer over its window\n" << weston_->Log();
  testsupport::RunWithDisplay("xdotool" + Place(kOutputW - 8, kOutputH - 8));
  const std::string kept = Capture(onX + "xdotool getmouselocation 2>/dev/null");
  ASSERT_EQ(kept.rfind(stale, 0), 0u) << kept;

  run_.Env = {{"XDG_RUNTIME_DIR", weston_->RuntimeDir()}, {"DISPLAY", x}};
  run_.Unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  run_.Start();
  int mark = EnterScreen(run_, "title", -1);
  ASSERT_GE(mark, 0) << Logs();
  ASSERT_GE(run_.WaitReport({"display", "x11"}), 0) << Logs();
  EXPECT_TRUE(run_.NoReportFor({"pointer", "entered"}, 1000)) << "the pointer taken as in where XWayland had it";

  // The pointer over the game's window, at the same place: now it is in.
  testsupport::RunWithDisplay("xdotool" + Sweep() + Place(kStaleX + 3, kStaleY + 3) + Place(kStaleX, kStaleY));
  EXPECT_GE(run_.WaitReport({"pointer", "entered"}), 0) << Logs();

  ASSERT_EQ(kill(run_.Pid, SIGTERM), 0);
  ASSERT_TRUE(run_.WaitExit()) << Logs();
  EXPECT_EQ(run_.ExitStatus, 0) << Logs();
}

// Under SDL's Wayland driver a click before any move acts where the pointer
// rests, and the arrow is there from the first frame that draws it. Full
// screen, where the compositor opens the window is known: over its whole
// output. A first start shows where the title has its buttons.
TEST_F(WaylandE2E, AClickBeforeAnyMoveActsWhereThePointerRestsInFullScreen) {
  run_.SetDefault("FULL SCREEN", "1");
  int mark = -1;
  const auto full = [&] { return WaitDisplay(true, kOutputW, kOutputH, mark) >= 0; };
  ASSERT_TRUE(StartTitle(mark, full)) << Logs();
  EndGame();
  for (const auto& [button, screen] : {std::pair{"PLAY", "play"}, std::pair{"OPTIONS", "options"}}) {
    SCOPED_TRACE(button);
    int lx = 0, ly = 0, ox = 0, oy = 0;
    ASSERT_TRUE(run_.ButtonCentre("title", button, lx, ly)) << Logs();
    CanvasInOutput(lx, ly, ox, oy);
    testsupport::RunWithDisplay("xdotool" + Sweep() + Place(ox + 3, oy + 3) + Place(ox, oy));
    ASSERT_TRUE(StartTitle(mark, full)) << Logs();
    ExpectClickAtRest(mark, lx, ly, 1, screen);
    EndGame();
  }
}

// A window opened under a resting pointer: XWayland crosses into it where it
// last had the pointer over one of its windows, however long ago, and only
// then moves to where the pointer is. A first start shows where the
// compositor opens the game's window and where the title has its buttons,
// and leaves XWayland's place for the pointer in that window's corner; each
// start after it opens the window with the pointer resting on one button,
// XWayland's place elsewhere.
TEST_F(XWaylandE2E, AClickBeforeAnyMoveActsWhereThePointerRests) {
  const std::string x = weston_->WaitXWayland();
  ASSERT_FALSE(x.empty()) << weston_->Log();
  const std::string onX = "DISPLAY=" + x + " XDG_RUNTIME_DIR=" + weston_->RuntimeDir() + " ";
  run_.Env = {{"XDG_RUNTIME_DIR", weston_->RuntimeDir()}, {"DISPLAY", x}};
  run_.Unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

  // The game's window on XWayland's screen, whose pixels are the output's.
  int mark = -1, winX = 0, winY = 0;
  const auto windowed = [&] {
    if (run_.WaitReport({"display", "x11", "windowed"}, mark) < 0) return false;
    std::istringstream ids(Capture(onX + "xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null"));
    std::string id;
    int w = 0, h = 0;
    while (ids >> id) {
      std::istringstream fields(
          Capture(onX + testsupport::BuildDir() + "/tarnwick_x11_probe geometry " + id + " 2>/dev/null"));
      if (fields >> winX >> winY >> w >> h && w == 800 && h == 600) return true;
    }
    return false;
  };
  const auto xwaylandPointer = [&] { return Capture(onX + "xdotool getmouselocation 2>/dev/null"); };
  auto placeText = [](int px, int py) { return "x:" + std::to_string(px) + " y:" + std::to_string(py) + " "; };

  ASSERT_TRUE(StartTitle(mark, windowed)) << Logs();
  const int firstX = winX, firstY = winY;
  constexpr int kCorner = 12;
  testsupport::RunWithDisplay("xdotool" + Sweep() + Place(winX + kCorner + 3, winY + kCorner + 3) +
                              Place(winX + kCorner, winY + kCorner));
  ASSERT_GE(run_.WaitReport({"pointer", "entered"}, mark), 0) << Logs();
  ASSERT_EQ(xwaylandPointer().rfind(placeText(winX + kCorner, winY + kCorner), 0), 0u)
      << "XWayland's place for the pointer is not the output's";
  // Off the window onto the desktop beside it: XWayland keeps that place.
  testsupport::RunWithDisplay("xdotool" + Place(winX / 2, winY + 300));
  ASSERT_GE(run_.WaitReport({"pointer", "left"}, mark), 0) << Logs();
  EndGame();

  for (const auto& [button, screen] : {std::pair{"PLAY", "play"}, std::pair{"OPTIONS", "options"}}) {
    SCOPED_TRACE(button);
    int lx = 0, ly = 0;
    ASSERT_TRUE(run_.ButtonCentre("title", button, lx, ly)) << Logs();
    testsupport::RunWithDisplay("xdotool" + Sweep() + Place(firstX + lx + 3, firstY + ly + 3) +
                                Place(firstX + lx, firstY + ly));
    ASSERT_NE(xwaylandPointer().rfind(placeText(firstX + lx, firstY + ly), 0), 0u) << "XWayland already has the pointer where it rests";
    ASSERT_TRUE(StartTitle(mark, windowed)) << Logs();
    ASSERT_EQ(std::pair(winX, winY), std::pair(firstX, firstY)) << "the window opened elsewhere";
    ExpectClickAtRest(mark, lx, ly, 0, screen);
    EndGame();
  }
}

// The session ends under the game: the compositor goes, and XWayland with
// it, which takes the game's window away before it drops the connection.
TEST_F(XWaylandE2E, TheCompositorEndingEndsTheGameWithItsReason) {
  const std::string x = weston_->WaitXWayland();
  ASSERT_FALSE(x.empty()) << weston_->Log();
  run_.Env = {{"XDG_RUNTIME_DIR", weston_->RuntimeDir()}, {"DISPLAY", x}};
  run_.Unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  ExpectEndWhenTheCompositorEnds();
}

// The same under SDL's Wayland driver, which turns the broken connection
// into a quit request.
TEST_F(WaylandE2E, TheCompositorEndingEndsTheGameWithItsReason) { ExpectEndWhenTheCompositorEnds(); }

// The session ends while a second start shows its alert, the first copy
// playing: through XWayland, which takes the windows away (the alert's
// included) before it drops the connections.
TEST_F(XWaylandE2E, TheCompositorEndingEndsASecondStartAndItsAlert) {
  ExpectASecondStartAndItsAlertToEnd(TGoes::Compositor);
}

// The same under SDL's Wayland driver, where the alert shows in its own box.
TEST_F(WaylandE2E, TheCompositorEndingEndsASecondStartAndItsAlert) {
  ExpectASecondStartAndItsAlertToEnd(TGoes::Compositor);
}

// XWayland alone goes (it crashed) under an alert, the compositor running
// on: the start that asked for the alert ends on its lost connection, and
// the alert ends with it, rather than coming back on the XWayland the
// compositor starts anew for it. Start-up's alert is shown on that new
// XWayland.
TEST_F(XWaylandE2E, XWaylandEndingAloneEndsAStartAndItsAlert) {
  {
    SCOPED_TRACE("a second start's alert that the game runs already");
    ExpectASecondStartAndItsAlertToEnd(TGoes::XWaylandAlone);
  }
  SCOPED_TRACE("start-up's alert that the defaults are back");
  ExpectStartUpsAlertToEndWith(TUnderAlert::XWaylandAlone, "xwayland-restored");
}

// A game under SDL's Wayland driver whose alert SDL shows through XWayland
// (no helper program for a Wayland box, and an X display named): XWayland
// alone going takes the box, not the game, and the alert comes back (on the
// XWayland the compositor starts anew, or in the alert's own box), the
// start still waiting on it.
TEST_F(XWaylandE2E, AnAlertThroughXWaylandComesBackWhenXWaylandAloneGoesUnderAWaylandGame) {
  const std::string x = weston_->WaitXWayland();
  ASSERT_FALSE(x.empty()) << weston_->Log();
  TGameRun run("wayland-restored-x-box");
  run.Env = {{"XDG_RUNTIME_DIR", weston_->RuntimeDir()},
             {"WAYLAND_DISPLAY", TWeston::Socket()},
             {"SDL_VIDEODRIVER", "wayland"},
             {"DISPLAY", x},
             {"PATH", testsupport::MakeTempDir("empty-path")}};
  fs::create_directories(run.UserDir);
  std::ofstream(run.UserDir + "inichanged.dat").close();
  run.Start();
  ASSERT_TRUE(WaitAlert(run, "Default ini file restored!", 0)) << "no alert shown\n" << run.Log();
  const pid_t first = weston_->XWaylandPid();
  ASSERT_TRUE(TakeWindowSystemAway(TGoes::XWaylandAlone)) << "no XWayland to kill\n" << weston_->Log();
  const auto box = plat::detail::DrawAlertBox(kAppName, "Default ini file restored!");
  const auto shownAnew = [&] {
    if (auto output = GrabOutput("alert-again"); output && FindAlertBox(*output, box).first >= 0) return true;
    const pid_t now = weston_->XWaylandPid();
    if (now <= 0 || now == first) return false;
    std::istringstream lines(
        Capture("DISPLAY=" + x + " " + testsupport::BuildDir() + "/tarnwick_x11_probe list 2>/dev/null"));
    std::string line;
    return static_cast<bool>(std::getline(lines, line));
  };
  while (!shownAnew() && run.Running() && TestTimeLeft()) Pause(50);
  ASSERT_TRUE(shownAnew()) << "the alert did not come back; exit status " << run.ExitStatus << "\n"
                           << run.Log() << "\n---- weston ----\n" << weston_->Log();
  EXPECT_LT(run.FindReport({"screen", "title"}), 0) << run.Log();
  // A quit request ends the start and its alert.
  ASSERT_EQ(kill(run.Pid, SIGTERM), 0);
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  ExpectNoProcessLeft(run, "the start");
  ExpectCleanEnd(run);
  std::printf("standard error:\n%s\n", run.Log().c_str());
}

// Start-up's alert under SDL's Wayland driver, where no window is open to
// read SDL's connection from: a logout's SIGTERM is still a quit request,
// and the compositor ending is a lost connection.
TEST_F(WaylandE2E, StartUpsAlertEndsOnAQuitOrWithTheCompositor) {
  {
    SCOPED_TRACE("SIGTERM");
    ExpectStartUpsAlertToEndWith(TUnderAlert::Quit, "wayland-restored-quit");
  }
  SCOPED_TRACE("the compositor ending");
  ExpectStartUpsAlertToEndWith(TUnderAlert::Compositor, "wayland-restored-lost");
}

}  // namespace

// The suite run from a terminal of a desktop session: the cases that look for
// no window system and those that start a sound server of their own, run
// inside a session of the kind a developer works in. Its X server with a
// window manager is DISPLAY, a live compositor listens as "wayland-0" in its
// runtime folder, its session bus is exported and its own PulseAudio holds
// org.PulseAudio1 there, and its HOME holds a player's files. Every test
// program keeps to an environment of its own (tests/support/test_environment.h),
// so the cases pass there as from a bare shell, and the session sees nothing
// of them: no window on its X server, no client of its compositor, its sound
// server's name left to it, the player's files as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/test_display.h"

// After the rest: its macros (None, Bool, Status) would rename what they declare.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

#ifndef TARNWICK_TEST_TIMEOUT_S
#define TARNWICK_TEST_TIMEOUT_S 600
#endif

long NowMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// CTest runs each case in a process of its own; its waits give up a minute
// before CTest would end it, so that it still says what it waited for.
const long processStart = NowMs();
bool TimeLeft() { return NowMs() < processStart + TARNWICK_TEST_TIMEOUT_S * 1000L - 60000; }

// The pace at which readiness is polled.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Environment changes: a value, or none to unset the variable.
using TEnv = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Starts argv[0] (looked up in PATH) with the changes made to this process's
// environment, its output into `log`. `keepFd` is left open for it.
pid_t Spawn(const std::vector<std::string>& argv, const TEnv& env, const std::string& log, int keepFd = -1) {
  std::fflush(nullptr);  // or the child would write out what the test has buffered
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) _exit(126);
  dup2(fd, 1);
  dup2(fd, 2);
  const int devnull = open("/dev/null", O_RDONLY);
  dup2(devnull, 0);
  for (int other = 3; other < 256; ++other)
    if (other != keepFd) close(other);
  for (const auto& [name, value] : env) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// A program of the session, ended with the session.
class TProgram {
 public:
  TProgram() = default;
  TProgram(const std::vector<std::string>& argv, const TEnv& env, const std::string& log, int keepFd = -1)
      : pid_(Spawn(argv, env, log, keepFd)) {}
  ~TProgram() { Stop(); }
  TProgram(TProgram&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
  TProgram& operator=(TProgram&& other) noexcept {
    Stop();
    pid_ = std::exchange(other.pid_, -1);
    return *this;
  }

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// The regular files below a folder with what they hold.
std::map<std::string, std::string> Files(const std::string& root) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_regular_file()) files[fs::relative(it->path(), root).string()] = ReadFile(it->path().string());
  return files;
}

std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string changes;
  for (const auto& [name, text] : before) {
    if (!after.contains(name))
      changes += "removed: " + name + "\n";
    else if (after.at(name) != text)
      changes += "changed: " + name + "\n";
  }
  for (const auto& [name, text] : after)
    if (!before.contains(name)) changes += "made: " + name + "\n";
  return changes;
}

// The desktop session, as a developer's terminal sees it.
class TDesktopSession {
 public:
  ~TDesktopSession() {
    if (watch_) XCloseDisplay(watch_);
  }

  // Starts every part of the session and waits until each answers; what
  // failed, or "" when the session is up.
  std::string Start() {
    root_ = testsupport::MakeTempDir("desktop-session");
    runtime_ = root_ + "/run-user";
    home_ = root_ + "/home";
    fs::create_directories(runtime_);
    fs::create_directories(home_);
    chmod(runtime_.c_str(), 0700);
    chmod(home_.c_str(), 0700);
    PlantPlayer();
    // Every program of the session sees the session, as in a desktop's own
    // start-up.
    const TEnv session = {{"HOME", home_},
                          {"XDG_RUNTIME_DIR", runtime_},
                          {"WAYLAND_DISPLAY", std::nullopt},
                          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};

    // The X server the session's terminals name in DISPLAY, with its window
    // manager.
    display_ = StartXvfb(sessionX_, session, "session-xvfb.log");
    if (display_.empty()) return "the session's X server did not start";
    TEnv onX = session;
    onX.emplace_back("DISPLAY", display_);
    windowManager_ = TProgram({"openbox"}, onX, root_ + "/openbox.log");
    watch_ = XOpenDisplay(display_.c_str());
    if (!watch_) return "the session's X server does not answer";
    const Atom wmSelection = XInternAtom(watch_, "WM_S0", False);
    while (XGetSelectionOwner(watch_, wmSelection) == None) {
      if (!windowManager_.Running() || !TimeLeft()) return "openbox did not start\n" + ReadFile(root_ + "/openbox.log");
      Pause();
    }
    // From here on every window shown on the session's screen is heard of.
    XSelectInput(watch_, DefaultRootWindow(watch_), SubstructureNotifyMask);
    XSync(watch_, False);

    // The compositor, listening as wayland-0 in the runtime folder, drawn in
    // an X server of its own; it logs every request its clients make. Its
    // desktop shell is the one client it starts itself.
    const std::string outputX = StartXvfb(compositorX_, session, "compositor-xvfb.log");
    if (outputX.empty()) return "the compositor's X server did not start";
    const std::string ini = root_ + "/weston.ini";
    std::ofstream(ini) << "[core]\nidle-time=0\n[shell]\nlocking=false\n[input-method]\npath=\n";
    TEnv forWeston = session;
    forWeston.emplace_back("DISPLAY", outputX);
    forWeston.emplace_back("WAYLAND_DEBUG", "server");
    compositor_ = TProgram({"weston", "--backend=x11-backend.so", "--use-pixman", "--width=640", "--height=480",
                            "--socket=wayland-0", "--idle-time=0", "--config=" + ini},
                           forWeston, WestonLogPath());
    while (WestonLog().find("desktop_ready(") == std::string::npos) {
      if (!compositor_.Running() || !TimeLeft()) return "weston did not start\n" + WestonLog();
      Pause();
    }
    if (!fs::exists(runtime_ + "/wayland-0")) return "weston does not listen as wayland-0\n" + WestonLog();
    clientsBefore_ = WaylandClients();

    // The session bus, and the user's own sound server on it.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    bus_ = TProgram({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + runtime_ + "/bus",
                     "--print-address=" + std::to_string(fds[1])},
                    session, root_ + "/dbus.log", fds[1]);
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') busAddress_ += c;
    close(fds[0]);
    if (busAddress_.empty()) return "dbus-daemon did not start\n" + ReadFile(root_ + "/dbus.log");
    TEnv onBus = onX;
    onBus.emplace_back("DBUS_SESSION_BUS_ADDRESS", busAddress_);
    soundServer_ = TProgram(
        {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr", "-L",
         "module-native-protocol-unix", "-L", "module-null-sink sink_name=speakers"},
        onBus, root_ + "/pulseaudio.log");
    while (!SoundServerHoldsItsName()) {
      if (!soundServer_.Running() || !TimeLeft())
        return "the session's PulseAudio did not take org.PulseAudio1\n" + ReadFile(root_ + "/pulseaudio.log");
      Pause();
    }
    homeBefore_ = Files(home_);
    return "";
  }

  // What a terminal of the session exports.
  TEnv Exported() const {
    return {{"DISPLAY", display_},
            {"WAYLAND_DISPLAY", "wayland-0"},
            {"XDG_RUNTIME_DIR", runtime_},
            {"DBUS_SESSION_BUS_ADDRESS", busAddress_},
            {"PULSE_SERVER", "unix:" + runtime_ + "/pulse/native"},
            {"HOME", home_},
            {"XDG_DATA_HOME", std::nullopt}};
  }
  const std::string& Root() const { return root_; }

  bool SoundServerHoldsItsName() const {
    const std::string reply =
        Capture("dbus-send --bus='" + busAddress_ +
                "' --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
                "string:org.PulseAudio1 2>/dev/null");
    return reply.find("boolean true") != std::string::npos;
  }
  bool SoundServerRunning() const { return soundServer_.Running(); }

  // The top-level windows shown on the session's screen since it started
  // (their ids and names, where they still stand).
  std::vector<std::string> WindowsShown() {
    std::vector<std::string> shown;
    XSync(watch_, False);
    while (XPending(watch_) > 0) {
      XEvent event;
      XNextEvent(watch_, &event);
      if (event.type != MapNotify) continue;
      char* name = nullptr;
      std::string what = std::to_string(event.xmap.window);
      if (XFetchName(watch_, event.xmap.window, &name) && name) {
        what += std::string(" \"") + name + "\"";
        XFree(name);
      }
      shown.push_back(what);
    }
    return shown;
  }

  // The clients that have asked the compositor for its globals (each does,
  // once, as it connects).
  size_t WaylandClients() const { return Count(WestonLog(), "wl_display@1.get_registry("); }
  size_t WaylandClientsBefore() const { return clientsBefore_; }

  // What changed in the session's HOME since it started.
  std::string HomeChanges() const { return Changes(homeBefore_, Files(home_)); }
  std::string PlayerFolder() const { return home_ + "/.local/share/Quillmere Games/Tarnwick"; }

 private:
  static std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[256];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      pclose(p);
    }
    return out;
  }

  std::string StartXvfb(TProgram& server, const TEnv& env, const std::string& log) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    server = TProgram({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                      env, root_ + "/" + log, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? "" : ":" + number;
  }

  // A returning player: settings, a profile, a score table.
  void PlantPlayer() const {
    const std::string folder = PlayerFolder();
    fs::create_directories(folder + "/profiles");
    std::ofstream(folder + "/Tarnwick.ini", std::ios::binary)
        << "PROFILE NAME=Ada\r\nSOUND VOLUME=41\r\nMUSIC VOLUME=23\r\nFULLSCREEN=0\r\n";
    std::ofstream(folder + "/profiles/Ada.dat", std::ios::binary) << std::string("\x01\0\0\0", 4);
    std::ofstream(folder + "/log.txt", std::ios::binary) << "[01 Mar 2026 09:00:00] started\r\n";
  }

  std::string WestonLogPath() const { return root_ + "/weston.log"; }
  std::string WestonLog() const { return ReadFile(WestonLogPath()); }

  std::string root_, runtime_, home_, display_, busAddress_;
  TProgram sessionX_, windowManager_, compositorX_, compositor_, bus_, soundServer_;
  Display* watch_ = nullptr;
  size_t clientsBefore_ = 0;
  std::map<std::string, std::string> homeBefore_;
};

// One case of another test program, run from a terminal of the session.
struct TCase {
  const char* program;
  const char* name;
};

class DesktopSessionE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program :
         {"Xvfb", "openbox", "weston", "dbus-daemon", "dbus-send", "pulseaudio", "pactl", "parec"})
      if (!Installed(program)) GTEST_SKIP() << program << " is not installed: no desktop session to run in";
    const std::string failed = session_.Start();
    ASSERT_EQ(failed, "");
  }

  // Runs the cases side by side in the session; each must pass (not skip).
  void RunInSession(const std::vector<TCase>& cases) {
    std::vector<std::pair<pid_t, std::string>> runs;
    for (const TCase& c : cases) {
      const std::string log = session_.Root() + "/" + c.name + ".log";
      const std::string program = testsupport::BuildDir() + "/" + c.program;
      runs.emplace_back(Spawn({program, std::string("--gtest_filter=") + c.name}, session_.Exported(), log), log);
    }
    for (auto& [pid, log] : runs) {
      SCOPED_TRACE(log);
      int status = -1;
      while (waitpid(pid, &status, WNOHANG) == 0) {
        if (!TimeLeft()) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          ADD_FAILURE() << "still running when the test's time ran out";
        }
        Pause();
      }
      const std::string output = ReadFile(log);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
      EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
      EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
    }
  }

  // The session saw nothing of the cases.
  void ExpectSessionUntouched() {
    EXPECT_EQ(session_.WindowsShown(), std::vector<std::string>()) << "windows shown on the session's X server";
    EXPECT_EQ(session_.WaylandClients(), session_.WaylandClientsBefore()) << "clients of the session's compositor";
    EXPECT_TRUE(session_.SoundServerRunning()) << "the session's PulseAudio ended";
    EXPECT_TRUE(session_.SoundServerHoldsItsName()) << "the session's PulseAudio lost org.PulseAudio1";
    EXPECT_EQ(session_.HomeChanges(), "") << "in the session's HOME";
  }

  TDesktopSession session_;
};

// A start with no window system named finds none, though the session's
// compositor listens in the runtime folder the terminal names.
TEST_F(DesktopSessionE2E, TheCasesWithNoWindowSystemFindNoneThere) {
  RunInSession({{"platform_window_tests", "WindowSystem.ADriverThatShowsNothingIsTakenOnlyWhenAskedFor"},
                {"startup_e2e_tests", "StartupE2E.AStartWithNoWindowSystemEndsAtOnceAndChangesNoSettings"}});
  ExpectSessionUntouched();
}

// A private PulseAudio started by a test runs beside the session's, which
// holds org.PulseAudio1 on the bus the terminal names.
TEST_F(DesktopSessionE2E, TheCasesWithASoundServerOfTheirOwnStartItThere) {
  RunInSession({{"audio_server_tests", "SoundServerLoss.TheSongGoesOnFromWhereTheServerCutIt"},
                {"sound_e2e_tests", "SoundE2E.ALostSoundServerIsLoggedOnceAndTheMusicComesBackWithIt"}});
  ExpectSessionUntouched();
}

}  // namespace

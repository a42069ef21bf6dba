// The game as a user meets it, measured as a process: start -> window mapped,
// -> first drawn frame, -> settled title; resident and anonymous memory on the
// title; idle CPU of the game and of the X server over 10 s on the title and on
// a dealt Klondike table, and on dealt Matching and Tri Peaks levels (music on
// and off); CPU of both while a card is dragged about the Klondike table;
// threads; under openbox, the time from a click on the Klondike stock after a
// 2 s rest to the changed picture; the time from SIGTERM to the process's end
// with fades off while the game is paused, in the background and behind an
// alert. Every run starts the
// Release build in a fresh HOME under a private X server and watches only the
// window (map events and its pixels, read through memory shared with the
// server so that watching does not hold the server up), so the build needs no
// report file. Prints the median of the runs as a table. A peer program gets
// a column of its own, measured the same way on whatever it shows first
// (settled: its whole window held still for half a second); its idle figure
// stands in both idle rows. The peer is
// Aisleriot (/usr/games/sol) when it is installed, or `--peer 'command'`;
// `--peer none` leaves it out.
//
//   build/startup [--runs 5] [--idle 10] [--peer '/usr/games/sol'] [--shots DIR] [--music on|off|both]
//                 [--weston on|off|only]
// (--shots keeps the screens measured as pictures in DIR. The idle places are
// measured with the shipped music and again with the music off in the
// settings, unless --music picks one; the drag with the first of them.
// Where weston is installed, the clicks and a returning player's title at
// rest are measured under it too, the game and the peer as its native
// clients and through XWayland, and the clicks after a rest through XWayland
// with both windowed in a larger output, in weston's frame; --weston only
// measures those and the clicks under openbox, start-up and memory, and
// leaves the rest out.)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/x11_shared_picture.h"

namespace fs = std::filesystem;

namespace {

// Half the side of the box around the pointer left out of the pictures read
// under a compositor (see TRun::Area): room for a 32-pixel pointer image
// whatever its hot spot.
constexpr int kPointerBox = 32;

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// ---- The private X server ----

struct TServer {
  pid_t pid = -1;
  std::string name;
  ~TServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
  }
};

// openbox on the bench's X server for as long as it lives: it takes the
// windows open already into frames of its own.
struct TOpenbox {
  pid_t pid = -1;
  explicit TOpenbox(const std::string& home) {
    fs::create_directories(home);
    pid = fork();
    if (pid == 0) {
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 1);
      dup2(devnull, 2);
      setenv("HOME", home.c_str(), 1);
      execlp("openbox", "openbox", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TOpenbox() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  TOpenbox(const TOpenbox&) = delete;
  TOpenbox& operator=(const TOpenbox&) = delete;
};

// weston on the bench's X server (its X11 back end draws the output into a
// window there, and takes the server's input), with an output the canvas's
// size by default: the game full screen in it fills the output pixel for
// pixel, so the window's own coordinates hold in the output. With `xwayland`
// it serves X clients too, on a display of its own.
struct TWeston {
  pid_t pid = -1;
  std::string runtime, xDisplay;
  int width = 800, height = 600;
  TWeston(const std::string& dir, bool xwayland, int outputW = 800, int outputH = 600)
      : runtime(dir + "runtime"), width(outputW), height(outputH) {
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const std::string ini = dir + "weston.ini", log = dir + "weston.log";
    std::ofstream(ini) << "[core]\nidle-time=0\n[shell]\nlocking=false\n";
    pid = fork();
    if (pid == 0) {
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      const std::string config = "--config=" + ini;
      const std::string w = "--width=" + std::to_string(width), h = "--height=" + std::to_string(height);
      execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", w.c_str(), h.c_str(),
             "--socket=wl-bench", "--idle-time=0", config.c_str(),
             xwayland ? "--xwayland" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready once clients can connect (and XWayland has said its display).
    for (int i = 0; i < 1500 && Running(); ++i) {
      if (fs::exists(runtime + "/wl-bench")) {
        if (!xwayland) return;
        const std::string text = ReadFile(log), said = "xserver listening on display ";
        if (const size_t at = text.find(said); at != std::string::npos) {
          xDisplay = text.substr(at + said.size(), text.find_first_of(" \n", at + said.size()) - at - said.size());
          return;
        }
      }
      Pause(20);
    }
  }
  ~TWeston() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  TWeston(const TWeston&) = delete;
  TWeston& operator=(const TWeston&) = delete;
  bool Running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
  // The environment of a client: native, or through XWayland.
  std::vector<std::pair<std::string, std::string>> Env(bool x11) const {
    if (x11) return {{"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", xDisplay}, {"SDL_VIDEODRIVER", "x11"},
                     {"GDK_BACKEND", "x11"}, {"WAYLAND_DISPLAY", ""}};
    return {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wl-bench"}, {"SDL_VIDEODRIVER", "wayland"},
            {"GDK_BACKEND", "wayland"}, {"DISPLAY", ""}};
  }
};

// ---- Process figures from /proc ----

// User plus system CPU time in clock ticks.
long CpuTicks(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return utime + stime;
}

// A "Key:  value kB" figure of /proc/PID/status.
long StatusValue(pid_t pid, const std::string& key) {
  std::istringstream lines(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  return 0;
}

// ---- One run ----

struct TFigures {
  double mapMs = -1, drawnMs = -1, settledMs = -1;
  // From the first drawn frame (the splash's first, or the loading screen's
  // with fades off) to the first frame after the loading bar: the title's,
  // at the start of its fade-in.
  double drawnToTitleMs = -1;
  double residentMb = -1, anonMb = -1;
  double titleCpu = -1, titleXCpu = -1, tableCpu = -1, tableXCpu = -1;
  // In play: a card held and dragged about a dealt Klondike table; Matching
  // and Tri Peaks at rest on their first dealt level.
  double dragCpu = -1, dragXCpu = -1, matchingCpu = -1, matchingXCpu = -1, tripeaksCpu = -1, tripeaksXCpu = -1;
  // The same places at rest with the music switched off in the settings.
  double quietTitleCpu = -1, quietTitleXCpu = -1, quietTableCpu = -1, quietTableXCpu = -1;
  double quietMatchingCpu = -1, quietMatchingXCpu = -1, quietTripeaksCpu = -1, quietTripeaksXCpu = -1;
  // The front screens at rest with the music off, the pointer gone out of
  // the window (Out) or resting on the screen among its sparkles (On): a
  // returning player's title (no name prompt), the mode choice, Matching's
  // level chooser, the options, the help and the high scores.
  double playerTitleOutCpu = -1, playerTitleOutXCpu = -1, playerTitleOnCpu = -1, playerTitleOnXCpu = -1;
  double modesOutCpu = -1, modesOutXCpu = -1, modesOnCpu = -1, modesOnXCpu = -1;
  double levelsOutCpu = -1, levelsOutXCpu = -1, levelsOnCpu = -1, levelsOnXCpu = -1;
  double optionsOutCpu = -1, optionsOutXCpu = -1, optionsOnCpu = -1, optionsOnXCpu = -1;
  double helpOutCpu = -1, helpOutXCpu = -1, helpOnCpu = -1, helpOnXCpu = -1;
  double scoresOutCpu = -1, scoresOutXCpu = -1, scoresOnCpu = -1, scoresOnXCpu = -1;
  double threads = -1;
  // Under openbox, the pointer resting on the Klondike stock: the time from
  // a press after a 2 s rest to the first change of the stock and the
  // waste, the median of the run's clicks and the slowest.
  double restClickMs = -1, restClickSlowestMs = -1;
  // The same right after the pointer comes in from outside the window (on
  // the title's Options; the peer's stock), under openbox.
  double enterClickMs = -1, enterClickSlowestMs = -1;
  // Under weston (its output the canvas's size, the game full screen in
  // it), through SDL's Wayland driver (native) and through XWayland: the
  // same clicks, and a returning player's title at rest, music off, the
  // pointer out of the output (game, and compositor in the server's place).
  double nativeRestClickMs = -1, nativeRestClickSlowestMs = -1, nativeEnterClickMs = -1, nativeEnterClickSlowestMs = -1;
  double xwRestClickMs = -1, xwRestClickSlowestMs = -1, xwEnterClickMs = -1, xwEnterClickSlowestMs = -1;
  // The clicks after a rest through XWayland with the game windowed, in a
  // larger output (weston frames and places the window).
  double xwWindowedRestClickMs = -1, xwWindowedRestClickSlowestMs = -1;
  double nativeTitleCpu = -1, nativeTitleCompCpu = -1, xwTitleCpu = -1, xwTitleCompCpu = -1;
  // SIGTERM (a logout) to the end of the process, fades off: paused on the
  // title, in the background (the focus elsewhere), and with start-up's alert
  // up (before the game window opens).
  double quitPausedMs = -1, quitBackgroundMs = -1, quitAlertMs = -1;
};

struct TFrame {
  double t = 0;
  bool drawn = false;
  bool title = false;
  bool loading = false;          // the loading bar is on the screen
  unsigned long background = 0;  // a hash of four probes away from the title's pulse
  unsigned long whole = 0;       // a hash of a grid across the window
};

class TRun {
 public:
  TRun(Display* display, pid_t server) : display_(display), server_(server) {}
  ~TRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // A private game folder (the executable and links to its data) with the
  // shipped settings changed as given, and a fresh HOME.
  void MakeGame(const std::string& build, const std::map<std::string, std::string>& defaults, bool player) {
    MakeDir();
    const std::string game = dir_ + "game/";
    fs::create_directories(game + "data");
    fs::copy_file(build + "tarnwick", game + "tarnwick");
    for (const auto& entry : fs::directory_iterator(build + "data"))
      if (entry.path().filename() != "default.ini")
        fs::create_symlink(entry.path(), game + "data/" + entry.path().filename().string());
    if (fs::exists(build + "layouts")) fs::create_directory_symlink(build + "layouts", game + "layouts");
    std::istringstream in(ReadFile(build + "data/default.ini"));
    std::string line, out;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      for (const auto& [key, value] : defaults)
        if (line.rfind(key + "=", 0) == 0) line = key + "=" + value;
      out += line + "\r\n";
    }
    std::ofstream(game + "data/default.ini", std::ios::binary) << out;
    if (player) {
      const std::string profiles = dir_ + "home/.local/share/Quillmere Games/Tarnwick/profiles/";
      fs::create_directories(profiles);
      std::ofstream(profiles + "Bench.dat", std::ios::binary) << std::string("\x01\0\0\0", 4);
    }
    command_ = "exec '" + game + "tarnwick'";
  }
  // Another program, watched as a black box: it has settled once the whole
  // window holds still, whatever it shows.
  void UseCommand(const std::string& command) {
    MakeDir();
    command_ = "exec " + command;
    peer_ = true;
  }

  bool Start() {
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
    start_ = NowMs();
    pid_ = fork();
    if (pid_ == 0) {
      const int log = open((dir_ + "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(log, 1);
      dup2(log, 2);
      setenv("HOME", (dir_ + "home").c_str(), 1);
      unsetenv("XDG_DATA_HOME");
      unsetenv("XDG_CONFIG_HOME");
      unsetenv("XDG_CACHE_HOME");
      setenv("ALSOFT_DRIVERS", "null", 1);
      for (const auto& [key, value] : env_)
        if (value.empty())
          unsetenv(key.c_str());
        else
          setenv(key.c_str(), value.c_str(), 1);
      if (chdir(dir_.c_str()) != 0) _exit(126);
      execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid_ > 0;
  }

  bool Running() {
    if (pid_ <= 0) return false;
    return waitpid(pid_, nullptr, WNOHANG) == 0;
  }

  // Waits for the first top-level window of at least the size given to map.
  bool WaitMap(int minW, int minH, int ms) {
    const double end = NowMs() + ms;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    while (NowMs() < end && Running()) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != MapNotify) continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, event.xmap.window, &attributes)) continue;
        if (attributes.width < minW || attributes.height < minH) continue;
        window_ = event.xmap.window;
        width_ = attributes.width;
        height_ = attributes.height;
        figures.mapMs = NowMs() - start_;
        // Read through memory shared with the server: a plain read of a
        // whole 800 x 600 window holds the server up for about 11 ms on the
        // machines measured, and every request of the program watched
        // waits behind it, so watching that way would slow what is watched.
        shared_ = plat::TX11SharedPicture::Create(display_, attributes.visual, attributes.depth, width_, height_);
        XSelectInput(display_, DefaultRootWindow(display_), 0);
        return true;
      }
      poll(&fd, 1, 5);
    }
    return false;
  }

  TFrame Look() {
    TFrame frame;
    frame.t = NowMs() - start_;
    const TPicture picture = Read();
    XImage* image = picture.image;
    if (!image) return frame;
    auto at = [&](int x, int y) { return XGetPixel(image, x, y) & 0xffffff; };
    for (int y = 10; y < height_; y += 20)
      for (int x = 10; x < width_; x += 20) {
        const unsigned long p = at(x, y);
        frame.whole = frame.whole * 1000003ul + p;
        if (p != 0) frame.drawn = true;
      }
    if (!peer_ && (canvasKnown_ || (width_ == 800 && height_ == 600))) {
      const auto canvas = [&](int x, int y) { return at(canvasX_ + x, canvasY_ + y); };
      for (auto [x, y] : {std::pair{100, 100}, {700, 100}, {100, 560}, {700, 560}})
        frame.background = frame.background * 1000003ul + canvas(x, y);
      const unsigned long c = canvas(100, 100);
      const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 255);
      frame.title = g > 60 && g > r + 30;
      const unsigned long bar = canvas(205, 438);
      frame.loading = !frame.title && (bar >> 16) + ((bar >> 8) & 255) + (bar & 255) > 60;
    } else {
      frame.background = frame.whole;
      frame.title = frame.drawn;
    }
    return frame;
  }

  // Watches the window until it shows the title and its background then holds
  // still for `stillMs` (another program: until anything is drawn and the whole
  // window then holds still). The settled time is the first frame from which
  // the picture watched no longer changed.
  bool WaitSettled(int stillMs, int ms) {
    const double end = NowMs() + ms;
    std::vector<TFrame> frames;
    bool sawLoading = false;
    while (NowMs() < end && Running()) {
      frames.push_back(Look());
      const TFrame& now = frames.back();
      if (now.drawn && figures.drawnMs < 0) figures.drawnMs = now.t;
      if (now.loading) sawLoading = true;
      if (!now.loading && sawLoading && figures.drawnToTitleMs < 0) figures.drawnToTitleMs = now.t - figures.drawnMs;
      if (now.title) {
        size_t first = frames.size() - 1;
        while (first > 0 && frames[first - 1].title && frames[first - 1].background == now.background) --first;
        if (now.t - frames[first].t >= stillMs) {
          figures.settledMs = frames[first].t;
          return true;
        }
      }
      Pause(4);
    }
    return false;
  }

  // Waits until the whole window holds still for `stillMs` (after a change
  // from `from` when given).
  bool WaitStill(int stillMs, int ms) {
    const double end = NowMs() + ms;
    unsigned long last = Look().whole;
    double since = NowMs();
    while (NowMs() < end && Running()) {
      Pause(20);
      const unsigned long now = Look().whole;
      if (now != last) {
        last = now;
        since = NowMs();
      } else if (NowMs() - since >= stillMs) {
        return true;
      }
    }
    return false;
  }

  // Writes what the window shows as a PPM picture.
  void Save(const std::string& path) {
    const TPicture picture = Read();
    XImage* image = picture.image;
    if (!image) return;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << " " << height_ << "\n255\n";
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        out.put(static_cast<char>(p >> 16)).put(static_cast<char>(p >> 8)).put(static_cast<char>(p));
      }
  }

  void ReadMemory() {
    figures.residentMb = static_cast<double>(StatusValue(pid_, "VmRSS")) / 1024.0;
    figures.anonMb = static_cast<double>(StatusValue(pid_, "RssAnon")) / 1024.0;
    figures.threads = static_cast<double>(StatusValue(pid_, "Threads"));
  }

  // CPU % of one core used by the game and by the X server over `seconds`,
  // with the pointer still outside the window.
  std::pair<double, double> IdleCpu(int seconds) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, 1020, 764);
    XSync(display_, False);
    return CpuOver(seconds);
  }

  // The same with the pointer resting on the window point (x, y), moved
  // there through the X test extension as a hand would.
  std::pair<double, double> IdleCpuAt(int x, int y, int seconds) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XSync(display_, False);
    return CpuOver(seconds);
  }

  // CPU % of the game and the X server over `seconds`, from a second after
  // the last input (the front screens slow down half a second after it).
  std::pair<double, double> CpuOver(int seconds) {
    Pause(1000);
    const long game0 = CpuTicks(pid_), x0 = CpuTicks(server_);
    const double t0 = NowMs();
    Pause(seconds * 1000);
    const double wall = (NowMs() - t0) / 1000.0 * static_cast<double>(sysconf(_SC_CLK_TCK));
    return {100.0 * static_cast<double>(CpuTicks(pid_) - game0) / wall,
            100.0 * static_cast<double>(CpuTicks(server_) - x0) / wall};
  }

  // CPU % of one core used by the game and by the X server while the left
  // button is held on the window point (x, y) and the pointer moves about it
  // 100 times a second for `seconds` (through the X test extension, as a
  // hand on a mouse would).
  std::pair<double, double> DragCpu(int x, int y, int seconds) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    const int screen = DefaultScreen(display_);
    XTestFakeMotionEvent(display_, screen, rootX, rootY, CurrentTime);
    XSync(display_, False);
    Pause(300);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XSync(display_, False);
    Pause(300);
    const long game0 = CpuTicks(pid_), x0 = CpuTicks(server_);
    const double t0 = NowMs();
    for (int step = 1; NowMs() - t0 < seconds * 1000.0; ++step) {
      // A loop about the starting point: 120 px across and 90 down, one
      // round every 2 s (about 3 px a move).
      const double t = step / 100.0, a = 2 * M_PI * t / 2.0;
      XTestFakeMotionEvent(display_, screen, rootX + static_cast<int>(std::lround(120 * std::sin(a))),
                           rootY + static_cast<int>(std::lround(90 * (1 - std::cos(a)))), CurrentTime);
      XFlush(display_);
      const double next = t0 + step * 10.0;
      if (next > NowMs()) Pause(static_cast<int>(next - NowMs()));
    }
    const double wall = (NowMs() - t0) / 1000.0 * static_cast<double>(sysconf(_SC_CLK_TCK));
    const std::pair<double, double> cpu{100.0 * static_cast<double>(CpuTicks(pid_) - game0) / wall,
                                        100.0 * static_cast<double>(CpuTicks(server_) - x0) / wall};
    XTestFakeMotionEvent(display_, screen, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    return cpu;
  }
  // True once a window manager has taken the window into a frame of its
  // own and shows it again (within `ms`).
  bool WaitManaged(int ms) {
    const double end = NowMs() + ms;
    while (NowMs() < end && Running()) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (XQueryTree(display_, window_, &root, &parent, &children, &count) && children) XFree(children);
      XWindowAttributes attributes;
      if (parent != 0 && parent != root && XGetWindowAttributes(display_, window_, &attributes) &&
          attributes.map_state == IsViewable)
        return true;
      Pause(20);
    }
    return false;
  }

  // Clicks after rests: the pointer moved onto the window point (x, y)
  // through the X test extension; then `clicks` times, once the window has
  // held still, a 2 s rest and a press (released 30 ms later). Each click's
  // answer is the time from the press to the first change of the window's
  // rectangle (rx, ry, rw, rh), read every 10 ms; the clicks not answered
  // within 10 s are left out.
  std::vector<double> RestedClicks(int x, int y, int rx, int ry, int rw, int rh, int clicks) {
    MovePointer(x, y);
    std::vector<double> answers;
    for (int click = 0; click < clicks && Running(); ++click) {
      WaitStill(300, 10000);
      Pause(2000);
      const std::vector<unsigned long> before = Area(rx, ry, rw, rh, {x, y});
      const double answer = TimedPress(rx, ry, rw, rh, before, {x, y});
      if (answer >= 0) answers.push_back(answer);
    }
    return answers;
  }

  // Clicks right after the pointer comes in: `clicks` times, the pointer out
  // of the window for a 2 s rest, then moved onto the window point (x, y)
  // and pressed there at once; the answer as for RestedClicks. `after` is
  // run after each answer (back to where the next click must be made).
  std::vector<double> EnterClicks(int x, int y, int rx, int ry, int rw, int rh, int clicks,
                                  const std::function<void()>& after) {
    std::vector<double> answers;
    for (int click = 0; click < clicks && Running(); ++click) {
      XTestFakeMotionEvent(display_, DefaultScreen(display_), 1020, 764, CurrentTime);
      XSync(display_, False);
      Pause(2000);
      const std::vector<unsigned long> before = Area(rx, ry, rw, rh, {x, y});
      MovePointer(x, y);
      const double answer = TimedPress(rx, ry, rw, rh, before, {x, y});
      if (answer >= 0) answers.push_back(answer);
      if (after) after();
    }
    return answers;
  }

  // Takes the compositor's output window (the shown window of the output's
  // size) as the window watched; input goes to it from then on, the pointer
  // placed in it as the compositor follows it (see MovePointer).
  bool AdoptOutput(int outputW, int outputH) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !window_; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
          attributes.width == outputW && attributes.height == outputH) {
        window_ = children[i];
        width_ = attributes.width;
        height_ = attributes.height;
        shared_ = plat::TX11SharedPicture::Create(display_, attributes.visual, attributes.depth, width_, height_);
      }
    }
    if (children) XFree(children);
    if (!window_) return false;
    compositor_ = true;
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    return true;
  }
  void SetEnv(const std::vector<std::pair<std::string, std::string>>& env) { env_ = env; }
  // Where the game's 800 x 600 picture stands in the window watched (a
  // compositor's output with the game's window placed in it).
  void SetCanvas(int x, int y) {
    canvasX_ = x;
    canvasY_ = y;
    canvasKnown_ = true;
  }
  // The process whose CPU stands in the X server's figures.
  void SetServer(pid_t server) { server_ = server; }

  // The peer's stock in the compositor's output, found on its felt (the
  // colour most of the output's lower half shows): the first pile from the
  // felt's top-left corner. Its point to click and the rectangle of it and
  // the waste beside it; false when no felt is found.
  bool FindPeerStock(int& x, int& y, int& rx, int& ry, int& rw, int& rh) {
    const TPicture picture = Read();
    if (!picture.image) return false;
    auto at = [&](int i, int j) { return XGetPixel(picture.image, i, j) & 0xffffff; };
    const unsigned long felt = LowerHalfColour(picture.image);
    auto isFelt = [&](int i, int j) {
      const unsigned long c = at(i, j);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((felt >> shift) & 255)) > 12) return false;
      return true;
    };
    // The felt's left edge and top on the row a third down.
    int left = -1, top = -1;
    for (int i = 0; i < width_ && left < 0; ++i)
      if (isFelt(i, height_ / 3) && isFelt(i + 8, height_ / 3)) left = i;
    if (left < 0) return false;
    for (int j = height_ / 3; j > 0 && isFelt(left + 2, j - 1); --j) top = j - 1;
    if (top < 0) return false;
    // Down from the felt's top a little inside its left edge: the stock.
    for (int j = top; j < height_ / 2; ++j)
      if (!isFelt(left + 30, j)) {
        x = left + 40;
        y = j + 30;
        rx = left;
        ry = j - 5;
        rw = std::min(width_ - rx, 260);
        rh = 120;
        return true;
      }
    return false;
  }
  // The colour most of the lower half of the window shows: a peer's felt
  // once it is up, the compositor's desktop before.
  unsigned long LowerHalfColour() {
    const TPicture picture = Read();
    return picture.image ? LowerHalfColour(picture.image) : 0;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Key(const std::string& keys) {
    // The compositor reads its keys from its window's focus.
    const std::string window = compositor_ ? "" : "--window " + std::to_string(window_) + " ";
    std::system(("xdotool key " + window + keys + " >/dev/null 2>&1").c_str());
  }
  void Click(int x, int y) {
    if (compositor_) {
      MovePointer(x, y);
      XTestFakeButtonEvent(display_, 1, True, CurrentTime);
      XTestFakeButtonEvent(display_, 1, False, CurrentTime);
      XSync(display_, False);
      return;
    }
    std::system(("xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " +
                 std::to_string(y) + " click 1 >/dev/null 2>&1")
                    .c_str());
  }

  // A file in the player's folder before the start (a marker of the last run).
  void AddUserFile(const std::string& name) {
    const std::string folder = dir_ + "home/.local/share/Quillmere Games/Tarnwick/";
    fs::create_directories(folder);
    std::ofstream(folder + name).close();
  }

  // Gives the focus to the root window: the game window loses it.
  void FocusElsewhere() {
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
  }

  // Sends SIGTERM and waits for the process to end: the time taken, or -1
  // when it has not ended after `ms` (it is killed then).
  double QuitMs(int ms) {
    if (pid_ <= 0 || !Running()) return -1;
    const double t0 = NowMs();
    kill(pid_, SIGTERM);
    while (NowMs() - t0 < ms) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return NowMs() - t0;
      }
      Pause(1);
    }
    return -1;
  }

  void Close() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 250 && Running(); ++i) Pause(20);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::string Log() const { return ReadFile(dir_ + "log.txt"); }
  std::string Dir() const { return dir_; }

  TFigures figures;

 private:
  // A read of the window: the shared picture, or a picture of its own.
  struct TDestroyImage {
    void operator()(XImage* image) const { XDestroyImage(image); }
  };
  struct TPicture {
    XImage* image = nullptr;
    std::unique_ptr<XImage, TDestroyImage> owned;
  };
  // Reads the window through the shared picture where the server offers
  // one, else through the connection.
  TPicture Read() {
    TPicture picture;
    if (shared_ && shared_->Read(window_)) picture.image = shared_->Image();
    if (!picture.image) {
      picture.owned.reset(XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                                    static_cast<unsigned>(height_), AllPlanes, ZPixmap));
      picture.image = picture.owned.get();
    }
    return picture;
  }

  unsigned long LowerHalfColour(XImage* image) const {
    std::map<unsigned long, int> counts;
    for (int j = height_ / 2; j < height_; j += 4)
      for (int i = 0; i < width_; i += 4) ++counts[XGetPixel(image, i, j) & 0xffffff];
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }

  // The pixels of a rectangle of the window watched. A compositor draws the
  // pointer into its output, and a program may change the pointer's shape
  // on a press (Aisleriot does, over a card) before anything of its own
  // changes: under a compositor the pointer's box around `pointer` is left
  // out, so that only the program's own picture answers.
  std::vector<unsigned long> Area(int rx, int ry, int rw, int rh, std::pair<int, int> pointer = {-1000, -1000}) {
    std::vector<unsigned long> pixels;
    const TPicture picture = Read();
    if (!picture.image) return pixels;
    const auto [px, py] = pointer;
    for (int j = ry; j < ry + rh && j < height_; ++j)
      for (int i = rx; i < rx + rw && i < width_; ++i)
        pixels.push_back(compositor_ && std::abs(i - px) < kPointerBox && std::abs(j - py) < kPointerBox
                             ? 0
                             : XGetPixel(picture.image, i, j));
    return pixels;
  }

  // A press where the pointer is, released 30 ms later: the time to the
  // first change of the rectangle from `before`, read every 10 ms; -1 when
  // it had not changed after 10 s.
  double TimedPress(int rx, int ry, int rw, int rh, const std::vector<unsigned long>& before,
                    std::pair<int, int> pointer) {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XFlush(display_);
    const double press = NowMs();
    double answer = -1;
    bool released = false;
    for (int tick = 1; NowMs() - press < 10000; ++tick) {
      const double next = press + tick * 10.0;
      if (next > NowMs()) Pause(static_cast<int>(std::ceil(next - NowMs())));
      if (!released && NowMs() - press >= 30) {
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XFlush(display_);
        released = true;
      }
      if (Area(rx, ry, rw, rh, pointer) != before) {
        answer = NowMs() - press;
        break;
      }
    }
    if (!released) XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    return answer;
  }

  // Moves the pointer onto the window point (x, y) through the X test
  // extension. A compositor moves its own pointer only by the X pointer's
  // moves inside its window, from wherever it stood, held inside its
  // output: there the pointer sweeps to the output's far corner and the
  // near one, twice (which leaves it at the near corner wherever it stood),
  // then to beside the point and onto it.
  void MovePointer(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    const int screen = DefaultScreen(display_);
    std::vector<std::pair<int, int>> path;
    if (compositor_)
      path = {{width_ - 1, height_ - 1}, {0, 0}, {width_ - 1, height_ - 1}, {0, 0}, {x + 3, y + 3}};
    path.emplace_back(x, y);
    for (const auto& [px, py] : path) {
      XTestFakeMotionEvent(display_, screen, rootX + px, rootY + py, CurrentTime);
      XSync(display_, False);
    }
  }

  void MakeDir() {
    char pattern[] = "/tmp/tarnwick-bench-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = std::string(pattern) + "/";
    fs::create_directories(dir_ + "home");
  }

  Display* display_;
  pid_t server_;
  pid_t pid_ = -1;
  std::string dir_, command_;
  double start_ = 0;
  Window window_ = 0;
  int width_ = 0, height_ = 0;
  bool peer_ = false;
  bool compositor_ = false;  // the window watched is a compositor's output
  int canvasX_ = 0, canvasY_ = 0;
  bool canvasKnown_ = false;
  std::vector<std::pair<std::string, std::string>> env_;  // an empty value unsets
  std::unique_ptr<plat::TX11SharedPicture> shared_;
};

// Takes the run's output to weston's window and its programs into weston:
// false when weston did not come up.
bool RunInWeston(TRun& run, const TWeston& compositor, bool x11) {
  bool adopted = false;
  for (int i = 0; i < 500 && compositor.Running() && !adopted; ++i)
    if (!(adopted = run.AdoptOutput(compositor.width, compositor.height))) Pause(20);
  if (!adopted || (x11 && compositor.xDisplay.empty())) return false;
  run.SetEnv(compositor.Env(x11));
  run.SetServer(compositor.pid);
  return true;
}

// Where the X server `server` shows the top-left corner of its mapped window
// named `name` of the size given, wherever a window manager placed and framed
// it; false when it shows none.
bool FindXWindow(const std::string& server, const std::string& name, int w, int h, int& x, int& y) {
  Display* display = XOpenDisplay(server.c_str());
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  bool found = false;
  std::function<void(Window)> visit = [&](Window window) {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      char* title = nullptr;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
          attributes.width == w && attributes.height == h && XFetchName(display, children[i], &title) && title) {
        Window child = 0;
        found = name == title && XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
      }
      if (title) XFree(title);
      if (!found) visit(children[i]);
    }
    if (children) XFree(children);
  };
  visit(root);
  XCloseDisplay(display);
  return found;
}

// The output for the game windowed through XWayland: room for the window,
// weston's frame around it and its panel.
constexpr int kWindowedOutputW = 1000, kWindowedOutputH = 720;

// ---- The table ----

double Median(std::vector<double> values) {
  values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Cell(double value, const char* format) {
  if (value < 0) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

constexpr const char* kDefaultPeer = "/usr/games/sol";

// Timed clicks of one run: their median and the slowest.
void KeepClicks(double& median, double& slowest, const std::vector<double>& answers, int clicks, const char* what) {
  if (static_cast<int>(answers.size()) < clicks)
    std::fprintf(stderr, "%d of %d clicks %s changed nothing within 10 s\n", clicks - static_cast<int>(answers.size()),
                 clicks, what);
  if (answers.empty()) return;
  median = Median(answers);
  slowest = *std::max_element(answers.begin(), answers.end());
}

void KeepRestedClicks(TFigures& figures, const std::vector<double>& answers, int clicks) {
  KeepClicks(figures.restClickMs, figures.restClickSlowestMs, answers, clicks, "after a rest");
}

constexpr int kRestedClicks = 8;

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, idle = 10;
  // Aisleriot's Klondike runs beside the game when it is installed.
  std::string peer = fs::exists(kDefaultPeer) ? kDefaultPeer : "", shots;
  bool musicOn = true, musicOff = true;
  // The clicks and the title at rest under weston (when it is installed);
  // "only" measures those and the clicks under openbox alone.
  std::string weston = std::system("command -v weston >/dev/null 2>&1") == 0 ? "on" : "off";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (arg == "--idle") idle = std::max(1, std::atoi(argv[i + 1]));
    else if (arg == "--peer") peer = std::string(argv[i + 1]) == "none" ? "" : argv[i + 1];
    else if (arg == "--shots") shots = std::string(argv[i + 1]) + "/";
    else if (arg == "--weston") weston = argv[i + 1];
    else if (arg == "--music") {
      const std::string which = argv[i + 1];
      musicOn = which != "off";
      musicOff = which != "on";
    }
  }
  const std::string build = fs::canonical("/proc/self/exe").parent_path().string() + "/";
  if (!fs::exists(build + "tarnwick")) {
    std::fprintf(stderr, "no game next to the benchmark (%starnwick)\n", build.c_str());
    return 1;
  }
  TServer server;
  if (!server.Start()) {
    std::fprintf(stderr, "could not start Xvfb\n");
    return 1;
  }
  Display* display = XOpenDisplay(server.name.c_str());
  if (!display) return 1;
  // A read of a window that a window manager has unmapped for a moment fails
  // (the read gives no picture); that must not end the benchmark.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

  struct TColumn {
    std::string name;
    std::vector<TFigures> runs;
  };
  std::vector<TColumn> columns{{"fades off", {}}, {"defaults", {}}};
  if (!peer.empty()) {
    const std::string program = fs::path(peer.substr(0, peer.find(' '))).filename().string();
    columns.push_back({program == "sol" ? "Aisleriot (sol)" : program, {}});
  }

  for (int r = 0; r < runs; ++r) {
    TFigures& game = columns[0].runs.emplace_back();
    // The idle places with the shipped music, then with the music switched
    // off (the peer plays none); the drag is measured with the music on.
    for (const bool quiet : {false, true}) {
      if (quiet ? !musicOff : !musicOn) continue;
      if (weston == "only") continue;
      std::map<std::string, std::string> settings{{"FADE", "0"}};
      if (quiet) settings["MUSIC"] = "0";
      auto player = settings;
      player["PROFILE NAME"] = "Bench";
      // A new user: start-up, memory and idle on the title.
      {
        TRun run(display, server.pid);
        run.MakeGame(build, settings, false);
        if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(1000, 60000)) {
          // Start-up and memory from the first of the two.
          if (!quiet || !musicOn) {
            run.ReadMemory();
            for (auto field : {&TFigures::mapMs, &TFigures::drawnMs, &TFigures::settledMs, &TFigures::drawnToTitleMs,
                               &TFigures::residentMb, &TFigures::anonMb, &TFigures::threads})
              game.*field = run.figures.*field;
          }
          if (!shots.empty()) run.Save(shots + "title.ppm");
          std::tie(quiet ? game.quietTitleCpu : game.titleCpu, quiet ? game.quietTitleXCpu : game.titleXCpu) =
              run.IdleCpu(idle);
        } else {
          std::fprintf(stderr, "fades off: the title never settled\n%s\n", run.Log().c_str());
        }
        run.Close();
      }
      // A known player: the title, then a dealt Klondike table.
      {
        TRun run(display, server.pid);
        run.MakeGame(build, player, true);
        if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(300, 60000)) {
          run.Key("Return");
          run.WaitStill(500, 10000);
          if (!shots.empty()) run.Save(shots + "modes.ppm");
          run.Click(618, 200);  // the mode choice's third game, then its first way: Klondike
          run.WaitStill(500, 10000);
          run.Click(400, 267);
          if (run.WaitStill(1500, 30000) && !shots.empty()) run.Save(shots + "table.ppm");
          if (run.Running())
            std::tie(quiet ? game.quietTableCpu : game.tableCpu, quiet ? game.quietTableXCpu : game.tableXCpu) =
                run.IdleCpu(idle);
          // The first column's card, held and dragged about.
          if (run.Running() && (!quiet || !musicOn))
            std::tie(game.dragCpu, game.dragXCpu) = run.DragCpu(120, 210, idle);
        }
        run.Close();
      }
      // Matching and Tri Peaks at rest on their first level, dealt.
      for (const auto& [x, field, xfield] :
           {std::tuple{140, quiet ? &TFigures::quietMatchingCpu : &TFigures::matchingCpu,
                       quiet ? &TFigures::quietMatchingXCpu : &TFigures::matchingXCpu},
            std::tuple{400, quiet ? &TFigures::quietTripeaksCpu : &TFigures::tripeaksCpu,
                       quiet ? &TFigures::quietTripeaksXCpu : &TFigures::tripeaksXCpu}}) {
        TRun run(display, server.pid);
        run.MakeGame(build, player, true);
        if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(300, 60000)) {
          run.Key("Return");
          run.WaitStill(500, 10000);
          run.Click(x, 224);  // the mode choice's Matching or Tri Peaks: the level chooser
          run.WaitStill(500, 10000);
          run.Key("Return");  // its first level
          if (run.WaitStill(1500, 30000) && !shots.empty())
            run.Save(shots + (x == 140 ? "matching.ppm" : "tripeaks.ppm"));
          if (run.Running()) std::tie(game.*field, game.*xfield) = run.IdleCpu(idle);
        }
        run.Close();
      }
      // The front screens at rest, music off: a returning player's title,
      // the mode choice and Matching's level chooser, each with the pointer
      // outside the window and then resting on a bare part of the screen.
      if (quiet) {
        TRun run(display, server.pid);
        run.MakeGame(build, player, true);
        if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(300, 60000)) {
          const auto rest = [&](double TFigures::*out, double TFigures::*outX, double TFigures::*on,
                                double TFigures::*onX, int x, int y, const char* shot) {
            if (!run.Running()) return;
            std::tie(game.*out, game.*outX) = run.IdleCpu(idle);
            std::tie(game.*on, game.*onX) = run.IdleCpuAt(x, y, idle);
            if (!shots.empty()) run.Save(shots + shot);
          };
          rest(&TFigures::playerTitleOutCpu, &TFigures::playerTitleOutXCpu, &TFigures::playerTitleOnCpu,
               &TFigures::playerTitleOnXCpu, 150, 330, "player-title.ppm");
          run.Key("Return");
          run.WaitStill(500, 3000);
          rest(&TFigures::modesOutCpu, &TFigures::modesOutXCpu, &TFigures::modesOnCpu, &TFigures::modesOnXCpu, 400,
               480, "modes-rest.ppm");
          run.Click(140, 224);  // Matching: its level chooser
          run.WaitStill(500, 3000);
          rest(&TFigures::levelsOutCpu, &TFigures::levelsOutXCpu, &TFigures::levelsOnCpu, &TFigures::levelsOnXCpu, 150,
               460, "levels-rest.ppm");
        }
        run.Close();
        // The options, the help and the high scores, each reached from the
        // title's menu and left with Esc; the pointer rests on the bare felt
        // at their top left.
        TRun more(display, server.pid);
        more.MakeGame(build, player, true);
        if (more.Start() && more.WaitMap(800, 600, 30000) && more.WaitSettled(300, 60000)) {
          for (const auto& [y, out, outX, on, onX, shot] :
               {std::tuple{326, &TFigures::optionsOutCpu, &TFigures::optionsOutXCpu, &TFigures::optionsOnCpu,
                           &TFigures::optionsOnXCpu, "options-rest.ppm"},
                std::tuple{266, &TFigures::helpOutCpu, &TFigures::helpOutXCpu, &TFigures::helpOnCpu,
                           &TFigures::helpOnXCpu, "help-rest.ppm"},
                std::tuple{386, &TFigures::scoresOutCpu, &TFigures::scoresOutXCpu, &TFigures::scoresOnCpu,
                           &TFigures::scoresOnXCpu, "scores-rest.ppm"}}) {
            if (!more.Running()) break;
            more.Click(400, y);
            more.WaitStill(500, 3000);
            std::tie(game.*out, game.*outX) = more.IdleCpu(idle);
            std::tie(game.*on, game.*onX) = more.IdleCpuAt(60, 110, idle);
            if (!shots.empty()) more.Save(shots + shot);
            more.Key("Escape");
            more.WaitStill(500, 3000);
          }
        }
        more.Close();
      }
    }
    // SIGTERM with fades off: paused on the title, in the background, and
    // with start-up's alert up.
    for (double TFigures::*field :
         {&TFigures::quitPausedMs, &TFigures::quitBackgroundMs, &TFigures::quitAlertMs}) {
      if (weston == "only") break;
      TRun run(display, server.pid);
      run.MakeGame(build, {{"FADE", "0"}, {"PROFILE NAME", "Bench"}}, true);
      const bool alert = field == &TFigures::quitAlertMs;
      // The last run changed its settings and did not end cleanly: an alert
      // says the defaults are back, before the game window opens.
      if (alert) run.AddUserFile("inichanged.dat");
      if (!run.Start()) continue;
      bool ready = false;
      if (alert) {
        // The alert's window is the first to map; its box is drawn a moment later.
        ready = run.WaitMap(100, 50, 30000) && run.WaitStill(300, 10000);
      } else if (run.WaitMap(800, 600, 30000) && run.WaitSettled(300, 60000)) {
        if (field == &TFigures::quitPausedMs)
          run.Key("p");
        else
          run.FocusElsewhere();
        // Until the title has stopped (a paused or suspended game does not tick).
        run.WaitStill(500, 5000);
        ready = run.Running();
      }
      if (ready) {
        const double ms = run.QuitMs(10000);
        if (ms < 0) std::fprintf(stderr, "SIGTERM did not end the game within 10 s\n");
        columns[0].runs.back().*field = ms;
      }
      run.Close();
    }
    // A known player's dealt Klondike table under openbox (started once the
    // table is up; it takes the window into a frame): clicks on the stock
    // after rests, the pointer resting on it.
    {
      TRun run(display, server.pid);
      run.MakeGame(build, {{"FADE", "0"}, {"PROFILE NAME", "Bench"}}, true);
      if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(300, 60000)) {
        run.Key("Return");
        run.WaitStill(500, 10000);
        run.Click(618, 200);  // Klondike, as for the table at rest
        run.WaitStill(500, 10000);
        run.Click(400, 267);
        if (run.WaitStill(1500, 30000)) {
          TOpenbox openbox(run.Dir() + "openbox");
          if (run.WaitManaged(10000))
            KeepRestedClicks(game, run.RestedClicks(230, 70, 120, 20, 260, 100, kRestedClicks), kRestedClicks);
          else
            std::fprintf(stderr, "openbox did not take the game window\n");
        }
      }
      run.Close();
    }
    // The title under openbox, the pointer out: clicks on Options right
    // after it comes in, each left with Esc.
    {
      TRun run(display, server.pid);
      run.MakeGame(build, {{"FADE", "0"}, {"MUSIC", "0"}, {"PROFILE NAME", "Bench"}}, true);
      if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(300, 60000)) {
        TOpenbox openbox(run.Dir() + "openbox");
        if (run.WaitManaged(10000))
          KeepClicks(game.enterClickMs, game.enterClickSlowestMs,
                     run.EnterClicks(400, 326, 300, 306, 200, 40, kRestedClicks, [&] {
                       run.Key("Escape");
                       run.WaitStill(500, 3000);
                     }),
                     kRestedClicks, "right after the pointer came in");
        else
          std::fprintf(stderr, "openbox did not take the game window\n");
      }
      run.Close();
    }
    // Under weston, natively and through XWayland: the title at rest, the
    // clicks right after the pointer comes in, then a Klondike table and the
    // clicks after rests.
    if (weston != "off") {
      for (const bool x11 : {false, true}) {
        TRun run(display, server.pid);
        run.MakeGame(build, {{"FADE", "0"}, {"MUSIC", "0"}, {"PROFILE NAME", "Bench"}, {"FULL SCREEN", "1"}}, true);
        TWeston compositor(run.Dir() + "weston/", x11);
        const char* how = x11 ? "through XWayland" : "natively";
        if (!RunInWeston(run, compositor, x11)) {
          std::fprintf(stderr, "weston did not start (%s)\n", how);
          continue;
        }
        if (run.Start() && run.WaitSettled(300, 60000)) {
          std::tie(x11 ? game.xwTitleCpu : game.nativeTitleCpu, x11 ? game.xwTitleCompCpu : game.nativeTitleCompCpu) =
              run.IdleCpu(idle);
          KeepClicks(x11 ? game.xwEnterClickMs : game.nativeEnterClickMs,
                     x11 ? game.xwEnterClickSlowestMs : game.nativeEnterClickSlowestMs,
                     run.EnterClicks(400, 326, 300, 306, 200, 40, kRestedClicks, [&] {
                       run.Key("Escape");
                       run.WaitStill(500, 3000);
                     }),
                     kRestedClicks, "right after the pointer came in under weston");
          if (!shots.empty()) run.Save(shots + (x11 ? "xwayland-title.ppm" : "wayland-title.ppm"));
          run.Key("Return");
          run.WaitStill(500, 10000);
          run.Click(618, 200);  // Klondike, as for the table at rest
          run.WaitStill(500, 10000);
          run.Click(400, 267);
          if (run.WaitStill(1500, 30000)) {
            if (!shots.empty()) run.Save(shots + (x11 ? "xwayland-table.ppm" : "wayland-table.ppm"));
            KeepClicks(x11 ? game.xwRestClickMs : game.nativeRestClickMs,
                       x11 ? game.xwRestClickSlowestMs : game.nativeRestClickSlowestMs,
                       run.RestedClicks(230, 70, 120, 20, 260, 100, kRestedClicks), kRestedClicks,
                       "after a rest under weston");
          }
        } else {
          std::fprintf(stderr, "weston (%s): the title never settled\n%s\n", how, run.Log().c_str());
        }
        run.Close();
      }
    }
    // Through XWayland with the game windowed, in an output with room
    // around the window: the clicks after rests on the stock, wherever
    // weston placed the window.
    if (weston != "off") {
      TRun run(display, server.pid);
      run.MakeGame(build, {{"FADE", "0"}, {"MUSIC", "0"}, {"PROFILE NAME", "Bench"}, {"FULL SCREEN", "0"}}, true);
      TWeston compositor(run.Dir() + "weston/", true, kWindowedOutputW, kWindowedOutputH);
      int ox = -1, oy = -1;
      if (!RunInWeston(run, compositor, true)) {
        std::fprintf(stderr, "weston did not start (through XWayland, windowed)\n");
      } else if (run.Start()) {
        // weston's window manager frames the window at the screen's corner
        // first, then places it: found at the same place twice, 300 ms apart.
        for (int i = 0, lastX = -1, lastY = -1; i < 200 && run.Running(); ++i, Pause(300)) {
          if (!FindXWindow(compositor.xDisplay, "Tarnwick", 800, 600, ox, oy)) continue;
          if (ox == lastX && oy == lastY) break;
          lastX = ox;
          lastY = oy;
          ox = oy = -1;
        }
        if (ox >= 0) run.SetCanvas(ox, oy);
        if (ox >= 0 && run.WaitSettled(300, 60000)) {
          run.Key("Return");
          run.WaitStill(500, 10000);
          run.Click(ox + 618, oy + 200);  // Klondike, as for the table at rest
          run.WaitStill(500, 10000);
          run.Click(ox + 400, oy + 267);
          if (run.WaitStill(1500, 30000)) {
            if (!shots.empty()) run.Save(shots + "xwayland-windowed-table.ppm");
            KeepClicks(game.xwWindowedRestClickMs, game.xwWindowedRestClickSlowestMs,
                       run.RestedClicks(ox + 230, oy + 70, ox + 120, oy + 20, 260, 100, kRestedClicks),
                       kRestedClicks, "after a rest under weston, windowed through XWayland");
          }
        } else {
          std::fprintf(stderr, "weston (through XWayland, windowed): the title never settled\n%s\n",
                       run.Log().c_str());
        }
      }
      run.Close();
    }
    // The shipped settings: start-up and memory.
    {
      TRun run(display, server.pid);
      run.MakeGame(build, {}, false);
      if (run.Start() && run.WaitMap(800, 600, 30000) && run.WaitSettled(1000, 60000)) {
        Pause(static_cast<int>(std::max(0.0, 5000 - (run.figures.settledMs - run.figures.mapMs))));
        run.ReadMemory();
      }
      run.Close();
      columns[1].runs.push_back(run.figures);
    }
    if (!peer.empty()) {
      TRun run(display, server.pid);
      run.UseCommand(peer);
      // Settled: still for half a second (a clock may tick every second).
      if (run.Start() && run.WaitMap(200, 200, 30000) && run.WaitSettled(500, 60000)) {
        // Memory as for the shipped settings: 5 s after the window mapped
        // (a toolkit may load more once it shows).
        Pause(static_cast<int>(std::max(0.0, 5000 - (run.figures.settledMs - run.figures.mapMs))));
        run.ReadMemory();
        if (!shots.empty()) run.Save(shots + "peer.ppm");
        std::tie(run.figures.titleCpu, run.figures.titleXCpu) = run.IdleCpu(idle);
        run.figures.tableCpu = run.figures.titleCpu;
        run.figures.tableXCpu = run.figures.titleXCpu;
        run.figures.matchingCpu = run.figures.tripeaksCpu = run.figures.titleCpu;
        run.figures.matchingXCpu = run.figures.tripeaksXCpu = run.figures.titleXCpu;
        for (auto field : {&TFigures::quietTitleCpu, &TFigures::quietTableCpu, &TFigures::quietMatchingCpu,
                           &TFigures::quietTripeaksCpu})
          run.figures.*field = run.figures.titleCpu;
        for (auto field : {&TFigures::quietTitleXCpu, &TFigures::quietTableXCpu, &TFigures::quietMatchingXCpu,
                           &TFigures::quietTripeaksXCpu})
          run.figures.*field = run.figures.titleXCpu;
        // The drag on its first column's card (a tenth of the way across,
        // 40 % down its window).
        std::tie(run.figures.dragCpu, run.figures.dragXCpu) =
            run.DragCpu(run.Width() / 10, run.Height() * 2 / 5, idle);
        if (!shots.empty()) run.Save(shots + "peer-drag.ppm");
        // Clicks after rests on its stock (the first pile, top left) under
        // openbox, and right after the pointer comes in; the answer read
        // over the stock and the waste.
        TOpenbox openbox(run.Dir() + "openbox");
        if (run.WaitManaged(10000)) {
          const int w = run.Width(), h = run.Height();
          KeepRestedClicks(run.figures,
                           run.RestedClicks(w * 7 / 100, h / 4, 0, h * 12 / 100, w * 30 / 100, h * 30 / 100,
                                            kRestedClicks),
                           kRestedClicks);
          KeepClicks(run.figures.enterClickMs, run.figures.enterClickSlowestMs,
                     run.EnterClicks(w * 7 / 100, h / 4, 0, h * 12 / 100, w * 30 / 100, h * 30 / 100, kRestedClicks,
                                     nullptr),
                     kRestedClicks, "right after the pointer came in");
        } else {
          std::fprintf(stderr, "openbox did not take the peer's window\n");
        }
      } else {
        std::fprintf(stderr, "peer: its window never settled\n%s\n", run.Log().c_str());
      }
      run.Close();
      columns[2].runs.push_back(run.figures);
    }
    // The peer under weston, natively and through XWayland: at rest, then
    // clicks on its stock after rests and right after the pointer comes in;
    // and through XWayland in the larger output the game is measured in
    // windowed, the clicks after rests.
    if (!peer.empty() && weston != "off") {
      TFigures& figures = columns[2].runs.back();
      for (const int place : {0, 1, 2}) {
        const bool x11 = place != 0, windowed = place == 2;
        TRun run(display, server.pid);
        run.UseCommand(peer);
        TWeston compositor(run.Dir() + "weston/", x11, windowed ? kWindowedOutputW : 800,
                           windowed ? kWindowedOutputH : 600);
        const char* how = windowed ? "through XWayland, larger output" : x11 ? "through XWayland" : "natively";
        const std::string shot = windowed ? "peer-xwayland-windowed.ppm" : x11 ? "peer-xwayland.ppm" : "peer-wayland.ppm";
        if (!RunInWeston(run, compositor, x11)) {
          std::fprintf(stderr, "weston did not start (%s)\n", how);
          continue;
        }
        // Up once its felt covers most of the output (through XWayland the X
        // server itself starts with the first X client, and the panel's clock
        // may change meanwhile), and still.
        const unsigned long desktop = run.LowerHalfColour();
        bool up = false;
        if (run.Start())
          for (int i = 0; i < 3000 && run.Running() && !up; ++i)
            if (!(up = run.LowerHalfColour() != desktop)) Pause(20);
        int x = 0, y = 0, rx = 0, ry = 0, rw = 0, rh = 0;
        if (up && run.WaitStill(500, 60000) && run.FindPeerStock(x, y, rx, ry, rw, rh)) {
          if (!shots.empty()) run.Save(shots + shot);
          if (windowed) {
            KeepClicks(figures.xwWindowedRestClickMs, figures.xwWindowedRestClickSlowestMs,
                       run.RestedClicks(x, y, rx, ry, rw, rh, kRestedClicks), kRestedClicks,
                       "of the peer after a rest under weston, larger output");
            run.Close();
            continue;
          }
          std::tie(x11 ? figures.xwTitleCpu : figures.nativeTitleCpu,
                   x11 ? figures.xwTitleCompCpu : figures.nativeTitleCompCpu) = run.IdleCpu(idle);
          KeepClicks(x11 ? figures.xwRestClickMs : figures.nativeRestClickMs,
                     x11 ? figures.xwRestClickSlowestMs : figures.nativeRestClickSlowestMs,
                     run.RestedClicks(x, y, rx, ry, rw, rh, kRestedClicks), kRestedClicks,
                     "of the peer after a rest under weston");
          KeepClicks(x11 ? figures.xwEnterClickMs : figures.nativeEnterClickMs,
                     x11 ? figures.xwEnterClickSlowestMs : figures.nativeEnterClickSlowestMs,
                     run.EnterClicks(x, y, rx, ry, rw, rh, kRestedClicks, nullptr), kRestedClicks,
                     "of the peer right after the pointer came in under weston");
        } else {
          std::fprintf(stderr, "peer under weston (%s): no stock found\n%s\n", how, run.Log().c_str());
          if (!shots.empty()) run.Save(shots + shot);
        }
        run.Close();
      }
    }
    std::fprintf(stderr, "run %d of %d done\n", r + 1, runs);
  }
  XCloseDisplay(display);

  struct TRow {
    const char* name;
    double TFigures::*field;
    const char* format;
  };
  const TRow rows[] = {
      {"start -> window mapped (ms)", &TFigures::mapMs, "%.0f"},
      {"start -> first drawn frame (ms)", &TFigures::drawnMs, "%.0f"},
      {"start -> settled title (ms)", &TFigures::settledMs, "%.0f"},
      {"first drawn frame -> title's first frame (ms)", &TFigures::drawnToTitleMs, "%.0f"},
      {"resident memory on the title (MiB)", &TFigures::residentMb, "%.1f"},
      {"anonymous memory on the title (MiB)", &TFigures::anonMb, "%.1f"},
      {"idle CPU on the title, music on, game (%)", &TFigures::titleCpu, "%.1f"},
      {"idle CPU on the title, music on, X server (%)", &TFigures::titleXCpu, "%.1f"},
      {"idle CPU on the title, music off, game (%)", &TFigures::quietTitleCpu, "%.1f"},
      {"idle CPU on the title, music off, X server (%)", &TFigures::quietTitleXCpu, "%.1f"},
      {"idle CPU on a dealt table, music on, game (%)", &TFigures::tableCpu, "%.1f"},
      {"idle CPU on a dealt table, music on, X server (%)", &TFigures::tableXCpu, "%.1f"},
      {"idle CPU on a dealt table, music off, game (%)", &TFigures::quietTableCpu, "%.1f"},
      {"idle CPU on a dealt table, music off, X server (%)", &TFigures::quietTableXCpu, "%.1f"},
      {"idle CPU on a dealt Matching level, music on, game (%)", &TFigures::matchingCpu, "%.1f"},
      {"idle CPU on a dealt Matching level, music on, X server (%)", &TFigures::matchingXCpu, "%.1f"},
      {"idle CPU on a dealt Matching level, music off, game (%)", &TFigures::quietMatchingCpu, "%.1f"},
      {"idle CPU on a dealt Matching level, music off, X server (%)", &TFigures::quietMatchingXCpu, "%.1f"},
      {"idle CPU on a dealt Tri Peaks level, music on, game (%)", &TFigures::tripeaksCpu, "%.1f"},
      {"idle CPU on a dealt Tri Peaks level, music on, X server (%)", &TFigures::tripeaksXCpu, "%.1f"},
      {"idle CPU on a dealt Tri Peaks level, music off, game (%)", &TFigures::quietTripeaksCpu, "%.1f"},
      {"idle CPU on a dealt Tri Peaks level, music off, X server (%)", &TFigures::quietTripeaksXCpu, "%.1f"},
      {"idle CPU on a returning player's title, pointer outside, game (%)", &TFigures::playerTitleOutCpu, "%.1f"},
      {"idle CPU on a returning player's title, pointer outside, X server (%)", &TFigures::playerTitleOutXCpu, "%.1f"},
      {"idle CPU on a returning player's title, pointer on it, game (%)", &TFigures::playerTitleOnCpu, "%.1f"},
      {"idle CPU on a returning player's title, pointer on it, X server (%)", &TFigures::playerTitleOnXCpu, "%.1f"},
      {"idle CPU on the mode choice, pointer outside, game (%)", &TFigures::modesOutCpu, "%.1f"},
      {"idle CPU on the mode choice, pointer outside, X server (%)", &TFigures::modesOutXCpu, "%.1f"},
      {"idle CPU on the mode choice, pointer on it, game (%)", &TFigures::modesOnCpu, "%.1f"},
      {"idle CPU on the mode choice, pointer on it, X server (%)", &TFigures::modesOnXCpu, "%.1f"},
      {"idle CPU on Matching's level chooser, pointer outside, game (%)", &TFigures::levelsOutCpu, "%.1f"},
      {"idle CPU on Matching's level chooser, pointer outside, X server (%)", &TFigures::levelsOutXCpu, "%.1f"},
      {"idle CPU on Matching's level chooser, pointer on it, game (%)", &TFigures::levelsOnCpu, "%.1f"},
      {"idle CPU on Matching's level chooser, pointer on it, X server (%)", &TFigures::levelsOnXCpu, "%.1f"},
      {"idle CPU on the options, pointer outside, game (%)", &TFigures::optionsOutCpu, "%.1f"},
      {"idle CPU on the options, pointer outside, X server (%)", &TFigures::optionsOutXCpu, "%.1f"},
      {"idle CPU on the options, pointer on it, game (%)", &TFigures::optionsOnCpu, "%.1f"},
      {"idle CPU on the options, pointer on it, X server (%)", &TFigures::optionsOnXCpu, "%.1f"},
      {"idle CPU on the help, pointer outside, game (%)", &TFigures::helpOutCpu, "%.1f"},
      {"idle CPU on the help, pointer outside, X server (%)", &TFigures::helpOutXCpu, "%.1f"},
      {"idle CPU on the help, pointer on it, game (%)", &TFigures::helpOnCpu, "%.1f"},
      {"idle CPU on the help, pointer on it, X server (%)", &TFigures::helpOnXCpu, "%.1f"},
      {"idle CPU on the high scores, pointer outside, game (%)", &TFigures::scoresOutCpu, "%.1f"},
      {"idle CPU on the high scores, pointer outside, X server (%)", &TFigures::scoresOutXCpu, "%.1f"},
      {"idle CPU on the high scores, pointer on it, game (%)", &TFigures::scoresOnCpu, "%.1f"},
      {"idle CPU on the high scores, pointer on it, X server (%)", &TFigures::scoresOnXCpu, "%.1f"},
      {"CPU while a card is dragged, game (%)", &TFigures::dragCpu, "%.1f"},
      {"CPU while a card is dragged, X server (%)", &TFigures::dragXCpu, "%.1f"},
      {"click after a 2 s rest -> changed picture, under openbox, median (ms)", &TFigures::restClickMs, "%.0f"},
      {"click after a 2 s rest -> changed picture, under openbox, slowest (ms)", &TFigures::restClickSlowestMs, "%.0f"},
      {"click right after the pointer comes in -> changed picture, under openbox, median (ms)", &TFigures::enterClickMs,
       "%.0f"},
      {"click right after the pointer comes in -> changed picture, under openbox, slowest (ms)",
       &TFigures::enterClickSlowestMs, "%.0f"},
      {"click after a 2 s rest, under weston, native Wayland, median (ms)", &TFigures::nativeRestClickMs, "%.0f"},
      {"click after a 2 s rest, under weston, native Wayland, slowest (ms)", &TFigures::nativeRestClickSlowestMs, "%.0f"},
      {"click right after the pointer comes in, under weston, native Wayland, median (ms)",
       &TFigures::nativeEnterClickMs, "%.0f"},
      {"click right after the pointer comes in, under weston, native Wayland, slowest (ms)",
       &TFigures::nativeEnterClickSlowestMs, "%.0f"},
      {"click after a 2 s rest, under weston, XWayland, median (ms)", &TFigures::xwRestClickMs, "%.0f"},
      {"click after a 2 s rest, under weston, XWayland, slowest (ms)", &TFigures::xwRestClickSlowestMs, "%.0f"},
      {"click after a 2 s rest, under weston, XWayland, windowed, median (ms)", &TFigures::xwWindowedRestClickMs,
       "%.0f"},
      {"click after a 2 s rest, under weston, XWayland, windowed, slowest (ms)", &TFigures::xwWindowedRestClickSlowestMs,
       "%.0f"},
      {"click right after the pointer comes in, under weston, XWayland, median (ms)", &TFigures::xwEnterClickMs, "%.0f"},
      {"click right after the pointer comes in, under weston, XWayland, slowest (ms)", &TFigures::xwEnterClickSlowestMs,
       "%.0f"},
      {"idle CPU on a returning player's title under weston, native Wayland, game (%)", &TFigures::nativeTitleCpu,
       "%.1f"},
      {"idle CPU on a returning player's title under weston, native Wayland, weston (%)", &TFigures::nativeTitleCompCpu,
       "%.1f"},
      {"idle CPU on a returning player's title under weston, XWayland, game (%)", &TFigures::xwTitleCpu, "%.1f"},
      {"idle CPU on a returning player's title under weston, XWayland, weston (%)", &TFigures::xwTitleCompCpu, "%.1f"},
      {"threads", &TFigures::threads, "%.0f"},
      {"SIGTERM -> process end, paused (ms)", &TFigures::quitPausedMs, "%.0f"},
      {"SIGTERM -> process end, in the background (ms)", &TFigures::quitBackgroundMs, "%.0f"},
      {"SIGTERM -> process end, with an alert up (ms)", &TFigures::quitAlertMs, "%.0f"},
  };
  std::printf("| median of %d runs |", runs);
  for (const auto& column : columns) std::printf(" %s |", column.name.c_str());
  std::printf("\n|---|");
  for (size_t i = 0; i < columns.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const TRow& row : rows) {
    std::printf("| %s |", row.name);
    for (const auto& column : columns) {
      std::vector<double> values;
      for (const TFigures& f : column.runs) values.push_back(f.*row.field);
      std::printf(" %s |", Cell(Median(values), row.format).c_str());
    }
    std::printf("\n");
  }
  if (!peer.empty())
    std::printf("(%s: measured on the first screen it shows, which stands for both the title and the table; its "
                "memory, like that of the shipped settings, 5 s after its window mapped.)\n",
                columns[2].name.c_str());
  std::printf("(Drag: the left button held on a tableau card while the pointer moves 100 times a second for the "
              "idle time; the peer's on its first column. Matching and Tri Peaks: the first level of each, dealt; the "
              "peer has no such games and shows its idle figure there. Music off: MUSIC=0 in the settings; the peer "
              "plays no music, so its one idle figure stands in both. Clicks after a rest: 8 a run on the Klondike "
              "stock, each after the window held still and then 2 s of rest with the pointer on the stock, "
              "pressed and released 30 ms later, under openbox; the answer is the first change of the stock and "
              "the waste, read every 10 ms. Right after the pointer comes in: the pointer out of the window for 2 s, "
              "then moved onto the title's Options (the peer's stock) and pressed at once; the answer is the first "
              "change there. Under weston: an 800 x 600 output on the X server, the game full screen in it with "
              "the music off, natively (SDL's Wayland driver; the peer through its toolkit's Wayland back end) and "
              "through XWayland, and through XWayland windowed in a 1000 x 720 output (the peer windowed in it as "
              "it opens); the compositor's CPU stands in the X server's.)\n");
  return 0;
}

// Random input soak of one screen or game: starts the game, brings it to the
// screen named (following the test build's report file), then sends random
// keys, typed text, clicks, drags and wheel turns through the X server's test
// extension at a steady rate. Whenever the input leaves the screen the driver
// goes back; whenever the game ends it is started again and the end counted.
// Every second the driver takes the game's live heap bytes (the test build
// reports them) and its resident and anonymous memory (from /proc). One seed
// gives one sequence of inputs, so a failing run can be replayed.
//
//   soak_driver --game DIR --home DIR --log FILE --target NAME [--inputs N]
//               [--rate PER_SECOND] [--seed N] [--max-seconds N]
//               [--growth-kb N] [--settle-seconds N]
// Prints one line "soak TARGET key=value ..." and exits 0 when nothing was
// found, 1 on a crash, a sanitizer report or growth of the live heap, 2 on a
// set-up failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// The running game, for the driver's own signal handler.
volatile pid_t gGamePid = -1;

namespace {

long NowMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMs(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// ---------------------------------------------------------------- options

struct TOptions {
  std::string game, home, log, target;
  long inputs = 10000;
  double rate = 100;
  uint64_t seed = 1;
  long maxSeconds = 1800;
  long growthKb = 16384;
  long settleSeconds = 60;
  std::string memoryTrace;  // a file for the samples (life, seconds, RSS, anonymous, live heap)
};

// ---------------------------------------------------------------- targets

// One step of the way from the title: at screen `at`, click the button or
// press the key.
struct TStep {
  std::string at;
  bool key = false;
  std::string what;
};

struct TTarget {
  std::string name, screen;
  std::vector<TStep> path;
};

const std::vector<TTarget>& Targets() {
  static const std::vector<TTarget> targets = {
      {"title", "title", {}},
      {"play", "play", {{"title", false, "PLAY"}}},
      {"options", "options", {{"title", false, "OPTIONS"}}},
      {"help", "help", {{"title", false, "HELP"}}},
      {"highscore", "highscore", {{"title", false, "HIGHSCORE"}}},
      {"matching-select", "matching", {{"title", false, "PLAY"}, {"play", false, "MATCHING"}}},
      {"tripeaks-select", "tripeaks", {{"title", false, "PLAY"}, {"play", false, "TRIPEAKS"}}},
      {"klondike", "ingame", {{"title", false, "PLAY"}, {"play", false, "KLONDIKE"}}},
      {"matching", "ingame", {{"title", false, "PLAY"}, {"play", false, "MATCHING"}, {"matching", true, "Return"}}},
      {"tripeaks", "ingame", {{"title", false, "PLAY"}, {"play", false, "TRIPEAKS"}, {"tripeaks", true, "Return"}}},
      {"editor", "ingame", {{"title", false, "PLAY"}, {"play", false, "CUSTOM"}}},
  };
  return targets;
}

// ---------------------------------------------------------------- the report file

struct TRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// What the report file says is up.
struct TReportState {
  std::string screen;
  bool fading = false;
  std::vector<std::string> dialogs;  // open, the top last
  std::vector<long> dialogLines;     // the line of each one's opening
  long fadeOutLine = 0;              // the line of the last fade-out's end
  std::string menu;                  // the last menu opened on this screen
  std::string lastOwner;             // of the last buttons reported
  std::map<std::string, std::map<std::string, TRect>> buttons;
  long lines = 0;
  long changedMs = 0;
  long screenLines = 0;  // screen lines seen
  std::vector<std::string> recent;  // the last lines, for a stuck walk's message
  long heapKb = -1;                  // the live heap last reported; -1 before the first report
  bool noLevel = false;              // the level chooser shown lists no level to start
};

class TReport {
 public:
  void Reset(const std::string& path) {
    path_ = path;
    offset_ = 0;
    partial_.clear();
    state = TReportState();
    state.changedMs = NowMs();
  }
  // Reads the lines added since the last call; the number read.
  int Poll(const std::function<void(const std::vector<std::string>&)>& onLine) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= offset_) return 0;
    in.seekg(offset_);
    std::string chunk(static_cast<size_t>(size - offset_), '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    offset_ = size;
    partial_ += chunk;
    int count = 0;
    // A record ends at the newline that completes its fields: a caption may
    // hold newlines of its own.
    for (size_t from = 0, nl; (nl = partial_.find('\n', from)) != std::string::npos;) {
      const std::string line = partial_.substr(0, nl);
      std::vector<std::string> f;
      size_t start = 0;
      for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        f.push_back(line.substr(start, tab - start));
      f.push_back(line.substr(start));
      if (f.size() < Fields(f[0])) {
        from = nl + 1;
        continue;
      }
      partial_.erase(0, nl + 1);
      from = 0;
      // The heap's figure comes every second whatever the game does, the
      // time at rest every ten seconds of it, and the sound lines whenever a
      // track starts or the device comes and goes: none is a change of what
      // is up, which the walk waits on.
      if (f[0] == "heap" && f.size() >= 2) {
        state.heapKb = std::atol(f[1].c_str()) / 1024;
        continue;
      }
      if (f[0] == "music" || f[0] == "sound-device" || f[0] == "test-click" || f[0] == "rest-time") continue;
      Apply(f);
      // The buttons' ups and downs would crowd out what the game did.
      if (f[0] != "mouse") {
        state.recent.push_back(line);
        if (state.recent.size() > 12) state.recent.erase(state.recent.begin());
      }
      onLine(f);
      ++count;
    }
    return count;
  }
  TReportState state;

 private:
  // The number of fields of a record of the kind.
  static size_t Fields(const std::string& kind) {
    static const std::map<std::string, size_t> fields = {{"screen", 2},       {"button", 7},     {"row", 7},
                                                         {"dialog-open", 7},  {"dialog-close", 3}, {"level", 4},
                                                         {"level-start", 4},  {"overlay", 2},   {"fade-done", 2},
                                                         {"menu-open", 2},    {"heap", 2}};
    auto it = fields.find(kind);
    return it == fields.end() ? 1 : it->second;
  }
  void Apply(const std::vector<std::string>& f) {
    ++state.lines;
    state.changedMs = NowMs();
    const std::string& kind = f[0];
    if (kind == "screen" && f.size() >= 2) {
      // Dialogs of the screen left go with it (a screen's own opens after
      // the fade-out, as it loads).
      for (size_t i = state.dialogs.size(); i-- > 0;)
        if (state.dialogLines[i] < state.fadeOutLine) {
          state.dialogs.erase(state.dialogs.begin() + static_cast<long>(i));
          state.dialogLines.erase(state.dialogLines.begin() + static_cast<long>(i));
        }
      state.screen = f[1];
      state.fading = true;
      state.noLevel = false;
      state.menu.clear();
      ++state.screenLines;
    } else if (kind == "fade-done" && f.size() >= 2 && f[1] == "in") {
      state.fading = false;
    } else if (kind == "fade-done" && f.size() >= 2 && f[1] == "out") {
      state.fadeOutLine = state.lines;
    } else if (kind == "dialog-open" && f.size() >= 2) {
      // A dialog started again while open replaces itself.
      auto same = std::find(state.dialogs.begin(), state.dialogs.end(), f[1]);
      if (same != state.dialogs.end()) {
        state.dialogLines.erase(state.dialogLines.begin() + std::distance(state.dialogs.begin(), same));
        state.dialogs.erase(same);
      }
      state.dialogs.push_back(f[1]);
      state.dialogLines.push_back(state.lines);
    } else if (kind == "dialog-close" && f.size() >= 2) {
      auto it = std::find(state.dialogs.rbegin(), state.dialogs.rend(), f[1]);
      if (it != state.dialogs.rend()) {
        const long at = std::distance(state.dialogs.begin(), std::next(it).base());
        state.dialogs.erase(state.dialogs.begin() + at);
        state.dialogLines.erase(state.dialogLines.begin() + at);
      }
    } else if (kind == "level" && f.size() >= 3) {
      state.noLevel = f[2].empty();
    } else if (kind == "menu-open" && f.size() >= 2) {
      state.menu = f[1];
      state.lastOwner = f[1];
    } else if (kind == "button" && f.size() == 7) {
      state.lastOwner = f[1];
      state.buttons[f[1]][Upper(f[2])] = {std::atoi(f[3].c_str()), std::atoi(f[4].c_str()), std::atoi(f[5].c_str()),
                                          std::atoi(f[6].c_str())};
    }
  }
  std::string path_;
  std::streamoff offset_ = 0;
  std::string partial_;
};

// ---------------------------------------------------------------- X input

class TInput {
 public:
  bool Open() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) return false;
    // A window of the game may go between listing and reading it (a switch
    // to full screen makes a new one): such errors are expected.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int ev = 0, err = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor)) return false;
    XTestGrabControl(dpy_, True);
    SpareKeycodes();
    return true;
  }
  ~TInput() {
    if (dpy_) XCloseDisplay(dpy_);
  }

  // The game's mapped window of at least 800 x 600 (windowed or full
  // screen; 0 when none); smaller mapped windows of the process (alerts) are
  // added to `others`.
  Window FindWindow(pid_t pid, std::vector<Window>* others) {
    const Atom pidAtom = XInternAtom(dpy_, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window found = 0;
    Window rootRet = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &rootRet, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
      Atom type = None;
      int format = 0;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                             &data) != Success || !data) continue;
      const long owner = n == 1 ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : -1;
      XFree(data);
      if (owner != pid) continue;
      XWindowAttributes attr;
      if (!XGetWindowAttributes(dpy_, children[i], &attr) || attr.map_state != IsViewable) continue;
      if (attr.width >= 800 && attr.height >= 600 && !found)
        found = children[i];
      else if (others)
        others->push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
  }

  // Aims at the window: the 800 x 600 canvas, scaled and centred in it as
  // the game letterboxes it in full screen.
  void Use(Window w) {
    window_ = w;
    Window child = 0;
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &originX_, &originY_, &child);
    XWindowAttributes attr;
    if (XGetWindowAttributes(dpy_, w, &attr)) {
      scale_ = std::min(attr.width / 800.0, attr.height / 600.0);
      originX_ += static_cast<int>((attr.width - 800 * scale_) / 2);
      originY_ += static_cast<int>((attr.height - 600 * scale_) / 2);
    }
    Focus();
  }
  Window Current() const { return window_; }
  void Focus() {
    if (window_) XSetInputFocus(dpy_, window_, RevertToPointerRoot, CurrentTime);
    XFlush(dpy_);
  }
  // The keyboard to nobody: the game's window loses the focus, as when the
  // player turns to another window.
  void Unfocus() { XSetInputFocus(dpy_, None, RevertToNone, CurrentTime); }
  // Gives the keyboard to another window (an alert) for one key.
  void KeyTo(Window w, KeySym sym) {
    XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
    Key(sym);
    Focus();
  }

  void Move(int x, int y) {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), originX_ + static_cast<int>(x * scale_ + scale_ / 2),
                         originY_ + static_cast<int>(y * scale_ + scale_ / 2), CurrentTime);
  }
  void Button(unsigned button, bool down) { XTestFakeButtonEvent(dpy_, button, down, CurrentTime); }
  void Click(int x, int y, unsigned button = 1) {
    // A move the game sees even when the pointer rests on the spot already:
    // a game started under a resting pointer learns its place from a move
    // only (start-up drops what came before), and the walk clicks the same
    // button over and over.
    Move(x > 0 ? x - 1 : x + 1, y);
    Move(x, y);
    Button(button, true);
    Button(button, false);
  }
  void KeyCode(::KeyCode code, bool down) { XTestFakeKeyEvent(dpy_, code, down, CurrentTime); }
  void Hold(KeySym sym, bool down) { KeyCode(XKeysymToKeycode(dpy_, sym), down); }
  // Presses and releases the key of the keysym, with Shift when the keysym
  // is the shifted one of its key; false when no key has it.
  bool Key(KeySym sym, const std::vector<KeySym>& mods = {}) {
    ::KeyCode code = XKeysymToKeycode(dpy_, sym);
    bool shift = false;
    if (code == 0) {
      auto spare = spare_.find(sym);
      if (spare == spare_.end()) return false;
      code = spare->second;
    } else {
      shift = XkbKeycodeToKeysymCompat(code, 0) != sym && XkbKeycodeToKeysymCompat(code, 1) == sym;
    }
    std::vector<::KeyCode> held;
    for (KeySym m : mods) held.push_back(XKeysymToKeycode(dpy_, m));
    if (shift) held.push_back(XKeysymToKeycode(dpy_, XK_Shift_L));
    for (::KeyCode h : held) KeyCode(h, true);
    KeyCode(code, true);
    KeyCode(code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) KeyCode(*it, false);
    return true;
  }
  void Flush() { XFlush(dpy_); }
  void Sync() { XSync(dpy_, False); }
  // Keysyms typed through a spare key (not on the keyboard map).
  const std::vector<KeySym>& Extra() const { return extra_; }

 private:
  KeySym XkbKeycodeToKeysymCompat(::KeyCode code, int index) {
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(dpy_, code, 1, &per);
    const KeySym sym = (syms && index < per) ? syms[index] : NoSymbol;
    if (syms) XFree(syms);
    return sym;
  }
  // Letters of other scripts, each put once on a key the keyboard map leaves
  // empty, so that typed text holds more than ASCII.
  void SpareKeycodes() {
    const KeySym wanted[] = {XK_eacute, XK_udiaeresis, XK_ssharp, XK_EuroSign, 0x1000436 /* zhe */,
                             0x1004e2d /* a CJK ideograph */, 0x10003c0 /* pi */};
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(dpy_, &minCode, &maxCode);
    size_t next = 0;
    for (int code = maxCode; code >= minCode && next < std::size(wanted); --code) {
      int per = 0;
      KeySym* syms = XGetKeyboardMapping(dpy_, static_cast<::KeyCode>(code), 1, &per);
      bool empty = true;
      for (int i = 0; syms && i < per; ++i) empty = empty && syms[i] == NoSymbol;
      if (syms) XFree(syms);
      if (!empty) continue;
      KeySym both[2] = {wanted[next], wanted[next]};
      XChangeKeyboardMapping(dpy_, code, 2, both, 1);
      spare_[wanted[next]] = static_cast<::KeyCode>(code);
      extra_.push_back(wanted[next]);
      ++next;
    }
    XSync(dpy_, False);
  }

  Display* dpy_ = nullptr;
  Window window_ = 0;
  int originX_ = 0, originY_ = 0;
  double scale_ = 1;
  std::map<KeySym, ::KeyCode> spare_;
  std::vector<KeySym> extra_;
};

// ---------------------------------------------------------------- memory

struct TMemory {
  long rssKb = 0, anonKb = 0;
  long heapKb = -1;  // live heap, as the game reported it last; -1 when it has not
};

TMemory ReadMemory(pid_t pid) {
  TMemory m;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atol(line.c_str() + 6);
    if (line.rfind("RssAnon:", 0) == 0) m.anonKb = std::atol(line.c_str() + 8);
  }
  return m;
}

// One life of the game process while the walk was on its target.
struct TSegment {
  long soakStartMs = 0;  // the first random input of this life
  TMemory atSettle, last, peak;
  bool settled = false;
  long inputs = 0;
  std::vector<long> settledAnon;  // the anonymous memory each second after settling
  std::vector<long> settledHeap;  // the live heap each second after settling
  // The growth from the settling to the end: the mean of the last samples
  // less the mean of the first (single samples swing with what the screen
  // holds at that moment: a dialog, a flight of cards).
  static long Growth(const std::vector<long>& samples) {
    const size_t n = std::min<size_t>(20, samples.size() / 2);
    if (n == 0) return 0;
    long first = 0, last = 0;
    for (size_t i = 0; i < n; ++i) {
      first += samples[i];
      last += samples[samples.size() - 1 - i];
    }
    return (last - first) / static_cast<long>(n);
  }
  long HeapGrowth() const { return Growth(settledHeap); }
  long AnonGrowth() const { return Growth(settledAnon); }
};

// ---------------------------------------------------------------- the soak

class TSoak {
 public:
  explicit TSoak(const TOptions& o) : opt_(o), rng_(o.seed) {
    for (const TTarget& t : Targets())
      if (t.name == o.target) target_ = &t;
  }

  int Run();

 private:
  bool StartGame();
  void StopGame();
  bool PollGame();  // false when the game has ended (and was counted)
  void OnLine(const std::vector<std::string>& f);
  void Navigate();
  void SendRandom();
  void ClickButtonOf(const std::string& owner, const std::string& name);
  bool Forbidden(int x, int y) const;
  bool Avoid(int x, int y);
  bool AvoidKey(KeySym key);
  uint64_t Pick(uint64_t n) { return rng_() % n; }
  // On the target and past its fade-in (a fade that reports no end counts
  // as done after 5 s).
  bool OnTarget() const {
    return onTarget_ && (!rep_.state.fading || NowMs() - rep_.state.changedMs > 5000);
  }
  void SampleMemory();

  TOptions opt_;
  const TTarget* target_ = nullptr;
  std::mt19937_64 rng_;
  TInput x_;
  TReport rep_;
  pid_t pid_ = -1;
  std::string reportPath_;
  bool onTarget_ = false;
  bool lastOnTarget_ = false;
  bool justArrived_ = false;   // the driver took the last step to the target
  bool leaving_ = false;       // going back out of a game: the question is answered Yes
  long navActionMs_ = 0;       // when the last navigation input went
  long navActions_ = 0;
  long lastLinesAtNav_ = -1;
  int navTries_ = 0;           // navigation inputs since the report last changed
  long offTargetSinceMs_ = 0;

  // Figures.
  long inputs_ = 0, starts_ = 0, ends_ = 0, crashes_ = 0, navRestarts_ = 0, leaves_ = 0, alerts_ = 0;
  long emptyChoosers_ = 0;  // level choosers found showing no level on the way
  std::vector<TSegment> segments_;
  long nextSampleMs_ = 0;
  long nextWindowCheckMs_ = 0;
  long escapeScreenLines_ = -1, escapeMs_ = 0;  // the screen when Esc last left one
  std::map<std::string, int> dialogTries_;  // navigation inputs given to each dialog
  long onTargetMs_ = 0, lastLoopMs_ = 0;
  bool onLastLoop_ = false;
  std::string crashText_;
};

// The frame loop's state of a game that does not answer, from the debugger
// (the sanitizer build carries its symbols).
void DumpGameState(pid_t pid) {
  const std::string gdb = "gdb -p " + std::to_string(pid) +
                          " -batch -ex 'p Game->CurrentTScreen->name' -ex 'p Game->Paused' -ex 'p Game->Suspended'"
                          " -ex 'p Game->InstantExit' -ex 'p Game->TerminatedEvent' -ex 'p Game->BlockKeys'"
                          " -ex 'p Game->GameFade.Active' -ex 'p Game->GameFade.Out'"
                          " -ex 'p Game->DestinationTScreen == Game->ExitScreen.get()'"
                          " -ex 'p Game->FixedRateLogic.NumTicks' -ex 'p Game->Mouse.Active'"
                          " -ex 'p GenerateScreen->Active' 2>/dev/null | grep '^\\$' >&2";
  if (std::system(gdb.c_str()) != 0) std::fprintf(stderr, "no game state\n");
}

bool TSoak::StartGame() {
  // A fresh report for each life of the game (the player's files stay).
  if (!reportPath_.empty()) fs::remove(reportPath_);
  pid_ = fork();
  if (pid_ == 0) {
    const int fd = open(opt_.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("HOME", opt_.home.c_str(), 1);
    // The test build reports its live heap bytes once a second.
    setenv("TARNWICK_TEST_HEAP", "1", 1);
    unsetenv("XDG_DATA_HOME");
    if (chdir(opt_.game.c_str()) != 0) _exit(127);
    execl("./tarnwick", "tarnwick", static_cast<char*>(nullptr));
    _exit(127);
  }
  gGamePid = pid_;
  ++starts_;
  onTarget_ = false;
  justArrived_ = false;
  leaving_ = false;
  segments_.push_back({});
  // The per-user folder is known once the game writes its first report line.
  const long end = NowMs() + 120000;
  while (reportPath_.empty() && NowMs() < end) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(opt_.home, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().filename() == "testreport.txt") reportPath_ = it->path().string();
    if (reportPath_.empty()) SleepMs(100);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      std::fprintf(stderr, "the game ended at start-up (status %d)\n", status);
      pid_ = -1;
      return false;
    }
  }
  if (reportPath_.empty()) return false;
  rep_.Reset(reportPath_);
  Window w = 0;
  while (!(w = x_.FindWindow(pid_, nullptr)) && NowMs() < end) SleepMs(100);
  if (!w) return false;
  x_.Use(w);
  offTargetSinceMs_ = NowMs();
  return true;
}

void TSoak::StopGame() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  const long end = NowMs() + 60000;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (NowMs() > end) {
      crashText_ += "the game did not end within 60 s of SIGTERM; ";
      std::fprintf(stderr, "the game did not end on SIGTERM: screen %s, %zu dialogs; last lines:\n",
                   rep_.state.screen.c_str(), rep_.state.dialogs.size());
      for (const std::string& l : rep_.state.recent) std::fprintf(stderr, "  %s\n", l.c_str());
      std::fflush(stderr);
      DumpGameState(pid_);
      const std::string gdb = "gdb -p " + std::to_string(pid_) +
                              " -batch -ex 'thread apply all bt 25' 2>/dev/null | grep -E '^#|^Thread' >&2";
      if (std::system(gdb.c_str()) != 0) std::fprintf(stderr, "no backtrace\n");
      ++crashes_;
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    SleepMs(50);
  }
  if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++crashes_;
      crashText_ += "status " + std::to_string(status) + " at the end; ";
    }
  }
  pid_ = -1;
}

bool TSoak::PollGame() {
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    ++ends_;
  } else {
    ++crashes_;
    crashText_ += (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                       : "exit " + std::to_string(WEXITSTATUS(status))) +
                  " after " + std::to_string(inputs_) + " inputs; ";
  }
  return false;
}

void TSoak::OnLine(const std::vector<std::string>& f) {
  if (f[0] == "screen") {
    const bool same = f[1] == target_->screen;
    onTarget_ = same && (justArrived_ || onTarget_ || target_->path.empty() || target_->screen != "ingame");
    if (!onTarget_ && !leaving_ && inputs_ > 0 && lastOnTarget_) ++leaves_;
    lastOnTarget_ = onTarget_;
    justArrived_ = false;
    dialogTries_.clear();
    if (onTarget_ || f[1] != "ingame") leaving_ = false;
    navTries_ = 0;
  }
}

// Clicks the reported button of the owner (case as reported in upper case).
void TSoak::ClickButtonOf(const std::string& owner, const std::string& name) {
  auto o = rep_.state.buttons.find(owner);
  if (o == rep_.state.buttons.end()) return;
  auto b = o->second.find(name);
  if (b == o->second.end()) return;
  x_.Click(b->second.x + b->second.w / 2, b->second.y + b->second.h / 2);
}

// One navigation input towards the target, at most one each 1.5 s while the
// report stays still (a fade or a dialog's slide takes that long; a second
// Esc would cut a fade short and might reach the title, where it ends the
// program).
void TSoak::Navigate() {
  const TReportState& s = rep_.state;
  const long now = NowMs();
  if (s.fading && now - s.changedMs < 5000) return;
  if (now - navActionMs_ < 1500 && s.lines == lastLinesAtNav_) return;
  if (now - navActionMs_ < 250) return;
  if (s.lines != lastLinesAtNav_) navTries_ = 0;
  ++navTries_;
  ++navActions_;
  navActionMs_ = now;
  lastLinesAtNav_ = s.lines;
  // A dialog on the way: answered Yes when leaving a game, else closed by the
  // first way that works (tries cycle through them).
  if (!s.dialogs.empty()) {
    const std::string top = s.dialogs.back();
    auto buttons = s.buttons.count(top) ? s.buttons.at(top) : std::map<std::string, TRect>{};
    const int tries = dialogTries_[top]++;
    if (leaving_ && buttons.count("YES") && tries < 8) return ClickButtonOf(top, "YES");
    if (tries > 15) {
      // A dialog the report saw open but that is gone.
      rep_.state.dialogs.pop_back();
      rep_.state.dialogLines.pop_back();
      dialogTries_.erase(top);
      return;
    }
    switch (tries % 5) {
      case 0:
        if (buttons.count("NO")) return ClickButtonOf(top, "NO");
        if (buttons.count("CANCEL")) return ClickButtonOf(top, "CANCEL");
        [[fallthrough]];
      case 1:
        x_.Key(XK_Escape);
        return;
      case 2: {
        // A name prompt: a fresh name, then Enter.
        const std::string name = "Soak" + std::to_string(Pick(100000));
        for (char c : name) x_.Key(static_cast<KeySym>(c));
        x_.Key(XK_Return);
        return;
      }
      case 3:
        if (buttons.count("OK")) return ClickButtonOf(top, "OK");
        x_.Key(XK_Return);
        return;
      default:
        if (!buttons.empty()) {
          auto it = buttons.begin();
          std::advance(it, static_cast<long>(Pick(buttons.size())));
          return ClickButtonOf(top, it->first);
        }
    }
    return;
  }
  // A pause (the P key among the inputs) holds every screen until a click:
  // every fourth try clicks the screen's top left corner, where no screen
  // has a button.
  if (navTries_ % 4 == 0) {
    x_.Click(4, 4);
    return;
  }
  // On the way: the step taken at this screen.
  const bool wrongGame = s.screen == target_->screen && !onTarget_;
  if (!wrongGame && s.screen != "ingame") {
    for (size_t i = target_->path.size(); i-- > 0;) {
      const TStep& step = target_->path[i];
      if (step.at != s.screen) continue;
      if (i + 1 == target_->path.size()) justArrived_ = true;
      // A level chooser showing the player's own layouts, of which there
      // are none (a random click of the last screen's may reach the radio
      // button as the chooser comes up), starts nothing: the shipped levels.
      if (step.key && s.noLevel && s.buttons.count(s.screen) && s.buttons.at(s.screen).count("STANDARDLEVEL")) {
        ++emptyChoosers_;
        return ClickButtonOf(s.screen, "STANDARDLEVEL");
      }
      if (step.key) {
        x_.Key(XStringToKeysym(step.what.c_str()));
      } else {
        ClickButtonOf(s.screen, step.what);
      }
      return;
    }
  }
  // Back towards the title.
  if (s.screen == "ingame") {
    // Out of a game: the Back-to-menu of the menu just shown (the pause
    // menu, the end-of-level menu), else Esc (the pause menu) or the
    // editor's own Back-to-menu, in turn; the question is answered Yes.
    leaving_ = true;
    const auto has = [&](const std::string& owner) {
      return s.buttons.count(owner) && s.buttons.at(owner).count("BACKTOMENU");
    };
    if (!s.lastOwner.empty() && s.lastOwner != "ingame" && has(s.lastOwner) && navTries_ <= 4)
      return ClickButtonOf(s.lastOwner, "BACKTOMENU");
    if (navTries_ % 2 == 0 && has("ingame")) return ClickButtonOf("ingame", "BACKTOMENU");
    x_.Key(XK_Escape);
    return;
  }
  if (s.screen == "title") return;  // the path's first step is taken above
  // The screen's own way back (Esc does nothing on the high-score screen once
  // its question has been answered), every other try.
  if (navTries_ % 2 == 0 && s.buttons.count(s.screen)) {
    for (const char* back : {"BACK", "BACKSMALL", "OK"})
      if (s.buttons.at(s.screen).count(back)) return ClickButtonOf(s.screen, back);
  }
  // Esc leaves a menu screen once its fade-out and the next screen's start
  // are through: under load that is more than a navigation step's wait, and
  // a second Esc reaching the title would end the program.
  if (s.screenLines == escapeScreenLines_ && now - escapeMs_ < 8000) return;
  escapeScreenLines_ = s.screenLines;
  escapeMs_ = now;
  x_.Key(XK_Escape);
}

// True for a click that would end the program: the title's Exit.
bool TSoak::Forbidden(int x, int y) const {
  const TReportState& s = rep_.state;
  if (s.screen != "title" || !s.dialogs.empty()) return false;
  auto o = s.buttons.find("title");
  if (o == s.buttons.end()) return false;
  auto b = o->second.find("EXIT");
  return b != o->second.end() && b->second.Holds(x, y);
}

// The inputs that leave a menu screen (its buttons to other screens, Esc
// and Enter) go one time in twenty, so that most of the time goes to the
// screen itself; in a game every input goes.
bool LeavesMenuScreen(const std::string& button) {
  static const char* const leaving[] = {"PLAY", "HELP",     "OPTIONS",  "HIGHSCORE", "EXIT",      "BACK",
                                        "BACKSMALL", "OK",  "KLONDIKE", "MATCHING",  "TRIPEAKS",  "CUSTOM",
                                        "CUSTOMSMALL", "PLAYSMALL"};
  return std::find(std::begin(leaving), std::end(leaving), button) != std::end(leaving);
}

bool TSoak::Avoid(int x, int y) {
  if (Forbidden(x, y)) return true;
  const TReportState& s = rep_.state;
  if (target_->screen == "ingame" || !s.dialogs.empty()) return false;
  auto o = s.buttons.find(s.screen);
  if (o == s.buttons.end()) return false;
  for (const auto& [name, rect] : o->second)
    if (rect.Holds(x, y) && LeavesMenuScreen(name)) return Pick(20) != 0;
  return false;
}

bool TSoak::AvoidKey(KeySym key) {
  if (target_->screen == "ingame" || !rep_.state.dialogs.empty()) return false;
  return (key == XK_Escape || key == XK_Return || key == XK_KP_Enter) && Pick(20) != 0;
}

void TSoak::SendRandom() {
  const TReportState& s = rep_.state;
  const int X = static_cast<int>(Pick(800)), Y = static_cast<int>(Pick(600));
  const uint64_t kind = Pick(100);
  if (kind < 28) {  // a left click anywhere
    if (Avoid(X, Y)) return SendRandom();
    x_.Click(X, Y);
  } else if (kind < 43) {  // a reported button of the top dialog, the menu or the screen
    std::string owner = !s.dialogs.empty() ? s.dialogs.back() : (!s.menu.empty() && Pick(2) ? s.menu : s.screen);
    auto o = s.buttons.find(owner);
    if (o == s.buttons.end() || o->second.empty()) {
      x_.Click(X, Y);
    } else {
      auto it = o->second.begin();
      std::advance(it, static_cast<long>(Pick(o->second.size())));
      const TRect& r = it->second;
      const int bx = r.x + static_cast<int>(Pick(static_cast<uint64_t>(std::max(r.w, 1))));
      const int by = r.y + static_cast<int>(Pick(static_cast<uint64_t>(std::max(r.h, 1))));
      if (bx < 0 || by < 0 || bx >= 800 || by >= 600 || Forbidden(bx, by)) return SendRandom();
      if (Avoid(bx, by)) return SendRandom();
      x_.Click(bx, by);
    }
  } else if (kind < 47) {  // a right click
    x_.Click(X, Y, 3);
  } else if (kind < 51) {  // a double click
    if (Avoid(X, Y)) return SendRandom();
    x_.Click(X, Y);
    x_.Click(X, Y);
  } else if (kind < 63) {  // a drag in a few steps
    if (Forbidden(X, Y)) return SendRandom();
    const int tx = static_cast<int>(Pick(800)), ty = static_cast<int>(Pick(600));
    x_.Move(X, Y);
    x_.Button(1, true);
    const int steps = 2 + static_cast<int>(Pick(6));
    for (int i = 1; i <= steps; ++i) x_.Move(X + (tx - X) * i / steps, Y + (ty - Y) * i / steps);
    if (Forbidden(tx, ty)) x_.Move(X, Y);
    x_.Button(1, false);
  } else if (kind < 70) {  // a wheel turn
    x_.Move(X, Y);
    const unsigned button = Pick(2) ? 4 : 5;
    const int turns = 1 + static_cast<int>(Pick(4));
    for (int i = 0; i < turns; ++i) {
      x_.Button(button, true);
      x_.Button(button, false);
    }
  } else if (kind < 71 && Pick(4) == 0) {  // the window loses the focus until the next check
    x_.Unfocus();
  } else if (kind < 73) {  // a click with Ctrl or Shift held
    if (Forbidden(X, Y)) return SendRandom();
    const KeySym mod = Pick(2) ? XK_Control_L : XK_Shift_L;
    x_.Hold(mod, true);
    x_.Click(X, Y, Pick(4) ? 1 : 3);
    x_.Hold(mod, false);
  } else if (kind < 88) {  // a key, now and then with Ctrl, Shift or Alt
    static const KeySym keys[] = {XK_Return, XK_Escape, XK_space, XK_Tab, XK_Up, XK_Down, XK_Left, XK_Right,
                                  XK_BackSpace, XK_Delete, XK_Home, XK_End, XK_Prior, XK_Next, XK_Insert,
                                  XK_KP_Enter, XK_F1, XK_F2, XK_F3, XK_F4, XK_F5, XK_F8, XK_F10, XK_F12,
                                  XK_p, XK_n, XK_u, XK_h, XK_a, XK_z, XK_y, XK_d, XK_s, XK_l, XK_r, XK_1,
                                  XK_9, XK_plus, XK_minus, XK_Pause};
    KeySym key = keys[Pick(std::size(keys))];
    // Esc on the title with nothing open ends the program.
    if (key == XK_Escape && s.screen == "title" && s.dialogs.empty()) key = XK_space;
    if (AvoidKey(key)) return SendRandom();
    const uint64_t m = Pick(10);
    std::vector<KeySym> mods;
    if (m == 0) mods.push_back(XK_Control_L);
    if (m == 1) mods.push_back(XK_Shift_L);
    // Alt with Enter changes the window to full screen: kept out, as the
    // window's place is what the clicks aim by.
    if (m == 2 && key != XK_Return && key != XK_KP_Enter && key != XK_F4) mods.push_back(XK_Alt_L);
    x_.Key(key, mods);
  } else {  // typed text, now and then with letters of other scripts
    static const std::string chars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789     .,-_!?'\"/\\:;*<>|%&()[]~#@";
    const int length = 1 + static_cast<int>(Pick(12));
    for (int i = 0; i < length; ++i) {
      if (!x_.Extra().empty() && Pick(8) == 0)
        x_.Key(x_.Extra()[Pick(x_.Extra().size())]);
      else
        x_.Key(static_cast<KeySym>(static_cast<unsigned char>(chars[Pick(chars.size())])));
    }
  }
}

void TSoak::SampleMemory() {
  const long now = NowMs();
  if (now < nextSampleMs_ || pid_ <= 0 || segments_.empty()) return;
  nextSampleMs_ = now + 1000;
  TSegment& seg = segments_.back();
  if (seg.soakStartMs == 0) return;
  TMemory m = ReadMemory(pid_);
  if (m.rssKb == 0) return;
  m.heapKb = rep_.state.heapKb;
  seg.last = m;
  if (!opt_.memoryTrace.empty()) {
    if (std::FILE* f = std::fopen(opt_.memoryTrace.c_str(), "a")) {
      std::fprintf(f, "%ld %ld %ld %ld %ld\n", starts_, (now - seg.soakStartMs) / 1000, m.rssKb, m.anonKb, m.heapKb);
      std::fclose(f);
    }
  }
  seg.peak.rssKb = std::max(seg.peak.rssKb, m.rssKb);
  seg.peak.anonKb = std::max(seg.peak.anonKb, m.anonKb);
  if (!seg.settled && now - seg.soakStartMs >= opt_.settleSeconds * 1000) {
    seg.settled = true;
    seg.atSettle = m;
  }
  if (seg.settled) {
    seg.settledAnon.push_back(m.anonKb);
    if (m.heapKb >= 0) seg.settledHeap.push_back(m.heapKb);
  }
}

int TSoak::Run() {
  if (!target_) {
    std::fprintf(stderr, "unknown target %s\n", opt_.target.c_str());
    return 2;
  }
  if (!x_.Open()) {
    std::fprintf(stderr, "no display with the test extension\n");
    return 2;
  }
  const long began = NowMs();
  if (!StartGame()) return 2;
  const double interval = 1000.0 / opt_.rate;
  double due = 0;
  while (inputs_ < opt_.inputs) {
    const long loopNow = NowMs();
    if (lastLoopMs_ && onLastLoop_) onTargetMs_ += loopNow - lastLoopMs_;
    lastLoopMs_ = loopNow;
    onLastLoop_ = OnTarget();
    if (NowMs() - began > opt_.maxSeconds * 1000) {
      crashText_ += "time limit reached; ";
      break;
    }
    if (!PollGame()) {
      if (!StartGame()) break;
      continue;
    }
    rep_.Poll([this](const std::vector<std::string>& f) { OnLine(f); });
    SampleMemory();
    // Twice a second: the game's window (full screen makes a new one), and
    // any alert of the game, which blocks it: counted and dismissed.
    if (NowMs() >= nextWindowCheckMs_) {
      nextWindowCheckMs_ = NowMs() + 500;
      std::vector<Window> others;
      const Window w = x_.FindWindow(pid_, &others);
      if (w && w != x_.Current())
        x_.Use(w);
      else if (w)
        x_.Focus();  // back to the game after a focus loss (one of the inputs)
      if (!others.empty()) {
        ++alerts_;
        std::fprintf(stderr, "an alert of the game is open on screen %s\n", rep_.state.screen.c_str());
        for (Window a : others) x_.KeyTo(a, XK_Return);
      }
    }
    if (!OnTarget()) {
      if (offTargetSinceMs_ == 0) offTargetSinceMs_ = NowMs();
      if (NowMs() - offTargetSinceMs_ > 90000) {
        // The walk cannot find its way back: the game starts again.
        std::fprintf(stderr, "stuck off %s on screen %s (dialogs %zu); last lines:\n", target_->name.c_str(),
                     rep_.state.screen.c_str(), rep_.state.dialogs.size());
        for (const std::string& l : rep_.state.recent) std::fprintf(stderr, "  %s\n", l.c_str());
        std::fflush(stderr);
        DumpGameState(pid_);
        ++navRestarts_;
        StopGame();
        if (!StartGame()) break;
        continue;
      }
      Navigate();
      x_.Flush();
      SleepMs(20);
      due = 0;
      continue;
    }
    offTargetSinceMs_ = 0;
    TSegment& seg = segments_.back();
    if (seg.soakStartMs == 0) {
      seg.soakStartMs = NowMs();
      nextSampleMs_ = 0;
    }
    const long now = NowMs();
    if (due == 0) due = static_cast<double>(now);
    if (static_cast<double>(now) < due) {
      SleepMs(std::max(1L, std::min(20L, static_cast<long>(due) - now)));
      continue;
    }
    SendRandom();
    x_.Flush();
    ++inputs_;
    ++seg.inputs;
    due += interval;
    // Behind by more than a second (a slow frame): no burst to catch up.
    if (static_cast<double>(now) - due > 1000) due = static_cast<double>(now);
  }
  const long soakMs = NowMs() - began;
  // The last memory figures, then a clean end (leaks are reported there).
  if (pid_ > 0) {
    nextSampleMs_ = 0;
    SampleMemory();
  }
  StopGame();
  // Sanitizer reports in the log.
  std::ifstream in(opt_.log);
  std::string line;
  long reports = 0;
  while (std::getline(in, line))
    if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos)
      ++reports;
  // The longest life on the target carries the memory figures; each life
  // past the settling time is checked for growth of its live heap. The
  // resident and anonymous figures are only reported: they hold the
  // sanitizer's quarantine of freed blocks, which fills at the pace the game
  // frees, so they grow for as long as it fills.
  const TSegment* main = nullptr;
  bool grew = false;
  for (const TSegment& seg : segments_) {
    if (!main || seg.inputs > main->inputs) main = &seg;
    if (!seg.settled) continue;
    if (seg.settledHeap.empty()) {
      if (crashText_.find("no heap figures") == std::string::npos) crashText_ += "no heap figures from the game; ";
      grew = true;
    } else if (seg.HeapGrowth() > opt_.growthKb) {
      grew = true;
    }
  }
  const auto kb = [](long v) { return std::to_string(v); };
  const bool settled = main && main->settled;
  const bool heap = settled && !main->settledHeap.empty();
  std::printf(
      "soak %s inputs=%ld seconds=%ld on-target-seconds=%ld starts=%ld ends=%ld crashes=%ld stuck-restarts=%ld leaves=%ld alerts=%ld "
      "empty-choosers=%ld navigation-inputs=%ld sanitizer-reports=%ld rss-1min-kb=%s rss-end-kb=%s anon-1min-kb=%s anon-end-kb=%s "
      "anon-growth-kb=%s heap-1min-kb=%s heap-end-kb=%s heap-growth-kb=%s rss-peak-kb=%s seed=%llu%s%s\n",
      target_->name.c_str(), inputs_, soakMs / 1000, onTargetMs_ / 1000, starts_, ends_, crashes_, navRestarts_, leaves_, alerts_,
      emptyChoosers_, navActions_, reports, settled ? kb(main->atSettle.rssKb).c_str() : "n/a",
      main ? kb(main->last.rssKb).c_str() : "n/a", settled ? kb(main->atSettle.anonKb).c_str() : "n/a",
      main ? kb(main->last.anonKb).c_str() : "n/a", settled ? kb(main->AnonGrowth()).c_str() : "n/a",
      heap ? kb(main->settledHeap.front()).c_str() : "n/a", heap ? kb(main->settledHeap.back()).c_str() : "n/a",
      heap ? kb(main->HeapGrowth()).c_str() : "n/a", main ? kb(main->peak.rssKb).c_str() : "n/a",
      static_cast<unsigned long long>(opt_.seed), crashText_.empty() ? "" : " problems: ", crashText_.c_str());
  std::fflush(stdout);
  return (crashes_ || reports || grew || inputs_ < opt_.inputs) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--game") o.game = v;
    else if (k == "--home") o.home = v;
    else if (k == "--log") o.log = v;
    else if (k == "--target") o.target = v;
    else if (k == "--inputs") o.inputs = std::atol(v.c_str());
    else if (k == "--rate") o.rate = std::atof(v.c_str());
    else if (k == "--seed") o.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (k == "--max-seconds") o.maxSeconds = std::atol(v.c_str());
    else if (k == "--growth-kb") o.growthKb = std::atol(v.c_str());
    else if (k == "--settle-seconds") o.settleSeconds = std::atol(v.c_str());
    else if (k == "--memory-trace") o.memoryTrace = v;
    else {
      std::fprintf(stderr, "unknown option %s\n", k.c_str());
      return 2;
    }
  }
  if (o.game.empty() || o.home.empty() || o.log.empty() || o.target.empty() || o.rate <= 0) {
    std::fprintf(stderr, "usage: soak_driver --game DIR --home DIR --log FILE --target NAME [--inputs N] ...\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  // Stopped itself, the driver takes the game with it.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) signal(sig, [](int number) {
      if (gGamePid > 0) kill(gGamePid, SIGKILL);
      _exit(128 + number);
    });
  TSoak soak(o);
  return soak.Run();
}

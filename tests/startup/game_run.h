#pragma once
// One run of the real game for end-to-end tests: a private copy of the game's
// folder (the executable, with links to the data so single files can be
// removed or changed), a fresh HOME, OpenAL's null output, a stand-in
// "xdg-open" that records the web addresses asked for, and the screen read
// back from the test's X server.
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TPixmap;

// Every wait for something the game is to do ends when it is done, when the
// game has ended, or when the test's own time is nearly up: a busy machine
// makes a run slower, never wrong. CTest gives each end-to-end test the
// time its CMake file sets (TARNWICK_TEST_TIMEOUT_S); a wait gives up this
// much earlier, so that the test still says what it was waiting for.
#ifndef TARNWICK_TEST_TIMEOUT_S
#define TARNWICK_TEST_TIMEOUT_S 600
#endif
constexpr long kTestTimeoutMs = TARNWICK_TEST_TIMEOUT_S * 1000L;
constexpr long kTestMarginMs = 40000;
// A wait on the game also ends, as a failure that says what it waited for,
// once the game has spent this long in its waits at rest since the wait
// began (its report's "rest-time" lines): the step's input has all gone out
// by then (the tests send it through commands that have ended), and a game
// that has had nothing to do for so long is not going to answer. At rest the
// loop wakes every 90 ms (180 with the pointer outside) and does nothing;
// every answer the tests wait for comes a few passes after the input that
// asks for it, or from a timer the game runs at rest, the longest of which is
// the table's change of background after 150 s (the sound device's return
// takes 10 s). Five minutes is twice that, a fifth of a test's 1,500 s, and
// only rest counts: a busy machine's slower passes, a deal, a fade or a load
// add nothing to it.
constexpr long kRestWithoutAnswerMs = 5 * 60 * 1000;
// The moment (NowMs) the test process's waits give up.
long TestDeadline();
// Whether the test's time is not yet up.
bool TestTimeLeft();

struct TRgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};

// What a frame of the game window shows.
enum class TFrameKind { Black, Splash, Loading, Title, NoWindow };
const char* FrameKindName(TFrameKind kind);

class TGameRun {
 public:
  explicit TGameRun(const std::string& tag);
  ~TGameRun();
  TGameRun(const TGameRun&) = delete;
  TGameRun& operator=(const TGameRun&) = delete;

  std::string Dir;      // everything of this run, ending in "/"
  std::string GameDir;  // the game's folder, ending in "/"
  std::string Home;
  std::string UserDir;  // the per-user folder, ending in "/"
  std::string LogPath;  // standard output and error of the game
  std::string UrlLogPath;

  // Turns a linked data folder ("data/resources") into a folder of its own
  // whose files are links, so that one of them can be removed or replaced.
  void OwnFolder(const std::string& sub);
  void RemoveFile(const std::string& rel);
  // Rewrites one key of the shipped default settings (a first run starts
  // from them).
  void SetDefault(const std::string& key, const std::string& value);

  // A player file in the profile folder, remembered as "PROFILE NAME" when
  // remember is set (a first run starts from the shipped default settings).
  void AddPlayer(const std::string& name, bool remember);

  // Environment variables given to the game besides the run's own, and
  // those taken from it.
  std::vector<std::pair<std::string, std::string>> Env;
  std::vector<std::string> Unset;
  // The program's arguments (none for a plain start of the game).
  std::vector<std::string> Args;

  void Start();
  bool Running();
  // Waits until the game has stopped itself (the test build's hold, see
  // common/testreport.h); true when it stands stopped.
  bool WaitStopped();
  // Lets a stopped game go on.
  void Continue();
  // Waits until the game holds on the frame of a report line past `after`
  // (TARNWICK_TEST_HOLD names it) and reads that frame, appending its kind
  // to `seen` when given; false when the game ended first. The test lets it
  // go on with Continue.
  bool WaitHeld(const std::vector<std::string>& line, int after = -1, std::vector<TFrameKind>* seen = nullptr);

  // Waits until done() holds (true), asking it every `everyMs`; false when
  // the game ended first, when the test's time ran out, or when the game went
  // on resting for kRestWithoutAnswerMs without it (a failure of the test
  // naming `what`). The waits on the report (WaitReport) and on the window's
  // picture (WaitFor, GrabUntil) go through here.
  bool WaitUntil(const std::string& what, const std::function<bool()>& done, int everyMs = 10);

  // ---- The test build's report file (testreport.txt in the per-user folder) ----
  // The report's lines, each split at its tabs.
  std::vector<std::vector<std::string>> Report() const;
  // The first line past `after` that starts with the fields given; -1 when
  // there is none yet.
  int FindReport(const std::vector<std::string>& prefix, int after = -1) const;
  // Waits until the report holds such a line past `after`: its index, or -1
  // when the game ended (or the test's time ran out) first.
  int WaitReport(const std::vector<std::string>& prefix, int after = -1);
  // For what must not happen: true when no such line comes within ms (a
  // slow machine makes this check weaker, never false).
  bool NoReportFor(const std::vector<std::string>& prefix, int ms, int after = -1);
  // Waits until the last deal the report shows has ended (a deal takes no
  // input, Esc included, until then); true at once when none is running,
  // false when the game ended first.
  bool WaitDealOver();
  // The number of report lines now.
  int ReportLines() const { return static_cast<int>(Report().size()); }
  // The centre of the button last reported for the owner (a screen's name or
  // a dialog's caption), waiting until one is (a menu's or a dialog's
  // buttons are written just after its opening line); false when the game
  // ended first.
  bool ButtonCentre(const std::string& owner, const std::string& name, int& x, int& y);

  // ---- Real input through xdotool, at window coordinates ----
  void Key(const std::string& keys);
  void Type(const std::string& text);
  void MoveTo(int x, int y);
  void ClickAt(int x, int y);
  // Clicks the centre of a reported button (see ButtonCentre); false when the game ended first.
  bool ClickButton(const std::string& owner, const std::string& name);
  // The same after moving the pointer onto the button from beside it, as a
  // player's hand comes to a button.
  bool MoveAndClickButton(const std::string& owner, const std::string& name);
  // Waits for the game to end; true when it ended.
  bool WaitExit();
  // For what must not happen: true when the game still runs after ms.
  bool StaysRunning(int ms);
  int ExitStatus = -1;  // the exit status, or 128 + signal
  long StartMs = 0;     // the test's clock when the game was started
  pid_t Pid = -1;

  // The game window's id ("" when none is open) and its frame.
  std::string WindowId();
  // Reads the game window's 800 x 600 frame; false when none is open.
  bool Grab(const std::string& savePath = "");
  // Moves the game window to the screen's corner and gives it another size,
  // as a window manager may (a bare X server applies the request as it
  // comes); WindowId goes on naming that window whatever its size. False when
  // no window is open.
  bool ResizeWindow(int width, int height);
  // The game window's size and place on the screen; false when none is open.
  bool WindowGeometry(int& x, int& y, int& width, int& height);
  // Reads the whole game window, whatever its size, as an opaque picture
  // (kept as a PNG under savePath when given); null when none is open.
  std::unique_ptr<TPixmap> GrabWindow(const std::string& savePath = "");
  TRgb Pixel(int x, int y) const;
  // The last frame read as an 800 x 600 picture (opaque); empty when none was read.
  std::unique_ptr<TPixmap> FramePixmap() const;
  TFrameKind Classify() const;
  // Waits until the window shows the kind (true; false when the game ended
  // first); every frame seen is appended to `seen` when given.
  bool WaitFor(TFrameKind kind, std::vector<TFrameKind>* seen = nullptr);
  // Reads frames until the game has ended (true; false when the test's time
  // ran out), appending each kind seen to `seen`.
  bool WatchUntilExit(std::vector<TFrameKind>& seen);
  // The alerts open now: windows named like the game other than its 800 x 600
  // window (their sizes are added to WindowSizes).
  std::vector<std::string> AlertWindows();
  // Waits for an alert window; its id, or "" when the game ended (or the
  // test's time ran out) first.
  std::string WaitForAlert();
  // True when the window shows the text as the system's message box draws it.
  bool AlertShows(const std::string& id, const std::string& text);
  // Presses Return on every window named like the game (alerts), once.
  void DismissAlerts();
  // Asks the game window to close as its close box does.
  bool CloseWindow();
  // Resident memory of the running game in kilobytes.
  long ResidentKb() const;

  // What the game wrote to its standard output and error, and how it ended
  // once it has (the status, or 128 + the signal that ended it).
  std::string Log() const;
  std::string UserFile(const std::string& name) const;
  bool UserFileExists(const std::string& name) const;
  // Sizes (w x h) of every window named like the game seen by DismissAlerts.
  std::vector<std::pair<int, int>> WindowSizes;

 private:
  std::vector<uint8_t> frame_;  // RGB, 800 x 600
  std::string resized_;         // the game window once the test gave it another size
};

// Reads a rectangle of the test's X screen as an opaque picture (kept as a PNG
// under savePath when given); `scratch` is a file for the read. Null when the
// read failed.
std::unique_ptr<TPixmap> GrabScreen(const std::string& scratch, int x, int y, int w, int h,
                                    const std::string& savePath = "");

// How a window's picture stands against an 800 x 600 frame scaled and
// letterboxed into it.
struct TLetterboxed {
  int Width = 0, Height = 0;
  long LitBarPixels = 0;  // pixels of the bars that are not black
  double MeanDiff = 0;    // mean difference per channel over the canvas
  // Bars wholly black, and the canvas the frame within what smoothing a
  // scale changes (a picture drawn for 800 x 600 at the corner, or shifted,
  // is tens of levels off on the title's pictures).
  bool Whole() const { return LitBarPixels == 0 && MeanDiff < 12; }
};
TLetterboxed CompareLetterboxed(const TPixmap& shown, const TPixmap& frame);

// A window manager on the test's display for as long as it lives.
class TWindowManager {
 public:
  // `home` gets its settings and log (PROGRAM.log); fluxbox's say no
  // wallpaper (its setter would open a message window over the game when it
  // fails).
  TWindowManager(const std::string& program, const std::string& home);
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;
  bool Running() const;

 private:
  pid_t pid_ = -1;
};

// The shell command that runs the test's X probe (tests/startup/x11_probe.cpp)
// with these arguments, its output thrown away.
std::string X11Probe(const std::string& args);
// Waits until the window manager has taken the game window into a frame.
void WaitManaged(TGameRun& run, const TWindowManager& manager, const std::string& log);

// ---- Waits on what the window shows (each grab is a real read of the screen) ----
// Grabs until done() holds for the frame (true) or the game has ended
// (false); the last grab is kept under savePath when given.
bool GrabUntil(TGameRun& run, const std::string& savePath, const std::function<bool()>& done);
// The sum of a few probes across the window: unchanged once a deal or a move has ended.
unsigned TableProbe(const TGameRun& run);
// Waits until the probes have stood still for `grabs` grabs in a row; the
// last frame is kept under savePath.
bool WaitTableStill(TGameRun& run, const std::string& savePath, int grabs = 10);
// Clicks where the pointer is, through the probe, and reads the answer off
// the screen: the milliseconds from the press (held 30 ms) to the first
// change of the X window's rectangle, read every `every` ms (and on until
// `readFor` ms after the press when that is longer); -1 when none came.
long TimedClick(const std::string& window, int x, int y, int w, int h, int every = 10, int readFor = 0);
// Clicks on a dealt Klondike table's stock (the pointer resting on it),
// each after a 2 s rest paired with one on the moving picture right after
// it (the card just landed, the loop at its full pace), which the same load
// on the machine slows alike. Each must turn a card.
struct TRestedClicks {
  long Rested = 0, Moving = 0;  // the sums of their answers
  std::string Shown;            // each answer, for the test's output
};
// False (with failures) when a click was not answered or turned no card.
bool TimeRestedAndMovingClicks(TGameRun& run, const std::function<long()>& timedClick, int pairs,
                               TRestedClicks& out);
// Waits for the screen to start and its fade-in to end: the report's line
// count before its start, or -1 when either did not come.
int WaitScreenIn(TGameRun& run, const std::string& screen, int after);
// The same where both must come: a failure of the test, with the game's log, when not.
int EnterScreen(TGameRun& run, const std::string& screen, int after);

// A press and release of the button (xdotool's 1 left, 3 right), `times`
// times. A single click holds the button until a tick of the game has seen
// it go down, and waits until one has seen it go up. Several presses are
// sent together with no pause (the game takes one change of a button a
// tick, so each is still seen held, and the double-click time runs between
// the ticks that see them, which a busy machine spreads least when they
// come at once); the wait is for a tick to have seen the last go up. False
// when the game ended first.
bool SlowClickAt(TGameRun& run, int x, int y, int button = 1, int times = 1);
inline bool DoubleClickAt(TGameRun& run, int x, int y) { return SlowClickAt(run, x, y, 1, 2); }
// Turns the top card of the Klondike stock with D, or with a quick click on
// the stock when byClick is set, once any deal is over. A press the table
// used up (the game says so: a card of the stock or the waste still in
// flight, as the stock's fan opening after a deal) is made again once the
// table is still. The report line of the card landing on the waste; -1 when
// the game ended (or the test's time ran out) first, or the press recycled
// the stock instead.
int TurnStock(TGameRun& run, bool byClick = false);
// The centre of a file chooser's row showing `text` as last reported,
// waiting for one to be; false when the game ended first.
bool RowCentre(TGameRun& run, const std::string& text, int& x, int& y);
// Waits for the game to report a player file written after the report's
// line `after` ("saved NAME", NAME the file's name in the profile folder, or
// "Tarnwick.ini" or "config.ini" in the per-user folder); the file's text
// ("" when the game ended first).
std::string WaitSaved(TGameRun& run, const std::string& name, int after);
// Waits until Klondike's clock line ("Time: mm:ss" from x 110, y 517) shows
// another time than when asked; false when the game ended first.
bool KlondikeClockMoves(TGameRun& run);
// For a clock that must stand: true when the line stays as it is over the
// ms it is watched for. The felt behind it changes every 150 s on the table
// (the game reports it), which a slow run can meet: the watch waits for such
// a change to end, and is made again when one began during it.
bool KlondikeClockStands(TGameRun& run, int ms);
// Paints a rectangle of a picture one flat colour: parts that change from run
// to run (a clock) are taken out of a comparison this way.
void BlankRect(TPixmap& picture, int x, int y, int w, int h);

// No sanitizer report in the run's log.
void ExpectNoSanitizerReport(const TGameRun& run);
// The end of a run that ended by itself: no sanitizer report in its log, and
// the game had stopped every thread it started (the report's "threads" line
// says 1) before the process ended.
void ExpectCleanEnd(const TGameRun& run);

// A text's lines.
std::vector<std::string> Lines(const std::string& text);

// The first line of a text of the shipped text table.
std::string TableText(const std::string& key);

long NowMs();
std::string ReadFile(const std::string& path);
// Everything in a folder, below it too: each entry's path and, for a file,
// its bytes (a folder, a link or anything else is marked as such), and the
// folder's own mode. A folder its owner may not list is listed with that
// leave given for the moment.
std::map<std::string, std::string> FolderContents(const std::string& folder);
// The entries added, removed or changed from `before` to `after`, with a
// changed settings file shown whole; "" when nothing changed.
std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after);
// The processes running the program at that path (a run's copy of the game:
// the game, the processes it started for its alerts and their children),
// zombies left out.
std::vector<pid_t> ProcessesOf(const std::string& program);
// Runs a shell command with the test display; its standard output.
std::string Capture(const std::string& command);

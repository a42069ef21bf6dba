#pragma once
// One run of the real game for end-to-end tests: a private copy of the game's
// folder (the executable, with links to the data so single files can be
// removed or changed), a fresh HOME, OpenAL's null output, a stand-in
// "xdg-open" that records the web addresses asked for, and the screen read
// back from the test's X server.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TPixmap;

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

  // Environment variables given to the game besides the run's own.
  std::vector<std::pair<std::string, std::string>> Env;

  void Start();
  bool Running();
  // Waits up to ms until the game has stopped itself (the test build's hold,
  // see common/testreport.h); true when it stands stopped.
  bool WaitStopped(int ms);
  // Lets a stopped game go on.
  void Continue();

  // ---- The test build's report file (testreport.txt in the per-user folder) ----
  // The report's lines, each split at its tabs.
  std::vector<std::vector<std::string>> Report() const;
  // Waits until the report holds more than `after` lines of which one starts
  // with the fields given (a line index past `after`, else -1 after ms).
  int WaitReport(const std::vector<std::string>& prefix, int ms, int after = -1);
  // The number of report lines now.
  int ReportLines() const { return static_cast<int>(Report().size()); }
  // The centre of the button last reported for the owner (a screen's name or
  // a dialog's caption); false when none is reported.
  bool ButtonCentre(const std::string& owner, const std::string& name, int& x, int& y) const;

  // ---- Real input through xdotool, at window coordinates ----
  void Key(const std::string& keys);
  void Type(const std::string& text);
  void MoveTo(int x, int y);
  void ClickAt(int x, int y);
  // Clicks the centre of a reported button; false when it is not reported.
  bool ClickButton(const std::string& owner, const std::string& name);
  // Waits up to ms for the game to end; true when it ended.
  bool WaitExit(int ms);
  int ExitStatus = -1;  // the exit status, or 128 + signal
  long StartMs = 0;     // the test's clock when the game was started
  pid_t Pid = -1;

  // The game window's id ("" when none is open) and its frame.
  std::string WindowId();
  // Reads the game window's 800 x 600 frame; false when none is open.
  bool Grab(const std::string& savePath = "");
  TRgb Pixel(int x, int y) const;
  // The last frame read as an 800 x 600 picture (opaque); empty when none was read.
  std::unique_ptr<TPixmap> FramePixmap() const;
  TFrameKind Classify() const;
  // Waits until the window shows the kind (true) or ms pass (false); every
  // frame seen is appended to `seen` when given.
  bool WaitFor(TFrameKind kind, int ms, std::vector<TFrameKind>* seen = nullptr);
  // The alerts open now: windows named like the game other than its 800 x 600
  // window (their sizes are added to WindowSizes).
  std::vector<std::string> AlertWindows();
  // True when the window shows the text as the system's message box draws it.
  bool AlertShows(const std::string& id, const std::string& text);
  // Presses Return on every window named like the game (alerts), once.
  void DismissAlerts();
  // Asks the game window to close as its close box does.
  bool CloseWindow();
  // Resident memory of the running game in kilobytes.
  long ResidentKb() const;

  std::string Log() const;
  std::string UserFile(const std::string& name) const;
  bool UserFileExists(const std::string& name) const;
  // Sizes (w x h) of every window named like the game seen by DismissAlerts.
  std::vector<std::pair<int, int>> WindowSizes;

 private:
  std::vector<uint8_t> frame_;  // RGB, 800 x 600
};

// ---- Waits on what the window shows (each grab is a real read of the screen) ----
// Grabs until done() holds for the frame or limitMs pass; the last grab is
// kept under savePath when given.
bool GrabUntil(TGameRun& run, const std::string& savePath, int limitMs, const std::function<bool()>& done);
// The sum of a few probes across the window: unchanged once a deal or a move has ended.
unsigned TableProbe(const TGameRun& run);
// Waits until the probes have stood still for `grabs` grabs in a row; the
// last frame is kept under savePath.
bool WaitTableStill(TGameRun& run, const std::string& savePath, int grabs = 10);
// A press and release of the button held long enough for the game's frames
// to see it (the table reads the button once a frame), `times` times.
void SlowClickAt(TGameRun& run, int x, int y, int button = 1, int times = 1);
inline void DoubleClickAt(TGameRun& run, int x, int y) { SlowClickAt(run, x, y, 1, 2); }
// The centre of a file chooser's row showing `text` as last reported; false
// when none is.
bool RowCentre(const TGameRun& run, const std::string& text, int& x, int& y);
// Waits up to ms for a file to appear; its text ("" when it never does).
std::string WaitFile(const std::string& path, int ms = 10000);
// Whether Klondike's clock line ("Time: mm:ss" from x 110, y 517) changes
// over the ms it is watched for.
bool KlondikeClockMoves(TGameRun& run, int ms);
// Paints a rectangle of a picture one flat colour: parts that change from run
// to run (a clock) are taken out of a comparison this way.
void BlankRect(TPixmap& picture, int x, int y, int w, int h);

// A text's lines.
std::vector<std::string> Lines(const std::string& text);

// The first line of a text of the shipped text table.
std::string TableText(const std::string& key);

long NowMs();
std::string ReadFile(const std::string& path);
// Runs a shell command with the test display; its standard output.
std::string Capture(const std::string& command);

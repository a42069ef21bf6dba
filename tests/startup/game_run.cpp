/*
 * Starts the built game as a child process in a temporary folder of its own, drives it with
 * xdotool, and learns what it does from a tab-separated report file, from pictures of the screen
 * and from its exit status. The constructor lays out the folders, Start() forks, and the waits
 * then poll until a report line or a frame turns up, the game ends or the test's deadline passes.
 * Report positions are line indexes: a caller notes the last index before it acts and searches
 * past it, so older lines never answer. Pixel(), FramePixmap() and Classify() read the frame the
 * last successful Grab() stored.
 */
#include "tests/startup/game_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/gfx/pixmap.h"
#include "platform/window/display.h"
#include "tests/support/test_display.h"

namespace fs = std::filesystem;

// Uses the steady clock, so a change of the system time cannot stretch or cut a wait. The values
// serve only for differences and deadlines.
long NowMs() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Returns the line that follows the first line equal to the key, with a trailing CR dropped from
// both. An unknown key, a key on the last line or a missing file gives "".
std::string TableText(const std::string& key) {
  std::ifstream in(testsupport::BuildDir() + "/data/text/gametext.txt", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == key && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
  }
  return "";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as "", the
// same as an empty one, so callers that care must test for existence.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Everything in a folder, below it too: each entry's path and, for a file,
// its bytes (a folder, a link or anything else is marked as such), and the
// folder's own mode. A folder its owner may not list is listed with that
// leave given for the moment.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  const fs::perms mode = fs::status(folder).permissions();
  // The mode is written in decimal: 0755 appears as 493. Keeping it under "." lets Changes() show
  // a change of the folder's mode like any other entry.
  contents["."] = "<mode " + std::to_string(static_cast<int>(mode)) + ">";
  const bool unlisted = (mode & fs::perms::owner_read) == fs::perms::none;
  if (unlisted) fs::permissions(folder, fs::perms::owner_read, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    // The link test comes first because the directory and file tests follow links: a link to a
    // file would otherwise be recorded with its target's bytes.
    if (entry.is_symlink()) contents[name] = "<link>";
    else if (entry.is_directory()) contents[name] = "<folder>";
    else if (entry.is_regular_file()) contents[name] = ReadFile(entry.path().string());
    else contents[name] = "<other>";
  }
  if (unlisted) fs::permissions(folder, mode);
  return contents;
}

// Lists removed and changed entries in name order, then the added ones; equal maps give "". New
// contents are printed for .ini files only, so a changed binary file adds just its name.
std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string out;
  for (const auto& [name, bytes] : before) {
    const auto now = after.find(name);
    if (now == after.end()) out += "removed " + name + "\n";
    else if (now->second != bytes) out += "changed " + name + (name.ends_with(".ini") ? ":\n" + now->second : "") + "\n";
  }
  for (const auto& [name, bytes] : after)
    if (!before.contains(name)) out += "added " + name + "\n";
  return out;
}

// Finds the live processes whose /proc exe link equals the program's resolved path. Processes that
// end during the scan, or whose link may not be read, are passed over.
std::vector<pid_t> ProcessesOf(const std::string& program) {
  std::vector<pid_t> found;
  std::error_code error;
  const fs::path path = fs::weakly_canonical(program, error);
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A zombie has no program left (its link cannot be read), and ends
    // nothing: its parent, or the system, only has to reap it.
    std::error_code gone;
    // A failed read gives an empty path, which would equal `path` if that could not be resolved
    // either; testing `gone` as well keeps such processes out.
    if (fs::read_symlink(entry.path() / "exe", gone) == path && !gone)
      found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// Runs a shell command and returns what it printed. The exit status is dropped and a failed start
// gives "", so callers judge by the text alone.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

const char* FrameKindName(TFrameKind kind) {
  switch (kind) {
    case TFrameKind::Black: return "black";
    case TFrameKind::Splash: return "splash";
    case TFrameKind::Loading: return "loading";
    case TFrameKind::Title: return "title";
    case TFrameKind::NoWindow: return "no window";
  }
  return "?";
}

namespace {

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The test process's start: CTest runs each test in a process of its own.
const long processStart = NowMs();

}  // namespace

// Ends the waits a margin before the test's time limit, so a wait that fails can still report why
// and the destructor can still end the game.
long TestDeadline() { return processStart + kTestTimeoutMs - kTestMarginMs; }

bool TestTimeLeft() { return NowMs() < TestDeadline(); }

TGameRun::TGameRun(const std::string& tag) {
  Dir = testsupport::MakeTempDir(tag) + "/";
  GameDir = Dir + "game/";
  Home = Dir + "home";
  UserDir = Home + "/.local/share/Quillmere Games/Tarnwick/";
  LogPath = Dir + "game.log";
  UrlLogPath = Dir + "urls.log";
  fs::create_directories(GameDir);
  fs::create_directories(Home);
  const std::string build = testsupport::BuildDir() + "/";
  // A hard link where the temporary folder shares the build's file system:
  // the sanitizer build of the game is 100 MB, and a copy for each run of a
  // parallel suite, left behind by any run that is killed, fills a disk.
  std::error_code linkError;
  // The error_code form is used because linking fails across file systems, and that case is
  // answered with a copy instead of an exception.
  fs::create_hard_link(build + "tarnwick", GameDir + "tarnwick", linkError);
  if (linkError) {
    fs::copy_file(build + "tarnwick", GameDir + "tarnwick");
    // Only the copy gets new permissions. A hard link shares its inode with the build's program,
    // so a change there would alter the build itself.
    fs::permissions(GameDir + "tarnwick", fs::perms::owner_all);
  }
  // The folder is real and only its entries are links, so a test can remove or replace one entry
  // without touching the build's data.
  fs::create_directories(GameDir + "data");
  for (const auto& entry : fs::directory_iterator(build + "data"))
    fs::create_symlink(entry.path(), GameDir + "data/" + entry.path().filename().string());
  if (fs::exists(build + "layouts")) fs::create_directory_symlink(build + "layouts", GameDir + "layouts");
  // The browser is never started: the address asked for is written down.
  fs::create_directories(Dir + "bin");
  std::ofstream opener(Dir + "bin/xdg-open");
  // Every call appends one line, its arguments joined by spaces, to the URL log. Start() puts this
  // folder first in PATH, so this script is found before any installed xdg-open.
  opener << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << UrlLogPath << "'\n";
  opener.close();
  fs::permissions(Dir + "bin/xdg-open", fs::perms::owner_all);
}

// SIGKILL also ends a game that is stopped, as after WaitHeld(), where SIGTERM would stay pending.
// The waitpid() that follows reaps it, so no zombie is left.
TGameRun::~TGameRun() {
  if (Pid > 0 && Running()) {
    kill(Pid, SIGKILL);
    int status = 0;
    waitpid(Pid, &status, 0);
  }
}

// Turns a linked folder into a real one whose entries are links to the originals, so that single
// entries can then be changed for this run alone. `sub` must be a link: read_symlink() throws for
// a real folder.
void TGameRun::OwnFolder(const std::string& sub) {
  const fs::path link = GameDir + sub;
  const fs::path target = fs::read_symlink(link);
  fs::remove(link);
  fs::create_directories(link);
  for (const auto& entry : fs::directory_iterator(target))
    fs::create_symlink(entry.path(), link / entry.path().filename());
}

void TGameRun::RemoveFile(const std::string& rel) { fs::remove(GameDir + rel); }

// Replaces the value on lines that begin with "KEY="; a key that is not in the file is not added.
// With key "A" and value "1", the line "A=0" becomes "A=1" while "AB=0" stays. All lines are
// written back with CRLF ends.
void TGameRun::SetDefault(const std::string& key, const std::string& value) {
  const std::string path = GameDir + "data/default.ini";
  std::string text = ReadFile(path);
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) line = key + "=" + value;
    out += line + "\r\n";
  }
  // The path is a link into the build's data at first. Removing it makes the write below create a
  // file of this run's own; writing through the link would change the build for all tests.
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << out;
}

// Must come before Start() if the game is to find the player as it starts. With `remember`, the
// name also goes into the defaults under "PROFILE NAME".
void TGameRun::AddPlayer(const std::string& name, bool remember) {
  fs::create_directories(UserDir + "profiles");
  // The length is given because the bytes contain zeros: built from the literal alone, the string
  // would end at the first one.
  std::ofstream(UserDir + "profiles/" + name + ".dat", std::ios::binary) << std::string("\x01\0\0\0", 4);
  if (remember) SetDefault("PROFILE NAME", name);
}

// Reads the whole report anew at each call and splits it at tabs, so "deal", tab, "start" becomes
// two fields. Every line has at least one field, an empty one if the line is empty, so field 0 can
// be read without a check. No file yet gives no lines.
std::vector<std::vector<std::string>> TGameRun::Report() const {
  std::vector<std::vector<std::string>> lines;
  std::string text = ReadFile(UserDir + "testreport.txt");
  // A line the game is still writing is read once it is whole.
  text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    lines.push_back(std::move(fields));
  }
  return lines;
}

// Returns the index of the first line past `after` whose leading fields equal the prefix, or -1.
// An `after` of -1 searches from the first line; passing the index just found moves on to the next
// match.
int TGameRun::FindReport(const std::vector<std::string>& prefix, int after) const {
  const auto lines = Report();
  for (size_t i = static_cast<size_t>(after + 1); i < lines.size(); ++i) {
    // std::equal() reads as many fields from the line as the prefix has, so shorter lines must be
    // skipped first.
    if (lines[i].size() < prefix.size()) continue;
    if (std::equal(prefix.begin(), prefix.end(), lines[i].begin())) return static_cast<int>(i);
  }
  return -1;
}

// Looks up the last deal that started and waits for an end past it, so the end of an earlier deal
// does not count. With no deal reported it returns true at once.
bool TGameRun::WaitDealOver() {
  int last = -1;
  for (int at = FindReport({"deal", "start"}); at >= 0; at = FindReport({"deal", "start"}, at)) last = at;
  return last < 0 || WaitReport({"deal", "end"}, last) >= 0;
}

namespace {

// The time the game has spent at rest past report line `from`, by its
// "rest-time" lines (each the total of its process so far), from the last
// one before. A total smaller than the one before it is a new start's.
long RestedSince(const std::vector<std::vector<std::string>>& lines, int from) {
  long before = 0, rested = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() < 2 || lines[i][0] != "rest-time") continue;
    const long total = std::atol(lines[i][1].c_str());
    if (static_cast<int>(i) > from) rested += total >= before ? total - before : total;
    before = total;
  }
  return rested;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += (text.empty() ? "" : " ") + field;
  return text;
}

}  // namespace

// Polls `done` until it holds. It gives up with false when the game has ended, when the deadline
// has passed, or when the game has rested for kRestWithoutAnswerMs since the wait began. Only the
// last of these records a test failure here; for the others the caller must check the result.
bool TGameRun::WaitUntil(const std::string& what, const std::function<bool()>& done, int everyMs) {
  const int from = ReportLines() - 1;
  long nextRestCheck = NowMs();
  for (;;) {
    // Running() first: what the game did just before it ended still counts.
    const bool running = Running();
    if (done()) return true;
    if (!running || !TestTimeLeft()) return false;
    // The rest check reads and splits the whole report, so it runs at most once a second, however
    // short `everyMs` is.
    if (NowMs() >= nextRestCheck) {
      nextRestCheck = NowMs() + 1000;
      const auto lines = Report();
      if (const long rested = RestedSince(lines, from); rested >= kRestWithoutAnswerMs) {
        ADD_FAILURE() << "waited for " << what << ": the game went on running, at rest for " << rested / 1000
                      << " s since the wait began (report lines " << from + 1 << " to " << lines.size()
                      << "), all the input sent, without it";
        return false;
      }
    }
    Pause(everyMs);
  }
}

// Returns the index of the matching line, or -1 if the wait failed. A line already in the report
// past `after` answers at once, so take the mark before the input that causes the line.
int TGameRun::WaitReport(const std::vector<std::string>& prefix, int after) {
  int at = -1;
  const std::string what = "the report's line \"" + Joined(prefix) + "\" past line " + std::to_string(after);
  return WaitUntil(what, [&] { return (at = FindReport(prefix, after)) >= 0; }) ? at : -1;
}

// True when the line stayed away for `ms`, or when the game ended without writing it.
bool TGameRun::NoReportFor(const std::vector<std::string>& prefix, int ms, int after) {
  const long end = NowMs() + ms;
  for (;;) {
    // Sampled before the report is read, so a line written just before the game ended is still
    // found in this pass.
    const bool running = Running();
    if (FindReport(prefix, after) >= 0) return false;
    if (!running || NowMs() > end) return true;
    Pause(10);
  }
}

bool TGameRun::ButtonCentre(const std::string& owner, const std::string& name, int& x, int& y) {
  if (WaitReport({"button", owner, name}) < 0) return false;
  bool found = false;
  for (const auto& f : Report()) {
    // Later lines overwrite earlier ones, so a button reported again after a move gives its newest
    // place. Fields 3 to 6 are left, top, width and height: left 100 and width 61 give x = 100 +
    // 30 = 130.
    if (f.size() != 7 || f[0] != "button" || f[1] != owner || f[2] != name) continue;
    x = std::atoi(f[3].c_str()) + std::atoi(f[5].c_str()) / 2;
    y = std::atoi(f[4].c_str()) + std::atoi(f[6].c_str()) / 2;
    found = true;
  }
  return found;
}

// The window is looked up for every key, since the game may have replaced it since the last one.
void TGameRun::Key(const std::string& keys) {
  testsupport::RunWithDisplay("xdotool key --window " + WindowId() + " " + keys);
}

// The text is put between single quotes for the shell, so it must not contain a single quote.
void TGameRun::Type(const std::string& text) {
  testsupport::RunWithDisplay("xdotool type --window " + WindowId() + " '" + text + "'");
}

void TGameRun::MoveTo(int x, int y) {
  testsupport::RunWithDisplay("xdotool mousemove --window " + WindowId() + " " + std::to_string(x) + " " +
                              std::to_string(y));
}

// The click names no window and lands wherever the pointer is, so the move has to come first.
void TGameRun::ClickAt(int x, int y) {
  MoveTo(x, y);
  testsupport::RunWithDisplay("xdotool click 1");
}

bool TGameRun::ClickButton(const std::string& owner, const std::string& name) {
  int x = 0, y = 0;
  if (!ButtonCentre(owner, name, x, y)) return false;
  ClickAt(x, y);
  return true;
}

bool TGameRun::MoveAndClickButton(const std::string& owner, const std::string& name) {
  int x = 0, y = 0;
  if (!ButtonCentre(owner, name, x, y)) return false;
  // Stopping 3 pixels off the centre first makes the second move a real motion even if the pointer
  // already lay on the centre.
  MoveTo(x + 3, y + 3);
  ClickAt(x, y);
  return true;
}

void TGameRun::Start() {
  // Taken before the fork, so times measured from it include the start of the process itself.
  StartMs = NowMs();
  Pid = fork();
  if (Pid == 0) {
    const int fd = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("HOME", Home.c_str(), 1);
    // Without this variable the XDG default applies, .local/share below HOME, which is where
    // UserDir points. A value inherited from the tester's session would lead elsewhere.
    unsetenv("XDG_DATA_HOME");
    // Selects OpenAL Soft's null output, so the run needs no sound device.
    setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string path = Dir + "bin:" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    setenv("PATH", path.c_str(), 1);
    const std::string supp = "suppressions=" + testsupport::SourceDir() + "/tests/lsan.supp:use_tls=0";
    setenv("LSAN_OPTIONS", supp.c_str(), 1);
    // The test's own settings come after the fixed ones above and can override them. Unset is
    // applied last, so a name in both lists ends up unset.
    for (const auto& [name, value] : Env) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : Unset) unsetenv(name.c_str());
    // The game starts in Dir and not in its own folder, so it cannot count on the working
    // directory to find its data. In the child only _exit() is used: exit() would run the test
    // process's exit handlers and flush its buffers a second time.
    if (chdir(Dir.c_str()) != 0) _exit(126);
    const std::string exe = GameDir + "tarnwick";
    // The pointers refer to `exe` and to the strings in Args, which stay in place until execv()
    // replaces the process; execv() needs the closing null.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& argument : Args) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
}

// Polls without blocking and stores the exit status when it reaps the child. The status can be
// collected only once, so later calls answer from ExitStatus. A game ended by signal 9 gets 128 +
// 9 = 137, as a shell would report it. A stopped game still counts as running, because waitpid()
// is not asked about stops.
bool TGameRun::Running() {
  if (Pid <= 0) return false;
  if (ExitStatus >= 0) return false;
  int status = 0;
  const pid_t r = waitpid(Pid, &status, WNOHANG);
  if (r == 0) return true;
  ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

bool TGameRun::WaitStopped() {
  for (;;) {
    // The state is the field after the name in parentheses: "T" when stopped.
    const std::string stat = ReadFile("/proc/" + std::to_string(Pid) + "/stat");
    // The search runs from the end because the program's name may itself contain a parenthesis. In
    // "42 (tarnwick) T 1" the state stands two characters past the last one.
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T') return true;
    if (!TestTimeLeft() || !Running()) return false;
    Pause(5);
  }
}

// Waits for the line, then for the game to be stopped, and only then takes the picture, so the
// frame cannot change while it is read. The game stays stopped until Continue() is called.
bool TGameRun::WaitHeld(const std::vector<std::string>& line, int after, std::vector<TFrameKind>* seen) {
  if (WaitReport(line, after) < 0 || !WaitStopped() || !Grab()) return false;
  const TFrameKind now = Classify();
  // A kind is added only when it differs from the last one: black, black, splash is kept as black,
  // splash.
  if (seen && (seen->empty() || seen->back() != now)) seen->push_back(now);
  return true;
}

void TGameRun::Continue() {
  if (Pid > 0) kill(Pid, SIGCONT);
}

bool TGameRun::WaitExit() {
  while (Running()) {
    if (!TestTimeLeft()) return false;
    Pause(20);
  }
  return true;
}

// True if the game is still alive after `ms`. It returns false as soon as the game ends, so it
// also serves as a pause that does not outlast the game.
bool TGameRun::StaysRunning(int ms) {
  const long end = NowMs() + ms;
  while (Running()) {
    if (NowMs() > end) return true;
    Pause(20);
  }
  return false;
}

std::string TGameRun::WindowId() {
  // The game window is the shown one of the game's size (an alert has the same
  // name; the video layer may leave an unmapped window behind while it finds
  // its way to OpenGL).
  std::istringstream ids(Capture("xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null"));
  std::string id;
  // A resized window no longer passes the size test below, so its id, kept by ResizeWindow(), is
  // used instead. It must still be among the visible windows.
  if (!resized_.empty()) {
    while (ids >> id)
      if (id == resized_) return id;
    return "";
  }
  while (ids >> id) {
    const std::string geometry = Capture("xdotool getwindowgeometry --shell " + id + " 2>/dev/null");
    // The line break is part of the match, so that a width of 8000 is not taken for 800.
    if (geometry.find("WIDTH=800\n") != std::string::npos && geometry.find("HEIGHT=600\n") != std::string::npos)
      return id;
  }
  return "";
}

namespace {

// Reads a rectangle of the screen into ppm; the offset of its w x h RGB
// pixels in `bytes`, or npos when the read failed.
size_t ReadScreen(const std::string& ppm, int x, int y, int w, int h, std::string& bytes) {
  const std::string crop =
      std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
  if (std::system(("import -window root -crop " + crop + " +repage -depth 8 'ppm:" + ppm + "' 2>/dev/null").c_str()) != 0)
    return std::string::npos;
  bytes = ReadFile(ppm);
  // "P6\nW H\n255\n" and the pixels.
  size_t pos = 0;
  int fields = 0;
  // Each pass skips blanks and then one word: the format, the width, the height and the largest
  // value. For "P6\n800 600\n255\n" the loop ends at 14, on the last line break.
  while (fields < 4 && pos < bytes.size()) {
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    ++fields;
  }
  // Steps over exactly one blank. Skipping more could swallow pixels, as a colour byte may have
  // the value of a blank. In the example above the pixels begin at 15.
  ++pos;
  // A file cut short is refused here, so callers can read w * h * 3 bytes from the returned
  // offset; for 800 x 600 that is 1,440,000.
  if (bytes.size() < pos + static_cast<size_t>(w) * h * 3) return std::string::npos;
  return pos;
}

}  // namespace

bool TGameRun::WindowGeometry(int& x, int& y, int& width, int& height) {
  const std::string id = WindowId();
  if (id.empty()) return false;
  // xdotool counts a window manager's frame twice in the place it gives.
  std::istringstream fields(Capture(testsupport::BuildDir() + "/tarnwick_x11_probe geometry " + id + " 2>/dev/null"));
  x = y = width = height = 0;
  return fields >> x >> y >> width >> height && width > 0 && height > 0;
}

// Takes 800 x 600 pixels from the window's top left corner, whatever its present size. On failure
// the earlier frame stays in frame_, so callers must check the result before they read pixels. The
// picture comes from the root window, so anything lying over the game is in it.
bool TGameRun::Grab(const std::string& savePath) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!WindowGeometry(x, y, w, h)) return false;
  const std::string ppm = Dir + "frame.ppm";
  std::string bytes;
  const size_t pos = ReadScreen(ppm, x, y, 800, 600, bytes);
  if (pos == std::string::npos) return false;
  frame_.assign(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos) + 800 * 600 * 3);
  if (!savePath.empty()) fs::copy_file(ppm, savePath, fs::copy_options::overwrite_existing);
  return true;
}

bool TGameRun::ResizeWindow(int width, int height) {
  const std::string id = WindowId();
  if (id.empty()) return false;
  // Stored before the size changes, since afterwards WindowId() could no longer find the window by
  // its size. The first call therefore needs the window at 800 x 600.
  resized_ = id;
  return testsupport::RunWithDisplay("xdotool windowmove --sync " + id + " 0 0 windowsize --sync " + id + " " +
                                     std::to_string(width) + " " + std::to_string(height)) == 0;
}

// Returns null if the screen could not be read. A picture that was read but could not be saved is
// still returned, with a test failure recorded.
std::unique_ptr<TPixmap> GrabScreen(const std::string& scratch, int x, int y, int w, int h,
                                    const std::string& savePath) {
  std::string bytes;
  const size_t pos = ReadScreen(scratch, x, y, w, h, bytes);
  if (pos == std::string::npos) return nullptr;
  auto picture = std::make_unique<TPixmap>(w, h);
  const auto* rgb = reinterpret_cast<const uint8_t*>(bytes.data() + pos);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px, rgb += 3)
      picture->WritePixel(px, py, 0xff000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
  if (!savePath.empty() && std::system(("convert-im6.q16 '" + scratch + "' 'png:" + savePath + "'").c_str()) != 0)
    ADD_FAILURE() << "could not keep " << savePath;
  return picture;
}

// Counts the pixels outside the game's view that are not black, and takes the mean difference per
// colour channel (0 to 255) between the view and `frame`, which must be 800 x 600.
TLetterboxed CompareLetterboxed(const TPixmap& shown, const TPixmap& frame) {
  TLetterboxed r;
  r.Width = shown.Width();
  r.Height = shown.Height();
  const plat::TLetterbox lb = plat::ComputeLetterbox(r.Width, r.Height, 800, 600);
  for (int y = 0; y < r.Height; ++y)
    for (int x = 0; x < r.Width; ++x) {
      const bool bar = x < lb.ViewX || x >= lb.ViewX + lb.ViewW || y < lb.ViewY || y >= lb.ViewY + lb.ViewH;
      // The mask drops the alpha byte, which is set even for black.
      if (bar && (shown.ReadPixel(x, y) & 0xffffffu) != 0) ++r.LitBarPixels;
    }
  // The window pixel whose centre lies nearest a canvas pixel's centre; the
  // canvas's edges are left out (smoothing there takes in the bars).
  long sum = 0, count = 0;
  for (int ly = 4; ly < 596; ly += 3)
    for (int lx = 4; lx < 796; lx += 3) {
      // Adding 0.5 works from the centre of the canvas pixel. With a view 1600 wide starting at 0,
      // column 4 gives 4.5 * 1600 / 800 = 9.
      const int wx = lb.ViewX + static_cast<int>((lx + 0.5) * lb.ViewW / 800);
      const int wy = lb.ViewY + static_cast<int>((ly + 0.5) * lb.ViewH / 600);
      const uint32_t a = shown.ReadPixel(wx, wy), b = frame.ReadPixel(lx, ly);
      for (int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
      count += 3;
    }
  r.MeanDiff = count ? static_cast<double>(sum) / count : 0;
  return r;
}

std::unique_ptr<TPixmap> TGameRun::GrabWindow(const std::string& savePath) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!WindowGeometry(x, y, w, h)) return nullptr;
  return GrabScreen(Dir + "window.ppm", x, y, w, h, savePath);
}

// Coordinates must lie within 0 to 799 and 0 to 599, as they are not checked. Rows follow one
// another at 3 bytes a pixel, so (100, 100) starts at (100 * 800 + 100) * 3 = 240300.
TRgb TGameRun::Pixel(int x, int y) const {
  if (frame_.empty()) return {};
  const size_t i = (static_cast<size_t>(y) * 800 + static_cast<size_t>(x)) * 3;
  return {frame_[i], frame_[i + 1], frame_[i + 2]};
}

std::unique_ptr<TPixmap> TGameRun::FramePixmap() const {
  auto picture = std::make_unique<TPixmap>(800, 600);
  if (frame_.empty()) return picture;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const TRgb c = Pixel(x, y);
      picture->WritePixel(x, y, 0xff000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
                                    static_cast<uint32_t>(c.b));
    }
  return picture;
}

// Tells the screens apart by three pixels, and the order of the tests matters. A corner of (20,
// 90, 30) is green enough for the title; the same green faded to (10, 40, 15) is not, but its sum
// of 65 exceeds 30, so it counts as black. Only with a dark corner are the other two pixels looked
// at, and the bar wins over the logo if both are lit.
TFrameKind TGameRun::Classify() const {
  if (frame_.empty()) return TFrameKind::NoWindow;
  const TRgb corner = Pixel(100, 100);
  if (corner.g > 60 && corner.g > corner.r + 30) return TFrameKind::Title;
  if (corner.Sum() > 30) return TFrameKind::Black;  // a fade between screens
  if (Pixel(205, 438).Sum() > 60) return TFrameKind::Loading;  // the bar (or its empty picture)
  if (Pixel(400, 300).Sum() > 60) return TFrameKind::Splash;   // the logo
  return TFrameKind::Black;
}

// A failed grab counts as "no window", so waiting for that kind succeeds once the window has gone,
// even if the game has ended with it. `seen` may be null; otherwise it collects the kinds in order
// without repeats.
bool TGameRun::WaitFor(TFrameKind kind, std::vector<TFrameKind>* seen) {
  return WaitUntil(std::string("a frame of the kind ") + FrameKindName(kind), [&] {
    const TFrameKind now = Grab() ? Classify() : TFrameKind::NoWindow;
    if (seen && (seen->empty() || seen->back() != now)) seen->push_back(now);
    return now == kind;
  });
}

// True once the game has ended, false if the deadline came first.
bool TGameRun::WatchUntilExit(std::vector<TFrameKind>& seen) {
  while (Running()) {
    if (!TestTimeLeft()) return false;
    const TFrameKind now = Grab() ? Classify() : TFrameKind::NoWindow;
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    Pause(10);
  }
  return true;
}

std::vector<std::string> TGameRun::AlertWindows() {
  // xdotool cannot read the name the message box gives its window: the probe
  // lists "ID WIDTH HEIGHT NAME".
  std::istringstream lines(Capture(testsupport::BuildDir() + "/tarnwick_x11_probe list 2>/dev/null"));
  std::vector<std::string> ids;
  std::string id, name;
  int w = 0, h = 0;
  while (lines >> id >> w >> h && std::getline(lines, name)) {
    // The name begins with the space that stood between it and the height, as getline() does not
    // skip blanks.
    if (name != " Tarnwick") continue;
    // The sizes of all windows with the game's name are gathered here over all calls, the game's
    // own included; only those not 800 x 600 are returned as alerts.
    WindowSizes.emplace_back(w, h);
    if (w != 800 || h != 600) ids.push_back(id);
  }
  return ids;
}

std::string TGameRun::WaitForAlert() {
  while (TestTimeLeft() && Running()) {
    const auto ids = AlertWindows();
    if (!ids.empty()) return ids.front();
    // Used as a pause that ends early when the game does.
    StaysRunning(20);
  }
  return "";
}

bool TGameRun::AlertShows(const std::string& id, const std::string& text) {
  // The core X font pattern the system's X11 message box draws with.
  const std::string font = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";
  return std::system((testsupport::BuildDir() + "/tarnwick_x11_probe shows " + id + " '" + font + "' '" + text +
                      "' 2>/dev/null")
                         .c_str()) == 0;
}

// The focus is moved first, because the key press names no window and goes to whichever one has
// the focus.
void TGameRun::DismissAlerts() {
  for (const std::string& id : AlertWindows())
    std::system(("xdotool windowfocus " + id + " key Return 2>/dev/null").c_str());
}

bool TGameRun::CloseWindow() {
  const std::string id = WindowId();
  if (id.empty()) return false;
  const std::string helper = testsupport::BuildDir() + "/tarnwick_close_window";
  return std::system((helper + " " + id).c_str()) == 0;
}

long TGameRun::ResidentKb() const {
  std::istringstream in(ReadFile("/proc/" + std::to_string(Pid) + "/status"));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The closing line with the status appears only after Running() has seen the game end.
std::string TGameRun::Log() const {
  std::string log = ReadFile(LogPath);
  if (ExitStatus >= 0) log += "\n(the game ended with status " + std::to_string(ExitStatus) + ")";
  return log;
}
std::string TGameRun::UserFile(const std::string& name) const { return ReadFile(UserDir + name); }
bool TGameRun::UserFileExists(const std::string& name) const { return fs::exists(UserDir + name); }

// `done` is called only after a successful grab, so it may read the frame without checking. Each
// try replaces the file at savePath, which thus ends up holding the last frame grabbed.
bool GrabUntil(TGameRun& run, const std::string& savePath, const std::function<bool()>& done) {
  return run.WaitUntil("the window's picture" + (savePath.empty() ? std::string() : " (kept as " + savePath + ")"),
                       [&] { return run.Grab(savePath) && done(); }, 100);
}

// Boils 35 points of the frame, 7 columns by 5 rows, down to one number. Multiplying by 31 at each
// step makes the order count, so two points that swap brightness change the result. Unsigned
// overflow simply wraps.
unsigned TableProbe(const TGameRun& run) {
  unsigned sum = 0;
  for (int x = 100; x < 800; x += 100)
    for (int y = 100; y < 600; y += 100) sum = sum * 31u + static_cast<unsigned>(run.Pixel(x, y).Sum());
  return sum;
}

bool WaitTableStill(TGameRun& run, const std::string& savePath, int grabs) {
  int still = 0;
  unsigned last = 0;
  return GrabUntil(run, savePath, [&] {
    const unsigned now = TableProbe(run);
    // Counts how often in a row a frame equals the one before it. Probes A A B B B give 0, 1, 0,
    // 1, 2, so `grabs` of 2 is met at the third B.
    still = std::exchange(last, now) == now ? still + 1 : 0;
    return still >= grabs;
  });
}

// Returns the number the probe prints, or -1 if it prints nothing.
long TimedClick(const std::string& window, int x, int y, int w, int h, int every, int readFor) {
  const std::string args = "answer " + window + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(every) + " " +
                           std::to_string(readFor);
  const std::string out = Capture(testsupport::BuildDir() + "/tarnwick_x11_probe " + args + " 2>/dev/null");
  return out.empty() ? -1 : std::atol(out.c_str());
}

// Times pairs of stock clicks, the first after two seconds of rest and the second right after the
// first card has landed. `out` receives sums, not means, and a line of all the answers. It stops
// with false at the first click that fails.
bool TimeRestedAndMovingClicks(TGameRun& run, const std::function<long()>& timedClick, int pairs,
                               TRestedClicks& out) {
  auto click = [&](const char* what) {
    // Taken before the click, so the "stock-click" line found below belongs to this click and not
    // to an earlier one.
    const int before = run.ReportLines() - 1;
    const long answer = timedClick();
    out.Shown += std::string(" ") + what + " " + std::to_string(answer);
    EXPECT_GE(answer, 0) << "the screen did not change after a click " << what;
    const int used = run.WaitReport({"stock-click"}, before);
    EXPECT_GE(used, 0) << run.Log();
    if (used < 0 || answer < 0) return -1L;
    EXPECT_EQ(run.Report()[static_cast<size_t>(used)][1], "turned") << "a click " << what;
    if (run.WaitReport({"card-landed", "waste"}, used) < 0) return -1L;
    return answer;
  };
  for (int pair = 0; pair < pairs; ++pair) {
    // The rest the click comes after: the loop slows to its pace at rest.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const long afterRest = click("after a rest");
    const long onTheMove = afterRest < 0 ? -1 : click("on the moving table");
    if (afterRest < 0 || onTheMove < 0) return false;
    out.Rested += afterRest;
    out.Moving += onTheMove;
  }
  return true;
}

// Returns the index of the screen's own line, not of the fade's, so a caller can search from there
// for what was reported during the fade. The fade must follow that line, which rules out the fade
// of an earlier screen.
int WaitScreenIn(TGameRun& run, const std::string& screen, int after) {
  const int at = run.WaitReport({"screen", screen}, after);
  if (at < 0 || run.WaitReport({"fade-done", "in"}, at) < 0) return -1;
  return at;
}

// Like WaitScreenIn(), but records a test failure with the game's log. If only the fade is
// missing, the index is still returned.
int EnterScreen(TGameRun& run, const std::string& screen, int after) {
  const int at = run.WaitReport({"screen", screen}, after);
  EXPECT_GE(at, 0) << screen << "\n" << run.Log();
  if (at < 0) return -1;
  EXPECT_GE(run.WaitReport({"fade-done", "in"}, at), 0) << run.Log();
  return at;
}

bool SlowClickAt(TGameRun& run, int x, int y, int button, int times) {
  run.MoveTo(x, y);
  const std::string b = std::to_string(button);
  // The game numbers the right button 2.
  const std::string seen = button == 3 ? "2" : b;
  int mark = run.ReportLines() - 1;
  if (times != 1) {
    // One xdotool for all the presses, none held: a pause between them is
    // a pass of the game or more between the ticks that see them, and on a
    // busy machine a pass can take longer than the double-click time.
    std::string presses = "xdotool";
    for (int i = 0; i < times; ++i) presses += " mousedown " + b + " mouseup " + b;
    testsupport::RunWithDisplay(presses);
    for (int i = 0; i < times && mark >= 0; ++i) {
      // Each wait starts from the line the last one found, so two clicks need down, up, down, up
      // in that order and one line cannot answer twice.
      mark = run.WaitReport({"mouse", seen, "down"}, mark);
      if (mark >= 0) mark = run.WaitReport({"mouse", seen, "up"}, mark);
    }
    return mark >= 0;
  }
  testsupport::RunWithDisplay("xdotool mousedown " + b);
  // The button is held until the game reports the press, so a slow pass cannot miss it. It is
  // released even if the report never comes, so no button stays down on the display.
  mark = run.WaitReport({"mouse", seen, "down"}, mark);
  testsupport::RunWithDisplay("xdotool mouseup " + b);
  return mark >= 0 && run.WaitReport({"mouse", seen, "up"}, mark) >= 0;
}

// Presses until the stock turns and returns the index of the line that says the card landed, or
// -1. An "ignored" press is tried again once the table is still; any other answer ends the
// attempt.
int TurnStock(TGameRun& run, bool byClick) {
  if (!run.WaitDealOver()) return -1;
  const std::string kind = byClick ? "stock-click" : "stock-key";
  for (int mark = run.ReportLines() - 1, press = 0;; ++press) {
    if (press > 0 && !WaitTableStill(run, "", 4)) return -1;
    if (byClick)
      run.ClickAt(230, 70);  // the stock's place: its top card lies there
    else
      run.Key("d");
    const int used = run.WaitReport({kind}, mark);
    if (used < 0) return -1;
    const std::string what = run.Report()[static_cast<size_t>(used)][1];
    if (what == "turned") return run.WaitReport({"card-landed", "waste"}, used);
    if (what != "ignored") return -1;
    // Moves past the ignored press, which the next wait would otherwise find again.
    mark = used;
  }
}

// Looks for the marks of the address, leak and undefined behaviour sanitizers; the last of these
// begins its messages with "runtime error:".
void ExpectNoSanitizerReport(const TGameRun& run) {
  const std::string log = run.Log();
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("LeakSanitizer"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
}

// Takes the last "threads" line and expects one thread, the main one. The starting text makes the
// check fail when the game reported no count at all. Call it after the game has ended.
void ExpectCleanEnd(const TGameRun& run) {
  ExpectNoSanitizerReport(run);
  std::string threads = "none reported";
  for (const auto& f : run.Report())
    if (f.size() == 2 && f[0] == "threads") threads = f[1];
  EXPECT_EQ(threads, "1") << "threads left running at the end";
}

// A line break at the end adds no empty line, but empty lines in between are kept: "a\n\nb\n"
// gives "a", "", "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool RowCentre(TGameRun& run, const std::string& text, int& x, int& y) {
  // The rows are reported as the chooser starts, which can be just after
  // the dialog says it is ready.
  for (;;) {
    // Sampled before the report is read, so rows written just before the game ended are still
    // found.
    const bool running = run.Running();
    bool found = false;
    for (const auto& f : run.Report()) {
      if (f.size() != 7 || f[0] != "row" || f[2] != text) continue;
      x = std::atoi(f[3].c_str()) + std::atoi(f[5].c_str()) / 2;
      y = std::atoi(f[4].c_str()) + std::atoi(f[6].c_str()) / 2;
      found = true;
    }
    if (found) return true;
    if (!running || !TestTimeLeft()) return false;
    Pause(10);
  }
}

// Waiting for the "saved" line first keeps the file from being read before the game has reported
// it written. A failed wait and an empty file both give "".
std::string WaitSaved(TGameRun& run, const std::string& name, int after) {
  if (run.WaitReport({"saved", name}, after) < 0) return "";
  // The settings and the config file lie in the per-user folder itself.
  const bool top = name == "Tarnwick.ini" || name == "config.ini";
  return ReadFile(run.UserDir + (top ? "" : "profiles/") + name);
}

namespace {

// Brightness sums of a fixed area of 195 x 38 pixels, 7410 values, compared as a whole by the two
// functions below.
std::vector<int> KlondikeClockPixels(const TGameRun& run) {
  std::vector<int> pixels;
  for (int y = 512; y < 550; ++y)
    for (int x = 105; x < 300; ++x) pixels.push_back(run.Pixel(x, y).Sum());
  return pixels;
}

}  // namespace

// True as soon as one pixel of the area differs from the first frame. The comparison does not ask
// what caused the difference.
bool KlondikeClockMoves(TGameRun& run) {
  if (!run.Grab()) return false;
  const std::vector<int> before = KlondikeClockPixels(run);
  return GrabUntil(run, "", [&] { return KlondikeClockPixels(run) != before; });
}

// Compares two frames taken `ms` apart. A background change would alter the same pixels, so any
// that has begun is waited out first, and the comparison is repeated if another began in between.
// False can also mean that a grab or a wait failed.
bool KlondikeClockStands(TGameRun& run, int ms) {
  for (;;) {
    int change = -1;
    for (int at = run.FindReport({"background", "change"}); at >= 0; at = run.FindReport({"background", "change"}, at))
      change = at;
    if (change >= 0 && run.WaitReport({"background", "changed"}, change) < 0) return false;
    const int mark = run.ReportLines() - 1;
    if (!run.Grab()) return false;
    const std::vector<int> before = KlondikeClockPixels(run);
    Pause(ms);  // the span the clock is watched over, not a wait for the game
    if (!run.Grab()) return false;
    // A change of the felt reported after the mark began before the second
    // frame was read (the line comes before any frame that shows it).
    if (run.FindReport({"background", "change"}, mark) < 0) return KlondikeClockPixels(run) == before;
  }
}

// Paints the rectangle opaque black and cuts it off at the right and lower edges; x and y must not
// be negative.
void BlankRect(TPixmap& picture, int x, int y, int w, int h) {
  for (int j = y; j < y + h && j < picture.Height(); ++j)
    for (int i = x; i < x + w && i < picture.Width(); ++i) picture.WritePixel(i, j, 0xff000000u);
}

TWindowManager::TWindowManager(const std::string& program, const std::string& home) {
  fs::create_directories(home + "/.fluxbox");
  std::ofstream(home + "/.fluxbox/overlay") << "background: none\n";
  std::fflush(nullptr);  // or the child would write out what the test has buffered
  pid_ = fork();
  if (pid_ == 0) {
    setenv("HOME", home.c_str(), 1);
    const std::string log = home + "/" + program + ".log";
    if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
    execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only if the program could not be started; Running() then soon turns false, which
    // WaitManaged() reports along with the log.
    _exit(127);
  }
}

// Waits for the manager to end, so it has let go of the display before the next test step and
// leaves no zombie.
TWindowManager::~TWindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

bool TWindowManager::Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

// Only builds the command. Its output is thrown away, so the exit status is the whole answer.
std::string X11Probe(const std::string& args) {
  return testsupport::BuildDir() + "/tarnwick_x11_probe " + args + " >/dev/null 2>&1";
}

// Returns nothing because ASSERT_ macros need a void function. They leave only this function, so a
// caller has to check for a fatal failure itself before it goes on.
void WaitManaged(TGameRun& run, const TWindowManager& manager, const std::string& log) {
  const std::string id = run.WindowId();
  ASSERT_FALSE(id.empty());
  while (testsupport::RunWithDisplay(X11Probe("managed " + id)) != 0) {
    ASSERT_TRUE(manager.Running()) << ReadFile(log);
    ASSERT_TRUE(TestTimeLeft());
    Pause(20);
  }
}

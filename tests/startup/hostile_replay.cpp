// hostile_replay: the hostile player files and damaged shipped levels that
// the readers' own tests cover headless, replayed through the real game (the
// test build under Xvfb), a table of cases. Each case sets up its files, the
// game is brought to the screen that reads them, and the outcome is checked
// against the rule for that file:
//   - a save or custom layout that holds no game is refused with the reader's
//     message, and the game that was running is kept (Klondike: saved after
//     the refusal, the same file as before but for the time played); a
//     Matching or Tri Peaks save refused on its level chooser starts no game
//     and writes no completion mark and no high-score entry;
//   - a Klondike save whose score is 2^31 - 1 is refused;
//   - a completion record, Tarnwick.ini or config.ini that is a folder, a FIFO
//     or a 100 MB file is reported in the log, left exactly as it was, and
//     start-up goes on (the level chooser reads the record and still takes
//     input);
//   - a 10 MB high-score table is refused from its size and a 500 KB one
//     yields ten rows at most, the screen opening with memory as it was;
//   - a custom layout that is empty, 4 KB of junk, cut short inside a line,
//     holds a coordinate written with an exponent or a card off the table is
//     refused on both level choosers and in the editor with the reader's
//     message, the editor's cards kept;
//   - a shipped Matching or Tri Peaks level that is empty, a folder, a FIFO, a
//     dangling link, 4 KB of junk, cut short inside a line or inside its last
//     line (where what is left still reads as a card), a Matching level with
//     an exponent or a card off the table, and the shipped Klondike layout as
//     junk, cut short, without its last card (27 cards), with an exponent or
//     with a card off the table, is fatal, with an alert and the error log
//     naming it;
//   - every run that ends by itself ends with status 0 and no sanitizer
//     report (a fatal one ends with a failure status, also without a report).
// Several cases share one start of the game where they allow it. Every wait
// is on what the game reports (its report file) or shows, never a sleep.
// Prints one line per case and "cases: N, as the rules say: M"; the exit
// status is 0 only when every case behaved as its rule says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "storage/scorefile.h"
#include "storage/solitairehighscorelist.h"
#include "table/layoutfile.h"
#include "table/savedgame_codec.h"
#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

namespace fs = std::filesystem;

// ---- The table of outcomes ----

struct TCaseResult {
  std::string name;
  bool ok = false;
  std::string outcome;
};

std::vector<TCaseResult>& Results() {
  static std::vector<TCaseResult> results;
  return results;
}

// What one case saw: every check adds its words, a failed one marks the case.
class TVerdict {
 public:
  explicit TVerdict(std::string name) : name_(std::move(name)) {}
  bool Need(bool holds, const std::string& what) {
    if (!holds) ok_ = false;
    notes_ += (notes_.empty() ? "" : ", ") + (holds ? what : "NOT " + what);
    return holds;
  }
  // Writes the case's line; a case is written once.
  void Close() {
    if (closed_) return;
    closed_ = true;
    Results().push_back({name_, ok_, notes_});
    std::printf("%-4s %-46s %s\n", ok_ ? "ok" : "FAIL", name_.c_str(), notes_.c_str());
    std::fflush(stdout);
  }
  ~TVerdict() { Close(); }
  bool Ok() const { return ok_; }

 private:
  std::string name_;
  std::string notes_;
  bool ok_ = true;
  bool closed_ = false;
};

// ---- Files ----

enum class TKind { Folder, Fifo, Huge };
const char* KindName(TKind kind) {
  switch (kind) {
    case TKind::Folder: return "a folder";
    case TKind::Fifo: return "a FIFO";
    case TKind::Huge: return "a 100 MB file";
  }
  return "?";
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void MakeKind(const std::string& path, TKind kind) {
  fs::create_directories(fs::path(path).parent_path());
  fs::remove_all(path);
  switch (kind) {
    case TKind::Folder: fs::create_directory(path); break;
    case TKind::Fifo: mkfifo(path.c_str(), 0644); break;
    case TKind::Huge: {
      std::ofstream(path, std::ios::binary).close();
      fs::resize_file(path, 100u << 20);
      break;
    }
  }
}

// What identifies a file as left alone: its type, inode, size and change time
// (a rename over it or a write changes one of them).
struct TFileStamp {
  bool exists = false;
  mode_t type = 0;
  ino_t inode = 0;
  off_t size = 0;
  long changedNs = 0;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp Stamp(const std::string& path) {
  struct stat st;
  TFileStamp s;
  if (::lstat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.type = st.st_mode & S_IFMT;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.changedNs = st.st_ctim.tv_sec * 1000000000L + st.st_ctim.tv_nsec;
  return s;
}

std::string KeptSave(const std::string& name) {
  return ReadFile(testsupport::SourceDir() + "/tests/klondike/expected/" + name);
}

// The text's lines but its second (the time played).
std::vector<std::string> LinesButTime(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  if (lines.size() > 1) lines.erase(lines.begin() + 1);
  return lines;
}

std::string Utf16Le(const std::string& text) {
  std::string out = "\xff\xfe";
  for (const char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

std::string RandomBytes(size_t n) {
  std::mt19937 random(4748);
  std::string out;
  for (size_t i = 0; i < n; ++i) out += static_cast<char>(random() & 0xff);
  return out;
}

// A whole Matching or Tri Peaks save (two layout cards and a stock of two),
// cut in the middle of its blocks.
std::string CutSave(bool tripeaks) {
  std::vector<TSavedCard> layout = {{100, 100, 1, 1, 1, 0}, {200, 100, 2, 1, 1, 0}};
  std::vector<TSavedCard> stock = {{0, 0, 3, 1, 0, 0}, {0, 0, 4, 1, 0, 0}};
  std::string whole;
  if (tripeaks) {
    TTripeaksSavedGame game;
    game.Elapsed = 5000;
    game.Score = 40;
    game.First = {1, stock, TSavedCard{330, 70, 1, 5, 1, 0}, layout};
    game.Second = game.First;
    whole = WriteTripeaksSave(game);
  } else {
    TMatchingSavedGame game;
    game.Elapsed = 5000;
    game.Score = 40;
    game.First = {1, stock, layout};
    game.Second = game.First;
    whole = WriteMatchingSave(game);
  }
  return whole.substr(0, whole.size() / 2);
}

// A layout cut short at about half its length, inside a line: the cut falls
// in the line's second number, so that what is left of it is no card line.
std::string CutLayout(const std::string& whole) {
  const size_t newline = whole.rfind('\n', whole.size() / 2);
  const size_t comma = whole.find(',', newline == std::string::npos ? 0 : newline + 1);
  return comma == std::string::npos ? whole.substr(0, whole.size() / 2) : whole.substr(0, comma + 2);
}

// Where the last line of a whole layout starts (the file ends in its line end).
size_t LastLineStart(const std::string& whole) { return whole.rfind('\n', whole.size() - 2) + 1; }

// The layout with its last line cut inside the angle: what is left of that
// line is still three numbers, but it has no line end.
std::string CutInLastLine(const std::string& whole) { return whole.substr(0, whole.size() - 4); }

// The layout with its first card's X written with an exponent, "1e2", which
// once read as 1.
std::string WithExponent(const std::string& whole) {
  const size_t first = whole.find('\n') + 1;
  return whole.substr(0, first) + "1e2" + whole.substr(whole.find(',', first));
}

// The layout with its last card moved to y 600 of the games' table, just
// below its foot.
std::string WithCardOffTable(const std::string& whole) {
  return whole.substr(0, LastLineStart(whole)) + "300,475,0.00000000\r\n";
}

// A layout of twenty cards as the editor writes it.
std::string EditorLayout() {
  std::string text = std::string(LAYOUT_HEADER) + "\r\n";
  for (int i = 0; i < 20; ++i) text += FormatLayoutLine(90 + 30 * (i % 10), 60 + 110 * (i / 10), 15.5f * i) + "\r\n";
  return text;
}

// A high-score table of `count` entries, each "Ace" with a score.
std::string ScoreTable(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i)
    scorefile::AppendEntry(out, "Ace", TSolitaireHighScoreList::NameOffset, {static_cast<int32_t>(1000 + i % 500)});
  return out;
}

// ---- The game ----

bool HasSanitizerReport(const std::string& log) {
  return log.find("AddressSanitizer") != std::string::npos || log.find("LeakSanitizer") != std::string::npos ||
         log.find("runtime error:") != std::string::npos;
}

// A run with fades off, the player Ace remembered and past its first run.
void Prepare(TGameRun& run) {
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  WriteBytes(run.UserDir + "config.ini", "ShowTimer=0\r\nFirstRun=0\r\n");
}

// Opens a dialog with a click on a reported button; its caption, "" when
// none opened and came to rest.
std::string ClickForDialog(TGameRun& run, const std::string& owner, const std::string& button) {
  const int mark = run.ReportLines() - 1;
  if (!run.MoveAndClickButton(owner, button)) return "";
  const int at = run.WaitReport({"dialog-open"}, mark);
  if (at < 0) return "";
  const std::string caption = run.Report()[static_cast<size_t>(at)][1];
  if (run.WaitReport({"dialog-ready", caption}, at) < 0) return "";
  return caption;
}

// In an open file chooser: picks the row and presses its LOAD; the caption of
// the dialog that opens once the chooser has closed, "" when none.
std::string LoadRowForMessage(TGameRun& run, const std::string& chooser, const std::string& row, int mark) {
  if (run.WaitReport({"row", chooser, row}, mark) < 0) return "";
  int x = 0, y = 0;
  if (!RowCentre(run, row, x, y)) return "";
  run.ClickAt(x, y);
  const int picked = run.ReportLines() - 1;
  if (!run.MoveAndClickButton(chooser, "LOAD")) return "";
  const int closed = run.WaitReport({"dialog-close", chooser}, picked);
  if (closed < 0) return "";
  const int open = run.WaitReport({"dialog-open"}, closed);
  if (open < 0) return "";
  const std::string caption = run.Report()[static_cast<size_t>(open)][1];
  if (run.WaitReport({"dialog-ready", caption}, open) < 0) return "";
  return caption;
}

// Dismisses the OK dialog of the caption with Enter; true once it closed.
bool Dismiss(TGameRun& run, const std::string& caption) {
  const int mark = run.ReportLines() - 1;
  run.Key("Return");
  return run.WaitReport({"dialog-close", caption}, mark) >= 0;
}

// Closes the window and waits for the end: status 0, no sanitizer report.
void CheckCleanEnd(TGameRun& run, TVerdict& v) {
  // A game without its settings starts full screen, where the close box is
  // not the window the helper looks for: a quit request ends it the same way.
  const bool asked = run.CloseWindow() || kill(run.Pid, SIGTERM) == 0;
  const bool closed = asked && run.WaitExit();
  v.Need(closed && run.ExitStatus == 0, "exit 0 (" + std::to_string(run.ExitStatus) + ")");
  v.Need(!HasSanitizerReport(run.Log()), "no sanitizer report");
}

bool LogNames(const TGameRun& run, const std::string& path) {
  return run.UserFile("log.txt").find("Could not read file '" + path + "'") != std::string::npos;
}

// ---- Saves and custom layouts, one start ----

void ReplaySavesAndLayouts() {
  TGameRun run("replay-saves");
  Prepare(run);
  const std::string profiles = run.UserDir + "profiles/";
  const std::string nearlyWon = KeptSave("nearly_won.ksave");
  struct TKlondikeCase {
    std::string row, name, bytes;
  };
  std::string maxScore = nearlyWon;
  maxScore.replace(maxScore.find("\r\n1200\r\n"), 8, "\r\n2147483647\r\n");
  const std::vector<TKlondikeCase> klondike = {
      {"Empty", "1 Klondike save, empty", ""},
      {"Junk", "1 Klondike save, junk", RandomBytes(4096)},
      {"Utf16", "1 Klondike save, UTF-16 text", Utf16Le(nearlyWon)},
      {"Cut", "1 Klondike save, cut short", nearlyWon.substr(0, nearlyWon.size() / 2)},
      {"Maxscore", "2 Klondike save, score 2^31-1", maxScore},
  };
  for (const auto& c : klondike) WriteBytes(profiles + c.row + ".ksave", c.bytes);
  for (const char* ext : {"msave", "tsave"}) {
    WriteBytes(profiles + "Empty." + ext, "");
    WriteBytes(profiles + "Cut." + ext, CutSave(std::string(ext) == "tsave"));
  }
  // The custom layouts, in the order the choosers list them.
  const std::vector<std::pair<std::string, std::string>> layouts = {
      {"Cut", CutLayout(EditorLayout())},
      {"Empty", ""},
      {"Exponent", WithExponent(EditorLayout())},
      {"Junk", RandomBytes(4096)},
      {"Offtable", WithCardOffTable(EditorLayout())}};
  const std::map<std::string, std::string> layoutCase = {{"Cut", "cut short"},
                                                         {"Empty", "empty"},
                                                         {"Exponent", "exponent coordinate"},
                                                         {"Junk", "junk"},
                                                         {"Offtable", "card off the table"}};
  for (const auto& [row, bytes] : layouts) WriteBytes(profiles + row + ".layout", bytes);

  std::vector<std::unique_ptr<TVerdict>> pending;
  for (const auto& c : klondike) pending.push_back(std::make_unique<TVerdict>(c.name));
  // In the order they are met.
  for (const char* game : {"Matching", "Tri Peaks"}) {
    for (const char* save : {"empty", "cut short"})
      pending.push_back(std::make_unique<TVerdict>(std::string("1 ") + game + " save, " + save));
    for (const auto& [row, bytes] : layouts)
      pending.push_back(
          std::make_unique<TVerdict>("1 custom layout, " + layoutCase.at(row) + ", " + game + " chooser"));
  }
  for (const auto& [row, bytes] : layouts)
    pending.push_back(std::make_unique<TVerdict>("1 custom layout, " + layoutCase.at(row) + ", in the editor"));
  // Marks the cases not reached when the run breaks off.
  auto abandon = [&](const std::string& why) {
    for (auto& v : pending) {
      v->Need(false, "reached (" + why + ")");
      v->Close();
    }
    pending.clear();
  };
  auto next = [&]() -> TVerdict& { return *pending.front(); };
  auto done = [&] {
    pending.front()->Close();
    pending.erase(pending.begin());
  };

  run.Start();
  int mark = WaitScreenIn(run, "title", -1);
  if (mark < 0) return abandon("no title");
  run.Key("Return");
  mark = WaitScreenIn(run, "play", mark);
  if (mark < 0) return abandon("no mode choice");
  run.MoveAndClickButton("play", "KLONDIKE");
  mark = WaitScreenIn(run, "ingame", mark);
  // The table takes keys a tick after its deal has ended: once it stands still.
  if (mark < 0 || !run.WaitDealOver() || !WaitTableStill(run, "")) return abandon("no Klondike table");

  // The running game, saved as it stands.
  mark = run.ReportLines() - 1;
  run.Key("Escape");
  if (run.WaitReport({"menu-open", "pausemenu"}, mark) < 0) return abandon("no pause menu");
  auto saveAs = [&](const std::string& typed, const std::string& file) {
    const std::string caption = ClickForDialog(run, "pausemenu", "SAVEGAME");
    if (caption.empty()) return std::string();
    const int at = run.ReportLines() - 1;
    run.Type(typed);
    run.Key("Return");
    return WaitSaved(run, file, at);
  };
  const std::string before = saveAs("before", "Before.ksave");
  if (Lines(before).size() < 3) return abandon("the running game could not be saved");
  const std::string klondikeTable = ReadFile(profiles + "klondike.hsdat");

  for (const auto& c : klondike) {
    TVerdict& v = next();
    const int at = run.ReportLines() - 1;
    const std::string chooser = ClickForDialog(run, "pausemenu", "LOADGAME");
    const std::string path = profiles + c.row + ".ksave";
    const std::string message = chooser.empty() ? "" : LoadRowForMessage(run, chooser, c.row, at);
    v.Need(!message.empty() && message.find(path) != std::string::npos &&
               message.rfind(TableText("Could Not Read File"), 0) == 0,
           "refused with the reader's message");
    if (message.empty() || !Dismiss(run, message)) return abandon("the message did not close");
    v.Need(ReadFile(path) == c.bytes, "file left alone");
    const std::string kept = saveAs("kept", "Kept.ksave");
    v.Need(!kept.empty() && LinesButTime(kept) == LinesButTime(before), "game kept");
    v.Need(ReadFile(profiles + "klondike.hsdat") == klondikeTable, "high-score table unchanged");
    fs::remove(profiles + "Kept.ksave");
    done();
  }

  // Back to the mode choice, then the two level choosers.
  mark = run.ReportLines() - 1;
  const std::string question = ClickForDialog(run, "pausemenu", "BACKTOMENU");
  if (question.empty()) return abandon("no question");
  run.Key("y");
  mark = WaitScreenIn(run, "play", mark);
  if (mark < 0) return abandon("no mode choice");

  for (const bool tripeaks : {false, true}) {
    const std::string screen = tripeaks ? "tripeaks" : "matching";
    const std::string ext = tripeaks ? ".tsave" : ".msave";
    const std::string tableFile = profiles + screen + ".hsdat";
    const std::string records[] = {profiles + "Ace" + (tripeaks ? "ts" : "ms") + ".ini",
                                   profiles + "Ace" + (tripeaks ? "tc" : "mc") + ".ini"};
    run.MoveAndClickButton("play", tripeaks ? "TRIPEAKS" : "MATCHING");
    mark = WaitScreenIn(run, screen, mark);
    if (mark < 0) return abandon("no " + screen + " chooser");
    const std::string table = ReadFile(tableFile);
    for (const char* row : {"Empty", "Cut"}) {
      TVerdict& v = next();
      const std::string path = profiles + row + ext;
      const std::string bytes = ReadFile(path);
      const int at = run.ReportLines() - 1;
      const std::string chooser = ClickForDialog(run, screen, "LOAD");
      const std::string message = chooser.empty() ? "" : LoadRowForMessage(run, chooser, row, at);
      v.Need(!message.empty() && message.find(path) != std::string::npos, "refused with the reader's message");
      if (message.empty() || !Dismiss(run, message)) return abandon("the message did not close");
      v.Need(run.FindReport({"screen", "ingame"}, at) < 0, "no game started");
      v.Need(!fs::exists(records[0]) && !fs::exists(records[1]), "no completion mark");
      v.Need(ReadFile(tableFile) == table, "high-score table unchanged");
      v.Need(ReadFile(path) == bytes, "file left alone");
      done();
    }
    // The custom levels: a bad custom layout is refused with a message and
    // the game goes on. The chooser lists each as a placeholder tile that
    // cannot be started; Play on it says why.
    int at = run.ReportLines() - 1;
    run.MoveAndClickButton(screen, "CUSTOMLEVEL");
    for (size_t i = 0; i < layouts.size(); ++i) {
      const auto& [row, bytes] = layouts[i];
      TVerdict& v = next();
      if (i > 0) {
        at = run.ReportLines() - 1;
        run.Key("Right");
      }
      v.Need(run.WaitReport({"level", screen, row}, at) >= 0, "listed");
      const int play = run.ReportLines() - 1;
      run.MoveAndClickButton(screen, "PLAYSMALL");
      // For what must not happen: a slow machine makes this weaker, never false.
      v.Need(run.NoReportFor({"overlay", "show"}, 3000, play) && run.FindReport({"level-start"}, play) < 0,
             "cannot be started");
      // The message names the file; OK closes it and the chooser goes on. A
      // level started instead leaves the chooser: the run cannot go on.
      if (!v.Need(run.FindReport({"dialog-open"}, play) >= 0, "message shown"))
        return abandon("no message on the chooser");
      if (const int ready = run.WaitReport({"dialog-ready"}, play); ready >= 0) {
        const std::string message = run.Report()[static_cast<size_t>(ready)].at(1);
        v.Need(message.find(profiles + row + ".layout'") != std::string::npos &&
                   message.rfind(TableText("Could Not Read File"), 0) == 0,
               "the reader's message names the file");
        if (!Dismiss(run, message)) return abandon("the message did not close");
      }
      v.Need(run.Running(), "game goes on");
      v.Need(ReadFile(profiles + row + ".layout") == bytes, "file left alone");
      v.Need(!fs::exists(records[0]) && !fs::exists(records[1]), "no completion mark");
      done();
    }
    // Back to the standard levels for the next visit.
    run.MoveAndClickButton(screen, "STANDARDLEVEL");
    const int back = run.ReportLines() - 1;
    run.Key("Escape");
    mark = WaitScreenIn(run, "play", back);
    if (mark < 0) return abandon("no way back to the mode choice");
  }

  // The layout editor: a card placed, each bad layout loaded, the card kept.
  run.MoveAndClickButton("play", "CUSTOM");
  mark = WaitScreenIn(run, "ingame", mark);
  if (mark < 0) return abandon("no editor");
  SlowClickAt(run, 310, 200);
  run.MoveTo(795, 595);
  WaitTableStill(run, "");
  const unsigned placed = TableProbe(run);
  for (size_t i = 0; i < layouts.size(); ++i) {
    const auto& [row, bytes] = layouts[i];
    TVerdict& v = next();
    const int at = run.ReportLines() - 1;
    const std::string chooser = ClickForDialog(run, "ingame", "LOADCUSTOM");
    const std::string path = profiles + row + ".layout";
    const std::string message = chooser.empty() ? "" : LoadRowForMessage(run, chooser, row, at);
    v.Need(!message.empty() && message.find(path) != std::string::npos, "refused with the reader's message");
    if (message.empty() || !Dismiss(run, message)) return abandon("the message did not close");
    run.MoveTo(795, 595);
    WaitTableStill(run, "");
    v.Need(TableProbe(run) == placed, "editor's cards kept");
    v.Need(ReadFile(path) == bytes, "file left alone");
    if (i + 1 == layouts.size()) CheckCleanEnd(run, v);
    done();
  }
}

// ---- Unreadable config.ini and completion record, one start per kind; the
// high-score tables with the 100 MB kind ----

void ReplayConfigAndRecord(TKind kind) {
  TGameRun run("replay-record");
  Prepare(run);
  const std::string kindName = KindName(kind);
  const std::string config = run.UserDir + "config.ini";
  const std::string record = run.UserDir + "profiles/Acems.ini";
  MakeKind(config, kind);
  MakeKind(record, kind);
  const bool tables = kind == TKind::Huge;
  const std::string matchingTable = run.UserDir + "profiles/matching.hsdat";
  const std::string tripeaksTable = run.UserDir + "profiles/tripeaks.hsdat";
  if (tables) {
    std::string big;
    while (big.size() < (10u << 20)) big += ScoreTable(100000);
    WriteBytes(matchingTable, big);
    WriteBytes(tripeaksTable, ScoreTable(60000));  // about 480 KB, under the readers' limit
  }
  const TFileStamp configStamp = Stamp(config), recordStamp = Stamp(record);
  const std::string matchingBytes = ReadFile(matchingTable), tripeaksBytes = ReadFile(tripeaksTable);
  // The memory check compares the game's resident size across two showings:
  // the sanitizer's quarantine of freed blocks would grow it with every row
  // made again, so this run frees them at once.
  if (tables) run.Env.emplace_back("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:quarantine_size_mb=0");

  TVerdict configCase("3 config.ini as " + kindName);
  TVerdict recordCase("3 completion record as " + kindName);
  // Only the 100 MB run holds the high-score tables and the chooser's case.
  std::optional<TVerdict> matchingCase, tripeaksCase, chooserCase;
  if (tables) {
    matchingCase.emplace("4 matching.hsdat of 10 MB");
    tripeaksCase.emplace("4 tripeaks.hsdat of 60000 entries (480 KB)");
    chooserCase.emplace("5 level chooser over a 100 MB record");
  }

  run.Start();
  int mark = WaitScreenIn(run, "title", -1);
  configCase.Need(mark >= 0, "start-up goes on");
  configCase.Need(LogNames(run, config), "reported");

  if (tables && mark >= 0) {
    matchingCase->Need(LogNames(run, matchingTable), "reported");
    run.MoveAndClickButton("title", "HIGHSCORE");
    mark = WaitScreenIn(run, "highscore", mark);
    // Each tab shown twice, Klondike's ordinary table between: its rows, and
    // the memory of its second showing against its first (the first showing
    // of a tab draws its rows for the first time; a table held whole would
    // show in both).
    auto show = [&run, &mark](const char* tab, int& rows) {
      const int at = run.ReportLines() - 1;
      if (mark >= 0) run.MoveAndClickButton("highscore", tab);
      const int settled = mark < 0 ? -1 : run.WaitReport({"rows-settled", "highscore"}, at);
      const auto line = settled < 0 ? std::vector<std::string>{} : run.Report()[static_cast<size_t>(settled)];
      rows = line.size() >= 3 ? std::atoi(line[2].c_str()) : -1;
      return run.ResidentKb();
    };
    for (auto [v, tab] : {std::pair{&*matchingCase, "MATCHING"}, std::pair{&*tripeaksCase, "TRIPEAKS"}}) {
      int rows = -1, again = -1, plain = -1;
      const long first = show(tab, rows);
      show("KLONDIKE", plain);
      const long second = show(tab, again);
      v->Need(rows >= 0 && rows <= 10 && again == rows, "screen opens, " + std::to_string(rows) + " rows");
      v->Need(second - first < 10 * 1024, "memory steady (" + std::to_string(first / 1024) + " MB, again " +
                                             std::to_string(second / 1024) + " MB)");
    }
    const int at = run.ReportLines() - 1;
    run.MoveAndClickButton("highscore", "OK");
    mark = mark < 0 ? -1 : WaitScreenIn(run, "title", at);
  }

  // The record is read by the Matching chooser: it opens and takes keys.
  if (mark >= 0) {
    run.Key("Return");
    mark = WaitScreenIn(run, "play", mark);
  }
  if (mark >= 0) {
    run.Key("Return");
    mark = WaitScreenIn(run, "matching", mark);
  }
  const bool listed = mark >= 0 && run.WaitReport({"level", "matching", "001"}, mark) >= 0;
  int moved = -1;
  if (listed) {
    run.Key("Right");
    moved = run.WaitReport({"level", "matching", "002"}, mark);
  }
  recordCase.Need(listed && moved >= 0, "chooser shown and takes keys");
  recordCase.Need(LogNames(run, record), "reported");
  if (chooserCase) chooserCase->Need(listed && moved >= 0, "chooser shown and takes keys");
  CheckCleanEnd(run, recordCase);
  const bool clean = run.ExitStatus == 0 && !HasSanitizerReport(run.Log());
  configCase.Need(Stamp(config) == configStamp, "left alone");
  configCase.Need(clean, "exit 0, no sanitizer report");
  recordCase.Need(Stamp(record) == recordStamp, "left alone");
  if (tables) {
    matchingCase->Need(ReadFile(matchingTable) == matchingBytes, "left alone");
    tripeaksCase->Need(ReadFile(tripeaksTable) == tripeaksBytes, "left alone");
    for (auto* v : {&matchingCase, &tripeaksCase, &chooserCase}) (*v)->Need(clean, "exit 0, no sanitizer report");
  }
  configCase.Close();
  recordCase.Close();
}

// ---- Unreadable Tarnwick.ini, one start per kind ----

void ReplaySettings(TKind kind) {
  TGameRun run("replay-settings");
  Prepare(run);
  const std::string settings = run.UserDir + "Tarnwick.ini";
  MakeKind(settings, kind);
  const TFileStamp stamp = Stamp(settings);
  TVerdict v(std::string("3 Tarnwick.ini as ") + KindName(kind));
  run.Start();
  v.Need(WaitScreenIn(run, "title", -1) >= 0, "start-up goes on");
  v.Need(LogNames(run, settings), "reported");
  CheckCleanEnd(run, v);
  v.Need(Stamp(settings) == stamp, "left alone");
}

// ---- Damaged shipped levels, one start each ----

enum class TDamage { Empty, Folder, Fifo, Dangling, Junk, Cut, CutInLastLine, LastCardOut, Exponent, OffTable };

struct TShippedGame {
  const char* name;    // in the case's line
  const char* folder;  // below layouts/, and the level chooser's screen
  const char* file;
  const char* button;  // on the mode choice
};
const TShippedGame kMatchingLevel{"Matching", "matching", "001.layout", "MATCHING"};
const TShippedGame kTripeaksLevel{"Tri Peaks", "tripeaks", "001.layout", "TRIPEAKS"};
const TShippedGame kKlondikeLayout{"Klondike", "klondike", "klondike.layout", "KLONDIKE"};

void ReplayShippedLevel(const TShippedGame& game, TDamage damage) {
  static const char* const names[] = {"empty",
                                      "a folder",
                                      "a FIFO",
                                      "a dangling link",
                                      "junk",
                                      "cut short",
                                      "cut inside its last line",
                                      "27 cards (the last left out)",
                                      "exponent coordinate",
                                      "card off the table"};
  const std::string folder = game.folder;
  TVerdict v(std::string("7 shipped ") + game.name + " " + game.file + ", " + names[static_cast<int>(damage)]);
  TGameRun run("replay-shipped");
  Prepare(run);
  run.OwnFolder("layouts");
  run.OwnFolder("layouts/" + folder);
  const std::string rel = "layouts/" + folder + "/" + game.file;
  const std::string path = run.GameDir + rel;
  const std::string shipped = ReadFile(path);
  run.RemoveFile(rel);
  switch (damage) {
    case TDamage::Empty: WriteBytes(path, ""); break;
    case TDamage::Folder: fs::create_directory(path); break;
    case TDamage::Fifo: mkfifo(path.c_str(), 0644); break;
    case TDamage::Dangling: fs::create_symlink(run.Dir + "nothing.layout", path); break;
    case TDamage::Junk: WriteBytes(path, RandomBytes(4096)); break;
    case TDamage::Cut: WriteBytes(path, CutLayout(shipped)); break;
    case TDamage::CutInLastLine: WriteBytes(path, CutInLastLine(shipped)); break;
    case TDamage::LastCardOut: WriteBytes(path, shipped.substr(0, LastLineStart(shipped))); break;
    case TDamage::Exponent: WriteBytes(path, WithExponent(shipped)); break;
    case TDamage::OffTable: WriteBytes(path, WithCardOffTable(shipped)); break;
  }
  const bool fromShipped = damage == TDamage::Cut || damage == TDamage::CutInLastLine ||
                           damage == TDamage::LastCardOut || damage == TDamage::Exponent ||
                           damage == TDamage::OffTable;
  if (fromShipped) v.Need(shipped.size() > 100, "the shipped file read before its damage");
  run.Start();
  int mark = WaitScreenIn(run, "title", -1);
  run.Key("Return");
  mark = mark < 0 ? -1 : WaitScreenIn(run, "play", mark);
  const int clicked = run.ReportLines() - 1;
  if (mark >= 0) run.MoveAndClickButton("play", game.button);
  // The alert waits for the player: it is read, then dismissed until the end.
  // The wait also ends when the game has ended without one, or has gone on
  // without a fault: the chooser shows its selection (the levels were read),
  // or the Klondike table is dealt.
  std::string alert;
  bool wentOn = false;
  while (mark >= 0 && alert.empty() && !wentOn && run.Running() && TestTimeLeft()) {
    const auto ids = run.AlertWindows();
    if (!ids.empty()) alert = ids.front();
    else
      wentOn = run.FindReport({"level", folder}, clicked) >= 0 || run.FindReport({"screen", "ingame"}, clicked) >= 0 ||
               !run.StaysRunning(20);
  }
  v.Need(!alert.empty() && run.AlertShows(alert, game.file), "alert naming it");
  // A game left waiting on neither is ended here, the case failed.
  if (alert.empty() && run.Running()) kill(run.Pid, SIGKILL);
  while (run.Running() && TestTimeLeft()) {
    run.DismissAlerts();
    run.StaysRunning(150);
  }
  v.Need(!run.Running() && run.ExitStatus != 0, "fatal (exit " + std::to_string(run.ExitStatus) + ")");
  v.Need(run.UserFile("ErrorLog.txt").find(path) != std::string::npos, "error log names it");
  v.Need(run.FindReport({"screen", "ingame"}) < 0, "no game started");
  v.Need(!HasSanitizerReport(run.Log()), "no sanitizer report");
}

}  // namespace

TEST(HostileReplay, EveryCaseAsItsRuleSays) {
  REQUIRE_DISPLAY();
  // HOSTILE_REPLAY_ONLY=saves|startup|shipped runs one part.
  const char* only = std::getenv("HOSTILE_REPLAY_ONLY");
  const auto wanted = [only](const char* part) { return !only || std::string(only) == part; };
  if (wanted("saves")) ReplaySavesAndLayouts();
  if (wanted("startup")) {
    for (const TKind kind : {TKind::Folder, TKind::Fifo, TKind::Huge}) ReplayConfigAndRecord(kind);
    for (const TKind kind : {TKind::Folder, TKind::Fifo, TKind::Huge}) ReplaySettings(kind);
  }
  if (wanted("shipped")) {
    for (const TShippedGame* game : {&kMatchingLevel, &kTripeaksLevel})
      for (const TDamage damage : {TDamage::Empty, TDamage::Folder, TDamage::Fifo, TDamage::Dangling, TDamage::Junk,
                                   TDamage::Cut, TDamage::CutInLastLine})
        ReplayShippedLevel(*game, damage);
    for (const TDamage damage : {TDamage::Exponent, TDamage::OffTable}) ReplayShippedLevel(kMatchingLevel, damage);
    for (const TDamage damage :
         {TDamage::Junk, TDamage::Cut, TDamage::LastCardOut, TDamage::Exponent, TDamage::OffTable})
      ReplayShippedLevel(kKlondikeLayout, damage);
  }
  int good = 0;
  for (const auto& r : Results()) good += r.ok ? 1 : 0;
  std::printf("cases: %zu, as the rules say: %d\n", Results().size(), good);
  EXPECT_EQ(good, static_cast<int>(Results().size()));
}

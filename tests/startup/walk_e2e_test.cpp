// The whole program in one start, driven by real input with fades on and
// followed through the test build's report file: a first run from the splash
// to the exit through every screen, a game of each kind, a saved game, the
// layout editor, a custom layout played and won, a second player; then what
// the run leaves in the per-user folder. A screenshot of every screen is
// kept beside the build (test-shots/walk-*.png).
//
// Also: an Esc on the options screen saves nothing, yet the timer switched on
// there reaches "config.ini" when the game ends; and a Matching layout of
// three cards, one of which always finds its partner in the stock.
//
// The Matching games read the dealt cards from the report's "matching-table"
// lines, since the deal is random.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "storage/solitairehighscorelist.h"
#include "tests/startup/game_run.h"
#include "tests/support/test_display.h"

namespace {

namespace fs = std::filesystem;

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The value of a "KEY=value" line of a settings text ("" when none).
std::string IniValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at))
    if (!part.empty()) parts.push_back(part);
  return parts;
}


// True when some pixel of the band is nearly white (text drawn there).
bool WhiteInBand(const TGameRun& run, int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (run.Pixel(x, y).r > 235 && run.Pixel(x, y).g > 235 && run.Pixel(x, y).b > 235) return true;
  return false;
}

// A part of the screen: left, top, right, bottom.
struct TArea {
  int x0 = 0, y0 = 0, x1 = 800, y1 = 600;
};
constexpr TArea kWholeScreen{};
// The card table between the clock lines (the clock is shown on this walk).
constexpr TArea kTableArea{0, 110, 800, 500};
// The high-score rows, away from the header's glow and the tabs.
constexpr TArea kScoreRows{100, 190, 700, 460};

// The sum of probes across the area: unchanged once it is at rest.
unsigned AreaProbe(const TGameRun& run, TArea area) {
  unsigned sum = 0;
  const int step = area.x1 - area.x0 > 400 ? 25 : 8;
  for (int x = std::max(area.x0, 0); x < std::min(area.x1, 800); x += step)
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, 600); y += step)
      sum = sum * 31u + static_cast<unsigned>(run.Pixel(x, y).Sum());
  return sum;
}

// A card of a Matching table as the report gives it.
struct TReportedCard {
  int number = 0, suit = 0, x = 0, y = 0;
};

// The report's Matching table: the layout cards at rest and the open stock
// cards (number 0 for none).
struct TMatchingTable {
  std::vector<TReportedCard> layout;
  TReportedCard open[2];
};

TReportedCard ParseCard(const std::string& text) {
  TReportedCard card;
  if (text == "-") return card;
  std::sscanf(text.c_str(), "%d:%d:%d:%d", &card.number, &card.suit, &card.x, &card.y);
  return card;
}

TMatchingTable ParseMatchingTable(const std::vector<std::string>& fields) {
  TMatchingTable table;
  if (fields.size() < 4) return table;
  for (const std::string& card : Split(fields[1], ' ')) table.layout.push_back(ParseCard(card));
  table.open[0] = ParseCard(fields[2]);
  table.open[1] = ParseCard(fields[3]);
  return table;
}

// The pixels of the level chooser's first cell near the completion mark's
// green, counted.
int CheckMarkPixels(const TGameRun& run) {
  int n = 0;
  for (int y = 140; y < 215; ++y)
    for (int x = 5; x < 80; ++x) {
      const TRgb p = run.Pixel(x, y);
      if (std::abs(p.r - 38) < 20 && std::abs(p.g - 153) < 25 && std::abs(p.b - 64) < 20) ++n;
    }
  return n;
}

// One run of the game with the helpers the walk needs: screens entered,
// dialogs opened and answered, the screen kept at rest.
class TWalk {
 public:
  explicit TWalk(const std::string& tag) : run(tag), tag_(tag) {}
  // The report is kept beside the shots for looking at.
  ~TWalk() {
    const std::string shots_dir = testsupport::BuildDir() + "/test-shots/";
    std::system(("mkdir -p '" + shots_dir + "'").c_str());
    std::ofstream(shots_dir + tag_ + "-report.txt", std::ios::binary) << ReadFile(run.UserDir + "testreport.txt");
  }

  TGameRun run;
  int shots = 0;

  int Mark() const { return run.ReportLines() - 1; }

  // Grabs until the area has stood still for `grabs` grabs in a row (the
  // menu screens' headers glow for ever, so they are left out there).
  bool WaitStill(int grabs = 6, TArea area = kWholeScreen) {
    unsigned last = 0;
    int still = 0;
    while (TestTimeLeft() && run.Running()) {
      if (run.Grab()) {
        const unsigned now = AreaProbe(run, area);
        still = now == last ? still + 1 : 0;
        last = now;
        if (still >= grabs) return true;
      }
      Wait(50);
    }
    return false;
  }

  // The frame now, kept as test-shots/TAG-NN-name.png.
  void Shot(const std::string& name) {
    const std::string ppm = run.Dir + "shot.ppm";
    ASSERT_TRUE(run.Grab(ppm)) << name;
    const std::string shots_dir = testsupport::BuildDir() + "/test-shots/";
    std::system(("mkdir -p '" + shots_dir + "'").c_str());
    ++shots;
    std::string number = std::to_string(shots);
    if (number.size() < 2) number.insert(number.begin(), '0');
    std::system(("convert-im6.q16 '" + ppm + "' '" + shots_dir + tag_ + "-" + number + "-" + name + ".png'").c_str());
  }

  // The screen started after `after` and its fade-in ended; the line index.
  int Enter(const std::string& screen, int after) {
    const int at = run.WaitReport({"screen", screen}, after);
    EXPECT_GE(at, 0) << screen << "\n" << run.Log();
    if (at < 0) return -1;
    const int faded = run.WaitReport({"fade-done", "in"}, at);
    EXPECT_GE(faded, 0) << screen;
    return faded;
  }

  // Clicks a reported button and waits for the screen it leads to.
  int ClickTo(const std::string& owner, const std::string& button, const std::string& screen) {
    const int mark = Mark();
    EXPECT_TRUE(run.ClickButton(owner, button)) << owner << " " << button;
    return Enter(screen, mark);
  }

  // A click on a reported button that opens a dialog; its caption once it
  // has come to rest ("" when none opened).
  std::string OpenDialog(const std::string& owner, const std::string& button) {
    const int mark = Mark();
    EXPECT_TRUE(run.ClickButton(owner, button)) << owner << " " << button;
    const int at = run.WaitReport({"dialog-open"}, mark);
    EXPECT_GE(at, 0) << button << "\n" << run.Log();
    if (at < 0) return "";
    EXPECT_TRUE(DialogAtRest(at));
    return run.Report()[static_cast<size_t>(at)][1];
  }

  // Waits until the dialog opened on the report's line has slid in (input
  // made before is flushed then).
  bool DialogAtRest(int line) {
    const auto f = run.Report()[static_cast<size_t>(line)];
    if (f.size() < 2) return false;
    return run.WaitReport({"dialog-ready", f[1]}, line) >= 0;
  }

  // Keys given to the open dialog of the caption until it closes; its result.
  std::string Answer(const std::string& caption, const std::string& keys) {
    const int mark = Mark();
    run.Key(keys);
    const int at = run.WaitReport({"dialog-close", caption}, mark);
    EXPECT_GE(at, 0) << caption << "\n" << run.Log();
    return at < 0 ? "" : run.Report()[static_cast<size_t>(at)][2];
  }

  // Esc on the table: the pause menu's opening line.
  int PauseMenu() {
    if (!run.WaitDealOver()) return -1;
    const int mark = Mark();
    run.Key("Escape");
    const int at = run.WaitReport({"menu-open", "pausemenu"}, mark);
    EXPECT_GE(at, 0) << run.Log();
    EXPECT_TRUE(WaitStill(4, kTableArea));
    return at;
  }

  // "backtomenu" from the pause menu (or the editor), answered Yes: the
  // screen it leads to entered.
  int BackToMenu(const std::string& owner, const std::string& screen) {
    const std::string question = OpenDialog(owner, "BACKTOMENU");
    const int mark = Mark();
    run.Key("y");
    // (A caption of two lines puts the result on a line of its own.)
    EXPECT_GE(run.WaitReport({"dialog-close", question}, mark), 0) << run.Log();
    return Enter(screen, mark);
  }

  // The latest Matching table reported after `after` (its line in `line`),
  // waited for.
  bool NextMatchingTable(int after, TMatchingTable& table, int& line) {
    const int at = run.WaitReport({"matching-table"}, after);
    if (at < 0) return false;
    const auto lines = run.Report();
    line = at;
    for (size_t i = static_cast<size_t>(at); i < lines.size(); ++i)
      if (!lines[i].empty() && lines[i][0] == "matching-table") line = static_cast<int>(i);
    table = ParseMatchingTable(lines[static_cast<size_t>(line)]);
    return true;
  }

 private:
  std::string tag_;  // names the shots and the kept report
};

// Pairs the layout cards of a dealt Matching table until the layout is empty:
// two layout cards of one rank together, else a layout card with an open
// stock card of its rank, else the stock turned with D.
void ClearMatchingLayout(TWalk& walk, int after, size_t cards) {
  TMatchingTable table;
  int line = -1;
  ASSERT_TRUE(walk.NextMatchingTable(after, table, line)) << walk.run.Log();
  ASSERT_EQ(table.layout.size(), cards) << "the dealt layout";
  walk.Shot("matching-dealt");
  const int slotX[2] = {330, 420};
  for (int step = 0; step < 400 && !table.layout.empty(); ++step) {
    std::pair<int, int> from{-1, -1}, to{-1, -1};
    for (size_t i = 0; i < table.layout.size() && from.first < 0; ++i) {
      const TReportedCard& a = table.layout[i];
      for (size_t j = i + 1; j < table.layout.size() && from.first < 0; ++j)
        if (table.layout[j].number == a.number) {
          from = {a.x, a.y};
          to = {table.layout[j].x, table.layout[j].y};
        }
      for (int s = 0; s < 2 && from.first < 0; ++s)
        if (table.open[s].number == a.number) {
          from = {a.x, a.y};
          to = {slotX[s], 70};
        }
    }
    const size_t before = table.layout.size();
    if (from.first >= 0) {
      SlowClickAt(walk.run, from.first, from.second);
      SlowClickAt(walk.run, to.first, to.second);
      // Both cards fly to the score; the layout is one card short once they land.
      while (table.layout.size() >= before)
        ASSERT_TRUE(walk.NextMatchingTable(line, table, line)) << "no pair taken\n" << walk.run.Log();
      ASSERT_LT(table.layout.size(), before) << "the pair was not taken";
    } else {
      // The stock turned: the open cards change once they have landed (a
      // press during a flight is not taken, so it is made again).
      const int mark = walk.Mark();
      walk.run.Key("d");
      if (!walk.run.NoReportFor({"matching-table"}, 4000, mark)) {
        ASSERT_TRUE(walk.NextMatchingTable(mark, table, line)) << walk.run.Log();
      } else {
        ASSERT_TRUE(walk.run.Running()) << walk.run.Log();
        table = ParseMatchingTable(walk.run.Report()[static_cast<size_t>(line)]);
      }
    }
  }
  ASSERT_TRUE(table.layout.empty()) << "the layout was not cleared";
}

}  // namespace

TEST(WalkE2E, EveryScreenFromAFirstRunToTheExit) {
  REQUIRE_DISPLAY();
  const long started = NowMs();
  TWalk walk("walk");
  TGameRun& run = walk.run;
  const std::string profiles = run.UserDir + "profiles/";
  // A custom layout of two cards side by side in a fresh profile folder.
  fs::create_directories(profiles);
  std::ofstream(profiles + "Twocards.layout", std::ios::binary)
      << "Tarnwick Card Layout\r\n275,170,0.00000000\r\n425,170,0.00000000\r\n";
  const std::string defaultVolume = IniValue(ReadFile(run.GameDir + "data/default.ini"), "SOUND VOLUME");

  // ---- Splash cut short by a key, loading, the first-run prompt ----
  // (each held on a frame while it is read)
  run.Env.emplace_back("TARNWICK_TEST_HOLD", "splash shown;loading 12");
  run.Start();
  std::vector<TFrameKind> seen;
  ASSERT_TRUE(run.WaitHeld({"splash", "shown"}, -1, &seen)) << run.Log();
  ASSERT_EQ(run.Classify(), TFrameKind::Splash);
  walk.Shot("splash");
  testsupport::RunWithDisplay("xdotool key space");
  run.Continue();
  ASSERT_TRUE(run.WaitHeld({"loading", "12"}, -1, &seen)) << run.Log();
  ASSERT_EQ(run.Classify(), TFrameKind::Loading);
  walk.Shot("loading");
  run.Continue();
  const std::string prompt = TableText("Enter Name");
  int mark = run.WaitReport({"dialog-open", prompt});
  ASSERT_GE(mark, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0);
  ASSERT_TRUE(walk.DialogAtRest(mark));
  walk.Shot("first-run-prompt");
  run.Type("ace");
  EXPECT_EQ(walk.Answer(prompt, "Return"), "1");
  EXPECT_TRUE(GrabUntil(run, "", [&] { return WhiteInBand(run, 300, 500, 515, 540); })) << "Ace not greeted";
  walk.Shot("title-ace");

  // ---- Options: the sound slider dragged, the timer on, "ok" ----
  mark = walk.ClickTo("title", "OPTIONS", "options");
  ASSERT_GE(mark, 0);
  walk.Shot("options");
  run.MoveTo(346 + 150, 194 + 4);
  Capture("xdotool mousedown 1");
  for (int x = 346 + 150; x >= 346 + 100; x -= 10) run.MoveTo(x, 194 + 4);
  Capture("xdotool mouseup 1");
  ASSERT_TRUE(run.ClickButton("options", "SHOWTIMER"));
  walk.Shot("options-changed");
  mark = walk.ClickTo("options", "OK", "title");
  ASSERT_GE(mark, 0);
  EXPECT_EQ(IniValue(run.UserFile("config.ini"), "SHOWTIMER"), "1") << run.UserFile("config.ini");
  const std::string volume = IniValue(run.UserFile("Tarnwick.ini"), "SOUND VOLUME");
  EXPECT_NE(volume, "");
  EXPECT_NE(volume, defaultVolume) << "the sound volume did not change";

  // ---- Help: the three tabs ----
  mark = walk.ClickTo("title", "HELP", "help");
  ASSERT_GE(mark, 0);
  walk.Shot("help");
  // Each tab changes the page's picture.
  const TArea picture{95, 250, 255, 370};
  for (const char* tab : {"TRIPEAKS", "KLONDIKE", "MATCHING"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(run.Grab());
    const unsigned before = AreaProbe(run, picture);
    ASSERT_TRUE(run.ClickButton("help", tab));
    EXPECT_TRUE(GrabUntil(run, "", [&] { return AreaProbe(run, picture) != before; })) << "the page did not change";
    walk.Shot(std::string("help-") + tab);
  }
  ASSERT_GE(walk.ClickTo("help", "OK", "title"), 0);

  // ---- High scores: the three tabs, "clear" answered No, "ok" ----
  const char* const tables[] = {"klondike.hsdat", "matching.hsdat", "tripeaks.hsdat"};
  std::vector<std::string> tableBytes;
  for (const char* table : tables) tableBytes.push_back(run.UserFile(std::string("profiles/") + table));
  ASSERT_GE(walk.ClickTo("title", "HIGHSCORE", "highscore"), 0);
  for (const char* tab : {"KLONDIKE", "TRIPEAKS", "MATCHING"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(run.ClickButton("highscore", tab));
    run.MoveTo(795, 595);  // the pointer's sparkles away from the rows
    ASSERT_TRUE(walk.WaitStill(8, kScoreRows));
    walk.Shot(std::string("highscores-") + tab);
  }
  const std::string clear = walk.OpenDialog("highscore", "CLEAR");
  ASSERT_EQ(clear, TableText("Clear Highscore"));
  walk.Shot("highscores-clear");
  mark = walk.Mark();
  ASSERT_TRUE(run.ClickButton(clear, "NO"));
  ASSERT_GE(run.WaitReport({"dialog-close", clear}, mark), 0);
  for (size_t i = 0; i < tableBytes.size(); ++i)
    EXPECT_EQ(run.UserFile(std::string("profiles/") + tables[i]), tableBytes[i]) << tables[i];
  ASSERT_GE(walk.ClickTo("highscore", "OK", "title"), 0);

  // ---- Klondike: saved as "walk", left, dealt again, "Walk" loaded ----
  ASSERT_GE(walk.ClickTo("title", "PLAY", "play"), 0);
  walk.Shot("play");
  ASSERT_GE(walk.ClickTo("play", "KLONDIKE", "ingame"), 0);
  ASSERT_TRUE(walk.WaitStill(10, kTableArea));
  walk.Shot("klondike");
  ASSERT_GE(walk.PauseMenu(), 0);
  walk.Shot("klondike-pause");
  std::string caption = walk.OpenDialog("pausemenu", "SAVEGAME");
  run.Type("walk");
  walk.Shot("klondike-save");
  mark = walk.Mark();
  EXPECT_EQ(walk.Answer(caption, "Return"), "1");
  ASSERT_FALSE(WaitSaved(run, "Walk.ksave", mark).empty()) << "no Walk.ksave";
  ASSERT_GE(walk.BackToMenu("pausemenu", "play"), 0);
  ASSERT_GE(walk.ClickTo("play", "KLONDIKE", "ingame"), 0);
  ASSERT_TRUE(walk.WaitStill(10, kTableArea));
  ASSERT_GE(walk.PauseMenu(), 0);
  caption = walk.OpenDialog("pausemenu", "LOADGAME");
  int rx = 0, ry = 0;
  ASSERT_TRUE(RowCentre(run, "Walk", rx, ry)) << "the chooser does not list Walk";
  run.ClickAt(rx, ry);
  walk.Shot("klondike-load");
  mark = walk.Mark();
  ASSERT_TRUE(run.ClickButton(caption, "LOAD"));
  ASSERT_GE(run.WaitReport({"dialog-close", caption}, mark), 0) << run.Log();
  ASSERT_TRUE(walk.WaitStill(10, kTableArea));
  walk.Shot("klondike-loaded");
  ASSERT_GE(walk.PauseMenu(), 0);
  ASSERT_GE(walk.BackToMenu("pausemenu", "play"), 0);

  // ---- The layout editor and its back button ----
  ASSERT_GE(walk.ClickTo("play", "CUSTOM", "ingame"), 0);
  ASSERT_TRUE(walk.WaitStill(6, kTableArea));
  walk.Shot("editor");
  ASSERT_GE(walk.BackToMenu("ingame", "play"), 0);

  // ---- Matching: the custom list, the two-card layout played and won ----
  mark = walk.ClickTo("play", "MATCHING", "matching");
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("matching", "CUSTOMLEVEL"));
  ASSERT_GE(run.WaitReport({"level", "matching", "Twocards"}, mark), 0) << run.Log();
  walk.Shot("matching-custom");
  const int markBefore = CheckMarkPixels(run);
  mark = walk.Mark();
  ASSERT_TRUE(run.ClickButton("matching", "PLAYSMALL"));
  const int dealt = run.WaitReport({"level-start", "3", "Twocards.layout"}, mark);
  ASSERT_GE(dealt, 0) << run.Log();
  ASSERT_GE(walk.Enter("ingame", dealt), 0);
  ClearMatchingLayout(walk, dealt, 2);
  if (testing::Test::HasFatalFailure()) return;
  const int place = run.WaitReport({"dialog-open"}, dealt);
  ASSERT_GE(place, 0) << run.Log();
  const std::string placeCaption = run.Report()[static_cast<size_t>(place)][1];
  EXPECT_EQ(placeCaption.rfind(TableText("Highscore Place"), 0), 0u) << placeCaption;
  ASSERT_TRUE(walk.DialogAtRest(place));
  walk.Shot("matching-won");
  EXPECT_EQ(walk.Answer(placeCaption, "Return"), "1");
  // The end-of-level menu was laid out under the message.
  ASSERT_GE(run.WaitReport({"button", "endlevel", "BACKTOMENU"}, place), 0) << run.Log();
  walk.Shot("matching-end-menu");
  ASSERT_GE(walk.BackToMenu("endlevel", "matching"), 0);
  walk.Shot("matching-custom-done");
  EXPECT_GT(CheckMarkPixels(run), markBefore + 100) << "no check mark on the layout";
  EXPECT_EQ(IniValue(run.UserFile("profiles/Acemc.ini"), "TWOCARDS"), "1") << run.UserFile("profiles/Acemc.ini");
  TSolitaireHighScoreList matchingScores;
  ASSERT_TRUE(matchingScores.Decode(run.UserFile("profiles/matching.hsdat")));
  int aceScore = -1;
  for (const auto& entry : matchingScores.Entries)
    if (entry.name == "Ace") aceScore = entry.score;
  EXPECT_GT(aceScore, 0) << "Ace is not in the Matching table";

  // ---- Tri Peaks: level 001 dealt, then back ----
  mark = walk.Mark();
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  ASSERT_GE(walk.Enter("play", mark), 0);
  mark = walk.ClickTo("play", "TRIPEAKS", "tripeaks");
  ASSERT_GE(mark, 0);
  // The chooser opens on the kind of list last played: the standard one is chosen.
  ASSERT_TRUE(run.ClickButton("tripeaks", "STANDARDLEVEL"));
  ASSERT_GE(run.WaitReport({"level", "tripeaks", "001"}, mark), 0) << run.Log();
  walk.Shot("tripeaks-levels");
  mark = walk.Mark();
  ASSERT_TRUE(run.ClickButton("tripeaks", "PLAYSMALL"));
  const int peaks = run.WaitReport({"level-start", "4", "001.layout"}, mark);
  ASSERT_GE(peaks, 0) << run.Log();
  ASSERT_GE(walk.Enter("ingame", peaks), 0);
  ASSERT_TRUE(walk.WaitStill(10, kTableArea));
  walk.Shot("tripeaks-001");
  ASSERT_GE(walk.PauseMenu(), 0);
  ASSERT_GE(walk.BackToMenu("pausemenu", "tripeaks"), 0);
  mark = walk.Mark();
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  ASSERT_GE(walk.Enter("play", mark), 0);
  ASSERT_GE(walk.ClickTo("play", "BACK", "title"), 0);

  // ---- Change player: "bob" created, the chooser cancelled ----
  caption = walk.OpenDialog("title", "CHANGEPLAYER");
  ASSERT_EQ(caption, TableText("Choose Player"));
  walk.Shot("change-player");
  const std::string create = walk.OpenDialog(caption, "CREATE");
  ASSERT_FALSE(create.empty());
  run.Type("bob");
  walk.Shot("create-bob");
  mark = walk.Mark();
  EXPECT_EQ(walk.Answer(create, "Return"), "1");
  EXPECT_FALSE(WaitSaved(run, "Bob.dat", mark).empty());
  walk.Shot("change-player-bob");
  mark = walk.Mark();
  ASSERT_TRUE(run.ClickButton(caption, "CANCEL"));
  ASSERT_GE(run.WaitReport({"dialog-close", caption}, mark), 0) << run.Log();
  EXPECT_TRUE(GrabUntil(run, "", [&] { return WhiteInBand(run, 300, 500, 515, 540); })) << "Bob not greeted";
  walk.Shot("title-bob");

  // ---- High scores: Matching first, Ace with the won score ----
  ASSERT_GE(walk.ClickTo("title", "HIGHSCORE", "highscore"), 0);
  run.MoveTo(795, 595);
  ASSERT_TRUE(walk.WaitStill(8, kScoreRows));
  walk.Shot("highscores-ace");
  ASSERT_GE(walk.ClickTo("highscore", "OK", "title"), 0);

  // ---- Exit, and what the run leaves ----
  ASSERT_TRUE(run.ClickButton("title", "EXIT"));
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_TRUE(run.UserFileExists("goodexit.dat"));
  EXPECT_FALSE(run.UserFileExists("ErrorLog.txt")) << run.UserFile("ErrorLog.txt");
  ExpectCleanEnd(run);
  const std::string settings = run.UserFile("Tarnwick.ini");
  EXPECT_EQ(IniValue(settings, "PROFILE NAME"), "Bob") << settings;
  EXPECT_EQ(IniValue(settings, "SOUND VOLUME"), volume) << settings;
  const std::string config = run.UserFile("config.ini");
  EXPECT_EQ(IniValue(config, "SHOWTIMER"), "1") << config;
  EXPECT_EQ(IniValue(config, "FIRSTRUN"), "0") << config;
  for (const char* name : {"Ace.dat", "Bob.dat", "Walk.ksave", "klondike.hsdat", "matching.hsdat", "tripeaks.hsdat"})
    EXPECT_TRUE(fs::exists(profiles + name)) << name;
  TSolitaireHighScoreList finalScores;
  ASSERT_TRUE(finalScores.Decode(run.UserFile("profiles/matching.hsdat")));
  bool aceKept = false;
  for (const auto& entry : finalScores.Entries) aceKept |= entry.name == "Ace" && entry.score == aceScore;
  EXPECT_TRUE(aceKept) << "Ace's Matching score is gone";
  // The getting-started page was asked for once.
  EXPECT_EQ(Split(ReadFile(run.UrlLogPath), '\n').size(), 1u) << ReadFile(run.UrlLogPath);
  std::printf("[ walk ] %ld ms\n", NowMs() - started);
}

// Esc on the options screen writes neither file; the timer it switched on
// stays in effect and is written to "config.ini" as the game ends.
TEST(WalkE2E, TheTimerSwitchedOnBeforeAnEscOnTheOptionsIsSavedAtTheEnd) {
  REQUIRE_DISPLAY();
  TWalk walk("walk-esc");
  TGameRun& run = walk.run;
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  std::ofstream(run.UserDir + "config.ini", std::ios::binary) << "SHOWTIMER=0\r\nFIRSTRUN=0\r\n";
  run.Start();
  int mark = walk.Enter("title", -1);
  ASSERT_GE(mark, 0);
  const std::string config = run.UserFile("config.ini");
  const std::string settings = run.UserFile("Tarnwick.ini");
  const bool marker = run.UserFileExists("inichanged.dat");
  mark = walk.ClickTo("title", "OPTIONS", "options");
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("options", "SHOWTIMER"));
  mark = walk.Mark();
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  ASSERT_GE(walk.Enter("title", mark), 0);
  EXPECT_EQ(run.UserFile("config.ini"), config);
  EXPECT_EQ(run.UserFile("Tarnwick.ini"), settings);
  EXPECT_EQ(run.UserFileExists("inichanged.dat"), marker);
  ASSERT_TRUE(run.ClickButton("title", "EXIT"));
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(IniValue(run.UserFile("config.ini"), "SHOWTIMER"), "1") << run.UserFile("config.ini");
  EXPECT_EQ(IniValue(run.UserFile("config.ini"), "FIRSTRUN"), "0") << run.UserFile("config.ini");
  ExpectCleanEnd(run);
}

// Three cards side by side: one of them is always paired from the stock,
// turned with D until its partner shows.
TEST(WalkE2E, AMatchingLayoutOfThreeCardsIsClearedWithAPartnerFromTheStock) {
  REQUIRE_DISPLAY();
  TWalk walk("walk-stock");
  TGameRun& run = walk.run;
  run.SetDefault("FADE", "0");
  run.AddPlayer("Ace", true);
  std::ofstream(run.UserDir + "profiles/Threecards.layout", std::ios::binary)
      << "Tarnwick Card Layout\r\n125,170,0.00000000\r\n275,170,0.00000000\r\n425,170,0.00000000\r\n";
  run.Start();
  int mark = walk.Enter("title", -1);
  ASSERT_GE(mark, 0);
  ASSERT_GE(walk.ClickTo("title", "PLAY", "play"), 0);
  mark = walk.ClickTo("play", "MATCHING", "matching");
  ASSERT_GE(mark, 0);
  ASSERT_TRUE(run.ClickButton("matching", "CUSTOMLEVEL"));
  ASSERT_GE(run.WaitReport({"level", "matching", "Threecards"}, mark), 0) << run.Log();
  mark = walk.Mark();
  ASSERT_TRUE(run.ClickButton("matching", "PLAYSMALL"));
  const int dealt = run.WaitReport({"level-start", "3", "Threecards.layout"}, mark);
  ASSERT_GE(dealt, 0) << run.Log();
  ASSERT_GE(walk.Enter("ingame", dealt), 0);
  ClearMatchingLayout(walk, dealt, 3);
  if (testing::Test::HasFatalFailure()) return;
  ASSERT_GE(run.WaitReport({"dialog-open"}, dealt), 0) << run.Log();
  EXPECT_EQ(IniValue(run.UserFile("profiles/Acemc.ini"), "THREECARDS"), "1");
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0);
  ExpectCleanEnd(run);
}

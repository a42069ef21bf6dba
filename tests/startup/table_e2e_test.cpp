// The card table in the real game, driven by real input and followed through
// the test build's report file.
//
// The layout editor: cards placed at known points, one after a Ctrl turn, one
// taken off an overlap with the right button; saved as "mylayout" (the file
// holds exactly those cards), cleared and brought back through the chooser.
//
// A restart's deal keeps the table blocked: Esc pressed while it runs opens
// no pause menu, then or after the deal (the game holds itself on the deal's
// first frame while the key is sent).
//
// Klondike in one run with the timer shown: the clock runs
// on the table and stands while the pause menu is open; a save from the menu
// as "first", a reshuffle behind the generating overlay, "first" loaded back
// through the chooser and saved again as "second"
// (the same file but for the elapsed time); then a nearly won game loaded
// through the chooser and won: the finished message, the high-score message
// and the end menu, the clock still, the high-score table holding the
// player; the next deal, the way back to the mode choice and a clean end.
#include <gtest/gtest.h>

#include <chrono>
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

int Brightness(const TGameRun& run, int x, int y) { return run.Pixel(x, y).Sum(); }

class TableE2E : public ::testing::Test {
 protected:
  TGameRun run{"table-e2e"};
  std::string profiles;

  void SetUp() override {
    REQUIRE_DISPLAY();
    run.SetDefault("FADE", "0");
    run.AddPlayer("Ace", true);
    profiles = run.UserDir + "profiles/";
    std::ofstream(run.UserDir + "config.ini", std::ios::binary) << "ShowTimer=1\r\nFirstRun=0\r\n";
    fs::copy_file(testsupport::SourceDir() + "/tests/klondike/expected/nearly_won.ksave", profiles + "Nearlywon.ksave");
  }

  // Every frame grabbed, kept beside the build for looking at.
  void TearDown() override {
    const std::string shots = testsupport::BuildDir() + "/test-shots/";
    std::system(("mkdir -p '" + shots + "'").c_str());
    for (const auto& entry : fs::directory_iterator(run.Dir))
      if (entry.path().extension() == ".ppm")
        std::system(("convert-im6.q16 '" + entry.path().string() + "' '" + shots + "table-" +
                     entry.path().stem().string() + ".png'").c_str());
  }

  // From the start to the mode choice; then a click on its button and the
  // in-game screen at rest (the frame kept under shot).
  void StartAndChoose(const std::string& button, const std::string& shot) {
    int mark = -1;
    ASSERT_NO_FATAL_FAILURE(StartAndClick(button, mark));
    ASSERT_GE(run.WaitReport({"screen", "ingame"}, mark), 0) << run.Log();
    ASSERT_TRUE(WaitTableStill(run, run.Dir + shot + ".ppm"));
  }

  // From the start to the mode choice, then a click on its button; `mark`
  // the report line just before the click.
  void StartAndClick(const std::string& button, int& mark) {
    run.Start();
    ASSERT_GE(run.WaitReport({"screen", "title"}), 0) << run.Log();
    mark = run.ReportLines() - 1;
    run.Key("Return");
    ASSERT_GE(run.WaitReport({"screen", "play"}, mark), 0) << run.Log();
    ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0) << run.Log();
    mark = run.ReportLines() - 1;
    ASSERT_TRUE(run.ClickButton("play", button));
  }

  // Opens a dialog with a click on a reported button; its caption.
  std::string ClickForDialog(const std::string& owner, const std::string& button) {
    const int mark = run.ReportLines() - 1;
    EXPECT_TRUE(run.ClickButton(owner, button));
    const int at = run.WaitReport({"dialog-open"}, mark);
    EXPECT_GE(at, 0) << button << "\n" << run.Log();
    if (at < 0) return std::string();
    const std::string caption = run.Report()[static_cast<size_t>(at)][1];
    // The dialog has come to rest and takes input.
    EXPECT_GE(run.WaitReport({"dialog-ready", caption}, at), 0) << run.Log();
    EXPECT_TRUE(GrabUntil(run, run.Dir + "dialog.ppm", [] { return true; }));
    return caption;
  }

  // Keys given to the open dialog of the caption, until it closes.
  void Answer(const std::string& caption, const std::string& keys) {
    const int mark = run.ReportLines() - 1;
    run.Key(keys);
    EXPECT_GE(run.WaitReport({"dialog-close", caption}, mark), 0) << run.Log();
  }

  // Picks the chooser's row and loads it; the frame with the row picked is
  // kept under shot when given.
  void ChooseRow(const std::string& caption, const std::string& row, int mark, const std::string& shot = "") {
    ASSERT_GE(run.WaitReport({"row", caption, row}, mark), 0) << run.Log();
    int x = 0, y = 0;
    ASSERT_TRUE(RowCentre(run, row, x, y));
    run.ClickAt(x, y);
    if (!shot.empty()) {
      ASSERT_TRUE(GrabUntil(run, run.Dir + shot + ".ppm", [] { return true; }));
    }
    const int picked = run.ReportLines() - 1;
    ASSERT_TRUE(run.ClickButton(caption, "LOAD"));
    ASSERT_GE(run.WaitReport({"dialog-close", caption}, picked), 0) << run.Log();
  }

  // Opens the pause menu with Esc and waits for its fade-in to end (the
  // table behind as dim as it stays); the report line index of its opening.
  int OpenPauseMenu() {
    if (!run.WaitDealOver()) return -1;
    const int mark = run.ReportLines() - 1;
    run.Key("Escape");
    const int at = run.WaitReport({"menu-open", "pausemenu"}, mark);
    EXPECT_GE(at, 0) << run.Log();
    if (at < 0) return -1;
    EXPECT_GE(run.WaitReport({"shown", "pausemenu"}, at), 0) << run.Log();
    return at;
  }

  std::string ClickForDialog(const std::string& button) { return ClickForDialog("pausemenu", button); }

  // Saves from the open pause menu under the typed name; the file written.
  std::string SaveAs(const std::string& typed, const std::string& file) {
    const std::string caption = ClickForDialog("SAVEGAME");
    const int mark = run.ReportLines() - 1;
    run.Type(typed);
    Answer(caption, "Return");
    return WaitSaved(run, file, mark);
  }

  // Loads from the open pause menu the saved game of the chooser's row; the
  // loaded table is dealt, and the deal's start is in the report (a wait for
  // the deal to be over looks for the last one).
  void LoadFromChooser(const std::string& row, const std::string& shot = "") {
    const int mark = run.ReportLines() - 1;
    const std::string caption = ClickForDialog("LOADGAME");
    ChooseRow(caption, row, mark, shot);
    if (HasFatalFailure()) return;
    ASSERT_GE(run.WaitReport({"deal", "start"}, mark), 0) << run.Log();
  }
};

TEST_F(TableE2E, KlondikeSaveReshuffleLoadAndAWinThroughTheChooser) {
  StartAndChoose("KLONDIKE", "deal");
  if (HasFatalFailure()) return;
  ASSERT_GE(run.WaitReport({"deal", "start"}), 0) << run.Log();
  int mark = 0;
  const int firstDeal = run.FindReport({"klondike-deal"});
  ASSERT_GE(firstDeal, 0) << run.Log();
  const int table = Brightness(run, 760, 450);

  // A quick click on the stock (press and release together, as a touchpad
  // tap sends them) turns a card, once the deal and the stock's fan are over.
  EXPECT_GE(TurnStock(run, true), 0) << "the click on the stock was lost\n" << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "stock-clicked.ppm"));
  // A flick: pressed on the first column's card, the pointer on the second
  // column's top card in one step. The card pressed comes up, the one under
  // the pointer stays; dropped on the bare table, it flies back.
  mark = run.ReportLines() - 1;
  const std::string id = run.WindowId();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool mousemove --window " + id + " 120 205 mousedown 1 mousemove --window " +
                                        id + " 210 225"),
            0);
  const int lifted = run.WaitReport({"cards-lifted"}, mark);
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool mousemove --window " + id + " 420 460 mouseup 1"), 0);
  ASSERT_GE(lifted, 0) << "the flick lifted nothing\n" << run.Log();
  const std::vector<std::string> lift = run.Report()[static_cast<size_t>(lifted)];
  ASSERT_EQ(lift.size(), 5u);
  EXPECT_EQ(lift[2] + " at " + lift[3] + "," + lift[4], "1 at 120,205") << lift[1] << " came up";
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "flicked.ppm"));

  // The timer is shown and runs on the table; the pause menu holds it.
  EXPECT_TRUE(KlondikeClockMoves(run)) << "the clock stands on the table";
  ASSERT_GE(OpenPauseMenu(), 0);
  ASSERT_TRUE(GrabUntil(run, run.Dir + "pause.ppm", [&] { return Brightness(run, 760, 450) < table / 2; }));
  EXPECT_TRUE(KlondikeClockStands(run, 1500)) << "the clock runs behind the pause menu";

  const std::string first = SaveAs("first", "First.ksave");
  ASSERT_GE(Lines(first).size(), 3u);

  // The menu stays after a save; a reshuffle and Y deal anew behind the overlay.
  const std::string shuffleCaption = ClickForDialog("SHUFFLEPUZZLE");
  ASSERT_TRUE(GrabUntil(run, run.Dir + "question.ppm", [] { return true; }));
  const unsigned question = TableProbe(run);
  mark = run.ReportLines() - 1;
  run.Key("y");
  ASSERT_GE(run.WaitReport({"dialog-close", shuffleCaption}, mark), 0) << run.Log();
  const int newDeal = run.WaitReport({"klondike-deal"}, mark);
  ASSERT_GE(newDeal, 0) << run.Log();
  ASSERT_GE(run.WaitReport({"deal", "start"}, mark), 0) << run.Log();
  // The overlay over the closed question, before the new deal's screen starts.
  EXPECT_TRUE(GrabUntil(run, run.Dir + "overlay.ppm", [&] { return TableProbe(run) != question; }));
  ASSERT_GE(run.WaitReport({"screen", "ingame"}, mark), 0) << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "reshuffled.ppm"));
  // The game's own word on the values dealt: a few points of the screen
  // cannot tell two deals apart when they miss what sets one card apart from
  // another and the felt drawn at random comes up the same.
  const auto report = run.Report();
  EXPECT_NE(report[static_cast<size_t>(newDeal)], report[static_cast<size_t>(firstDeal)]) << "no new deal";

  // "first" loaded back through the chooser hides the menu; saved again.
  ASSERT_GE(OpenPauseMenu(), 0);
  LoadFromChooser("First", "chooser");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "loaded.ppm"));
  ASSERT_GE(OpenPauseMenu(), 0);
  const std::string second = SaveAs("second", "Second.ksave");
  std::vector<std::string> a = Lines(first), b = Lines(second);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a[1], b[1]) << "the elapsed time of the loaded game did not go on";
  a.erase(a.begin() + 1);
  b.erase(b.begin() + 1);
  EXPECT_EQ(a, b);

  // A nearly won game, finished by hand and the auto-complete button.
  LoadFromChooser("Nearlywon");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "nearlywon.ppm"));
  ASSERT_GE(TurnStock(run), 0) << run.Log();  // the stock's last card up: the ten of spades
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "turned.ppm"));
  ASSERT_TRUE(DoubleClickAt(run, 120, 225));  // the ten of clubs home
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "tenhome.ppm"));
  ASSERT_TRUE(DoubleClickAt(run, 330, 70));  // the waste's ten home
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "wastehome.ppm"));
  mark = run.ReportLines() - 1;
  SlowClickAt(run, 336 + 55, 538 + 18);  // the auto-complete button
  const int placed = run.WaitReport({"dialog-open"}, mark);
  ASSERT_GE(placed, 0) << run.Log();
  const std::string placeCaption = run.Report()[static_cast<size_t>(placed)][1];
  EXPECT_NE(placeCaption.find("1!"), std::string::npos) << placeCaption;
  ASSERT_TRUE(GrabUntil(run, run.Dir + "won.ppm", [] { return true; }));

  // The high-score table read back: the player first.
  TSolitaireHighScoreList scores;
  ASSERT_TRUE(scores.Decode(ReadFile(profiles + "klondike.hsdat")));
  ASSERT_FALSE(scores.Entries.empty());
  EXPECT_EQ(scores.Entries.front().name, "Ace");
  EXPECT_EQ(scores.Entries.front().score, 2000);  // 1200 loaded, 50 for each of the last 16 cards

  // Enter dismisses the message; "nextpuzzle" deals anew.
  mark = run.ReportLines() - 1;
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"dialog-close", placeCaption}, mark), 0) << run.Log();
  ASSERT_TRUE(GrabUntil(run, run.Dir + "endmenu.ppm", [] { return true; }));
  const unsigned won = TableProbe(run);
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("endlevel", "NEXTPUZZLE"));
  ASSERT_GE(run.WaitReport({"deal", "start"}, mark), 0) << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "next.ppm"));
  EXPECT_NE(TableProbe(run), won);
  EXPECT_TRUE(KlondikeClockMoves(run)) << "the next deal's clock stands";

  // "backtomenu" and Y: the mode choice; closing the window ends cleanly.
  ASSERT_GE(OpenPauseMenu(), 0);
  ClickForDialog("BACKTOMENU");
  mark = run.ReportLines() - 1;
  run.Key("y");
  ASSERT_GE(run.WaitReport({"screen", "play"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
}

TEST_F(TableE2E, KlondikeEscDuringARestartsDealOpensNoPauseMenu) {
  run.Env.emplace_back("TARNWICK_TEST_HOLD", "deal start");
  int mark = -1;
  ASSERT_NO_FATAL_FAILURE(StartAndClick("KLONDIKE", mark));
  // The first deal holds the game on its first frame too.
  ASSERT_GE(run.WaitReport({"deal", "start"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.WaitStopped()) << run.Log();
  run.Continue();
  ASSERT_GE(run.WaitReport({"deal", "end"}, mark), 0) << run.Log();

  // Pause menu, Restart, Y: Esc while the new deal runs.
  ASSERT_GE(OpenPauseMenu(), 0);
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("pausemenu", "RESTARTPUZZLE"));
  const int asked = run.WaitReport({"dialog-open"}, mark);
  ASSERT_GE(asked, 0) << run.Log();
  const std::string caption = run.Report()[static_cast<size_t>(asked)][1];
  ASSERT_GE(run.WaitReport({"dialog-ready", caption}, asked), 0) << run.Log();
  mark = run.ReportLines() - 1;
  run.Key("y");
  const int dealt = run.WaitReport({"deal", "start"}, mark);
  ASSERT_GE(dealt, 0) << run.Log();
  ASSERT_TRUE(run.WaitStopped()) << run.Log();
  EXPECT_GE(run.WaitReport({"dialog-close", caption}, mark), 0) << run.Log();
  run.Key("Escape");
  run.Continue();
  ASSERT_GE(run.WaitReport({"deal", "end"}, dealt), 0) << run.Log();

  // The table takes input after the deal (no menu over it): the stock turns.
  // The deal's end is reported on the tick it ends; the table may take its
  // first key a tick later, so D is pressed again until the stock takes it.
  int turned = -1;
  for (int press = 0, mark = dealt; press < 20 && turned < 0; ++press) {
    run.Key("d");
    // The game says what became of each press: one the deal used up is
    // made again.
    const int used = run.WaitReport({"stock-key"}, mark);
    ASSERT_GE(used, 0) << run.Log();
    mark = used;
    if (run.Report()[static_cast<size_t>(used)][1] == "turned") turned = used;
  }
  EXPECT_GE(run.WaitReport({"card-landed", "waste"}, turned), 0) << run.Log();
  const auto report = run.Report();
  for (size_t i = static_cast<size_t>(dealt); i < report.size(); ++i)
    EXPECT_FALSE(report[i].size() >= 2 && report[i][0] == "menu-open") << "line " << i << "\n" << run.Log();

  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
}

TEST_F(TableE2E, EditorPlacesTurnsRemovesSavesAndLoadsALayout) {
  StartAndChoose("CUSTOM", "editor-empty");
  if (HasFatalFailure()) return;
  const auto place = [&](int x, int y, const std::string& shot) {
    return SlowClickAt(run, x, y) && WaitTableStill(run, run.Dir + shot + ".ppm");
  };
  // Two cards on the 15-pixel grid, a third over the second.
  ASSERT_TRUE(place(310, 200, "editor-1"));  // at (300, 195)
  ASSERT_TRUE(place(460, 200, "editor-2"));  // at (450, 195)
  ASSERT_TRUE(place(470, 260, "editor-3"));  // at (465, 255), over the second
  // A hold of Ctrl turns the next card by 10 degrees; the preview stays at
  // the point where Ctrl went down.
  run.MoveTo(610, 320);
  const std::string id = run.WindowId();
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool keydown --window " + id + " Control_L"), 0);
  EXPECT_TRUE(WaitTableStill(run, run.Dir + "editor-turning.ppm"));
  ASSERT_EQ(testsupport::RunWithDisplay("xdotool keyup --window " + id + " Control_L"), 0);
  ASSERT_TRUE(place(610, 320, "editor-4"));  // at (600, 315), turned
  ASSERT_TRUE(place(310, 320, "editor-5"));  // at (300, 315), turned
  // The right button takes the free third card off the second.
  ASSERT_TRUE(SlowClickAt(run, 465, 290, 3));
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "editor-cards.ppm"));

  // Saved as "mylayout": the first letter upper-cased, the cards less the
  // play area's corner (25, 25), in the order placed.
  std::string caption = ClickForDialog("ingame", "SAVECUSTOM");
  int mark = run.ReportLines() - 1;
  run.Type("mylayout");
  Answer(caption, "Return");
  const std::string expected =
      "Tarnwick Card Layout\r\n"
      "275,170,0.00000000\r\n"
      "425,170,0.00000000\r\n"
      "575,290,10.0000000\r\n"
      "275,290,10.0000000\r\n";
  EXPECT_EQ(WaitSaved(run, "Mylayout.layout", mark), expected);

  // Cleared, then brought back through the chooser: saved again, the same file.
  caption = ClickForDialog("ingame", "RESET");
  Answer(caption, "y");
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "editor-cleared.ppm"));
  mark = run.ReportLines() - 1;
  caption = ClickForDialog("ingame", "LOADCUSTOM");
  ChooseRow(caption, "Mylayout", mark, "editor-chooser");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "editor-loaded.ppm"));
  caption = ClickForDialog("ingame", "SAVECUSTOM");
  mark = run.ReportLines() - 1;
  run.Key("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
  run.Type("again");
  Answer(caption, "Return");
  EXPECT_EQ(WaitSaved(run, "Again.layout", mark), expected);

  // Back to the mode choice; closing the window ends the program cleanly.
  caption = ClickForDialog("ingame", "BACKTOMENU");
  mark = run.ReportLines() - 1;
  run.Key("y");
  ASSERT_GE(run.WaitReport({"screen", "play"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
}

}  // namespace

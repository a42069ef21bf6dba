// Klondike in the real game under the test's X server, from the title to a
// win by blind input and back: Enter to the mode choice, "klondike" into the
// in-game screen with the clock shown; Esc opens the pause menu over the
// dimmed table with the clock held, Enter closes it.
//
// So that blind input wins whatever the deal, this run's copy of the game
// deals "klondike.layout" as 28 cards in three rows that touch nothing and
// keep clear of the buttons: every card is face up and free. Each card is
// double-clicked (whatever fits goes home), the stock is turned card by card
// and the waste double-clicked after each turn; the first card home brought
// the auto-complete button, whose click finishes the game: 2600 points, 50 a
// card. The five table backgrounds of this copy are one picture and the
// fireworks are off, so the win's frames are kept as expected pictures (the
// clock line, the run's own time, taken out). Then Enter dismisses the
// high-score message, "nextpuzzle" deals anew, "backtomenu" and Y return to
// the mode choice and closing the window ends the program cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/pixmap.h"
#include "storage/solitairehighscorelist.h"
#include "tests/startup/game_run.h"
#include "tests/support/canvas_test.h"
#include "tests/support/test_display.h"

namespace {

namespace fs = std::filesystem;

int Brightness(const TGameRun& run, int x, int y) { return run.Pixel(x, y).Sum(); }

// The fixture's card centres: ten columns 76 pixels apart, rows 110 apart,
// 4 pixels between neighbours; the last row holds eight.
std::vector<std::pair<int, int>> FixturePlaces() {
  std::vector<std::pair<int, int>> places;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 10 && places.size() < 28; ++column)
      places.emplace_back(56 + 76 * column, 180 + 110 * row);
  return places;
}

// The layout file of those places (a layout's points lie 25, 125 up and
// left of the table's).
void WriteFixtureLayout(TGameRun& run) {
  run.OwnFolder("layouts");
  run.OwnFolder("layouts/klondike");
  run.RemoveFile("layouts/klondike/klondike.layout");
  std::ofstream out(run.GameDir + "layouts/klondike/klondike.layout", std::ios::binary);
  out << "Tarnwick Card Layout\r\n";
  for (const auto& [x, y] : FixturePlaces()) out << x - 25 << "," << y - 125 << ",0.00000000\r\n";
}

// Packs this copy's data.pak again with the first table background in the
// place of all five (the game picks one at random for each table).
void OneTableBackground(TGameRun& run) {
  run.OwnFolder("data/resources");
  run.RemoveFile("data/resources/data.pak");
  const std::string src = TARNWICK_PAKSRC "/";
  std::string command = std::string(TARNWICK_PAKGEN) + " '" + run.GameDir + "data/resources/data.pak' calibri.ttf=" +
                        TARNWICK_FONT_REGULAR;
  for (int n = 1; n <= 5; ++n) command += " gamescreen" + std::to_string(n) + ".jpg=" + src + "gamescreen1.jpg";
  for (const char* item : {"playscreen.jpg", "titlescreen.jpg", "particle1.png", "particle2.png"})
    command += std::string(" ") + item + "=" + src + item;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The frame just read, the clock line taken out, compared with the kept picture.
void ExpectFrameMatches(const TGameRun& run, const std::string& name) {
  auto frame = run.FramePixmap();
  BlankRect(*frame, 100, 505, 220, 45);
  testsupport::ExpectMatchesExpectedPicture(*frame, testsupport::SourceDir() + "/tests/startup/expected/" + name + ".png",
                                            testsupport::BuildDir() + "/test-shots/" + name + "-actual.png");
}

}  // namespace

TEST(InGameE2E, TitleEnterKlondikeThePauseMenuAndAWinByBlindInputOnAFixtureLayout) {
  REQUIRE_DISPLAY();
  TGameRun run("ingame");
  run.SetDefault("FADE", "0");
  run.SetDefault("PARTICLES", "0");
  run.AddPlayer("Ace", true);
  fs::create_directories(run.UserDir);
  std::ofstream(run.UserDir + "config.ini", std::ios::binary) << "ShowTimer=1\r\nFirstRun=0\r\n";
  WriteFixtureLayout(run);
  OneTableBackground(run);
  if (HasFatalFailure()) return;
  fs::create_directories(testsupport::BuildDir() + "/test-shots");

  run.Start();
  ASSERT_GE(run.WaitReport({"screen", "title"}), 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}), 0) << run.Log();
  int mark = run.ReportLines() - 1;
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"screen", "play"}, mark), 0) << run.Log();
  ASSERT_GE(run.WaitReport({"fade-done", "in"}, mark), 0) << run.Log();
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("play", "KLONDIKE"));
  ASSERT_GE(run.WaitReport({"screen", "ingame"}, mark), 0) << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "deal.ppm"));
  const int firstDeal = run.FindReport({"klondike-deal"});
  ASSERT_GE(firstDeal, 0) << run.Log();

  // Esc: the menu over the dimmed table, the clock held; Enter resumes.
  const int table = Brightness(run, 600, 150);
  EXPECT_TRUE(KlondikeClockMoves(run)) << "the clock stands on the table";
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  const int menuAt = run.WaitReport({"menu-open", "pausemenu"}, mark);
  ASSERT_GE(menuAt, 0) << run.Log();
  // The clock is watched once the menu's fade-in has ended: a frame still
  // dimming would differ from the next without the clock moving.
  ASSERT_GE(run.WaitReport({"shown", "pausemenu"}, menuAt), 0) << run.Log();
  EXPECT_TRUE(GrabUntil(run, run.Dir + "pausemenu.ppm", [&] { return Brightness(run, 600, 150) < table / 2; }))
      << "no dimming";
  EXPECT_TRUE(KlondikeClockStands(run, 1500)) << "the clock runs behind the pause menu";
  run.Key("Return");
  EXPECT_TRUE(GrabUntil(run, run.Dir + "resumed.ppm",
                        [&] { return std::abs(Brightness(run, 600, 150) - table) <= 6; }));

  // Every card double-clicked; then the stock turned card by card, the waste
  // double-clicked once each turned card lies there.
  for (const auto& [x, y] : FixturePlaces()) DoubleClickAt(run, x, y);
  for (int turn = 0; turn < 24; ++turn) {
    // A press while the last waste card flies home does nothing: the table
    // is let come to rest first, and the press is made again when the game
    // says it did nothing. The double click before may reach the game only
    // after the table looked still, so a press it made do nothing waits for
    // that flight to land before the next: on a busy machine a flight
    // outlasts several presses.
    ASSERT_TRUE(WaitTableStill(run, "", 4));
    mark = run.ReportLines() - 1;
    int landed = -1;
    for (int press = 0; press < 5 && landed < 0; ++press) {
      if (press > 0) {
        ASSERT_TRUE(WaitTableStill(run, "", 4));
      }
      run.Key("d");
      const int used = run.WaitReport({"stock-key"}, mark);
      ASSERT_GE(used, 0) << "turn " << turn << "\n" << run.Log();
      mark = used;
      if (run.Report()[static_cast<size_t>(used)][1] == "turned") landed = run.WaitReport({"card-landed", "waste"}, used);
    }
    ASSERT_GE(landed, 0) << "turn " << turn << "\n" << run.Log();
    DoubleClickAt(run, 330, 70);
  }
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "swept.ppm", 4));
  int bx = 0, by = 0;
  ASSERT_TRUE(run.ButtonCentre("ingame", "AUTOCOMPLETE", bx, by)) << "no card went home";
  for (const auto& f : run.Report()) {
    if (f.size() == 7 && f[0] == "button" && f[2] == "AUTOCOMPLETE") {
      EXPECT_EQ(f[3] + "," + f[4], "336,538");
    }
  }
  mark = run.ReportLines() - 1;
  SlowClickAt(run, bx, by);
  const int placed = run.WaitReport({"dialog-open"}, mark);
  ASSERT_GE(placed, 0) << run.Log();
  const std::string placeCaption = run.Report()[static_cast<size_t>(placed)][1];
  EXPECT_NE(placeCaption.find("1!"), std::string::npos) << placeCaption;

  // The finished message, the high-score message and the end menu at rest.
  run.MoveTo(760, 470);
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "won.ppm", 4));
  ExpectFrameMatches(run, "klondike_won");
  EXPECT_TRUE(KlondikeClockStands(run, 1500)) << "the clock runs after the win";

  // The high-score table read back: the player first with 50 a card.
  TSolitaireHighScoreList scores;
  ASSERT_TRUE(scores.Decode(ReadFile(run.UserDir + "profiles/klondike.hsdat")));
  ASSERT_FALSE(scores.Entries.empty());
  EXPECT_EQ(scores.Entries.front().name, "Ace");
  EXPECT_EQ(scores.Entries.front().score, 2600);

  // Enter dismisses the message: the end menu over the won table.
  mark = run.ReportLines() - 1;
  run.Key("Return");
  ASSERT_GE(run.WaitReport({"dialog-close", placeCaption}, mark), 0) << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "endmenu.ppm", 4));
  ExpectFrameMatches(run, "klondike_endmenu");
  EXPECT_TRUE(KlondikeClockStands(run, 1500)) << "the clock runs under the end menu";

  // "nextpuzzle" deals anew, with a clock that runs.
  const unsigned won = TableProbe(run);
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.ClickButton("endlevel", "NEXTPUZZLE"));
  const int nextDeal = run.WaitReport({"klondike-deal"}, mark);
  ASSERT_GE(nextDeal, 0) << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "next.ppm"));
  EXPECT_NE(TableProbe(run), won);
  // The values dealt, as the game reports them: the probe's few points can
  // miss every difference between two deals.
  const auto report = run.Report();
  EXPECT_NE(report[static_cast<size_t>(nextDeal)], report[static_cast<size_t>(firstDeal)]) << "no new deal";
  EXPECT_TRUE(KlondikeClockMoves(run)) << "the next deal's clock stands";

  // "backtomenu" and Y: the mode choice; closing the window ends cleanly.
  mark = run.ReportLines() - 1;
  ASSERT_TRUE(run.WaitDealOver()) << run.Log();
  run.Key("Escape");
  ASSERT_GE(run.WaitReport({"menu-open", "pausemenu"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.ClickButton("pausemenu", "BACKTOMENU"));
  ASSERT_GE(run.WaitReport({"dialog-open"}, mark), 0) << run.Log();
  ASSERT_TRUE(WaitTableStill(run, run.Dir + "question.ppm", 4));
  mark = run.ReportLines() - 1;
  run.Key("y");
  ASSERT_GE(run.WaitReport({"screen", "play"}, mark), 0) << run.Log();
  ASSERT_TRUE(run.CloseWindow());
  ASSERT_TRUE(run.WaitExit()) << run.Log();
  EXPECT_EQ(run.ExitStatus, 0) << run.Log();
  EXPECT_EQ(run.Log().find("runtime error:"), std::string::npos) << run.Log();

  // The frames, kept beside the build for looking at.
  for (const char* name : {"deal", "pausemenu", "resumed", "swept", "won", "endmenu", "next"})
    std::system(("convert-im6.q16 '" + run.Dir + name + ".ppm' '" + testsupport::BuildDir() + "/test-shots/ingame-" +
                 name + ".png' 2>/dev/null").c_str());
}

// The in-game controls and the end of a game, the end-of-level menu and the
// pause menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/gamesound.h"
#include "common/gameclock.h"
#include "core/game.h"
#include "core/keys.h"
#include "graphics/animation.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/imagefont.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "table/generatescreen.h"
#include "table/tablelinks.h"
#include "tests/table/ingame_fixture.h"
#include "ui/button.h"
#include "ui/dialogok.h"
#include "ui/dialogyesno.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/menu.h"

namespace testsupport {
namespace {

std::string Text(const char* key) { return GameText->FindString(key); }

// A full table: ten entries from 1000 down to 100.
TSolitaireHighScoreList FullTable() {
  TSolitaireHighScoreList table;
  table.Create("klondike", 10);
  for (int i = 0; i < 10; ++i) table.Add("P" + std::to_string(i), 1000 - 100 * i);
  return table;
}

using EndOfGameTest = InGameTest;

TEST_F(EndOfGameTest, AWonGameClosesOnceItsPointsAreCountedWithApplauseAndAStoppedClock) {
  TScriptedMode& mode = StartGame(2);
  int records = 0;
  TableLinks.AddLevelAsCompleted = [&](const std::string&, const std::string&, const std::string&) { ++records; };
  GamePlay.ScoreAdder = 3;
  mode.Finished = 1;
  GameGUI->Logic();
  EXPECT_EQ(states.stateFinished, 0) << "points still counting";
  GamePlay.ScoreAdder = 0;
  h->Clock.Advance(12000);
  GameGUI->Logic();
  EXPECT_EQ(states.stateFinished, 1);
  EXPECT_EQ(states.disableButtons, 0);
  EXPECT_EQ(SoundPlays(), 1);
  EXPECT_NE(TimeClockStopValue, 0);
  EXPECT_EQ(GameGUI->endLevelMenu->Show, 1);
  EXPECT_EQ(records, 0) << "Klondike keeps no completion record";
  Tick(50);
  EXPECT_EQ(SoundPlays(), 1) << "applause once";
}

TEST_F(EndOfGameTest, MatchingAndTriPeaksMarkTheirLevelInTheRightRecord) {
  struct Case {
    int type, custom;
    const char* code;
  } cases[] = {{3, 0, "ms"}, {3, 1, "mc"}, {4, 0, "ts"}, {4, 1, "tc"}};
  Game->ProfileName = "Ada";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TScriptedMode& mode = StartGame(c.type, c.custom);
    std::string base, level, value;
    TableLinks.AddLevelAsCompleted = [&](const std::string& b, const std::string& l, const std::string& v) {
      base = b, level = l, value = v;
    };
    mode.Finished = 1;
    GameGUI->Logic();
    EXPECT_EQ(base, Game->ProfilePath + "Ada" + c.code);
    EXPECT_EQ(level, GamePlay.CurrentLevel);
    EXPECT_EQ(value, "1");
  }
}

TEST_F(EndOfGameTest, AHighScorePlaceIsEnteredAndShownBeforeTheEndMenuTakesClicks) {
  struct Case {
    int score;
    int place;  // 0: none
  } cases[] = {{100, 0}, {1001, 1}, {550, 6}};
  TableLinks.CurrentPlayerName = [] { return std::string("Ada"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    TSolitaireHighScoreList table = FullTable();
    TScriptedMode& mode = StartGame(2);
    mode.Table = &table;
    mode.Finished = 1;
    GamePlay.Score = c.score;
    Tick();
    ASSERT_EQ(states.stateFinished, 1);
    if (c.place == 0) {
      EXPECT_FALSE(GameGUI->OKInput);
      EXPECT_EQ(table.Entries.size(), 10u);
      EXPECT_EQ(table.Entries.back().name, "P9");
      EXPECT_EQ(states.disableButtons, 0) << "the end menu takes clicks at once";
      ClickMenuButton(*GameGUI->endLevelMenu->Menu, "backtomenu");
      EXPECT_TRUE(GameGUI->QuitInput);
      continue;
    }
    ASSERT_TRUE(GameGUI->OKInput);
    EXPECT_EQ(GameGUI->OKInput->Caption->Text, Text("Highscore Place") + std::to_string(c.place) + "!");
    auto at = table.Entries.begin();
    std::advance(at, c.place - 1);
    EXPECT_EQ(at->name, "Ada");
    EXPECT_EQ(at->score, c.score);
    EXPECT_EQ(table.Entries.size(), 10u);
    EXPECT_EQ(states.disableButtons, 1) << "the message holds the end menu";
    ClickMenuButton(*GameGUI->endLevelMenu->Menu, "backtomenu");
    EXPECT_FALSE(GameGUI->QuitInput);
    PressKey(13);  // OK
    EXPECT_FALSE(GameGUI->OKInput);
    EXPECT_EQ(states.disableButtons, 0);
    ClickMenuButton(*GameGUI->endLevelMenu->Menu, "backtomenu");
    EXPECT_TRUE(GameGUI->QuitInput);
  }
}

// A table whose file is there but could not be read (a FIFO here; a folder,
// a file over the size limit or a read error alike) is the player's and is
// never written over: a win still gets its place, shown from memory, and the
// log says the table was not saved.
TEST_F(EndOfGameTest, AWinOverATableThatCouldNotBeReadLeavesItsFileAlone) {
  TableLinks.CurrentPlayerName = [] { return std::string("Ada"); };
  TSolitaireHighScoreList table;
  table.Create("klondike", 10);
  ASSERT_EQ(mkfifo(table.filepath.c_str(), 0644), 0);
  ASSERT_FALSE(table.Load().has_value());
  TScriptedMode& mode = StartGame(2);
  mode.Table = &table;
  mode.Finished = 1;
  GamePlay.Score = 700;
  Tick();
  ASSERT_EQ(states.stateFinished, 1);
  ASSERT_TRUE(GameGUI->OKInput);
  EXPECT_EQ(GameGUI->OKInput->Caption->Text, Text("Highscore Place") + "1!");
  ASSERT_EQ(table.Entries.size(), 1u);
  EXPECT_EQ(table.Entries.front().name, "Ada");
  EXPECT_EQ(std::filesystem::status(table.filepath).type(), std::filesystem::file_type::fifo);
  std::ifstream log(Game->SubPath + "log.txt");
  std::stringstream logged;
  logged << log.rdbuf();
  EXPECT_NE(logged.str().find("High scores not saved: could not read file '" + table.filepath + "'"),
            std::string::npos)
      << logged.str();
}

TEST_F(EndOfGameTest, AFinishedGameTakesNoUndoOrHintButTheMenuStillOpens) {
  TScriptedMode& mode = StartGame(2);
  mode.Finished = 1;
  Tick();
  ASSERT_EQ(states.stateFinished, 1);
  ClickMenuButton(*GameGUI->MainMenu, "undo");
  ClickMenuButton(*GameGUI->MainMenu, "hint");
  PressKey(72);
  EXPECT_EQ(mode.Undos, 0);
  EXPECT_EQ(mode.Hints, 0);
  ClickMenuButton(*GameGUI->MainMenu, "menu");
  EXPECT_EQ(GameMenu->Active, 1);
}

// Klondike stacks its buttons from y 510 near the bottom edge, the other modes
// from y 18 at the right: with the generated art every button is whole on the
// 800 x 600 screen.
TEST_F(EndOfGameTest, TheGameButtonsStandWhollyOnTheScreen) {
  for (int type : {2, 3, 4}) {
    SCOPED_TRACE(type);
    StartGame(type);
    const TMenu& menu = *GameGUI->MainMenu;
    ASSERT_EQ(menu.Items.size(), 3u);
    EXPECT_EQ(menu.Items.front()->y, type == 2 ? 510.0f : 18.0f);
    for (const auto& b : menu.Items) {
      EXPECT_GE(b->x, 0.0f) << b->name;
      EXPECT_LE(b->x + static_cast<float>(b->w), 800.0f) << b->name;
      EXPECT_LE(b->y + static_cast<float>(b->h), 600.0f) << b->name;
    }
  }
}

TEST_F(EndOfGameTest, TheFinishedMessageIsCentredAndEndsAtY439BelowTheEndMenu) {
  TScriptedMode& mode = StartGame(2);
  mode.Finished = 1;
  Tick();
  const std::string message = Text("Finished Puzzle Message");
  ASSERT_FALSE(message.empty());
  int last = -1, lines = 0;
  for (const auto& r : h->Frame()) {
    if (r.Op != plat::TDrawOp::Text || message.find(r.Text) == std::string::npos || r.Text.empty()) continue;
    if (r.R == 255 && r.G == 255) {  // the line itself, not its shadow
      ++lines;
      last = std::max(last, static_cast<int>(r.Y));
      plat::SetImageFont(r.Font);
      EXPECT_NEAR(r.X + static_cast<float>(plat::TextWidth(r.Text)) / 2, 400.0f, 1.0f) << r.Text;
    }
  }
  EXPECT_GT(lines, 0);
  EXPECT_EQ(last, 439);
}

TEST_F(EndOfGameTest, AConfirmedQuitFadesToTheGamesOwnFrontScreen) {
  struct Case {
    int type;
    TScreen* screen;
  } cases[] = {{2, &PlayChoice}, {3, &MatchingChoice}, {4, &TripeaksChoice}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TScriptedMode& mode = StartGame(c.type);
    mode.Finished = 1;
    Tick();
    ClickMenuButton(*GameGUI->endLevelMenu->Menu, "backtomenu");
    ASSERT_TRUE(GameGUI->QuitInput);
    PressKey('N');
    EXPECT_FALSE(GameGUI->QuitInput);
    EXPECT_FALSE(Game->GameFade.Active);
    ClickMenuButton(*GameGUI->endLevelMenu->Menu, "backtomenu");
    PressKey('Y');
    EXPECT_TRUE(Game->GameFade.Active);
    EXPECT_EQ(Game->GameFade.Out, 1);
    EXPECT_EQ(Game->DestinationTScreen, c.screen);
    Game->GameFade.Active = 0;
  }
}

TEST_F(EndOfGameTest, NextInKlondikeDealsAtOnce) {
  TScriptedMode& mode = StartGame(2);
  mode.Finished = 1;
  Tick();
  ClickMenuButton(*GameGUI->endLevelMenu->Menu, "nextpuzzle");
  // A new deal on the same layout, with no question and no overlay.
  EXPECT_EQ(mode.Inits, 1);
  EXPECT_EQ(mode.InitPath, GamePlay.CurrentLevel);
  EXPECT_FALSE(GameGUI->RestartInput);
  EXPECT_FALSE(GenerateScreen);
}

// While a mode runs a move of its own the controls and the pause menu take no input.
TEST_F(EndOfGameTest, ABusyModeTakesNoUndoHintOrPauseMenu) {
  TScriptedMode& mode = StartGame(2);
  mode.Busy = 1;
  ClickMenuButton(*GameGUI->MainMenu, "undo");
  ClickMenuButton(*GameGUI->MainMenu, "hint");
  PressKey(72);
  ClickMenuButton(*GameGUI->MainMenu, "menu");
  PressKey(27);
  EXPECT_EQ(mode.Undos, 0);
  EXPECT_EQ(mode.Hints, 0);
  EXPECT_EQ(GameMenu->Active, 0);
  mode.Busy = 0;
  ClickMenuButton(*GameGUI->MainMenu, "undo");
  PressKey(72);
  EXPECT_EQ(mode.Undos, 1);
  EXPECT_EQ(mode.Hints, 1);
  EXPECT_EQ(mode.LastHintMs, 100);
  PressKey(27);
  EXPECT_EQ(GameMenu->Active, 1);
}

// ---- End-of-level menu ----

using EndLevelMenuTest = InGameTest;

TEST_F(EndLevelMenuTest, ACustomLevelDropsNextAndCentresTheRestAnew) {
  QMEndLevelMenu menu;
  menu.Init(-1, -1);
  const auto next = menu.Menu->FindButton("nextpuzzle"), back = menu.Menu->FindButton("backtomenu");
  ASSERT_TRUE(next && back);
  // Three centred buttons, the picture at the centre.
  const float top = next->y, bottom = back->y + static_cast<float>(back->h);
  EXPECT_NEAR(top + bottom, 600.0f, 1.0f);
  EXPECT_NEAR(next->x * 2 + static_cast<float>(next->w), 800.0f, 1.0f);
  EXPECT_EQ(menu.X, 400);
  EXPECT_EQ(menu.Y, 300);
  // A click on "nextpuzzle" before the first draw gives no choice.
  h->MoveMouse(static_cast<int>(next->x) + 5, static_cast<int>(next->y) + 5);
  Game->Mouse.ButtonDown(1);
  Game->Mouse.ButtonUp(1);
  menu.Logic(0, 1, 1);
  EXPECT_EQ(menu.Selected, 0);
  Game->Mouse.ClearMouseHit();
  menu.Draw(0, 1, 1);
  EXPECT_FALSE(menu.Menu->FindButton("nextpuzzle"));
  const auto restart = menu.Menu->FindButton("restartpuzzle");
  const float top2 = restart->y, bottom2 = back->y + static_cast<float>(back->h);
  EXPECT_NEAR(top2 + bottom2, 600.0f, 1.0f);
  EXPECT_LT(bottom2 - top2, bottom - top);
  // A choice lasts one tick.
  h->MoveMouse(static_cast<int>(restart->x) + 5, static_cast<int>(restart->y) + 5);
  menu.Logic(0, 1, 1);
  Game->Mouse.ButtonDown(1);
  Game->Mouse.ButtonUp(1);
  menu.Logic(0, 1, 1);
  EXPECT_EQ(menu.Selected, 2);
  Game->Mouse.ClearMouseHit();
  menu.Logic(0, 1, 1);
  EXPECT_EQ(menu.Selected, 0);
  // Init again builds all three.
  menu.Init(-1, -1);
  EXPECT_EQ(menu.Menu->Items.size(), 3u);
}

TEST_F(EndLevelMenuTest, BeforeInitNothingRunsOrDraws) {
  QMEndLevelMenu menu;
  EXPECT_EQ(menu.Show, 0);
  menu.Logic(1, 1, 1);
  menu.Draw(1, 1, 1);
  EXPECT_EQ(menu.Selected, 0);
  EXPECT_FALSE(menu.Menu);
}

// ---- Pause menu ----

using PauseMenuTest = InGameTest;

TEST_F(PauseMenuTest, EscOpensWithTheClickSoundAndClosesWithTheEscapeSound) {
  StartGame(2);
  auto escape = std::make_shared<TGameSound>();
  escape->name = "ESCAPE";
  escape->sound = std::make_shared<TSound>(1, 16, 22050, 100, 0);
  Game->EscapeSound = escape;
  h->Sounds.ClearPlayed();
  PressKey(27);
  ASSERT_EQ(GameMenu->Active, 1);
  EXPECT_EQ(h->Sounds.Played(), std::vector<std::string>{"BUTTONCLICK"});
  Tick(40);
  PressKey(27);
  EXPECT_TRUE(GameMenu->FadeOut->Active);
  EXPECT_EQ(h->Sounds.Played(), (std::vector<std::string>{"BUTTONCLICK", "ESCAPE"}));
  // During the fade-out Esc is not read.
  PressKey(27);
  EXPECT_TRUE(GameMenu->FadeOut->Active);
  Tick(40);
  EXPECT_EQ(GameMenu->Active, 0);
}

TEST_F(PauseMenuTest, EnterAndSpaceResume) {
  for (int key : {13, 32}) {
    SCOPED_TRACE(key);
    StartGame(2);
    PressKey(27);
    Tick(40);
    PressKey(key);
    EXPECT_TRUE(GameMenu->FadeOut->Active);
    Tick(41);
    EXPECT_EQ(GameMenu->Active, 0);
  }
}

TEST_F(PauseMenuTest, ClosingHalfwayThroughTheFadeInFadesOutFromTheHalfFadedLook) {
  StartGame(2);
  PressKey(27);
  Tick(20);  // 100 ms of fade-in
  ASSERT_NEAR(GameMenu->FadeIn->GetRatio(), 0.5f, 0.01f);
  const float dimBefore = 0.7f * std::sin(3.14159265f / 2 * 0.5f);
  PressKey(27);
  EXPECT_NEAR(GameMenu->FadeOut->GetRatio(), 0.5f, 0.03f);
  // The first frame of the fade-out dims as much as the last of the fade-in.
  float dim = -1;
  for (const auto& r : h->Frame())
    if (r.Op == plat::TDrawOp::Rect && r.W == 800 && r.H == 600) dim = r.Alpha;
  EXPECT_NEAR(dim, dimBefore, 0.03f);
  int ticks = 0;
  while (GameMenu->Active && ticks < 100) Tick(), ++ticks;
  EXPECT_NEAR(ticks, 20, 1) << "a 100 ms fade-out";
}

TEST_F(PauseMenuTest, FiveOrSixButtonsCentredWithThePictureAbove) {
  struct Case {
    int type;
    size_t buttons;
  } cases[] = {{2, 6}, {3, 5}, {4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    StartGame(c.type);
    TMenu& menu = *GameMenu->Menu;
    EXPECT_EQ(menu.Items.size(), c.buttons);
    EXPECT_EQ(static_cast<bool>(menu.FindButton("loadgame")), c.type == 2);
    const auto& first = *menu.Items.front();
    const auto& last = *menu.Items.back();
    EXPECT_NEAR(first.y + last.y + static_cast<float>(last.h), 600.0f, 1.0f);
    EXPECT_NEAR(first.x * 2 + static_cast<float>(first.w), 800.0f, 1.0f);
    EXPECT_EQ(first.name, "RESUME");
    EXPECT_EQ(first.OKButton, 1);
    PressKey(27);
    Tick(40);
    const TImage* picture = images.Find("menu")->image.get();
    bool drawn = false;
    for (const auto& r : h->Frame())
      if (r.Op == plat::TDrawOp::Image && r.Image == picture) {
        drawn = true;
        EXPECT_EQ(r.X, 400.0f);
        EXPECT_EQ(r.Y, menu.y - 50.0f);
        // Centred there, the picture ends above the first button.
        EXPECT_LE(r.Y + static_cast<float>(picture->Height()) / 2, first.y);
        EXPECT_GE(r.Y - static_cast<float>(picture->Height()) / 2, 0.0f);
      }
    EXPECT_TRUE(drawn);
  }
}

TEST_F(PauseMenuTest, ThePointerIsPutBackAsItWas) {
  for (int shown : {0, 1}) {
    SCOPED_TRACE(shown);
    StartGame(2);
    if (!shown) Game->Mouse.Off();
    PressKey(27);
    EXPECT_EQ(Game->Mouse.Active, 1);
    PressKey(27);
    EXPECT_EQ(Game->Mouse.Active, shown);
    Tick(40);
  }
}

TEST_F(PauseMenuTest, DimmingAndButtonAlphasFollowTheFades) {
  StartGame(2);
  PressKey(27);  // one tick of the fade-in
  const auto dimOf = [&] {
    for (const auto& r : h->Frame())
      if (r.Op == plat::TDrawOp::Rect && r.W == 800 && r.H == 600) return r.Alpha;
    return -1.0f;
  };
  std::vector<float> dims;
  for (int i = 0; i < 40; ++i) {
    dims.push_back(dimOf());
    Tick();
  }
  EXPECT_FLOAT_EQ(dims[0], 0.0f);
  EXPECT_NEAR(dims[1], 0.7f * std::sin(3.14159265f / 2 / 40), 0.001f);
  for (size_t i = 1; i < dims.size(); ++i) EXPECT_GE(dims[i], dims[i - 1]);
  EXPECT_NEAR(dimOf(), 0.7f, 0.001f);
  // Open: buttons drawn at full alpha; while fading out at the timer's ratio.
  for (const auto& b : GameMenu->Menu->Items) EXPECT_FLOAT_EQ(b->Alpha, 1.0f);
  PressKey(27);
  Tick(19);
  const float r = GameMenu->FadeOut->GetRatio();
  float buttonAlpha = -1;
  const auto& resumeButton = *GameMenu->Menu->FindButton("resume");
  const TImage* resume = resumeButton.image ? resumeButton.image->image.get() : nullptr;
  for (const auto& rec : h->Frame())
    if (rec.Op == plat::TDrawOp::Image && rec.Image == resume) buttonAlpha = rec.Alpha;
  EXPECT_NEAR(buttonAlpha, r, 0.01f);
  EXPECT_NEAR(r, 0.5f, 0.05f);
  // Afterwards everything is back at 1.
  for (const auto& b : GameMenu->Menu->Items) EXPECT_FLOAT_EQ(b->Alpha, 1.0f);
}

TEST_F(PauseMenuTest, TheGameAndItsClockStandStillWhileTheMenuIsOpen) {
  TScriptedMode& mode = StartGame(2);
  Tick(10);
  const int logics = mode.Logics;
  PressKey(27);
  Frame();
  const int seconds = ClockSeconds();
  Tick(1000);
  Frame();
  EXPECT_EQ(mode.Logics, logics);
  EXPECT_EQ(ClockSeconds(), seconds);
  // The save button opens nothing once the game is won.
  states.stateFinished = 1;
  ClickMenuButton(*GameMenu->Menu, "savegame");
  EXPECT_FALSE(GameGUI->SaveGameNameInput);
  states.stateFinished = 0;
  ClickMenuButton(*GameMenu->Menu, "savegame");
  EXPECT_TRUE(GameGUI->SaveGameNameInput);
}

// The answers that replace the table close the pause menu behind them; the
// others leave it open.
TEST_F(PauseMenuTest, ALoadOrAConfirmedRestartClosesTheMenuASaveCancelOrNoKeepIt) {
  enum class TAnswer { RestartYes, RestartNo, Save, LoadDone, LoadRefused };
  const struct {
    const char* what;
    TAnswer answer;
    bool menuStays;
  } cases[] = {{"restart, yes", TAnswer::RestartYes, false},
               {"restart, no", TAnswer::RestartNo, true},
               {"save", TAnswer::Save, true},
               {"load", TAnswer::LoadDone, false},
               {"load refused", TAnswer::LoadRefused, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedMode& mode = StartGame(2);
    PressKey(27);
    Tick(40);
    ASSERT_EQ(GameMenu->Active, 1);
    switch (c.answer) {
      case TAnswer::RestartYes:
      case TAnswer::RestartNo:
        ClickMenuButton(*GameMenu->Menu, "restartpuzzle");
        ASSERT_TRUE(GameGUI->RestartInput);
        PressKey(c.answer == TAnswer::RestartYes ? 'Y' : 'N');
        EXPECT_FALSE(GameGUI->RestartInput);
        EXPECT_EQ(mode.Resets, c.answer == TAnswer::RestartYes ? 1 : 0);
        break;
      case TAnswer::Save:
        ASSERT_EQ(GameGUI->SaveUnderName("Kept"), 0);
        EXPECT_EQ(mode.Saves, 1);
        EXPECT_FALSE(GameGUI->OKInput);
        break;
      case TAnswer::LoadDone:
      case TAnswer::LoadRefused:
        mode.LoadResult = c.answer == TAnswer::LoadDone ? 1 : 0;
        GameGUI->LoadChosenFile("Kept");
        EXPECT_EQ(mode.Loads, 1);
        // A refused file is said in a dialog; the game stays as it was.
        EXPECT_EQ(static_cast<bool>(GameGUI->OKInput), c.answer == TAnswer::LoadRefused);
        GameGUI->OKInput.reset();
        states.disableButtons = 0;
        break;
    }
    Tick(60);
    EXPECT_EQ(GameMenu->Active, c.menuStays ? 1 : 0);
  }
}

// A deal that an answer starts (a restart from the pause menu or from the end
// of a game, a load from the chooser) keeps the table blocked until it ends:
// Esc opens no pause menu, the hint key and buttons do nothing, and nothing
// of it is kept for after the deal. The pause menu fades out meanwhile.
TEST_F(PauseMenuTest, ADealStartedByAnAnswerBlocksTheTableUntilItEnds) {
  enum class TPath { PauseRestart, EndRestart, Load };
  const struct {
    const char* what;
    TPath path;
  } cases[] = {{"pause menu, restart", TPath::PauseRestart},
               {"end of the game, restart", TPath::EndRestart},
               {"pause menu, load", TPath::Load}};
  std::ofstream(Game->ProfilePath + "Kept.ksave", std::ios::binary) << "x";
  images.Load("manager", "", -1, 1);  // the chooser's background
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedMode& mode = StartGame(2);
    const auto deal = [&mode] {
      mode.Finished = 0;
      states.StartBuildingLevel();
    };
    mode.OnReset = deal;
    mode.OnLoad = deal;
    switch (c.path) {
      case TPath::PauseRestart:
        PressKey(27);
        Tick(40);
        ClickMenuButton(*GameMenu->Menu, "restartpuzzle");
        PressKey('Y');
        break;
      case TPath::EndRestart:
        mode.Finished = 1;
        Tick();
        ASSERT_EQ(states.stateFinished, 1);
        ClickMenuButton(*GameGUI->endLevelMenu->Menu, "restartpuzzle");
        PressKey('Y');
        break;
      case TPath::Load:
        PressKey(27);
        Tick(40);
        ClickMenuButton(*GameMenu->Menu, "loadgame");
        ASSERT_TRUE(GameGUI->SaveGameManager);
        GameGUI->SaveGameManager->ListBox->SetIndex(0);
        PressKey(13);
        ASSERT_EQ(mode.Loads, 1);
        break;
    }
    ASSERT_EQ(states.stateBuildingLevel, 1);
    EXPECT_EQ(states.disableButtons, 1);
    Tick(60);
    EXPECT_EQ(GameMenu->Active, 0) << "the pause menu has faded out";
    const int logics = mode.Logics;
    Tick();
    EXPECT_GT(mode.Logics, logics) << "the deal runs";
    PressKey(27);
    Tick(40);
    EXPECT_EQ(GameMenu->Active, 0);
    PressKey(72);
    ClickMenuButton(*GameGUI->MainMenu, "hint");
    ClickMenuButton(*GameGUI->MainMenu, "undo");
    ClickMenuButton(*GameGUI->MainMenu, "menu");
    states.StopBuildingLevel();
    Tick(40);
    EXPECT_EQ(mode.Hints, 0);
    EXPECT_EQ(mode.Undos, 0);
    EXPECT_EQ(GameMenu->Active, 0);
    // Once the deal is over the table takes input again.
    PressKey(72);
    EXPECT_EQ(mode.Hints, 1);
  }
  images.Items.erase("MANAGER");
}

// The hint key pressed when the table cannot take it (during a deal, after a
// won game before the next one, under the pause menu) is used up: no hint
// shows once the table takes input again.
TEST_F(PauseMenuTest, AHintKeyTheTableCannotTakeIsUsedUp) {
  enum class TWhen { Deal, Won, Paused };
  const struct {
    const char* what;
    TWhen when;
  } cases[] = {{"during a deal", TWhen::Deal}, {"after a win", TWhen::Won}, {"under the pause menu", TWhen::Paused}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedMode& mode = StartGame(2);
    switch (c.when) {
      case TWhen::Deal:
        states.StartBuildingLevel();
        PressKey(72);
        states.StopBuildingLevel();
        break;
      case TWhen::Won:
        mode.Finished = 1;
        Tick();
        ASSERT_EQ(states.stateFinished, 1);
        PressKey(72);
        ClickMenuButton(*GameGUI->endLevelMenu->Menu, "nextpuzzle");
        mode.Finished = 0;
        states.StopFinished();  // the next deal has been laid out
        break;
      case TWhen::Paused:
        PressKey(27);
        Tick(40);
        ASSERT_EQ(GameMenu->Active, 1);
        PressKey(72);
        PressKey(27);
        Tick(40);
        ASSERT_EQ(GameMenu->Active, 0);
        break;
    }
    Tick(20);
    EXPECT_EQ(mode.Hints, 0);
  }
}

}  // namespace
}  // namespace testsupport

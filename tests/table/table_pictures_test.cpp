// The in-game screen drawn for real (Mesa under a private Xvfb) with the
// game's backgrounds, card art, buttons, dialogs, fonts and texts, and
// compared with the pictures kept beside this test: the layout editor with
// turned cards and the preview held while Ctrl turns it, the editor's layout
// chooser and save prompt, the saved-game chooser opened from the pause menu,
// the generating overlay over a game at the end of its fade-in, and a won
// game's end menu with the high-score place over it, then with the
// finished message under it. To renew the kept pictures after a deliberate
// change, run the test with TARNWICK_UPDATE_EXPECTED=1, look at the new
// pictures, and keep them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "common/gameclock.h"
#include "common/pakfile.h"
#include "core/dialog_makers.h"
#include "core/qmmouse.h"
#include "graphics/imagebank.h"
#include "graphics/victoryparticles.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "platform/io/random.h"
#include "platform/window/display.h"
#include "storage/savegamemanager.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gamemodeeditor.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "table/generatescreen.h"
#include "table/tablelinks.h"
#include "tests/support/canvas_test.h"
#include "tests/support/game_art.h"
#include "tests/support/test_display.h"
#include "tests/table/ingame_fixture.h"
#include "ui/dialogtextinput.h"
#include "ui/gamefonts.h"
#include "storage/qmlistbox.h"
#include "ui/menu.h"
#include "ui/textinput.h"


namespace testsupport {
namespace {

constexpr int kLeftCtrl = 162;

class TablePicturesTest : public InGameTest {
 protected:
  static void SetUpTestSuite() { OpenGameArt("Tarnwick table pictures", BuildDir() + "/data/resources/"); }
  static void TearDownTestSuite() { CloseGameArt(); }
  void SetUp() override {
    if (!GameArtOpen()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(GameArtFault(), "");
    InGameTest::SetUp();
    if (!h->HasArt()) GTEST_SKIP() << "the build's card art is missing";
    // The real table backgrounds in place of the fixture's blank ones.
    ASSERT_NO_FATAL_FAILURE(LoadTableBackgrounds());
    images.Load("manager", "", -1, 1);  // the chooser's background
    plat::SeedRnd(2468);
  }
  void TearDown() override {
    images.Items.erase("MANAGER");
    InGameTest::TearDown();
  }

  TGameModeEditor& StartEditor() {
    qmTimeStartClock();
    GamePlay.Init(1, 1);
    GameGUI->Start(0);
    GamePlay.GameMode->Init("", 0);
    EnterScreen();
    return dynamic_cast<TGameModeEditor&>(*GamePlay.GameMode);
  }
  // A card placed with the left button at the angle given.
  void Place(TGameModeEditor& editor, int x, int y, float angle) {
    editor.Rotation = angle;
    h->MoveMouse(x, y);
    Tick();
    h->PressLeft();
    Tick();
    h->ReleaseLeft();
    Tick();
  }
  // The screen as the frame loop draws it.
  void Expect(const std::string& name) {
    ExpectFrameMatches([] { GameScreen->Draw(); }, std::string(TARNWICK_EXPECTED_FOLDER) + "/" + name + ".png",
                       BuildDir() + "/table_" + name + "_actual.png");
  }
};

TEST_F(TablePicturesTest, EditorWithTurnedCardsAndThePreviewHeldWhileCtrlTurnsIt) {
  TGameModeEditor& editor = StartEditor();
  // A row, a card lying half over another (the one beneath face down), and
  // turned cards.
  Place(editor, 115, 100, 0);
  Place(editor, 235, 100, 0);
  Place(editor, 250, 130, 0);
  Place(editor, 420, 160, 30);
  Place(editor, 560, 230, 330);
  Place(editor, 700, 120, 90);
  ASSERT_EQ(editor.Cards->Count(), 6);
  // Ctrl held at (330, 330): the preview stays there while the pointer
  // moves sideways and turns it three steps.
  editor.Rotation = 0;
  h->MoveMouse(330, 330);
  Tick();
  h->PressKey(kLeftCtrl);
  Tick();
  for (int i = 0; i < 2; ++i) {
    h->MoveMouse(qmouse.x + 20, 330);
    Tick();
  }
  ASSERT_EQ(editor.IsRotating, 1);
  ASSERT_EQ(editor.Rotation, 30);
  Expect("editor_turning");
  h->ReleaseKey(kLeftCtrl);
  Tick();
}

TEST_F(TablePicturesTest, EditorLayoutChooserAndSavePrompt) {
  TGameModeEditor& editor = StartEditor();
  Place(editor, 310, 200, 0);
  Place(editor, 490, 200, 0);
  for (const char* name : {"Castle", "Bridge", "Tower"}) {
    GameGUI->SaveUnderName(name);
    ASSERT_FALSE(GameGUI->OKInput) << name;
  }
  h->MoveMouse(790, 300);  // right of the play area: no preview
  Tick();

  ClickMenuButton(*GameGUI->CustomMenu, "savecustom");
  ASSERT_TRUE(GameGUI->SaveGameNameInput);
  h->MoveMouse(790, 300);  // right of the play area: no preview
  Tick(20);
  Expect("editor_save_prompt");
  PressKey(27);
  ASSERT_FALSE(GameGUI->SaveGameNameInput);

  ClickMenuButton(*GameGUI->CustomMenu, "loadcustom");
  ASSERT_TRUE(GameGUI->SaveGameManager);
  auto& list = GameGUI->SaveGameManager->ListBox->Strings;
  // The folder's order is the file system's: sorted here so the picture holds.
  std::sort(list.begin(), list.end());
  ASSERT_EQ(list, (std::vector<std::string>{"Bridge", "Castle", "Tower"}));
  GameGUI->SaveGameManager->ListBox->SetIndex(1);
  h->MoveMouse(790, 300);  // right of the play area: no preview
  Tick(20);
  Expect("editor_layout_chooser");
}

TEST_F(TablePicturesTest, SavedGameChooserOpenedFromThePauseMenu) {
  for (const char* name : {"First", "Second"})
    std::ofstream(Game->ProfilePath + name + ".ksave", std::ios::binary) << "x";
  StartGame(2);
  h->MoveMouse(790, 300);
  PressKey(27);
  Tick(40);
  ASSERT_EQ(GameMenu->Active, 1);
  ClickMenuButton(*GameMenu->Menu, "loadgame");
  ASSERT_TRUE(GameGUI->SaveGameManager);
  auto& list = GameGUI->SaveGameManager->ListBox->Strings;
  std::sort(list.begin(), list.end());
  ASSERT_EQ(list, (std::vector<std::string>{"First", "Second"}));
  GameGUI->SaveGameManager->ListBox->SetIndex(0);
  h->MoveMouse(790, 300);
  Tick(20);
  Expect("pause_savegame_chooser");
}

TEST_F(TablePicturesTest, GeneratingOverlayAtTheEndOfItsFadeIn) {
  StartGame(3);
  h->MoveMouse(-100, -100);
  Tick();
  GameGUI->ShuffleInput = qmMakeDialogYesNo("Reshuffle");
  PressKey('Y');
  ASSERT_TRUE(GenerateScreen);
  ASSERT_EQ(GenerateScreen->Active, 1);
  Tick(QMGenerateScreen::FadeMs / 5);
  EXPECT_FLOAT_EQ(GenerateScreen->PictureAlpha(), 1.0f);
  Expect("generating_overlay");
}

TEST_F(TablePicturesTest, AWonGameShowsItsHighScorePlaceThenTheFinishedMessageUnderTheEndMenu) {
  TScriptedMode& mode = StartGame(3);
  auto& table = GamePlay.HighscoreListMatching;
  table.Create("matching", 10);
  ASSERT_TRUE(table.CreateDefault().has_value());
  mode.Table = &table;
  TableLinks.CurrentPlayerName = [] { return std::string("Ace"); };
  GamePlay.Score = 99999;
  GamePlay.ScoreAdder = 0;
  h->MoveMouse(790, 300);
  mode.Finished = 1;
  Tick();
  ASSERT_TRUE(GameGUI->OKInput);
  Tick(40);  // the notice has arrived
  // The victory sparks are left out of the pictures.
  VictoryParticles.reset();
  Expect("won_place");
  PressKey(13);
  Tick(40);
  ASSERT_FALSE(GameGUI->OKInput);
  VictoryParticles.reset();
  Expect("won_finished");
}

}  // namespace
}  // namespace testsupport

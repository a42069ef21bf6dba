// The in-game controls with the layout editor and the level functions: the
// editor's buttons and dialogs, saving under a typed name (and refusing names
// and folders that cannot hold the file), loading a layout back, and a deal
// that cannot be made behind the overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/gameclock.h"
#include "core/dialog_makers.h"
#include "core/game.h"
#include "graphics/imagebank.h"
#include "table/gamegui.h"
#include "table/gamemodeeditor.h"
#include "table/gameplay.h"
#include "table/generatescreen.h"
#include "table/gamescreen.h"
#include "table/tablelinks.h"
#include "tests/table/ingame_fixture.h"
#include "ui/dialogok.h"
#include "ui/dialogtextinput.h"
#include "ui/dialogyesno.h"
#include "ui/gametext.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/textinput.h"

namespace testsupport {
namespace {

class EditorControlsTest : public InGameTest {
 protected:
  TGameModeEditor& StartEditor() {
    qmTimeStartClock();
    GamePlay.Init(1, -1);
    GameGUI->Start(0);
    GamePlay.GameMode->Init("", 0);
    EnterScreen();
    return dynamic_cast<TGameModeEditor&>(*GamePlay.GameMode);
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Types the name into the open prompt and presses Enter.
  void Answer(const std::string& name) {
    ASSERT_TRUE(GameGUI->SaveGameNameInput);
    GameGUI->SaveGameNameInput->TextInput->Text = name;
    PressKey(13);
  }
};

TEST_F(EditorControlsTest, SaveCustomChecksTheLayoutThenSavesUnderTheTypedName) {
  TGameModeEditor& editor = StartEditor();
  ClickMenuButton(*GameGUI->CustomMenu, "savecustom");
  ASSERT_TRUE(GameGUI->OKInput);  // no cards: code 1
  EXPECT_FALSE(GameGUI->SaveGameNameInput);
  PressKey(13);
  EXPECT_FALSE(GameGUI->OKInput);

  editor.Cards->AddNew(115, 85, images.Find("cardback1"), 1, 1, 0, 0);
  editor.Cards->AddNew(415, 185, images.Find("cardback1"), 1, 1, 0, 30);
  editor.UpdatedCards();
  ClickMenuButton(*GameGUI->CustomMenu, "savecustom");
  ASSERT_TRUE(GameGUI->SaveGameNameInput);
  Tick();  // the prompt opened after this tick's dialogs ran: it blocks from the next
  EXPECT_EQ(states.disableButtons, 1);
  Answer("mylayout");
  EXPECT_FALSE(GameGUI->SaveGameNameInput);
  EXPECT_EQ(Slurp(Game->ProfilePath + "Mylayout.layout"),
            "Tarnwick Card Layout\r\n90,60,0.00000000\r\n390,160,30.0000000\r\n");
  EXPECT_EQ(editor.FileName, "Mylayout");
  EXPECT_EQ(GameGUI->LastFileName, "Mylayout");

  // The next prompt offers the name; "reset" empties the table but keeps it.
  ClickMenuButton(*GameGUI->CustomMenu, "savecustom");
  ASSERT_TRUE(GameGUI->SaveGameNameInput);
  EXPECT_EQ(GameGUI->SaveGameNameInput->TextInput->Text, "Mylayout");
  PressKey(27);
  EXPECT_FALSE(GameGUI->SaveGameNameInput);
  ClickMenuButton(*GameGUI->CustomMenu, "reset");
  ASSERT_TRUE(GameGUI->ResetInput);
  PressKey('Y');
  EXPECT_EQ(editor.Cards->Count(), 0);
  EXPECT_EQ(editor.FileName, "Mylayout");

  // Loading brings the layout back face up or down as it lies, and keeps the
  // name the prompt offers.
  editor.FileName = "Other";
  GameGUI->LastFileName = "Kept";
  GameGUI->LoadChosenFile("Mylayout");
  ASSERT_EQ(editor.Cards->Count(), 2);
  EXPECT_EQ(editor.Cards->At(1).x, 415);
  EXPECT_EQ(editor.Cards->At(1).RotationAngle, 30);
  EXPECT_EQ(editor.Cards->At(0).Opened, 1);
  EXPECT_EQ(editor.FileName, "Mylayout");
  EXPECT_EQ(GameGUI->LastFileName, "Kept");
}

TEST_F(EditorControlsTest, NamesAndFilesThatCannotBeUsedAreReportedAndChangeNothing) {
  TGameModeEditor& editor = StartEditor();
  editor.Cards->AddNew(115, 85, images.Find("cardback1"), 1, 1, 0, 0);
  editor.Cards->AddNew(415, 185, images.Find("cardback1"), 1, 1, 0, 0);
  editor.UpdatedCards();
  // The message says why where the player can have typed the fault.
  const std::string refused = GameText->FindString("Could Not Create File");
  const struct {
    std::string name, message;
  } names[] = {
      {"../Evil", refused + "../Evil'"},
      {".hidden", refused + ".hidden'. A name may not begin with a dot."},
      {".dot", refused + ".dot'. A name may not begin with a dot."},
      {" Ace", refused + " Ace'. A name may not begin or end with a space."},
      {"Ace ", refused + "Ace '. A name may not begin or end with a space."},
      {"", refused + "'. A name cannot be empty."},
      {"a/b", refused + "a/b'"},
      {"Tab\there", refused + "Tab\there'"},
  };
  for (const auto& c : names) {
    GameGUI->SaveUnderName(c.name);
    ASSERT_TRUE(GameGUI->OKInput) << c.name;
    EXPECT_EQ(GameGUI->OKInput->Caption->Text, c.message);
    GameGUI->OKInput.reset();
  }
  EXPECT_EQ(editor.FileName, "");
  EXPECT_TRUE(std::filesystem::is_empty(Game->ProfilePath));

  // A chosen layout that vanished or is damaged (cut inside a line): an OK
  // dialog with the reader's message, the table and the file as they were.
  GameGUI->LoadChosenFile("Gone");
  ASSERT_TRUE(GameGUI->OKInput);
  EXPECT_EQ(editor.Cards->Count(), 2);
  GameGUI->OKInput.reset();
  const std::string torn = "Tarnwick Card Layout\r\n90,60,0.00000000\r\n390,1";
  std::ofstream(Game->ProfilePath + "Torn.layout", std::ios::binary) << torn;
  GameGUI->LoadChosenFile("Torn");
  ASSERT_TRUE(GameGUI->OKInput);
  EXPECT_NE(GameGUI->OKInput->Caption->Text.find(Game->ProfilePath + "Torn.layout'"), std::string::npos);
  EXPECT_EQ(editor.Cards->Count(), 2);
  EXPECT_EQ(Slurp(Game->ProfilePath + "Torn.layout"), torn);
  GameGUI->OKInput.reset();

  // A folder that cannot take the file: an OK dialog, never the end of the game.
  std::filesystem::create_directories(Game->ProfilePath + "Busy.layout");
  GameGUI->SaveUnderName("Busy");
  ASSERT_TRUE(GameGUI->OKInput);
  EXPECT_EQ(editor.FileName, "");
  EXPECT_EQ(GameGUI->LastFileName, "");
}

TEST_F(EditorControlsTest, ADealThatCannotBeMadeBehindTheOverlayIsShownThenLeadsToTheChooser) {
  StartGame(3);  // the scripted mode makes no deal
  GameGUI->ShuffleInput = qmMakeDialogYesNo("Reshuffle");
  PressKey('Y');
  ASSERT_TRUE(GenerateScreen);
  EXPECT_EQ(GenerateScreen->Active, 1);
  EXPECT_EQ(Game->Mouse.Active, 0);
  Tick(100);
  Frame();  // the function runs after the fade-in
  EXPECT_EQ(GenerateScreen->Active, 0);
  EXPECT_EQ(Game->Mouse.Active, 1);
  ASSERT_TRUE(GameGUI->OKInput);
  EXPECT_EQ(Game->DestinationTScreen, nullptr);
  PressKey(13);
  EXPECT_FALSE(GameGUI->OKInput);
  EXPECT_EQ(Game->DestinationTScreen, &MatchingChoice);
}

}  // namespace
}  // namespace testsupport

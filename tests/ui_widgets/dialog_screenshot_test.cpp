// An OK dialog, a Yes/No dialog and the player-name prompt drawn for real with
// the game's own art and font over the table colour, read back from the
// canvas and compared with the pictures kept beside this test. Set
// TARNWICK_UPDATE_EXPECTED=1 to write the pictures anew after a deliberate
// change (then look at them before keeping them).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "common/errors.h"
#include "common/pakfile.h"
#include "graphics/shadow.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/image.h"
#include "platform/io/folders.h"
#include "platform/window/display.h"
#include "tests/support/canvas_test.h"
#include "tests/support/game_art.h"
#include "tests/support/test_display.h"
#include "tests/ui_widgets/widget_fixture.h"
#include "ui/button.h"
#include "ui/dialogok.h"
#include "ui/dialogtextinput.h"
#include "ui/dialogyesno.h"
#include "ui/gamefonts.h"
#include "ui/menu.h"
#include "ui/mousepointer.h"
#include "ui/textinput.h"

namespace {

std::string Data(const std::string& rest) { return std::string(TARNWICK_DATA_FOLDER) + "/" + rest; }

class DialogScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!testsupport::OpenGameArt("Tarnwick dialogs", Data("data/resources/"))) return;
    ccGraphicalErrors = 0;
    plat::SetDataFolder(Data(""));
  }
  static void TearDownTestSuite() {
    if (!testsupport::GameArtOpen()) return;
    plat::SetDataFolder("");
    testsupport::CloseGameArt();
  }
  void SetUp() override {
    if (!testsupport::GameArtOpen()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(testsupport::GameArtFault(), "");
    Keys.Folder = Data("data/");  // menus/ and sound/ below it
    GameMouse().x = GameMouse().y = -100;
  }

  static std::shared_ptr<TImage> Picture(const std::string& name) {
    return std::shared_ptr<TImage>(ccLoadBitmap(Data("data/graphics/" + name + ".png"), -1));
  }
  // What every maker gives its dialog: no edge lines, the body shadow and the
  // caption in the 20-pixel font with the text shadow.
  static void Dress(TDialog& d, std::shared_ptr<TColor> colour = TColor::Create(255, 255, 255)) {
    d.DrawHighlight = 0;
    d.Shadow = TShadow::Create(3, 3, 0.4f);
    d.SetupCaption(FontCalibri20, std::move(colour), TShadow::Create(1, 1, 0.6f), nullptr);
  }

  void ExpectCanvasMatches(TDialog& d, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(
        testsupport::ExpectDrawingMatches([&d] { return d.Draw(); }, TARNWICK_EXPECTED_FOLDER, name));
  }

  wtest::TTestKeys Keys;
};

TEST_F(DialogScreenshotTest, OKDialog) {
  auto d = TDialogOK::Create("Your game has been saved.", Picture("input"), 0, 0, 0);
  Dress(*d);
  d->Start();
  ExpectCanvasMatches(*d, "dialog_ok");
  d->Kill();
}

TEST_F(DialogScreenshotTest, YesNoDialog) {
  auto d = TDialogYesNo::Create("Do you really want to restart this puzzle?", Picture("inputlong"), 0, 0, 0, 1, 50);
  Dress(*d);
  d->Start();
  // The pointer rests on "Yes": it shows its mouse-over picture.
  auto yes = d->Menu->FindButton("Yes");
  GameMouse().x = static_cast<int>(yes->x) + 10;
  GameMouse().y = static_cast<int>(yes->y) + 10;
  d->Manage();
  ExpectCanvasMatches(*d, "dialog_yesno");
  d->Kill();
}

TEST_F(DialogScreenshotTest, NamePrompt) {
  auto d = TDialogTextInput::Create("Please enter your name", "", 10, Picture("entername"), 0, 0, 0, 0);
  d->Gap = 11;
  d->MenuCreate(0, 50);
  d->DrawHighlight = 0;
  d->Shadow = TShadow::Create(3, 3, 0.4f);
  auto textShadow = TShadow::Create(1, 1, 0.6f);
  d->SetupCaption(FontCalibri20, TColor::Create(255, 255, 255), textShadow, nullptr);
  d->SetupText(FontCalibri20, TColor::Create(255, 255, 255), textShadow, 0, nullptr);
  d->BoxBorderH = 90;
  d->TextInput->AllowExtendedChars = 1;
  d->Start();
  d->TextInput->Text = "Wren";
  d->TextInput->CurrentChar = 5;
  ExpectCanvasMatches(*d, "dialog_nameprompt");
  d->Kill();
}

}  // namespace

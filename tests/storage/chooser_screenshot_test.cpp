// The player chooser, the name prompt with its error on top, and the
// saved-game chooser scrolled with a selection and its delete question, drawn
// for real with the game's art and fonts under a private X server and
// compared with the pictures kept beside this test. Set
// TARNWICK_UPDATE_EXPECTED=1 to write the pictures anew after a deliberate
// change (then look at them before keeping them).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "common/errors.h"
#include "common/pakfile.h"
#include "core/game.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/window/display.h"
#include "storage/profiles.h"
#include "tests/storage/chooser_fixture.h"
#include "tests/support/canvas_test.h"
#include "tests/support/game_art.h"
#include "tests/support/test_display.h"
#include "ui/dialogok.h"
#include "ui/dialogyesno.h"
#include "ui/gamefonts.h"
#include "ui/listbox.h"
#include "ui/mousepointer.h"
#include "ui/textinput.h"

namespace {

class ChooserScreenshotTest : public ChooserTest {
 protected:
  static void SetUpTestSuite() {
    testsupport::OpenGameArt("Tarnwick choosers", testsupport::BuildDir() + "/data/resources/");
  }
  static void TearDownTestSuite() { testsupport::CloseGameArt(); }
  void SetUp() override {
    if (!testsupport::GameArtOpen()) GTEST_SKIP() << "no X server";
    ASSERT_EQ(testsupport::GameArtFault(), "");
    ChooserTest::SetUp();
  }

  // The pointer off every button, then one more tick so nothing glows.
  template <class Dialog>
  void Rest(Dialog& d) {
    GameMouse().x = GameMouse().y = -100;
    Tick(d);
  }

  void ExpectCanvasMatches(TDialog& d, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(
        testsupport::ExpectDrawingMatches([&d] { return d.Draw(); }, TARNWICK_EXPECTED_FOLDER, name));
  }

};

TEST_F(ChooserScreenshotTest, PlayerChooserWithThreePlayers) {
  MakePlayers({"Ann", "Bob", "Cy"});
  currentProfile = QMProfile::Create("Bob");
  auto m = qmMakePlayerManager();
  // The folder's order is the file system's: sorted here so the picture holds.
  std::sort(m->ListBox->Strings.begin(), m->ListBox->Strings.end());
  m->ListBox->SetIndex(1);
  Rest(*m);
  ExpectCanvasMatches(*m, "chooser_players");
  m->Kill();
}

TEST_F(ChooserScreenshotTest, NamePromptWithItsError) {
  MakePlayers({"Ann"});
  auto p = EnterNamePrompt(1);
  p->Start();
  TypeText(*p, "ann");
  Press(13);
  Tick(*p);
  ASSERT_TRUE(p->DialogOK);
  Rest(*p);
  ExpectCanvasMatches(*p, "chooser_nameprompt_error");
  p->Kill();
}

TEST_F(ChooserScreenshotTest, SavedGameChooserScrolledWithTheDeleteQuestion) {
  for (int i = 0; i < 12; ++i) Touch("Game " + std::to_string(i + 1) + ".ksave");
  auto m = qmMakeSaveGameManager(TSaveGameKind::Klondike);
  std::sort(m->ListBox->Strings.begin(), m->ListBox->Strings.end());
  m->ListBox->StartList = 2;
  m->ListBox->EndList = 9;
  m->ListBox->SetIndex(2);  // the first row of the window, above the question
  Rest(*m);
  ClickButton(*m->Menu, "Delete");
  Tick(*m);
  ASSERT_TRUE(m->DialogYesNo);
  Rest(*m);
  ExpectCanvasMatches(*m, "chooser_savegames_delete");
  m->Kill();
}

}  // namespace

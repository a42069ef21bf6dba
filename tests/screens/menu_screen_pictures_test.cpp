// The title screen from the first-player prompt to the welcome, the mode
// choice with a game button under the pointer, the options screen, the three
// help pages and the high-score screen after its rows have slid in, drawn for real (Mesa under a private Xvfb) with the
// game's own pictures and fonts and compared with the pictures kept beside
// this test. To renew them after a deliberate change, run the test with
// TARNWICK_UPDATE_EXPECTED=1, look at the new pictures, and keep them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/pakfile.h"
#include "common/textdraw.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "storage/solitairehighscorelist.h"
#include "tests/screens/front_screen_fixture.h"
#include "tests/support/canvas_test.h"

namespace {

using Fixture = testsupport::TFrontScreenFixture<testsupport::TCanvasTest>;

class MenuScreenPicturesTest : public Fixture {
 protected:
  static void SetUpTestSuite() {
    OpenCanvas("Tarnwick menu screens test");
    Fixture::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    Fixture::TearDownTestSuite();
    testsupport::TCanvasTest::TearDownTestSuite();
  }
  void SetUp() override {
    Fixture::SetUp();
    if (IsSkipped()) return;
    // The real pictures in place of the fixture's stand-ins.
    for (const char* name : {"blackback", "music", "sound", "helpimage", "helpimage2", "helpimage3"})
      images.Load(name, "", -1, 1);
    AddToImageBank(pakManager->GetImage("titlescreen.jpg", -1), "titlescreen", 1, nullptr);
    AddToImageBank(pakManager->GetImage("playscreen.jpg", -1), "playscreen", 1, nullptr);
    Touch("Ace.dat");
    Game->ProfileName = "Ace";
    Arrive();
    h->MoveMouse(-100, -100);
  }
  void Enter(TScreen& screen) {
    Game->CurrentTScreen = TitleScreen.get();
    screen.Load();
    screen.Start();
    Tick(110);
  }
  void Expect(TScreen& screen, const std::string& name) {
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    plat::Cls();
    screen.Draw();
    auto shot = plat::GrabPixmap(0, 0, 800, 600);
    plat::SetDrawRecorder(recorder);
    ASSERT_TRUE(shot);
    testsupport::ExpectMatchesExpectedPicture(*shot, std::string(TARNWICK_EXPECTED_FOLDER) + "/" + name + ".png",
                                              testsupport::BuildDir() + "/menu_screens_" + name + "_actual.png");
  }
};

TEST_F(MenuScreenPicturesTest, TitleFromTheFirstPlayerPromptToTheWelcome) {
  // A first start: no player yet, the prompt over the title.
  std::filesystem::remove(Game->ProfilePath + "Ace.dat");
  currentProfile.reset();
  Game->ProfileName.clear();
  Arrive();
  ASSERT_TRUE(TitleScreen->EnterName);
  Expect(*TitleScreen, "title_prompt");
  AnswerNamePrompt("ace");
  ASSERT_FALSE(TitleScreen->EnterName);
  ASSERT_TRUE(currentProfile);
  Tick(40);  // the column has come back under a pointer off every button
  Expect(*TitleScreen, "title_welcome");
}

TEST_F(MenuScreenPicturesTest, ModeChoiceWithKlondikeUnderThePointer) {
  Enter(*PlayScreen);
  ccShadowTextSet(2, 2, 0.6f);  // as the title screen leaves it
  auto klondike = PlayScreen->GameMenu->FindButton("klondike");
  ASSERT_TRUE(klondike);
  h->MoveMouse(static_cast<int>(klondike->x) + klondike->w / 2, static_cast<int>(klondike->y) + klondike->h / 2);
  Tick(60);  // grown to its full size
  Expect(*PlayScreen, "modechoice_klondike");
}

TEST_F(MenuScreenPicturesTest, OptionsScreen) {
  Game->FullScreen = 0;
  GamePlay.ShowTimer = 1;
  Game->MusicSetVolume(70, 0);
  Game->SoundSetVolume(40, 0);
  Enter(*OptionsScreen);
  Expect(*OptionsScreen, "options");
}

TEST_F(MenuScreenPicturesTest, HelpPages) {
  Enter(*HelpScreen);
  ccShadowTextSet(2, 2, 0.6f);  // as the title screen leaves it
  for (auto [mode, name] : {std::pair{3, "help_matching"}, {4, "help_tripeaks"}, {2, "help_klondike"}}) {
    SCOPED_TRACE(name);
    HelpScreen->CurrentGameMode = mode;
    Expect(*HelpScreen, name);
  }
}

TEST_F(MenuScreenPicturesTest, HighScoresAfterTheSlide) {
  auto& table = GamePlay.HighscoreListMatching;
  table.Create("matching", 10);
  ASSERT_TRUE(table.CreateDefault().has_value());
  Enter(*HighScoreScreen);
  Tick(300);
  Expect(*HighScoreScreen, "highscores");
}

}  // namespace

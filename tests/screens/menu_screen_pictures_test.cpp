// The title screen from the first-player prompt to the welcome and with the
// player chooser over it, the mode choice with a game button under the
// pointer, the options screen, the three help pages, the high-score screen
// while its rows slide in and after, and the level chooser's pages (Matching
// levels 1-8 and 73-80, Tri Peaks levels 1-8, a page under the saved-game
// chooser), drawn for real (Mesa under a private Xvfb) with the game's own
// pictures and fonts and compared with the pictures kept beside this test.
// To renew them after a deliberate change, run the test with
// TARNWICK_UPDATE_EXPECTED=1, look at the new pictures, and keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/pakfile.h"
#include "common/textdraw.h"
#include "graphics/imagebank.h"
#include "platform/gfx/draw.h"
#include "platform/gfx/pixmap.h"
#include "platform/gfx/recorder.h"
#include "screens/levelselectscreen.h"
#include "screens/qmlevellist.h"
#include "screens/titlescreen.h"
#include "storage/qmlistbox.h"
#include "storage/qmplayermanager.h"
#include "storage/savegamemanager.h"
#include "storage/solitairehighscorelist.h"
#include "table/generatescreen.h"
#include "ui/gamefonts.h"
#include "ui/listbox.h"
#include "tests/screens/front_screen_fixture.h"
#include "tests/support/canvas_test.h"

namespace {

using Fixture = testsupport::TFrontScreenFixture<testsupport::TCanvasTest>;

// Ticks into the high-score screen at which some rows have arrived and others
// are still on their way.
constexpr int kSlideTicks = 130;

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
    for (const char* name :
         {"blackback", "optionsback", "music", "sound", "helpimage", "helpimage2", "helpimage3", "nameplate"})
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
  static std::unique_ptr<TPixmap> Shot(TScreen& screen) {
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    plat::Cls();
    screen.Draw();
    auto shot = plat::GrabPixmap(0, 0, 800, 600);
    plat::SetDrawRecorder(recorder);
    return shot;
  }
  void Expect(TScreen& screen, const std::string& name) {
    auto shot = Shot(screen);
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

TEST_F(MenuScreenPicturesTest, TitleWithThePlayerChooserOverIt) {
  Touch("Bea.dat");
  TitleScreen->ShowPlayerManager();
  ASSERT_TRUE(TitleScreen->PlayerManager);
  auto& names = TitleScreen->PlayerManager->ListBox->Strings;
  std::sort(names.begin(), names.end());  // the folder's order is the file system's
  ASSERT_EQ(names, (std::vector<std::string>{"Ace", "Bea"}));
  TitleScreen->PlayerManager->ListBox->SetIndex(0);  // the current player
  Tick(40);  // arrived
  Expect(*TitleScreen, "title_chooser");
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
  // The dark panel holds the music row as well as the sound row and the
  // check boxes, and ends below them instead of running on empty to the
  // "ok" button: its green is far darker than the title's felt around it.
  auto shot = Shot(*OptionsScreen);
  ASSERT_TRUE(shot);
  auto green = [&](int x, int y) { return static_cast<int>(shot->ReadPixel(x, y) >> 8 & 255); };
  for (int y : {124, 172, 344}) EXPECT_LT(green(400, y), 70) << "panel at y " << y;
  for (int y : {100, 380, 480}) EXPECT_GT(green(400, y), 90) << "felt at y " << y;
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

TEST_F(MenuScreenPicturesTest, HighScoresWhileTheRowsSlideIn) {
  // Rows come in from both sides, each a little after the one above; in
  // this frame the first ones have arrived and the last are still outside
  // the panel, which clips them.
  auto& table = GamePlay.HighscoreListMatching;
  table.Create("matching", 10);
  ASSERT_TRUE(table.CreateDefault().has_value());
  Enter(*HighScoreScreen);
  HighScoreScreen->SetSlideLines();  // from the start, the fade-in over
  Tick(kSlideTicks);
  ASSERT_FALSE(HighScoreScreen->RowsSettled);
  Expect(*HighScoreScreen, "highscores_sliding");
}

// The level chooser's pages with the game's own tiles, thumbnails and marks.
class LevelPagePicturesTest : public MenuScreenPicturesTest {
 protected:
  void SetUp() override {
    MenuScreenPicturesTest::SetUp();
    if (IsSkipped()) return;
    for (const char* name : {"levelhighlight", "levelback", "check"}) images.Load(name, "", -1, 1);
    // Levels 1 and 3 of each game already won.
    for (const char* record : {"Acems.ini", "Acets.ini"})
      std::ofstream(Game->ProfilePath + record, std::ios::binary) << "001=1\n003=1\n";
    GamePlay.IsCustomLevel = 0;
  }
  void TearDown() override {
    for (const char* name : {"LEVELHIGHLIGHT", "LEVELBACK", "CHECK"}) images.Items.erase(name);
    MenuScreenPicturesTest::TearDown();
  }
  // The screen entered on the page of `level` ("" for the first), its
  // fade-in run out.
  void Show(TLevelSelectScreen& screen, const std::string& folder, const std::string& level) {
    GamePlay.CurrentLevel = level.empty() ? std::string() : Game->DataPrefix + folder + level + ".layout";
    Game->CurrentTScreen = &screen;
    screen.Load();
    // The page's thumbnails are drawn off screen for real as it is built.
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    screen.Start();
    plat::SetDrawRecorder(recorder);
    Tick(110);
    ASSERT_TRUE(screen.StandardLevelList);
  }
};

TEST_F(LevelPagePicturesTest, MatchingFirstAndLastPagesAndTriPeaksFirstPage) {
  struct Page {
    TLevelSelectScreen* screen;
    const char* folder;
    const char* level;
    int first;
    const char* name;
  } pages[] = {{MatchingPlayScreen.get(), "layouts/matching/", "", 0, "levels_matching_1"},
               {MatchingPlayScreen.get(), "layouts/matching/", "073", 72, "levels_matching_73"},
               {TripeaksPlayScreen.get(), "layouts/tripeaks/", "", 0, "levels_tripeaks_1"}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    ASSERT_NO_FATAL_FAILURE(Show(*p.screen, p.folder, p.level));
    const QMLevelList& list = *p.screen->StandardLevelList;
    ASSERT_EQ(list.CurrentPagePosition, p.first);
    ASSERT_EQ(list.ImageList.size(), 8u);
    Expect(*p.screen, p.name);
  }
}

TEST_F(LevelPagePicturesTest, APageUnderTheSavedGameChooserDimsWithItsCaption) {
  for (const char* name : {"Evening", "Morning"})
    std::ofstream(Game->ProfilePath + name + ".msave", std::ios::binary) << "x";
  TLevelSelectScreen& screen = *MatchingPlayScreen;
  ASSERT_NO_FATAL_FAILURE(Show(screen, "layouts/matching/", "010"));
  screen.ShowSaveGameManager();
  ASSERT_TRUE(screen.SaveGameManager);
  auto& list = screen.SaveGameManager->ListBox->Strings;
  std::sort(list.begin(), list.end());  // the folder's order is the file system's
  ASSERT_EQ(list, (std::vector<std::string>{"Evening", "Morning"}));
  screen.SaveGameManager->ListBox->SetIndex(0);
  Tick(40);  // arrived
  Expect(screen, "levels_matching_saved_games");
}

// The game's name in the top-left corner stays readable whatever is up: it
// is drawn after the generating overlay, whose dimming leaves it as it was,
// on a plate over the background's frame dark enough to read it on.
TEST_F(LevelPagePicturesTest, TheGamesNameIsDrawnOverTheOverlayAndReadsOnTheFrame) {
  images.Load("generating", "", -1, 1);
  // WCAG's relative luminance of an 8-bit sRGB colour.
  const auto luminance = [](uint32_t pixel) {
    double sum = 0;
    for (auto [shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
      const double c = ((pixel >> shift) & 255) / 255.0;
      sum += weight * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  struct Page {
    TLevelSelectScreen* screen;
    const char* folder;
    const char* key;
  } pages[] = {{MatchingPlayScreen.get(), "layouts/matching/", "Matching Name"},
               {TripeaksPlayScreen.get(), "layouts/tripeaks/", "Tripeaks Name"}};
  for (const Page& p : pages) {
    SCOPED_TRACE(p.key);
    ASSERT_NO_FATAL_FAILURE(Show(*p.screen, p.folder, ""));
    plat::SetImageFont(FontCalibri20.get());
    const int right = 10 + plat::TextWidth(Text(p.key)) + 1, bottom = 10 + plat::TextHeight() + 1;
    const auto plain = Shot(*p.screen);
    ASSERT_TRUE(plain);
    GenerateScreen = std::make_unique<QMGenerateScreen>();
    GenerateScreen->Load();
    GenerateScreen->Show();
    Tick(QMGenerateScreen::FadeMs / 5 + 1);  // faded in: half black over the screen
    ASSERT_FLOAT_EQ(GenerateScreen->DimAlpha(), 0.5f);
    const auto dimmed = Shot(*p.screen);
    GenerateScreen.reset();
    ASSERT_TRUE(dimmed);
    // The text's own pixels (white, where it covers them whole) are the same
    // under the overlay, which darkens the rest of the plate around them.
    int textPixels = 0;
    for (int y = 10; y < bottom; ++y)
      for (int x = 10; x < right; ++x) {
        if ((plain->ReadPixel(x, y) & 0xffffff) != 0xffffff) continue;
        ++textPixels;
        EXPECT_EQ(dimmed->ReadPixel(x, y) & 0xffffff, 0xffffffu) << x << "," << y;
      }
    EXPECT_GT(textPixels, 40);
    EXPECT_LT(luminance(dimmed->ReadPixel(4, 40)), luminance(plain->ReadPixel(4, 40)) * 0.7);
    // Against the background and its plate alone, the lightest pixel under
    // the line keeps white text at a contrast of 4.5:1 or more.
    plat::TDrawRecorder* recorder = plat::GetDrawRecorder();
    plat::SetDrawRecorder(nullptr);
    plat::Cls();
    plat::SetBlend(plat::SOLIDBLEND);
    plat::DrawImage(*images.Find("playscreen")->image, 400, 300);
    plat::SetBlend(plat::ALPHABLEND);
    const TImage& plate = *images.Find("nameplate")->image;
    plat::DrawImage(plate, plate.HandleX(), plate.HandleY());
    const auto art = plat::GrabPixmap(0, 0, 800, 600);
    plat::SetDrawRecorder(recorder);
    ASSERT_TRUE(art);
    double lightest = 0;
    for (int y = 10; y < bottom; ++y)
      for (int x = 10; x < right; ++x) lightest = std::max(lightest, luminance(art->ReadPixel(x, y)));
    EXPECT_GE(1.05 / (lightest + 0.05), 4.5) << "the lightest pixel under the name";
  }
}

// The mode choice shares the level choosers' background but writes no name
// in its corner: there it shows the frame's plain rail and the felt, where
// the level choosers lay their dark plate.
TEST_F(LevelPagePicturesTest, OnlyTheLevelChoosersLayAPlateInTheCorner) {
  ASSERT_NO_FATAL_FAILURE(Show(*MatchingPlayScreen, "layouts/matching/", ""));
  const auto chooser = Shot(*MatchingPlayScreen);
  Enter(*PlayScreen);
  const auto modeChoice = Shot(*PlayScreen);
  ASSERT_TRUE(chooser && modeChoice);
  const auto channel = [](uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 255); };
  // Inside the plate, clear of the name's letters and of the rail.
  for (auto [x, y] : {std::pair{100, 30}, {40, 39}, {60, 40}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const uint32_t felt = modeChoice->ReadPixel(x, y), plate = chooser->ReadPixel(x, y);
    EXPECT_GT(channel(felt, 8), channel(felt, 16) + 20) << "the mode choice's felt is green";
    EXPECT_GT(channel(plate, 16), channel(plate, 8)) << "the level chooser's plate is wood";
    EXPECT_LT(channel(plate, 8) + 20, channel(felt, 8)) << "and darker than the felt";
  }
}

}  // namespace

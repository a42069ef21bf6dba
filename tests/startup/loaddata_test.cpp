// Resource loading without a display: every bank filled in its order (the
// tutorial's page sounds in none of them), the bar stepped 23 times of 24,
// the card pictures taken out, the title screen current with the first track
// playing, and a picture the packed resources lack stopping the program by
// name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/gameinits.h"
#include "common/errors.h"
#include "common/pakfile.h"
#include "common/stringhelpers.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/playlist.h"
#include "graphics/imagebank.h"
#include "platform/gfx/decodeahead.h"
#include "platform/gfx/image.h"
#include "platform/gfx/recorder.h"
#include "platform/io/clock.h"
#include "platform/sound/sound.h"
#include "screens/frontscreens.h"
#include "tests/startup/startup_fixture.h"
#include "tests/support/test_display.h"
#include "ui/button.h"
#include "ui/loadingbar.h"
#include "table/cardimages.h"

namespace {

class LoadDataTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    for (TImageBank* bank : {&imagesHearts, &imagesDiamonds, &imagesSpades, &imagesClubs})
      bank->SetPath(Game->ImagePath);
    TitleScreen = std::make_unique<TTitleScreen>();
    LoadingScreen = std::make_unique<QMLoadingScreen>();
    HasMusicStarted = 0;
    CurrentMusicSong = 1;
  }
  void TearDown() override {
    TitleScreen.reset();
    LoadingScreen.reset();
    pakManager.reset();
    HasMusicStarted = 0;
    CurrentMusicSong = 1;
    Game->CurrentTScreen = nullptr;
    StartupFixture::TearDown();
  }
};

TEST_F(LoadDataTest, FillsTheBanksStepsTheBarAndEndsOnTheTitleWithMusic) {
  pakManager = TPakFileManager::Create(Game->DataPrefix + "data/resources/", ".pak");
  ASSERT_EQ(LoadData(), 0);
  EXPECT_EQ(sounds.Items.size(), 11u);
  EXPECT_TRUE(sounds.Items.count("BONUS") && sounds.Items.count("INVALID"));
  EXPECT_EQ(music.Items.size(), 2u);
  EXPECT_EQ(images.Items.size(), 39u + 9u);
  for (const char* name : {"TITLESCREEN", "GAMESCREEN5", "PARTICLE2", "CARDSMALL", "OPTIONSBACK"})
    EXPECT_TRUE(images.Items.count(name)) << name;
  for (TImageBank* bank : {&imagesHearts, &imagesDiamonds, &imagesSpades, &imagesClubs})
    EXPECT_EQ(bank->Items.size(), 13u);
  EXPECT_EQ(CardMOImage, images.Find("cardmo")->image);
  EXPECT_EQ(CardBackground6Image, images.Find("cardback6")->image);
  // 23 steps of 24: never full, never finished, the text picture still shown.
  EXPECT_EQ(LoadingScreen->LoadingBar->CurrentStep, 23);
  EXPECT_EQ(LoadingScreen->LoadingBar->Finished, 0);
  EXPECT_EQ(LoadingScreen->Finished, 0);
  EXPECT_EQ(Game->CurrentTScreen, TitleScreen.get());
  EXPECT_EQ(LoadingScreen->Destination, TitleScreen.get());
  EXPECT_EQ(HasMusicStarted, 1);
  EXPECT_EQ(Game->MusicFileName, "music1.ogg");
  EXPECT_EQ(CurrentMusicSong, 2);
  int r = -1, g = -1, b = -1;
  plat::GetMaskColor(r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

// Start-up hands its files to worker threads before the display opens: every
// picture and sound effect the loader then loads is one decoded ahead (a
// path that differed from the loader's would leave the workers' results
// unused), and nothing decoded ahead is held once loading is over.
TEST_F(LoadDataTest, EveryPictureAndSoundEffectIsTakenFromTheDecodesAhead) {
  pakManager = TPakFileManager::Create(Game->DataPrefix + "data/resources/", ".pak");
  sounds.SetPath(Game->SoundPath);
  const int pictures = plat::PicturesDecodedAheadTaken(), effects = plat::SoundsDecodedAheadTaken();
  DecodeStartUpFilesAhead();
  plat::WaitPicturesDecodedAhead();
  plat::WaitSoundsDecodedAhead();
  ASSERT_EQ(LoadData(), 0);
  // The loading screen's bar, its empty picture and text; the 39 interface
  // pictures, 52 cards and 9 pictures of the packed resources.
  EXPECT_EQ(plat::PicturesDecodedAheadTaken() - pictures, 3 + 39 + 52 + 9);
  EXPECT_EQ(plat::SoundsDecodedAheadTaken() - effects, 11);
  EXPECT_EQ(images.Items.size(), 39u + 9u);
  EXPECT_EQ(sounds.Items.size(), 11u);
}

TEST_F(LoadDataTest, NoLoaderFilesTheTutorialsPageSoundsSoFindingThemIsFatal) {
  pakManager = TPakFileManager::Create(Game->DataPrefix + "data/resources/", ".pak");
  ASSERT_EQ(LoadData(), 0);
  for (const char* name : {"tutprev", "tutnext"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(sounds.Items.count(ccUpper(name)), 0u);
    try {
      sounds.Find(name);
      ADD_FAILURE() << "found";
    } catch (const TRunTimeError& e) {
      EXPECT_NE(std::string(e.what()).find(ccUpper(name)), std::string::npos) << e.what();
    }
  }
}

TEST_F(LoadDataTest, TheLoadingScreenLeavesAtOnceOrWaitsForAClickOnItsButton) {
  QMLoadingScreen& screen = *LoadingScreen;
  screen.SpecialLoad("", "loadingbar.png", "loading.png");
  screen.SetSteps(2);
  screen.Destination = TitleScreen.get();

  // Without a button the screen leaves as soon as its logic runs.
  screen.Logic();
  EXPECT_EQ(Game->GameFade.Active, 1);
  EXPECT_EQ(Game->GameFade.Out, 1);
  EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());

  // With one it waits, once loaded, for a press.
  Game->GameFade.Active = 0;
  Game->DestinationTScreen = nullptr;
  screen.SetClickHereButton("cardback1", "cardmo", "", "", 500);
  screen.Progress();
  EXPECT_EQ(screen.Finished, 0);
  screen.Progress();
  EXPECT_EQ(screen.Finished, 1);
  for (int tick = 0; tick < 3; ++tick) screen.Logic();
  EXPECT_EQ(Game->GameFade.Active, 0) << "no press yet";
  EXPECT_EQ(Game->DestinationTScreen, nullptr);

  // Loaded, only the button is drawn (the bar has no final picture); while
  // loading, only the bar.
  auto drawn = [&](int finished) {
    screen.Finished = finished;
    plat::TDrawRecorder rec;
    plat::SetDrawRecorder(&rec);
    screen.Draw();
    plat::SetDrawRecorder(nullptr);
    std::pair<bool, bool> barAndButton{false, false};
    for (const auto& r : rec.Records) {
      if (r.Image == screen.LoadingBar->Image.get()) barAndButton.first = true;
      if (r.Image == screen.ClickHereButton->image->image.get()) barAndButton.second = true;
    }
    return barAndButton;
  };
  EXPECT_EQ(drawn(0), std::make_pair(true, false));
  EXPECT_EQ(drawn(1), std::make_pair(false, true));

  Game->Mouse.h1 = 1;  // a press anywhere
  Game->Mouse.CalcButtonTotals();
  screen.Logic();
  EXPECT_EQ(Game->GameFade.Active, 1);
  EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
  Game->GameFade.Active = 0;
}

TEST_F(LoadDataTest, ALoadingStepIsShownWithoutWaitingForTheDisplaysRefresh) {
  QMLoadingScreen& screen = *LoadingScreen;
  screen.SpecialLoad("", "loadingbar.png", "loading.png");
  screen.SetSteps(24);
  plat::TManualClock clock;
  plat::TDrawRecorder rec;
  plat::SetDrawRecorder(&rec);
  screen.MoveBar();
  clock.Advance(20);
  screen.MoveBar();
  plat::SetDrawRecorder(nullptr);
  std::vector<bool> presents;
  for (const auto& r : rec.Records)
    if (r.Op == plat::TDrawOp::Present) presents.push_back(r.Sync);
  EXPECT_EQ(presents, std::vector<bool>({false, false}));
  EXPECT_EQ(screen.LoadingBar->CurrentStep, 2);
}

TEST_F(LoadDataTest, WithMusicOffTheTitleStartsNoTrack) {
  pakManager = TPakFileManager::Create(Game->DataPrefix + "data/resources/", ".pak");
  Game->Music = 0;
  LoadData();
  EXPECT_EQ(HasMusicStarted, 1);
  EXPECT_EQ(CurrentMusicSong, 1);
  EXPECT_EQ(Game->MusicFileName, "none");
}

TEST_F(LoadDataTest, APictureThePackedResourcesLackIsFatalByName) {
  // A store of loose files only, without "gamescreen3.jpg".
  const std::string folder = testsupport::MakeTempDir("startup-pak") + "/";
  auto full = TPakFileManager::Create(Game->DataPrefix + "data/resources/", ".pak");
  for (const char* name : {"gamescreen1.jpg", "gamescreen2.jpg"}) {
    const auto& bytes = full->GetBinary(name);
    std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
  }
  pakManager = TPakFileManager::Create(folder, ".pak");
  try {
    LoadData();
    FAIL() << "no error";
  } catch (const TRunTimeError& e) {
    EXPECT_STREQ(e.what(), "Error loading bitmap gamescreen3.jpg");
  }
  EXPECT_TRUE(images.Items.count("GAMESCREEN2"));
  EXPECT_FALSE(images.Items.count("GAMESCREEN3"));
}

}  // namespace

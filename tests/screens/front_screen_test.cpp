// The title screen and the mode choice run headless through the frame loop's
// screen handling: layout, the drawn welcome and version texts, the first
// arrival's player settling, keys and clicks during fades, the way between
// the two screens and the games they start.
#include "tests/screens/front_screen_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace fs = std::filesystem;
using testsupport::FrontScreenTest;
using testsupport::TScriptedMode;

namespace {

TEST_F(FrontScreenTest, TitleColumnIsCentredThenFiftyLowerWithChangePlayerAtTheBottom) {
  Touch("Ace.dat");
  Game->ProfileName = "Ace";
  Arrive();
  TMenu& menu = *TitleScreen->Menu;
  int height = 0;
  for (const auto& b : menu.Items) height += b->h;
  height += 10 * (static_cast<int>(menu.Items.size()) - 1);
  float top = static_cast<float>((600 - height) / 2 + 50);
  for (const char* name : {"play", "help", "options", "highscore", "exit"}) {
    auto b = menu.FindButton(name);
    ASSERT_TRUE(b) << name;
    EXPECT_FLOAT_EQ(b->x, static_cast<float>((800 - b->w) / 2)) << name;
    EXPECT_FLOAT_EQ(b->y, top) << name;
    EXPECT_FLOAT_EQ(b->ScaleOnMOMax, 1.15f) << name;
    top += static_cast<float>(b->h + 10);
  }
  auto change = menu.FindButton("changeplayer");
  EXPECT_FLOAT_EQ(change->y, 560.0f);
  EXPECT_FLOAT_EQ(change->x, 400.0f - change->w2);
  EXPECT_FLOAT_EQ(change->ScaleOnMOMax, 1.0f);
  EXPECT_EQ(menu.FindButton("play")->OKButton, 1);
  EXPECT_TRUE(static_cast<bool>(Game->Mouse.ParticleFunc));
  EXPECT_EQ(PointerParticle, images.Find("particle1"));
}

TEST_F(FrontScreenTest, WelcomeAndVersionTextsStandWhereTheyShould) {
  ASSERT_EQ(fonts_, 7);
  Touch("Ace.dat");
  Game->ProfileName = "Ace";
  Arrive();
  const std::string version = Text("Version") + "1.30";
  const std::string welcome = Text("Welcome Message") + "Ace!";
  auto find = [&](const std::vector<plat::TDrawRecord>& texts, const std::string& s) {
    for (const auto& r : texts)
      if (r.Text == s && r.R == 255 && r.G == 255 && r.B == 255 && r.Alpha > 0.99f) return r;
    for (const auto& r : texts)
      if (r.Text == s) return r;
    return plat::TDrawRecord{};
  };
  auto texts = Texts();
  const auto v = find(texts, version);
  ASSERT_EQ(v.Text, version);
  EXPECT_EQ(v.Font, FontCalibri18.get());
  EXPECT_NEAR(v.X + static_cast<float>(FontCalibri18->TextWidth(version)), 790.0f, 1.0f);
  EXPECT_FLOAT_EQ(v.Y, 576.0f);
  const auto w = find(texts, welcome);
  ASSERT_EQ(w.Text, welcome);
  EXPECT_EQ(w.Font, FontCalibri20.get());
  EXPECT_NEAR(w.X + static_cast<float>(FontCalibri20->TextWidth(welcome)) / 2, 400.0f, 1.0f);
  EXPECT_FLOAT_EQ(w.Y, 535.0f);
  // One pulse of the logo's glow lasts 720 ticks.
  const float start = TitleScreen->Header->Glow;
  Tick(360);
  EXPECT_GT(std::fabs(TitleScreen->Header->Glow - start), 0.1f);
  Tick(360);
  EXPECT_NEAR(TitleScreen->Header->Glow, start, 0.01f);

  // With the chooser open: the version stays, the welcome goes; the logo's
  // pulse stands still while the chooser is active.
  ClickButton(*TitleScreen->Menu, "changeplayer");
  ASSERT_TRUE(TitleScreen->PlayerManager);
  texts = Texts();
  EXPECT_EQ(find(texts, version).Text, version);
  EXPECT_NE(find(texts, welcome).Text, welcome);
  const float glow = TitleScreen->Header->Glow;
  Tick(50);
  EXPECT_FLOAT_EQ(TitleScreen->Header->Glow, glow);
}

// The first arrival over a profile folder: what opens and who is greeted.
TEST_F(FrontScreenTest, FirstArrivalSettlesThePlayerByTheProfileFolder) {
  struct TCase {
    const char* what;
    std::vector<std::string> files;
    std::string remembered;
    bool prompt, chooser;
    std::string greeted;
  };
  const TCase cases[] = {
      {"empty folder", {}, "", true, false, ""},
      {"only .dat", {".dat"}, "", true, false, ""},
      {"upper-case DAT", {"Ace.DAT"}, "Ace", true, false, ""},
      {"other extensions", {"Ace.ini", "Bea.dat.bak"}, "", true, false, ""},
      {"remembered player's file gone", {"Bea.dat"}, "Ace", false, false, "Ace"},
      {"remembered player", {"Ace.dat", "Bea.dat"}, "Bea", false, false, "Bea"},
      {"no remembered name", {"Ace.dat", "Bea.dat", ".dat"}, "", false, true, ""},
      {"remembered name fails the check", {"Ace.dat"}, "../x", false, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Game->ProfilePath);
    fs::create_directories(Game->ProfilePath);
    for (const auto& f : c.files) Touch(f);
    currentProfile.reset();
    TitleScreen->EnterName.reset();
    TitleScreen->PlayerManager.reset();
    HasMusicStarted = 0;
    Game->ProfileName = c.remembered;
    Arrive();
    EXPECT_EQ(HasMusicStarted, 1);  // the music starts (silent here)
    EXPECT_EQ(static_cast<bool>(TitleScreen->EnterName), c.prompt);
    EXPECT_EQ(static_cast<bool>(TitleScreen->PlayerManager), c.chooser);
    // The empty name's file goes only when players exist and none is remembered.
    if (c.chooser) {
      EXPECT_FALSE(fs::exists(Game->ProfilePath + ".dat"));
    }
    if (!c.greeted.empty()) {
      ASSERT_TRUE(currentProfile);
      EXPECT_EQ(currentProfile->Name, c.greeted);
      EXPECT_TRUE(fs::exists(Game->ProfilePath + c.greeted + ".dat"));
    }
    // The menu is hidden while a dialog is up.
    bool menuDrawn = false;
    const auto play = TitleScreen->Menu->FindButton("play");
    for (const auto& r : h->Frame())
      if (r.Op == plat::TDrawOp::Image && r.X == play->x && r.Y == play->y) menuDrawn = true;
    EXPECT_EQ(menuDrawn, !c.prompt && !c.chooser);
  }
}

TEST_F(FrontScreenTest, AnUnreadableProfileFolderStopsWithTheDirectoryError) {
  // A file where the folder should be: the listing fails whoever runs it.
  fs::remove_all(Game->ProfilePath);
  std::ofstream(Game->ProfilePath.substr(0, Game->ProfilePath.size() - 1)) << "x";
  Game->CurrentTScreen = LoadingScreen.get();
  try {
    TitleScreen->Load();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), Text("Failed Read Directory") + Game->ProfilePath + "'");
  }
}

TEST_F(FrontScreenTest, KeysOnTheTitleAndTheWayBack) {
  Arrive();
  ASSERT_TRUE(TitleScreen->EnterName);
  // Esc on the first-player prompt does nothing.
  Press(27);
  EXPECT_FALSE(Game->Fading());
  EXPECT_TRUE(TitleScreen->EnterName);
  for (char c : std::string("ace")) {
    PutChar(c);
    Tick();
  }
  Press(13);
  Tick(5);
  ASSERT_FALSE(TitleScreen->EnterName);
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->Name, "Ace");
  // Enter clicks "play"; a second click during the fade-out changes nothing.
  Tick(3);
  Press(13);
  EXPECT_EQ(Game->DestinationTScreen, PlayScreen.get());
  ClickButton(*TitleScreen->Menu, "exit");
  EXPECT_EQ(Game->DestinationTScreen, PlayScreen.get());
  Tick(120);
  ASSERT_EQ(Game->CurrentTScreen, PlayScreen.get());
  // Back: no prompt, no chooser, the music not restarted.
  HasMusicStarted = 0;
  Tick(110);
  ClickButton(*PlayScreen->MainMenu, "back");
  Tick(120);
  ASSERT_EQ(Game->CurrentTScreen, TitleScreen.get());
  EXPECT_EQ(HasMusicStarted, 0);
  EXPECT_FALSE(TitleScreen->EnterName);
  EXPECT_FALSE(TitleScreen->PlayerManager);
  // Space clicks "play" too.
  Tick(110);
  Press(32);
  EXPECT_EQ(Game->DestinationTScreen, PlayScreen.get());
}

TEST_F(FrontScreenTest, ModeChoiceRowsHoverTextsAndWhatItStarts) {
  Touch("Ace.dat");
  Game->ProfileName = "Ace";
  Arrive();
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    GamePlay.IsCustomLevel = 1;
    GamePlay.CurrentLevel = "layouts/matching/003.layout";
    Game->CurrentTScreen = TitleScreen.get();
    PlayScreen->Load();
    PlayScreen->Start();
    EXPECT_EQ(GamePlay.IsCustomLevel, 0);
    EXPECT_EQ(GamePlay.CurrentLevel, "");
    // Clicks and Enter during the fade-in do nothing.
    if (visit == 0) Press(13);
    else ClickButton(*PlayScreen->GameMenu, "tripeaks");
    EXPECT_NE(Game->DestinationTScreen, TripeaksPlayScreen.get());
    EXPECT_NE(Game->DestinationTScreen, MatchingPlayScreen.get());
    Tick(110);
    for (auto [menu, gap, y] : {std::tuple{PlayScreen->GameMenu.get(), 40, 200}, {PlayScreen->MainMenu.get(), 15, 520}}) {
      float left = -1;
      int width = 0;
      for (const auto& b : menu->Items) {
        EXPECT_FLOAT_EQ(b->y, static_cast<float>(y));
        EXPECT_FLOAT_EQ(b->ScaleOnMOMax, 1.15f);
        if (left >= 0) {
          EXPECT_FLOAT_EQ(b->x, left + static_cast<float>(width + gap));
        }
        left = b->x;
        width = b->w;
      }
    }
  }
  // Hover texts: two lines for the game buttons and "custom", none for "back".
  const std::pair<TMenu*, const char*> hovers[] = {{PlayScreen->GameMenu.get(), "klondike"},
                                                   {PlayScreen->GameMenu.get(), "matching"},
                                                   {PlayScreen->GameMenu.get(), "tripeaks"},
                                                   {PlayScreen->MainMenu.get(), "custom"},
                                                   {PlayScreen->MainMenu.get(), "back"}};
  for (auto [menu, name] : hovers) {
    SCOPED_TRACE(name);
    auto b = menu->FindButton(name);
    h->MoveMouse(static_cast<int>(b->x) + b->w / 2, static_cast<int>(b->y) + b->h / 2);
    Tick();
    std::vector<float> ys;
    bool panel = false;
    for (const auto& r : h->Frame()) {
      if (r.Op == plat::TDrawOp::Text && r.R == 255) ys.push_back(r.Y);
      if (r.Op == plat::TDrawOp::Image && r.Image == images.Find("textback")->image.get() && r.X == 400 &&
          r.Y == 465)
        panel = true;
    }
    const bool hasText = std::string(name) != "back";
    EXPECT_EQ(panel, hasText);
    if (hasText) {
      ASSERT_EQ(ys.size(), 2u);
      EXPECT_FLOAT_EQ(ys[0], 443.0f);
      EXPECT_FLOAT_EQ(ys[1], 468.0f);
    } else {
      EXPECT_TRUE(ys.empty());
    }
  }
  // Enter leads to the Matching level choice.
  Press(13);
  EXPECT_EQ(Game->DestinationTScreen, MatchingPlayScreen.get());
  Tick(120);
  ASSERT_EQ(Game->CurrentTScreen, MatchingPlayScreen.get());
  // Esc on a stand-in goes back to the title.
  EXPECT_EQ(MatchingPlayScreen->SetEscDestination(), 0);
  EXPECT_EQ(Game->DestinationTScreen, TitleScreen.get());
}

TEST_F(FrontScreenTest, KlondikeDealsTheShippedLayoutAndCustomOpensAnEmptyEditor) {
  for (int type : {1, 2}) TGamePlay::RegisterGameMode(type, [] { return std::make_unique<TScriptedMode>(); });
  Game->CurrentTScreen = TitleScreen.get();
  for (auto [button, type, path] : {std::tuple{"klondike", 2, std::string("layouts/klondike/klondike.layout")},
                                    std::tuple{"custom", 1, std::string()}}) {
    SCOPED_TRACE(button);
    PlayScreen->Load();
    PlayScreen->Start();
    Tick(110);
    TMenu& menu = std::string(button) == "custom" ? *PlayScreen->MainMenu : *PlayScreen->GameMenu;
    ClickButton(menu, button);
    ASSERT_TRUE(TScriptedMode::Current);
    EXPECT_EQ(GamePlay.GameMode->GameType, type);
    EXPECT_EQ(TScriptedMode::Current->InitPath, path.empty() ? "" : Game->DataPrefix + path);
    EXPECT_EQ(Game->DestinationTScreen, GameScreen.get());
    EXPECT_TRUE(Game->Fading());
    Game->GameFade.Finish();
    Game->GameFade.Active = 0;
  }
}

}  // namespace

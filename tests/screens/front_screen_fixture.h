#pragma once
// The front-end screens run headless through the frame loop's screen
// handling: the table harness (manual clock, recorded drawing and sounds)
// with the game's data folder, fonts and texts, a private per-user folder,
// the front-end screens made, and stand-in bank pictures for the screens'
// backgrounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "common/pakfile.h"
#include "core/game.h"
#include "core/keys.h"
#include "core/playlist.h"
#include "graphics/imagebank.h"
#include "graphics/sprite.h"
#include "platform/gfx/image.h"
#include "platform/io/folders.h"
#include "screens/frontscreens.h"
#include "storage/profiles.h"
#include "storage/qmplayermanager.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "tests/support/test_display.h"
#include "tests/table/ingame_fixture.h"
#include "tests/table/table_harness.h"
#include "ui/button.h"
#include "ui/dialogtextinput.h"
#include "ui/gamefonts.h"
#include "ui/gametext.h"
#include "ui/menu.h"
#include "ui/pointerparticles.h"
#include "ui/textinput.h"

namespace testsupport {

namespace fs = std::filesystem;

// Base is the test type: ::testing::Test for the headless tests, the canvas
// test for pictures drawn in a real window.
template <class Base>
class TFrontScreenFixture : public Base {
 protected:
  static void SetUpTestSuite() {
    pakManager = TPakFileManager::Create(testsupport::BuildDir() + "/data/resources/", ".pak");
    fonts_ = qmLoadGameFonts();
  }
  static void TearDownTestSuite() {
    qmFreeGameFonts();
    pakManager.reset();
  }

  void SetUp() override {
    Base::SetUp();
    if (this->IsSkipped()) return;
    h = std::make_unique<testsupport::TTableHarness>();
    home_ = testsupport::MakeTempDir("front");
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    plat::SetDataFolder(testsupport::BuildDir());
    ccGraphicalErrors = 0;
    GameAlert = [](const std::string&, const std::string&) {};
    Game->DataInAppBundle = 1;
    Game->SetSubPathWrapper("Quillmere Games/Tarnwick", 0);
    Game->CheckGoodExit();
    Game->Init(0, 0);
    // Silent: the music tracks are not loaded here.
    Game->Music = 0;
    fs::create_directories(Game->ProfilePath);
    images.SetPath(Game->ImagePath);
    for (const char* name : {"manager", "input", "inputlong", "menu", "textback"}) images.Load(name, "", -1, 1);
    for (const char* name : {"titlescreen", "playscreen", "gamescreen1", "gamescreen2", "gamescreen3",
                             "gamescreen4", "gamescreen5", "particle1", "particle2", "blackback", "optionsback",
                             "music", "sound", "helpimage", "helpimage2", "helpimage3", "nameplate"})
      AddToImageBank(std::make_shared<TImage>(8, 6), name, 1, nullptr);
    GameTextPath = Game->TextPath;
    GameText = TGameText::Create("gametext.txt");
    MakeFrontScreens();
    GameScreen = std::make_unique<TGameScreen>();
    GameGUI = std::make_unique<TGameGUI>();
    GameMenu = std::make_unique<TGameMenu>();
    h->Clock.Set(1000000);
    // The screen part of a logic tick of the frame loop.
    h->OnTick = [] {
      Game->GameFade.Manage();
      if (Game->Fading() && !Game->GameFade.AllowAnim) return;
      Game->ScreenChange();
      if (Game->CurrentTScreen) Game->CurrentTScreen->Logic();
      Game->ScreenChange();
    };
    h->OnFrame = [] {
      if (Game->CurrentTScreen) Game->CurrentTScreen->Draw();
    };
  }

  void TearDown() override {
    if (!h) {
      Base::TearDown();
      return;
    }
    for (int type = 1; type <= 4; ++type) TGamePlay::RegisterGameMode(type, nullptr);
    GamePlay.GameMode.reset();
    currentProfile.reset();
    GameMenu.reset();
    GameGUI.reset();
    GameScreen.reset();
    ReleaseFrontScreens();
    GameText.reset();
    for (const char* name : {"MANAGER", "INPUT", "INPUTLONG", "MENU", "TEXTBACK", "TITLESCREEN", "PLAYSCREEN",
                             "GAMESCREEN1", "GAMESCREEN2", "GAMESCREEN3", "GAMESCREEN4", "GAMESCREEN5",
                             "PARTICLE1", "PARTICLE2", "BLACKBACK", "MUSIC", "SOUND", "HELPIMAGE", "HELPIMAGE2",
                             "HELPIMAGE3", "NAMEPLATE"})
      images.Items.erase(name);
    h.reset();
    std::error_code ec;
    fs::remove_all(home_, ec);
    Base::TearDown();
  }

  // The first arrival, as start-up makes it, with the fade-in run out.
  void Arrive() {
    Game->CurrentTScreen = LoadingScreen.get();
    TitleScreen->Load();
    TitleScreen->Start();
    Tick(110);
  }
  void Tick(int n = 1) { h->Tick(n); }
  void Touch(const std::string& name) {
    std::ofstream(Game->ProfilePath + name, std::ios::binary) << std::string("\x01\0\0\0", 4);
  }
  void Click(int x, int y) {
    h->MoveMouse(x, y);
    Tick();
    Game->Mouse.ButtonDown(1);
    Game->Mouse.ButtonUp(1);
    Tick();
    Game->Mouse.ClearMouseHit();
  }
  void ClickButton(TMenu& menu, const std::string& name) {
    auto b = menu.FindButton(name);
    ASSERT_TRUE(b) << name;
    Click(static_cast<int>(b->x) + b->w / 2, static_cast<int>(b->y) + b->h / 2);
  }
  void Press(int key) {
    h->PressKey(key);
    if (key == 13 || key == 27 || key == 32) PutChar(key);
    Tick();
    h->ReleaseKey(key);
    Keys[static_cast<size_t>(key)] = 0;
  }
  // Types the name into the open name prompt, a letter a tick, and presses
  // Enter; the prompt has closed a few ticks later.
  void AnswerNamePrompt(const std::string& name) {
    for (char c : name) {
      PutChar(c);
      Tick();
    }
    Press(13);
    Tick(5);
  }
  std::vector<plat::TDrawRecord> Texts() {
    std::vector<plat::TDrawRecord> out;
    for (const auto& r : h->Frame())
      if (r.Op == plat::TDrawOp::Text) out.push_back(r);
    return out;
  }
  static std::string Text(const std::string& key) { return GameText->FindString(key); }

  std::unique_ptr<TTableHarness> h;
  std::string home_;
  static inline int fonts_ = 0;
};

using FrontScreenTest = TFrontScreenFixture<::testing::Test>;

}  // namespace testsupport

/*
 * Rebuilds, for each test, the global objects that the in-game screen reads, and then drives that
 * screen without a real frame loop. The input helpers change pointer or key state and run harness
 * ticks, which reach GameScreen->Logic(), while Frame() and DrawnTexts() reach GameScreen->Draw().
 * A test must call StartGame(), or set up a mode itself, before it ticks, because SetUp() leaves
 * the screen without a game.
 */
#include "tests/table/ingame_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "common/gameclock.h"
#include "common/pakfile.h"
#include "core/game.h"
#include "core/gamebanks.h"
#include "core/keys.h"
#include "graphics/imagebank.h"
#include "graphics/victoryparticles.h"
#include "platform/gfx/image.h"
#include "platform/io/folders.h"
#include "table/gamegui.h"
#include "table/gamemenu.h"
#include "table/gameplay.h"
#include "table/gamescreen.h"
#include "table/generatescreen.h"
#include "table/tablelinks.h"
#include "tests/support/test_display.h"
#include "ui/button.h"
#include "ui/gametext.h"
#include "ui/menu.h"

namespace testsupport {

namespace {

// Kept outside the game object because Game is replaced in SetUp(), which also zeroes the count
// for each test.
int soundPlays = 0;

// The game object with its effect starts counted.
class TCountingGame : public TQuillmereGame {
 public:
  int SoundPlay(const std::shared_ptr<TSound>& sound) override {
    (void)sound;
    ++soundPlays;
    return 0;
  }
};

}  // namespace

void InGameTest::SetUp() {
  h = std::make_unique<TTableHarness>();
  // The harness's game object, replaced by one that counts its effects.
  auto channels = Game->Channels;
  // The old game object is destroyed before the new one is built. A plain assignment would run its
  // destructor after the new constructor and could undo what that one installed.
  Game.reset();
  Game = std::make_unique<TCountingGame>();
  Game->Channels = channels;
  SetAudioHost(&h->Sounds);  // the new game object installed its own
  soundPlays = 0;

  home_ = MakeTempDir("ingame");
  setenv("XDG_DATA_HOME", home_.c_str(), 1);
  plat::SetDataFolder(BuildDir());
  ccGraphicalErrors = 0;
  Game->DataInAppBundle = 1;
  Game->SetSubPathWrapper("Quillmere Games/Tarnwick", 0);
  std::filesystem::create_directories(Game->ProfilePath);
  images.SetPath(Game->ImagePath);
  for (const char* name : {"menu", "input", "inputlong", "generating"}) images.Load(name, "", -1, 1);
  // The pictures are also kept in backgrounds_, so a test can compare pointers: index 4 is
  // "gamescreen5".
  for (int i = 0; i < 5; ++i) {
    backgrounds_[i] = std::make_shared<TImage>(8, 6);
    AddToImageBank(backgrounds_[i], "gamescreen" + std::to_string(i + 1), 1, nullptr);
  }
  AddToImageBank(std::make_shared<TImage>(4, 4), "particle2", 1, nullptr);
  GameTextPath = Game->TextPath;
  GameText = TGameText::Create("gametext.txt");

  GameScreen = std::make_unique<TGameScreen>();
  GameGUI = std::make_unique<TGameGUI>();
  GameMenu = std::make_unique<TGameMenu>();
  TableLinks = TTableLinks{};
  TableLinks.PlayScreen = &PlayChoice;
  TableLinks.MatchingPlayScreen = &MatchingChoice;
  TableLinks.TripeaksPlayScreen = &TripeaksChoice;
  LastVictoryParticle = 0;
  // Far from 0: a stop value of 0 means a running clock.
  h->Clock.Set(1000000);
  // Both hooks look up the global GameScreen on each call, so no tick or frame may run once
  // TearDown() has reset it.
  h->OnTick = [] { GameScreen->Logic(); };
  h->OnFrame = [] { GameScreen->Draw(); };
}

void InGameTest::TearDown() {
  // Drops the factories StartGame() registered, so no scripted mode reaches a later test.
  for (int type = 1; type <= 4; ++type) TGamePlay::RegisterGameMode(type, nullptr);
  GamePlay.GameMode.reset();
  GenerateScreen.reset();
  VictoryParticles.reset();
  GameMenu.reset();
  GameGUI.reset();
  GameScreen.reset();
  TableLinks = TTableLinks{};
  GameText.reset();
  // The card art stays filed for the next test of the process.
  for (const char* name : {"MENU", "INPUT", "INPUTLONG", "ENDLEVELBACK", "PARTICLE2", "GAMESCREEN1", "GAMESCREEN2",
                           "GAMESCREEN3", "GAMESCREEN4", "GAMESCREEN5"})
    images.Items.erase(name);
  h.reset();
}

// The factory is registered before Init(), and the mode's constructor stores itself in Current.
// The returned reference is good only until that mode is replaced, for example by another
// StartGame().
TScriptedMode& InGameTest::StartGame(int type, int isCustom) {
  TGamePlay::RegisterGameMode(type, [] { return std::make_unique<TScriptedMode>(); });
  qmTimeStartClock();
  GamePlay.Init(type, 1);
  GamePlay.IsCustomLevel = isCustom;
  GamePlay.CurrentLevel = "layouts/level/007.layout";
  GameGUI->Start(type == 2 ? 1 : 0);
  EnterScreen();
  return *TScriptedMode::Current;
}

// Afterwards backgrounds_ still holds the blank pictures, so it no longer matches what the bank
// gives out.
void InGameTest::LoadTableBackgrounds() {
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "gamescreen" + std::to_string(i);
    auto picture = pakManager->GetImage(name + ".jpg", -1);
    ASSERT_TRUE(picture) << name;
    AddToImageBank(std::shared_ptr<TImage>(std::move(picture)), name, 1, nullptr);
  }
}

void InGameTest::EnterScreen() {
  GameScreen->Load();
  GameScreen->Start();
  // The frame loop would run the screen's fade-in; here it is over at once.
  Game->GameFade.Active = 0;
}

void InGameTest::Click(int x, int y) {
  h->MoveMouse(x, y);
  Tick();
  // Press and release both come before the tick, so one tick sees a whole click.
  Game->Mouse.ButtonDown(1);
  Game->Mouse.ButtonUp(1);
  Tick();
  Game->Mouse.ClearMouseHit();
}

void InGameTest::ClickButton(const TButton& button) {
  Click(static_cast<int>(button.x) + button.w / 2, static_cast<int>(button.y) + button.h / 2);
}

void InGameTest::ClickMenuButton(TMenu& menu, const std::string& name) {
  const auto button = menu.FindButton(name);
  // A failed assertion leaves only this helper; the calling test goes on without the click.
  ASSERT_TRUE(button) << name;
  ClickButton(*button);
}

void InGameTest::PressKey(int code) {
  h->PressKey(code);
  Tick();
  h->ReleaseKey(code);
  // Clears the entry by hand so that a key the tick did not use up cannot act in a later one.
  Keys[static_cast<size_t>(code)] = 0;
}

// Draws a new frame itself, so the mode's Draw() count may rise. Positions lose their fraction: a
// text at 110.7, 557.2 ends in "@110,557".
std::vector<std::string> InGameTest::DrawnTexts() const {
  std::vector<std::string> out;
  // The harness keeps its record private; a fresh frame is read through Frame().
  for (const auto& r : h->Frame())
    if (r.Op == plat::TDrawOp::Text)
      out.push_back(r.Text + "@" + std::to_string(static_cast<int>(r.X)) + "," +
                    std::to_string(static_cast<int>(r.Y)));
  return out;
}

// Whole seconds, rounded down: 65999 ms gives 65.
int InGameTest::ClockSeconds() const { return qmTimeGetElapsed() / 1000; }

int InGameTest::SoundPlays() const { return soundPlays; }

}  // namespace testsupport

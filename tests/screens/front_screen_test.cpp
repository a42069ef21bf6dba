// The title screen, the mode choice and the two level-select screens run
// headless through the frame loop's screen handling: layout, the drawn texts,
// the first arrival's player settling, keys and clicks during fades, the way
// between the screens and the games and levels they start.
#include "tests/screens/front_screen_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <tuple>

#include "core/shutdown.h"
#include "platform/sound/sound.h"
#include "platform/window/events.h"
#include "platform/window/keycodes.h"
#include "screens/levelthumbnails.h"
#include "screens/qmlevellist.h"
#include "storage/savegamemanager.h"
#include "table/generatescreen.h"
#include "ui/dialogok.h"
#include "ui/label.h"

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

// The welcome's lines stand 25 apart with the last at y 535, each centred;
// the column's centring counts the change-player picture's height although
// that button then moves to the bottom. Both read from the recorded frame.
TEST_F(FrontScreenTest, TwoLineWelcomeAndTheColumnPlacedWithTheChangePlayerHeight) {
  Touch("Ace.dat");
  Game->ProfileName = "Ace";
  GameText->Items["WELCOME MESSAGE"] = {"Welcome back,", "good to see you, "};
  Arrive();
  h->Frame();  // the first frame set the text shadow the welcome uses
  std::vector<plat::TDrawRecord> welcome;
  for (const auto& r : Texts())
    if ((r.Text == "Welcome back," || r.Text == "good to see you, Ace!") && r.R == 255 && r.G == 255 &&
        r.B == 255 && r.Alpha > 0.99f)
      welcome.push_back(r);
  ASSERT_EQ(welcome.size(), 2u);
  EXPECT_EQ(welcome[0].Text, "Welcome back,");
  EXPECT_FLOAT_EQ(welcome[0].Y, 510.0f);
  EXPECT_FLOAT_EQ(welcome[1].Y, 535.0f);
  for (const auto& r : welcome)
    EXPECT_NEAR(r.X + static_cast<float>(FontCalibri20->TextWidth(r.Text)) / 2, 400.0f, 1.0f) << r.Text;

  TMenu& menu = *TitleScreen->Menu;
  const auto change = menu.FindButton("changeplayer");
  int five = 0;
  for (const char* name : {"play", "help", "options", "highscore", "exit"}) five += menu.FindButton(name)->h + 10;
  const int withChange = five + change->h, withoutChange = five - 10;
  ASSERT_NE((600 - withChange) / 2, (600 - withoutChange) / 2);
  const float top = static_cast<float>((600 - withChange) / 2 + 50);
  const auto play = menu.FindButton("play");
  bool drawnThere = false;
  for (const auto& r : h->Frame())
    drawnThere = drawnThere || (r.Op == plat::TDrawOp::Image && r.Image == play->image->image.get() &&
                                r.X == play->x && r.Y == top);
  EXPECT_TRUE(drawnThere) << "play not drawn with its top at " << top;
  bool changeThere = false;
  for (const auto& r : h->Frame())
    changeThere = changeThere || (r.Op == plat::TDrawOp::Image && r.Image == change->image->image.get() &&
                                  r.Y == 560.0f && r.X == 400.0f - change->w2);
  EXPECT_TRUE(changeThere);
}

// Esc through the game object's key handling: on the chooser that the first
// arrival opened the program ends, as on the bare menu (the screen's Start
// gave Esc back to the game); the chooser opened with "changeplayer" keeps
// Esc for itself and only closes, the player kept.
TEST_F(FrontScreenTest, EscOnTheChooserDependsOnWhoOpenedIt) {
  auto esc = [this] {
    h->PressKey(plat::kKeyEsc);
    Game->ReadKeys();
    Tick();
    h->ReleaseKey(plat::kKeyEsc);
    Keys[plat::kKeyEsc] = 0;
  };
  Touch("Ace.dat");
  Touch("Bea.dat");
  Game->ProfileName = "Bea";
  Arrive();
  ASSERT_FALSE(TitleScreen->PlayerManager);
  ClickButton(*TitleScreen->Menu, "changeplayer");
  ASSERT_TRUE(TitleScreen->PlayerManager);
  EXPECT_EQ(Game->IgnoreEscapeKey, 1);
  esc();
  Tick();
  EXPECT_FALSE(TitleScreen->PlayerManager);
  EXPECT_FALSE(Game->Fading());
  EXPECT_EQ(Game->DestinationTScreen, nullptr);
  EXPECT_EQ(Game->CurrentTScreen, TitleScreen.get());
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->Name, "Bea");
  EXPECT_EQ(Game->IgnoreEscapeKey, 0);
  // The menu is back and answers.
  Press(13);
  EXPECT_EQ(Game->DestinationTScreen, PlayScreen.get());
  Game->GameFade.Finish();
  Game->GameFade.Active = 0;
  Game->DestinationTScreen = nullptr;

  // The chooser of the first arrival: Esc ends the program.
  currentProfile.reset();
  Game->ProfileName.clear();
  Arrive();
  ASSERT_TRUE(TitleScreen->PlayerManager);
  EXPECT_EQ(Game->IgnoreEscapeKey, 0);
  esc();
  EXPECT_EQ(Game->DestinationTScreen, Game->ExitScreen.get());
  EXPECT_TRUE(Game->Fading());
}

// The listing failure taken through the program's protected block: the
// handler shows and logs the directory message, and the run ends with 1.
TEST_F(FrontScreenTest, AListingFailureReachesTheTopLevelHandler) {
  fs::remove_all(Game->ProfilePath);
  std::ofstream(Game->ProfilePath.substr(0, Game->ProfilePath.size() - 1)) << "x";
  const std::string expected = Text("Failed Read Directory") + Game->ProfilePath + "'";
  // The child's exit removes the test's temporary folders: what it reports
  // goes to a folder of its own that the test removes.
  const std::string kept = home_ + "-kept/";
  fs::create_directories(kept);
  // The child is forked: no other thread may hold a lock it will need, so
  // the sound device and its mixer threads go first (nothing here plays).
  plat::CloseAudio();
  GTEST_FLAG_SET(death_test_style, "fast");  // the child works on this test's folders
  EXPECT_EXIT(
      {
        DebugInt = 0;
        HandledErrors = ShutdownRuns = 0;
        ccErrorPath = kept;
        GameAlert = [kept](const std::string&, const std::string& text) {
          std::ofstream(kept + "alert.txt", std::ios::binary) << text;
        };
        RunProgram(
            [] {
              Game->CurrentTScreen = LoadingScreen.get();
              TitleScreen->Load();
            },
            nullptr);
      },
      ::testing::ExitedWithCode(1), "");
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(slurp(kept + "alert.txt"), expected);
  const std::string logged = slurp(kept + "ErrorLog.txt");
  EXPECT_EQ(logged.rfind("Date: ", 0), 0u);
  EXPECT_NE(logged.find("\r\n" + expected + "\r\n"), std::string::npos) << logged;
  std::error_code ec;
  fs::remove_all(kept, ec);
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

// A player that cannot be made is nobody's: the title says why in a message,
// as the chooser does, greets nobody and asks again (the prompt for the first
// player; the chooser when a remembered player's missing file cannot be
// written again).
TEST_F(FrontScreenTest, APlayerThatCannotBeMadeIsSaidAndAskedForAgain) {
  const auto closeMessage = [&] {
    Tick(50);
    Press(13);
    Tick(50);
    EXPECT_FALSE(TitleScreen->Message);
  };
  TitleScreen->CreateProfileFunc = [](const std::string&) { return Fail("The disk is full"); };
  Arrive();
  ASSERT_TRUE(TitleScreen->EnterName);
  AnswerNamePrompt("ace");
  ASSERT_TRUE(TitleScreen->Message);
  EXPECT_EQ(TitleScreen->Message->Caption->Text, "The disk is full");
  EXPECT_FALSE(currentProfile);
  EXPECT_EQ(Game->ProfileName, "");
  closeMessage();
  ASSERT_TRUE(TitleScreen->EnterName) << "asked again";
  TitleScreen->CreateProfileFunc = CreateProfile;
  AnswerNamePrompt("ace");
  EXPECT_FALSE(TitleScreen->Message);
  ASSERT_TRUE(currentProfile);
  EXPECT_EQ(currentProfile->Name, "Ace");

  // A folder where the remembered player's file would be written again.
  fs::remove_all(Game->ProfilePath);
  fs::create_directories(Game->ProfilePath + "Ace.dat");
  Touch("Bea.dat");
  currentProfile.reset();
  TitleScreen->EnterName.reset();
  TitleScreen->PlayerManager.reset();
  Game->ProfileName = "Ace";
  Arrive();
  ASSERT_TRUE(TitleScreen->Message);
  EXPECT_NE(TitleScreen->Message->Caption->Text.find("Ace.dat"), std::string::npos);
  EXPECT_FALSE(currentProfile);
  EXPECT_FALSE(TitleScreen->PlayerManager);
  closeMessage();
  EXPECT_TRUE(TitleScreen->PlayerManager) << "asked again";
}

TEST_F(FrontScreenTest, KeysOnTheTitleAndTheWayBack) {
  Arrive();
  ASSERT_TRUE(TitleScreen->EnterName);
  // Esc on the first-player prompt does nothing.
  Press(27);
  EXPECT_FALSE(Game->Fading());
  EXPECT_TRUE(TitleScreen->EnterName);
  AnswerNamePrompt("ace");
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
  // Esc on the level choice goes back to the mode choice.
  EXPECT_EQ(MatchingPlayScreen->SetEscDestination(), 0);
  EXPECT_EQ(Game->DestinationTScreen, PlayScreen.get());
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

// ---- The level-select screens ----

namespace {

// A game that deals (or refuses to) and loads a saved game (or refuses to)
// as the test says; it records the level it was given as the real games do.
class TLevelMode : public TScriptedMode {
 public:
  static inline bool Deals = true, Loads = true;
  static inline std::string Loaded;
  bool Init(const std::string& layoutPath, int isCustom) override {
    TScriptedMode::Init(layoutPath, isCustom);
    GamePlay.CurrentLevel = layoutPath;
    GamePlay.IsCustomLevel = isCustom;
    return Deals;
  }
  int LoadGame(const std::string& path) override {
    Loaded = path;
    return Loads ? 1 : 0;
  }
  const std::string& LastFileMessage() const override {
    static const std::string message = "That saved game is damaged.";
    return message;
  }
};

struct TSelectCase {
  const char* name;
  int mode;
  std::unique_ptr<TLevelSelectScreen>* screen;
  const char* folder;
  const char* standardRecord;
  const char* customRecord;
  const char* modeNameKey;
  const char* saveExtension;
};

}  // namespace

// The chooser's and the overlay's bank pictures.
constexpr const char* kLevelPictures[] = {"levelhighlight", "levelback", "check", "generating"};

class LevelSelectTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    Touch("Ace.dat");
    Game->ProfileName = "Ace";
    Arrive();
    for (int type : {3, 4}) TGamePlay::RegisterGameMode(type, [] { return std::make_unique<TLevelMode>(); });
    TLevelMode::Deals = TLevelMode::Loads = true;
    TLevelMode::Loaded.clear();
    GenerateScreen.reset();
    for (const char* name : kLevelPictures) AddToImageBank(std::make_shared<TImage>(8, 6), name, 1, nullptr);
  }
  void TearDown() override {
    GenerateScreen.reset();
    for (const char* name : {"LEVELHIGHLIGHT", "LEVELBACK", "CHECK", "GENERATING"}) images.Items.erase(name);
    FrontScreenTest::TearDown();
  }
  // Enters the screen as the screen switch does and runs its fade-in out.
  void Enter(TLevelSelectScreen& screen) {
    Game->CurrentTScreen = &screen;
    screen.Load();
    screen.Start();
    Tick(110);
  }
  // A custom layout: a copy of a shipped one.
  void CustomLayout(const std::string& name, const std::string& from = "layouts/matching/003.layout") {
    fs::copy_file(Game->DataPrefix + from, Game->ProfilePath + name + ".layout",
                  fs::copy_options::overwrite_existing);
  }
  // The radio button that shows its "On" picture, or "".
  static std::string RadioOn(TMenu& menu) {
    for (const auto& b : menu.Items)
      if (b->image && b->image->name == b->name + "ON") return b->name;
    return "";
  }
  // The mode's name is the frame's last drawing, at (10, 10) and whole, over
  // whatever chooser, overlay or dialog is up.
  void ExpectNameDrawnLast(const std::string& key) {
    const auto frame = h->Frame();
    ASSERT_FALSE(frame.empty());
    const plat::TDrawRecord& last = frame.back();
    EXPECT_EQ(last.Op, plat::TDrawOp::Text);
    EXPECT_EQ(last.Text, Text(key));
    EXPECT_EQ(last.X, 10);
    EXPECT_EQ(last.Y, 10);
    EXPECT_FLOAT_EQ(last.Alpha, 1.0f);
  }
  // Runs the overlay's fade-in out and draws the frame that calls the level function.
  void RunOverlay() {
    Tick(QMGenerateScreen::FadeMs / 5 + 1);
    h->Frame();
  }
};

const TSelectCase kSelectCases[] = {
    {"matching", 3, nullptr, "layouts/matching/", "Acems", "Acemc", "Matching Name", "msave"},
    {"tripeaks", 4, nullptr, "layouts/tripeaks/", "Acets", "Acetc", "Tripeaks Name", "tsave"},
};

TLevelSelectScreen& ScreenOf(int mode) {
  if (mode == 3) return *MatchingPlayScreen;
  return *TripeaksPlayScreen;
}

// The marks come from the record a win writes: for a name that is no valid
// player's (none chosen, or blanks around it) no record is read or made.
TEST_F(LevelSelectTest, NoRecordIsReadOrMadeForANameThatIsNoPlayers) {
  for (const TSelectCase& c : kSelectCases) {
    for (const std::string name : {"", "Ace "}) {
      SCOPED_TRACE(std::string(c.name) + " '" + name + "'");
      const std::string suffix = std::string(c.standardRecord).substr(3);  // "Acems" less "Ace"
      std::ofstream(Game->ProfilePath + name + suffix + ".ini") << "001=1\n";
      Game->ProfileName = name;
      GamePlay.IsCustomLevel = 0;
      GamePlay.CurrentLevel.clear();
      Enter(ScreenOf(c.mode));
      const QMLevelList& list = *ScreenOf(c.mode).StandardLevelList;
      EXPECT_EQ(list.LevelCompletedFile, "");
      ASSERT_FALSE(list.LevelCompletedList.empty());
      EXPECT_EQ(list.LevelCompletedList.front(), "0") << "the record was read";
      fs::remove(Game->ProfilePath + name + suffix + ".ini");
      Enter(ScreenOf(c.mode));
      EXPECT_FALSE(fs::exists(Game->ProfilePath + name + suffix + ".ini")) << "a record was made";
    }
  }
}

TEST_F(LevelSelectTest, OpensOnTheLevelPlayedLastOrTheFirstStandardOne) {
  CustomLayout("Mine");
  CustomLayout("Other");
  for (const TSelectCase& c : kSelectCases) {
    SCOPED_TRACE(c.name);
    TLevelSelectScreen& screen = ScreenOf(c.mode);
    // From the mode choice: the standard list, first page, first level.
    GamePlay.IsCustomLevel = 0;
    GamePlay.CurrentLevel.clear();
    Enter(screen);
    ASSERT_TRUE(screen.StandardLevelList);
    EXPECT_FALSE(screen.CustomLevelList);
    EXPECT_EQ(screen.StandardLevelList->FolderPath, Game->DataPrefix + c.folder);
    EXPECT_EQ(screen.StandardLevelList->CurrentPagePosition, 0);
    EXPECT_EQ(screen.StandardLevelList->CurrentLevel, "001");
    EXPECT_EQ(screen.StandardLevelList->LevelCompletedFile, c.standardRecord);
    EXPECT_EQ(screen.StandardLevelList->TrimLevelTextZeros, 1);
    EXPECT_EQ(RadioOn(*screen.LevelTypeMenu), "STANDARDLEVEL");
    for (auto [menu, y] : {std::pair{screen.MainMenu.get(), 520.0f}, {screen.LevelTypeMenu.get(), 85.0f}})
      for (const auto& b : menu->Items) {
        EXPECT_FLOAT_EQ(b->y, y);
        EXPECT_FLOAT_EQ(b->ScaleOnMOMax, 1.15f);
      }
    ExpectNameDrawnLast(c.modeNameKey);
    const auto texts = Texts();
    // The selected level's size: the shipped label, one colon, the count.
    int sizes = 0;
    for (const auto& t : texts)
      if (t.Text.rfind("Cards", 0) == 0) {
        ++sizes;
        EXPECT_EQ(t.Text.rfind(Text("Cards Field") + ": ", 0), 0u) << t.Text;
        EXPECT_EQ(t.Text.find(": :"), std::string::npos) << t.Text;
      }
    EXPECT_GT(sizes, 0);

    // Back from a game on level 010: its page, it selected.
    GamePlay.CurrentLevel = Game->DataPrefix + c.folder + "010.layout";
    Enter(screen);
    EXPECT_EQ(screen.StandardLevelList->CurrentPagePosition, 8);
    EXPECT_EQ(screen.StandardLevelList->CurrentLevel, "010");
    // The radio already on rebuilds the list and returns to that level.
    Press(plat::kKeyRight);
    EXPECT_EQ(screen.StandardLevelList->CurrentLevel, "011");
    ClickButton(*screen.LevelTypeMenu, "standardlevel");
    EXPECT_EQ(screen.StandardLevelList->CurrentLevel, "010");

    // The custom radio preselects the custom layout of that name.
    GamePlay.CurrentLevel = Game->ProfilePath + "Other.layout";
    ClickButton(*screen.LevelTypeMenu, "customlevel");
    EXPECT_FALSE(screen.StandardLevelList);
    ASSERT_TRUE(screen.CustomLevelList);
    EXPECT_EQ(screen.CustomLevelList->CurrentLevel, "Other");
    EXPECT_EQ(screen.CustomLevelList->FolderPath, Game->ProfilePath);
    EXPECT_EQ(screen.CustomLevelList->LevelCompletedFile, c.customRecord);
    EXPECT_EQ(screen.CustomLevelList->TrimLevelTextZeros, 0);
    EXPECT_EQ(RadioOn(*screen.LevelTypeMenu), "CUSTOMLEVEL");
    // Back from a custom game: the custom list.
    GamePlay.IsCustomLevel = 1;
    GamePlay.CurrentLevel = Game->ProfilePath + "Mine.layout";
    Enter(screen);
    ASSERT_TRUE(screen.CustomLevelList);
    EXPECT_EQ(screen.CustomLevelList->CurrentLevel, "Mine");
    EXPECT_EQ(RadioOn(*screen.LevelTypeMenu), "CUSTOMLEVEL");
    // Esc and "back" lead to the mode choice.
    ClickButton(*screen.MainMenu, "back");
    EXPECT_EQ(Game->DestinationTScreen, PlayScreen.get());
    Game->GameFade.Finish();
    Game->GameFade.Active = 0;
  }
}

TEST_F(LevelSelectTest, PlayDealsTheChosenLevelBehindTheOverlayWithTheBackOfItsPlaceInTheList) {
  struct Case {
    int mode;
    std::string level;
    int back;
  } cases[] = {{3, "012", 6}, {4, "010", 4}, {3, "001", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TLevelSelectScreen& screen = ScreenOf(c.mode);
    const std::string folder = Game->DataPrefix + (c.mode == 3 ? "layouts/matching/" : "layouts/tripeaks/");
    GamePlay.IsCustomLevel = 0;
    GamePlay.CurrentLevel = folder + c.level + ".layout";
    Enter(screen);
    Press(13);  // Enter is Play
    ASSERT_TRUE(GenerateScreen);
    EXPECT_TRUE(GenerateScreen->Active);
    ExpectNameDrawnLast(c.mode == 3 ? "Matching Name" : "Tripeaks Name");
    // While the overlay is up the list and the menus take no input.
    Press(plat::kKeyRight);
    ClickButton(*screen.MainMenu, "load");
    EXPECT_EQ(screen.StandardLevelList->CurrentLevel, c.level);
    EXPECT_FALSE(screen.SaveGameManager);
    RunOverlay();
    ASSERT_TRUE(GamePlay.GameMode);
    EXPECT_EQ(GamePlay.GameMode->GameType, c.mode);
    EXPECT_EQ(GamePlay.GameMode->CardBackground, c.back);
    EXPECT_EQ(TScriptedMode::Current->InitPath, folder + c.level + ".layout");
    EXPECT_EQ(GamePlay.IsCustomLevel, 0);
    EXPECT_EQ(Game->DestinationTScreen, GameScreen.get());
    EXPECT_FALSE(screen.ErrorDialog);
    // A second Play during the fade-out starts nothing.
    QMGenerateScreen* overlay = GenerateScreen.get();
    screen.StartLevel();
    EXPECT_EQ(GenerateScreen.get(), overlay);
    Game->GameFade.Finish();
    Game->GameFade.Active = 0;
  }
}

TEST_F(LevelSelectTest, ALevelThatCannotStartLeavesTheScreenWhereItIs) {
  TLevelSelectScreen& screen = *MatchingPlayScreen;
  // No custom layouts: "No Levels", and Play and Enter do nothing.
  GamePlay.IsCustomLevel = 1;
  GamePlay.CurrentLevel.clear();
  Enter(screen);
  ASSERT_TRUE(screen.CustomLevelList);
  bool noLevels = false;
  for (const auto& r : Texts()) noLevels = noLevels || r.Text == Text("No Levels");
  EXPECT_TRUE(noLevels);
  Press(13);
  ClickButton(*screen.MainMenu, "playsmall");
  EXPECT_FALSE(GenerateScreen);

  // A layout that does not open: a placeholder, and Play starts nothing but
  // says why in an OK dialog, the reader's message naming the file.
  std::ofstream(Game->ProfilePath + "Broken.layout", std::ios::trunc);
  screen.CustomLevelList->Init();
  screen.CustomLevelList->CreateImages(1);
  EXPECT_EQ(screen.CustomLevelList->ImageList.at(0), LevelPlaceholderImage());
  Press(13);
  EXPECT_FALSE(GenerateScreen);
  ASSERT_TRUE(screen.ErrorDialog);
  EXPECT_NE(screen.ErrorDialog->Caption->Text.find("Broken.layout"), std::string::npos)
      << screen.ErrorDialog->Caption->Text;
  ExpectNameDrawnLast("Matching Name");
  Press(13);
  Tick(2);
  EXPECT_FALSE(screen.ErrorDialog);
  EXPECT_EQ(Game->CurrentTScreen, &screen);
  EXPECT_TRUE(fs::is_empty(Game->ProfilePath + "Broken.layout"));

  // A layout gone between the page build and Play, and a deal not made: the
  // overlay goes, an OK dialog tells why, the screen stays.
  struct Case {
    const char* what;
    bool remove;
    std::string message;
  } cases[] = {{"gone", true, ""}, {"not dealt", false, Text("Editor Error Unsolvable")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomLayout("Mine");
    ClickButton(*screen.LevelTypeMenu, "customlevel");
    ASSERT_EQ(screen.CustomLevelList->CurrentLevel, "Broken");
    Press(plat::kKeyRight);
    ASSERT_EQ(screen.CustomLevelList->CurrentLevel, "Mine");
    if (c.remove) fs::remove(Game->ProfilePath + "Mine.layout");
    TLevelMode::Deals = c.remove;
    Press(13);
    ASSERT_TRUE(GenerateScreen);
    RunOverlay();
    EXPECT_FALSE(GenerateScreen->Active);
    ASSERT_TRUE(screen.ErrorDialog);
    const std::string caption = screen.ErrorDialog->Caption->Text;
    if (c.message.empty())
      EXPECT_NE(caption.find("Mine.layout"), std::string::npos) << caption;
    else
      EXPECT_EQ(caption, c.message);
    EXPECT_NE(Game->DestinationTScreen, GameScreen.get());
    EXPECT_FALSE(Game->Fading());
    EXPECT_TRUE(Game->Mouse.Active);
    // The dialog holds the screen's input until it is closed.
    Press(plat::kKeyLeft);
    EXPECT_EQ(screen.CustomLevelList->CurrentLevel, "Mine");
    Press(13);
    Tick(2);
    EXPECT_FALSE(screen.ErrorDialog);
    EXPECT_EQ(Game->CurrentTScreen, &screen);
  }
}

// Input given on the table as the game leaves for the level chooser waits in
// the system's queue while the chooser loads. It was meant for the table: the
// chooser's first ticks must not take it. Here a double click where the radio
// button of the player's own layouts (there are none) comes up, with a key
// between its clicks: the first press would cut the fade-in short and go
// with it, the key would move the selection, the second press would show the
// empty list, and Enter then would start nothing.
TEST_F(LevelSelectTest, InputWaitingFromBeforeTheChooserStartedDoesNotReachIt) {
  TLevelSelectScreen& screen = *MatchingPlayScreen;
  GamePlay.IsCustomLevel = 0;
  GamePlay.CurrentLevel.clear();
  // The ticks read the system's queue first, as the frame loop's do.
  h->OnTick = [screenTick = h->OnTick] {
    Game->Mouse.ClearMouseHit();
    Game->DoPeekEvent();
    screenTick();
  };
  // The screen switch: the chooser loads, and what came meanwhile waits.
  screen.Load();
  const auto radio = screen.LevelTypeMenu->FindButton("customlevel");
  ASSERT_TRUE(radio);
  const int x = static_cast<int>(radio->x) + radio->w / 2, y = static_cast<int>(radio->y) + radio->h / 2;
  for (const plat::TEvent& ev : {plat::TEvent{plat::EVENT_MOUSEMOVE, 0, 0, x, y},
                                 plat::TEvent{plat::EVENT_MOUSEDOWN, 1, 0, x, y},
                                 plat::TEvent{plat::EVENT_MOUSEUP, 1, 0, x, y},
                                 plat::TEvent{plat::EVENT_KEYDOWN, plat::kKeyRight},
                                 plat::TEvent{plat::EVENT_KEYUP, plat::kKeyRight},
                                 plat::TEvent{plat::EVENT_MOUSEDOWN, 1, 0, x, y},
                                 plat::TEvent{plat::EVENT_MOUSEUP, 1, 0, x, y}})
    plat::PostEvent(ev);
  screen.Start();
  Tick(110);
  EXPECT_EQ(plat::QueuedEventCount(), 0);
  EXPECT_EQ(RadioOn(*screen.LevelTypeMenu), "STANDARDLEVEL");
  EXPECT_FALSE(screen.CustomLevelList);
  ASSERT_TRUE(screen.StandardLevelList);
  EXPECT_EQ(screen.StandardLevelList->CurrentLevel, "001");
  // The pointer is where the moves left it, and Enter plays.
  EXPECT_EQ(Game->Mouse.x, x);
  EXPECT_EQ(Game->Mouse.y, y);
  Press(13);
  ASSERT_TRUE(GenerateScreen);
  EXPECT_TRUE(GenerateScreen->Active);
  Game->GameFade.Finish();
  Game->GameFade.Active = 0;
}

TEST_F(LevelSelectTest, LoadResumesASavedGameWithARandomBackOrShowsWhyNot) {
  for (const TSelectCase& c : kSelectCases) {
    for (bool loads : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (loads ? " loads" : " refused"));
      TLevelSelectScreen& screen = ScreenOf(c.mode);
      Touch(std::string("Kept.") + c.saveExtension);
      GamePlay.IsCustomLevel = 0;
      GamePlay.CurrentLevel = Game->DataPrefix + c.folder + "005.layout";
      TLevelMode::Loads = loads;
      Enter(screen);
      ClickButton(*screen.MainMenu, "load");
      ASSERT_TRUE(screen.SaveGameManager);
      ASSERT_EQ(screen.SaveGameManager->ListBox->Count(), 1);
      ExpectNameDrawnLast(c.modeNameKey);
      // The list and the menus are held while the chooser is open.
      Press(plat::kKeyRight);
      EXPECT_EQ(screen.StandardLevelList->CurrentLevel, "005");
      screen.SaveGameManager->ListBox->SetIndex(0);
      Press(13);
      EXPECT_FALSE(screen.SaveGameManager);
      EXPECT_EQ(TLevelMode::Loaded, Game->ProfilePath + "Kept." + c.saveExtension);
      ASSERT_TRUE(GamePlay.GameMode);
      EXPECT_EQ(GamePlay.GameMode->GameType, c.mode);
      EXPECT_GE(GamePlay.GameMode->CardBackground, 1);
      EXPECT_LE(GamePlay.GameMode->CardBackground, 6);
      EXPECT_EQ(GamePlay.CurrentLevel, Game->DataPrefix + c.folder + "005.layout");
      if (loads) {
        EXPECT_EQ(Game->DestinationTScreen, GameScreen.get());
        EXPECT_FALSE(screen.ErrorDialog);
      } else {
        EXPECT_NE(Game->DestinationTScreen, GameScreen.get());
        ASSERT_TRUE(screen.ErrorDialog);
        EXPECT_EQ(screen.ErrorDialog->Caption->Text, "That saved game is damaged.");
      }
      Game->GameFade.Finish();
      Game->GameFade.Active = 0;
      Game->DestinationTScreen = nullptr;
    }
  }
}

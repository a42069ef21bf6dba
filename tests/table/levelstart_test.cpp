// The level functions behind the generating overlay, with fake Matching and
// Tri Peaks modes: which layout comes next, the card backs, reshuffling,
// the move to the in-game screen, and levels that cannot be started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/gameclock.h"
#include "core/game.h"
#include "core/screen.h"
#include "graphics/imagebank.h"
#include "platform/gfx/image.h"
#include "platform/io/clock.h"
#include "table/gamescreen.h"
#include "table/gameplay.h"
#include "table/generatescreen.h"
#include "storage/levelrecords.h"
#include "table/levelstart.h"
#include "tests/support/test_display.h"
#include "tests/table/table_harness.h"

namespace {

// A level game that records what it is asked and deals when told to.
class FakeLevelMode : public TGameMode {
 public:
  static inline std::vector<std::string> Inits;
  static inline int Shuffles = 0;
  static inline bool Deals = true;
  bool Init(const std::string& layoutPath, int isCustom) override {
    Inits.push_back(layoutPath);
    GamePlay.CurrentLevel = layoutPath;
    GamePlay.IsCustomLevel = isCustom;
    return Deals;
  }
  bool Shuffle() override {
    ++Shuffles;
    return Deals;
  }
};

class LevelStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.HasArt()) GTEST_SKIP() << "the build's card art is missing";
    AddToImageBank(std::make_shared<TImage>(64, 32), "generating", 1, nullptr);
    FakeLevelMode::Inits.clear();
    FakeLevelMode::Shuffles = 0;
    FakeLevelMode::Deals = true;
    for (int mode : {3, 4}) TGamePlay::RegisterGameMode(mode, [] { return std::make_unique<FakeLevelMode>(); });
    data = testsupport::MakeTempDir("levels") + "/";
    Game->DataPrefix = data;
    Game->ProfilePath = data + "profiles/";
    for (const char* name : {"001", "002", "012", "013", "080"}) Write(data + "layouts/matching/" + name + ".layout");
    for (const char* name : {"001", "020", "032"}) Write(data + "layouts/tripeaks/" + name + ".layout");
    Write(data + "profiles/Mine.layout");
    LevelLinks = TLevelLinks{};
    GameScreen = std::make_unique<TGameScreen>();
    LevelLinks.ChosenLevelFailed = [this](int mode, const std::string& message) {
      failures.push_back(std::to_string(mode) + ":" + message);
    };
    LevelLinks.InGameLevelFailed = [this](const std::string& message) { failures.push_back("game:" + message); };
  }
  void TearDown() override {
    for (int mode : {3, 4}) TGamePlay::RegisterGameMode(mode, nullptr);
    LevelLinks = TLevelLinks{};
    GameScreen.reset();
  }
  static void Write(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "Tarnwick Card Layout\r\n0,0,0\r\n100,0,0\r\n";
  }
  // A game of mode on a level, as a level start leaves it.
  void Playing(int mode, const std::string& level, int custom = 0) {
    GamePlay.Init(mode, 3);
    GamePlay.CurrentLevel = level;
    GamePlay.IsCustomLevel = custom;
  }
  bool MovedToGame() const {
    return Game->DestinationTScreen != nullptr && Game->DestinationTScreen == GameScreen.get() &&
           Game->GameFade.Active == 1;
  }
  void ForgetMove() {
    Game->DestinationTScreen = nullptr;
    Game->GameFade = TGameFade{};
  }

  testsupport::TTableHarness h;
  std::string data;
  std::vector<std::string> failures;
};

TEST_F(LevelStartTest, TheNextStandardLevelAndItsBack) {
  const std::string m = "layouts/matching/", t = "layouts/tripeaks/";
  struct Case {
    int mode;
    std::string from, to;
    int back;
  } cases[] = {
      {3, m + "012.layout", m + "013.layout", 1},  // (13 - 1) mod 6 + 1
      {3, m + "001.layout", m + "002.layout", 2},
      {3, m + "080.layout", m + "001.layout", 1},  // the last level goes round
      {3, m + "002.layout", m + "001.layout", 1},  // "003" is missing
      {4, t + "032.layout", t + "001.layout", 1},
      {4, t + "001.layout", t + "001.layout", 1},  // "002" is missing
  };
  for (const Case& c : cases) {
    Playing(c.mode, data + c.from);
    TGameMode* before = GamePlay.GameMode.get();
    h.Clock.Advance(1000);
    NextLevel();
    EXPECT_EQ(GamePlay.CurrentLevel, data + c.to) << c.from;
    EXPECT_EQ(GamePlay.GameMode->CardBackground, c.back) << c.from;
    EXPECT_EQ(GamePlay.GameMode.get(), before);  // the same mode object deals the next level
    EXPECT_EQ(GamePlay.IsCustomLevel, 0);
    EXPECT_EQ(qmTimeGetElapsed(), 0);
    EXPECT_TRUE(MovedToGame());
    ForgetMove();
  }
  EXPECT_EQ(FakeLevelMode::Inits.size(), std::size(cases));
  EXPECT_TRUE(failures.empty());

  // The file-name helper on its own: limits and the default name.
  EXPECT_EQ(qmGetNextLevelFileName("x/012.layout", data + m, "layout", 12, "001"), data + m + "001.layout");
  EXPECT_EQ(qmGetNextLevelFileName("x/abc.layout", data + m, "layout", 80, "002"), data + m + "002.layout");
  EXPECT_EQ(LevelNumberOf("/a/b/013.layout"), 13);
}

TEST_F(LevelStartTest, ALevelFromAChooserGetsItsBackFolderAndCustomFlag) {
  TLevelChoice standard{data + "layouts/matching/", "layout", "012", 8, 3, 0};
  TLevelChoice custom{data + "profiles/", "layout", "Mine", 0, 1, 1};
  std::optional<TLevelChoice> shown = standard;
  LevelLinks.MatchingChoice = [&] { return shown; };
  LevelLinks.TripeaksChoice = [&] { return shown; };

  GenerateMatchingLevel();
  EXPECT_EQ(GamePlay.GameMode->GameType, 3);
  EXPECT_EQ(GamePlay.GameMode->CardBackground, 6);  // list index 11
  EXPECT_EQ(FakeLevelMode::Inits.back(), data + "layouts/matching/012.layout");
  EXPECT_EQ(GamePlay.IsCustomLevel, 0);
  EXPECT_TRUE(MovedToGame());
  ForgetMove();

  shown = custom;
  GenerateTripeaksLevel();
  EXPECT_EQ(GamePlay.GameMode->GameType, 4);
  EXPECT_EQ(GamePlay.GameMode->CardBackground, 2);
  EXPECT_EQ(GamePlay.CurrentLevel, data + "profiles/Mine.layout");
  EXPECT_EQ(GamePlay.IsCustomLevel, 1);
  EXPECT_TRUE(MovedToGame());
  ForgetMove();

  // A custom level has no next level: the game is only entered again.
  const size_t inits = FakeLevelMode::Inits.size();
  NextLevel();
  EXPECT_EQ(FakeLevelMode::Inits.size(), inits);
  EXPECT_TRUE(MovedToGame());
  EXPECT_TRUE(failures.empty());
}

// The overlay deals on a later frame; a quit asked for meanwhile (a logout's
// SIGTERM, the close box) still ends the program.
TEST_F(LevelStartTest, AQuitAskedForWhileTheOverlayDealsIsKept) {
  TLevelChoice standard{data + "layouts/matching/", "layout", "012", 8, 3, 0};
  LevelLinks.MatchingChoice = [&] { return std::optional<TLevelChoice>(standard); };
  Game->GameFade.Init(400.0f, 1, nullptr, 1, 0, nullptr);
  Game->DestinationTScreen = Game->ExitScreen.get();
  GenerateMatchingLevel();
  EXPECT_EQ(FakeLevelMode::Inits.back(), data + "layouts/matching/012.layout");
  EXPECT_EQ(Game->DestinationTScreen, Game->ExitScreen.get());
  EXPECT_TRUE(Game->Fading());
  ForgetMove();
}

TEST_F(LevelStartTest, AReshuffleKeepsTheGameAndDealsAnew) {
  Playing(3, data + "profiles/Mine.layout", 1);
  TGameMode* before = GamePlay.GameMode.get();
  h.Clock.Advance(5000);
  ShuffleLevel();
  EXPECT_EQ(FakeLevelMode::Shuffles, 1);
  EXPECT_TRUE(FakeLevelMode::Inits.empty());
  EXPECT_EQ(GamePlay.GameMode.get(), before);
  EXPECT_EQ(GamePlay.CurrentLevel, data + "profiles/Mine.layout");
  EXPECT_EQ(GamePlay.IsCustomLevel, 1);
  EXPECT_EQ(qmTimeGetElapsed(), 0);
  EXPECT_TRUE(MovedToGame());
}

TEST_F(LevelStartTest, ALevelThatCannotBeMadeIsReportedAndNothingMoves) {
  // A chosen layout that has gone: the chooser is told, the game in hand stays.
  TLevelChoice gone{data + "profiles/", "layout", "Gone", 0, 0, 1};
  LevelLinks.MatchingChoice = [&] { return std::optional<TLevelChoice>(gone); };
  Playing(4, data + "layouts/tripeaks/020.layout");
  TGameMode* before = GamePlay.GameMode.get();
  GenerateMatchingLevel();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "3:Could Not Read File" + data + "profiles/Gone.layout'");
  EXPECT_EQ(GamePlay.GameMode.get(), before);
  EXPECT_FALSE(MovedToGame());

  // No deal made: from a chooser, after a win and on a reshuffle.
  FakeLevelMode::Deals = false;
  gone.CurrentLevel = "Mine";
  GenerateMatchingLevel();
  Playing(3, data + "layouts/matching/001.layout");
  NextLevel();
  ShuffleLevel();
  EXPECT_EQ(failures, (std::vector<std::string>{failures[0], "3:Editor Error Unsolvable",
                                                "game:Editor Error Unsolvable", "game:Editor Error Unsolvable"}));
  EXPECT_FALSE(MovedToGame());

  // The standard level "001" itself missing after a win.
  FakeLevelMode::Deals = true;
  std::filesystem::remove(data + "layouts/matching/001.layout");
  Playing(3, data + "layouts/matching/080.layout");
  NextLevel();
  EXPECT_EQ(failures.back(), "game:Could Not Read File" + data + "layouts/matching/001.layout'");
  EXPECT_FALSE(MovedToGame());

  // A last line without its line end: a cut in a standard level, which is
  // refused as the game would read it, but a player's layout still plays.
  const std::string unended = "Tarnwick Card Layout\r\n0,0,0\r\n100,0,0";
  std::ofstream(data + "layouts/matching/013.layout", std::ios::binary) << unended;
  std::ofstream(data + "profiles/Mine.layout", std::ios::binary) << unended;
  Playing(3, data + "layouts/matching/012.layout");
  NextLevel();
  EXPECT_EQ(failures.back(), "game:Could Not Read File" + data + "layouts/matching/013.layout'");
  EXPECT_FALSE(MovedToGame());
  TLevelChoice cut{data + "layouts/matching/", "layout", "013", 0, 0, 0};
  LevelLinks.MatchingChoice = [&] { return std::optional<TLevelChoice>(cut); };
  GenerateMatchingLevel();
  EXPECT_EQ(failures.back(), "3:Could Not Read File" + data + "layouts/matching/013.layout'");
  EXPECT_FALSE(MovedToGame());
  const size_t reported = failures.size();
  cut = TLevelChoice{data + "profiles/", "layout", "Mine", 0, 0, 1};
  GenerateMatchingLevel();
  EXPECT_EQ(failures.size(), reported);
  EXPECT_TRUE(MovedToGame());
}

TEST_F(LevelStartTest, TheOverlayRunsItsFunctionOnceAfterItsFadeIn) {
  int runs = 0;
  Game->Mouse.Active = 1;
  std::unique_ptr<QMGenerateScreen> overlay = StartGenerating([&] { return ++runs, 0; });
  EXPECT_EQ(overlay->Active, 1);
  EXPECT_EQ(Game->Mouse.Active, 0);
  h.OnTick = [&] { overlay->Logic(); };
  h.OnFrame = [&] { overlay->Draw(); };
  h.Tick(99);  // 495 ms
  h.Frame();
  EXPECT_EQ(runs, 0);
  h.Tick();
  EXPECT_EQ(runs, 0);  // it runs in the drawing, not in the tick
  h.Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Game->Mouse.Active, 1);
  h.Tick(10);
  h.Frame();
  h.Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(overlay->Active, 1);  // until the in-game screen loads it again
  overlay->Load();
  EXPECT_EQ(overlay->Active, 0);
  EXPECT_EQ(Game->FadeMusic, 0);
}

}  // namespace
